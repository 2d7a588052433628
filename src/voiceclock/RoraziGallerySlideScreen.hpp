// RoraziGallerySlideScreen: the full-screen viewer of one character's gallery pictures (a plain
// layer, not a frame screen). A swipe of more than 50 points changes the picture, wrapping
// around at both ends; a tap (under 10 points either way) opens or closes a header with the back
// button, which closes itself 5 seconds after it opened. Touch stays off while a picture or the
// header moves. The two pictures of a change take the tags 102 and 103 by turns.
#pragma once

#include "engine/render/Texture2D.hpp"
#include "engine/scene/Layer.hpp"

#include <string>
#include <vector>

namespace engine {
class MenuItem;
class Scene;
}

class RoraziGallerySlideScreen : public engine::Layer {
public:
    static constexpr int kTagPictureA = 102;
    static constexpr int kTagPictureB = 103;
    static constexpr int kTagHeader = 104;
    static constexpr int kTagBackButton = 107;
    static constexpr float kPictureScale = 0.375f;
    static constexpr float kMoveSeconds = 0.1f;
    static constexpr float kHeaderOpenSeconds = 5.0f;
    static constexpr float kBackSeconds = 0.5f;
    static constexpr float kSwipePoints = 50;
    static constexpr float kTapPoints = 10;

    static engine::RefPtr<engine::Scene> scene(int characterIndex, int pictureIndex);
    static engine::RefPtr<RoraziGallerySlideScreen> create(int characterIndex, int pictureIndex);
    bool init(int characterIndex, int pictureIndex);

    // The previous picture (the last after the first), sliding in from the left.
    void backSlide();
    // The next picture (the first after the last), sliding in from the right.
    void forwardSlide();
    void openHearaerMenu();
    void closeHearaerMenu();
    // Touch on again.
    void recovery();
    void onClickBack(engine::MenuItem* button);

    int getCharacterIndex() const { return m_characterIndex; }
    int getPictureIndex() const { return m_pictureIndex; }
    int getPictureTag() const { return m_pictureTag; }
    bool isHeaderOpen() const { return m_headerOpen; }
    const std::vector<std::string>& getPictures() const { return m_pictures; }

    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

protected:
    RoraziGallerySlideScreen() = default;

private:
    // Moves to the picture `step` (−1 or +1) away; the old one leaves towards `leaveX`, the new
    // one comes from `enterX`.
    void slide(int step, float leaveX, float enterX, const char* name);
    // The picture of the current index at `x`, under `tag` (an empty sprite when it is missing).
    engine::Node* addPicture(float x, int tag);
    float headerHeight() const;

    int m_characterIndex = 0;
    int m_pictureIndex = 0;
    std::vector<std::string> m_pictures;
    int m_pictureTag = kTagPictureA;
    bool m_headerOpen = false;
    engine::Vec2 m_touchStart;
    // Each change decodes a full-screen picture.
    engine::Texture2D::DecodeBufferHold m_decodeBuffer;
};
