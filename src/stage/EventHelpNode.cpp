/*
 * Assembles a help page and lays it out for the current screen. init() creates the labels, the box
 * and the title band, and the setters then fill in text, title and an optional picture without
 * placing anything. sizeToFit() does all the placing from the picture's size, the show mode and
 * the title's width, so it must run after the setters and again whenever one of them changes
 * something.
 */
#include "stage/EventHelpNode.hpp"

#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "stage/TextPanelParts.hpp"
#include "story/script/StoryAssets.hpp"
#include "ui/VNSprite.hpp"

namespace {
const engine::Rect kBoxCentre(17, 17, 66, 66);
const engine::Rect kTitleBandCentre(65, 0, 215, 66);
// The box leaves 96 × 39 points of the screen around it and sits 14.5 points below the centre.
constexpr float kBoxMarginWidth = 96, kBoxMarginHeight = 39, kBoxDrop = 14.5f;
constexpr float kTextLeft = 68, kTextBelowTop = 46;
constexpr float kPictureGap = 5;        // between an upright picture and the text
constexpr float kPictureBelowGap = 7;   // between a picture above and the text
constexpr float kTitleLeft = 32, kTitleBelowTop = 4;
// The total for both sides together, not the padding of one side.
constexpr float kTitleBandPadding = 44 + 20;   // the band around the title's width
} // namespace

engine::RefPtr<EventHelpNode> EventHelpNode::create()
{
    return engine::adoptIfInit(new EventHelpNode(), &EventHelpNode::init);
}

bool EventHelpNode::init()
{
    if (!LayerRGBA::init()) return false;
    ignoreAnchorPointForPosition(false);
    m_textLabel = engine::LabelBMFont::create("", textpanel::kFont);
    m_titleLabel = engine::LabelBMFont::create("", textpanel::kFont);
    m_boxSprite = VNStretchSprite::createWithFile("ui/ui_box.pg", kBoxCentre);
    m_titleSprite = VNStretchSprite::createWithFile("in/help/title_bg.pg", kTitleBandCentre);
    // All four pieces are required because the setters and sizeToFit() use them without checking;
    // only the picture is optional.
    if (!m_textLabel || !m_titleLabel || !m_boxSprite || !m_titleSprite) {
        engine::log("[Error] -- help page: a label or a picture (ui/ui_box.pg, in/help/title_bg.pg) could not be "
                    "made, no page");
        return false;
    }
    // The tags are handed out in list order, text 2 and title 3, so the list must keep the order
    // of kTextTag and kTitleTag.
    int tag = kTextTag;
    for (engine::LabelBMFont* label : {m_textLabel.get(), m_titleLabel.get()}) {
        // Anchored at the top left, so the positions set in sizeToFit() name the upper-left corner
        // and longer text grows downwards.
        label->setAnchorPoint(engine::Vec2(0, 1));
        label->setScale(textpanel::kFontScale);
        addChild(label, kLabelZ, tag++);
    }
    m_boxSprite->setScale(textpanel::kPictureScale);
    addChild(m_boxSprite.get(), kBoxZ, kBoxTag);
    m_titleSprite->setScale(textpanel::kPictureScale);
    addChild(m_titleSprite.get(), kBoxZ, kTitleBandTag);
    return true;
}

void EventHelpNode::setText(const char* text)
{
    m_textLabel->setString(text ? text : "");
    m_textLabel->setColor(engine::Color3B(0, 0, 0));
}

void EventHelpNode::setTitle(const char* text)
{
    m_titleLabel->setString(text ? text : "");
    m_titleLabel->setColor(engine::Color3B(0, 0, 0));
}

void EventHelpNode::setImageIdWithMode(int imageId, kHelpShowMode mode)
{
    // The old picture is removed before any early return, so a negative id serves to clear the
    // picture. A file that does not exist is passed over silently; one that exists but cannot be
    // read is logged.
    removeChildByTag(kPictureTag);
    m_showMode = mode;
    if (imageId < 0) return;
    const std::string path = StoryAssets::kHelpPicture.path(imageId);
    if (!GameManager::sharedGameManager().isFileExist(path)) return;
    auto picture = VNSprite::create(path);
    if (!picture) {
        engine::log("[Error] -- help picture %s could not be read, not shown", path.c_str());
        return;
    }
    picture->setScale(textpanel::kPictureScale);
    addChild(picture.get(), kPictureZ, kPictureTag);
}

void EventHelpNode::sizeToFit()
{
    const engine::Size screen = engine::Director::shared().getVisibleSize();
    setContentSize(screen);
    // On a 480 × 320 screen the box is 384 × 281 around (240, 145.5). It spans 5 to 286 in height,
    // which leaves 34 points free above it for the title band.
    m_boxSprite->setPosition(screen.width / 2, screen.height / 2 - kBoxDrop);
    m_boxSprite->setContentSize(engine::Size((screen.width - kBoxMarginWidth) * textpanel::kImageUnitsPerPoint,
                                             (screen.height - kBoxMarginHeight) * textpanel::kImageUnitsPerPoint));

    const float top = screen.height - kTextBelowTop;
    engine::Vec2 textAt(kTextLeft, top);
    if (engine::Node* picture = getPicture()) {
        const engine::Size size = picture->getContentSize();
        // The content size does not include the scale, so both branches multiply by it to get the
        // size on screen.
        const float scale = picture->getScale();
        if (m_showMode == kHelpShowModeUpright) {
            picture->setAnchorPoint(engine::Vec2(0, 1));
            picture->setPosition(kTextLeft, top);
            // A picture shown 100 points wide moves the text to x = 68 + 100 + 5 = 173, with the
            // tops of both level.
            textAt.x = kTextLeft + size.width * scale + kPictureGap;
        } else {
            picture->setAnchorPoint(engine::Vec2(0.5f, 1));
            picture->setPosition(screen.width / 2, top);
            // The default and wide modes both come here. On a screen 320 high top is 274, and a
            // picture shown 120 high puts the text at 274 - (7 + 120) = 147.
            textAt.y = top - (kPictureBelowGap + size.height * scale);
        }
    }
    m_textLabel->setPosition(textAt);

    m_titleLabel->setPosition(kTitleLeft, screen.height - kTitleBelowTop);
    // A title 100 points wide gives a band of 164. The title starts at x = 32 and ends at 132, so
    // 32 points remain on either side.
    const float bandWidth = kTitleBandPadding + m_titleLabel->getContentSize().width * textpanel::kFontScale;
    // Only the width is stretched; the height stays that of the image itself.
    m_titleSprite->setContentSize(
        engine::Size(bandWidth * textpanel::kImageUnitsPerPoint, m_titleSprite->getImageSize().height));
    m_titleSprite->setAnchorPoint(engine::Vec2(0, 1));
    m_titleSprite->setPosition(0, screen.height + 1);
}

void EventHelpNode::setOpacity(std::uint8_t opacity)
{
    // getOpacity() answers from this copy, and the call on the pieces below carries the same value
    // to the labels and pictures.
    m_opacity = opacity;
    LayerRGBA::setOpacity(opacity);
    textpanel::setOpacityOfPieces(*this, opacity);
}

void EventHelpNode::dismiss()
{
    // The textures are collected from the page's nodes, so this comes first. Leaving the parent
    // may release the last reference to the page, so nothing may touch it after that.
    GameManager::sharedGameManager().removeNodeTextureCache(this);
    removeFromParent();
}
