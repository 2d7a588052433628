// AnimationSprite: one stage picture on a screen-sized colour-and-opacity layer (anchor at the
// centre, placed at the screen centre). It appears and leaves with the effects of
// kAnimationSpriteType, pans when it is larger than the screen, and takes the sepia look.
// The picture is the child with tag 100; a sepia copy (tag 101) stands in for it while it fades,
// and the black or white cover of types 3 and 4 is the child with tag 102.
// Opacity set on the layer is passed on to every child that has one: children never inherit it.
// When the picture goes, every texture below it leaves the texture cache.
#pragma once

#include "engine/actions/Action.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/scene/LayerRGBA.hpp"

#include <functional>
#include <string>

// Show and dismiss effects (show / dismiss):
enum kAnimationSpriteType {
    kAnimationSpriteTypeNone = 0,         // at once / removed at once
    kAnimationSpriteTypeFade = 1,         // fade in 0.2 s moving by the offset / fade out 0.2 s
    kAnimationSpriteTypeSlowFade = 2,     // fade in 1.0 s moving by the offset / removed at once
    kAnimationSpriteTypeBlack = 3,        // through a black cover, 0.3 s each way
    kAnimationSpriteTypeWhite = 4,        // through a white cover
    kAnimationSpriteTypeWipe = 5,         // at once / removed at once
    kAnimationSpriteTypeUnderFlash = 6,   // hidden 0.3 s, then at once / shown 0.3 s, then gone
    kAnimationSpriteTypeKeepShort = 7,    // at once / kept 0.2 s
    kAnimationSpriteTypeKeepLong = 8,     // at once / kept 1.0 s
};

enum kAnimationSpriteAlignment {
    kAnimationSpriteAlignmentTopLeft = 0,   // picture's top-left at the screen's; clamped to cover it
    kAnimationSpriteAlignmentCenter = 1,
};

class AnimationSprite : public engine::LayerRGBA {
public:
    using Callback = std::function<void()>;
    static constexpr int kPictureTag = 100;
    static constexpr int kSepiaCopyTag = 101;
    static constexpr int kCoverTag = 102;
    static constexpr int kLeavingTag = 9999;
    static constexpr float kAutomaticScale = -1;

    // Null when the picture cannot be loaded (callers log their own line).
    static engine::RefPtr<AnimationSprite> createWithPath(const std::string& path, int alignment, float scale);
    ~AnimationSprite() override;

    std::uint8_t getOpacity() const override { return m_opacity; }
    void setOpacity(std::uint8_t opacity) override;
    virtual bool initWithPath(const std::string& path, int alignment, float scale);
    virtual void endShowSepia();
    virtual engine::RefPtr<engine::Sprite> createSepiaSprite(engine::Sprite* sprite);
    virtual void setBrightColor(const engine::Color4B& color);
    virtual void setEnableSepia(bool enabled);
    virtual void show(int type, Callback callback = nullptr);
    virtual void show(int type, const engine::Vec2& offset, Callback callback);
    // Types without an effect (0, 2, 5) remove at once and do not call back.
    virtual void dismiss(int type, Callback callback = nullptr);
    // Tag 9999 and one z step down first, so a new picture with the same tag goes above this one.
    virtual void dismissWithReoder(int type, Callback callback = nullptr);
    // Pans the picture to `point` (limited) at `speed` points per second.
    virtual void move(float speed, const engine::Vec2& point, Callback callback = nullptr);

    void moveByPosition(const engine::Vec2& offset);
    void moveToPosition(const engine::Vec2& point);
    // Alignment 0: keeps the picture over the whole screen; centred pictures are not limited.
    engine::Vec2 limitSpritePoint(const engine::Vec2& point) const;

    int getAlignment() const { return m_alignment; }
    const std::string& getImagePath() const { return m_imagePath; }
    engine::Sprite* getSprite() const { return m_sprite.get(); }
    const engine::Color4B& getBrightColor() const { return m_brightColor; }
    int getPictureId() const { return m_pictureId; }
    void setPictureId(int id) { m_pictureId = id; }
    bool isEnableSepia() const { return m_sepiaEnabled; }
    bool isDismissing() const { return m_dismissing; }

protected:
    AnimationSprite() = default;
    // Full-screen geometry and the sepia state; the picture is loaded by initWithPath.
    bool initLayer();
    // Where initWithPath gets its picture: the whole texture of `path` (a background packs its
    // picture with its layers instead).
    virtual engine::RefPtr<engine::SpriteFrame> loadPictureFrame(const std::string& path);
    // Hides what the sepia copy stands for while it is shown (the picture; a background adds
    // its layers) and shows it again at the end.
    virtual void setLivePictureVisible(bool visible);
    // Adds the sepia copy when the picture is in sepia and the effect animates.
    void addSepiaCopyIfNeeded(int type);
    // The last step of every dismiss: animation children dismissed, textures dropped, removed.
    virtual void endDismissAnimation();
    // Runs `steps` on this layer as one sequence (the end of an effect hangs off it).
    void runSteps(const std::vector<engine::RefPtr<engine::FiniteTimeAction>>& steps);
    void runCover(int type, bool showing, Callback callback);
    // Every child except the cover has the layer's opacity.
    void passOpacityToChildren(std::uint8_t opacity);

    int m_alignment = kAnimationSpriteAlignmentTopLeft;
    std::string m_imagePath;
    engine::RefPtr<engine::Sprite> m_sprite;
    engine::Color4B m_brightColor{255, 255, 255, 255};
    int m_pictureId = -1;
    bool m_sepiaEnabled = false;
    bool m_dismissing = false;
};
