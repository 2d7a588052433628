// EventFaceNode: the small face beside the text window (z 70, tag 14 in the story scene): one
// picture, child tag 0 at z 10, anchored at its bottom-left corner at the layer's origin, scale
// 0.375, tinted. The heroine's face shows only while the setting "主人公ミニ顔表示フラグ" is on.
// Removing the face also clears 進行状況.現在顔 / 現在顔属性.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"

#include <string>

class EventFaceNode : public engine::Layer {
public:
    static constexpr int kFaceTag = 0, kFaceZ = 10;
    static constexpr float kFaceScale = 0.375f;

    static engine::RefPtr<EventFaceNode> createWithSize(const engine::Size& size);
    bool initWithSize(const engine::Size& size);
    ~EventFaceNode() override;

    // False (the old face removed, nothing shown) when the picture cannot be loaded.
    bool setFaceWithContentFile(const std::string& path, int person, const engine::Color3B& tint);
    void removeFace();
    void setVisibleFace(bool visible);
    // A face is up.
    bool getEnableFace() const { return m_faceSprite != nullptr; }
    // The player hides the stage: opacity 0, or 255 again.
    void setHiddenFace(bool hidden);
    void setEnableSepia(bool enabled);

    int getPersonId() const { return m_personId; }
    const std::string& getFacePath() const { return m_facePath; }
    engine::Sprite* getFaceSprite() const { return m_faceSprite.get(); }
    // The setting that lets the heroine's face show.
    static bool isHeroineFaceEnabled();

protected:
    EventFaceNode() = default;

private:
    void dropPicture();

    std::string m_facePath;
    int m_personId = -1;
    engine::RefPtr<engine::Sprite> m_faceSprite;
};
