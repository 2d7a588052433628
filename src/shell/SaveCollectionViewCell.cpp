/*
 * Fills and lays out one cell of the slot grid. Each setter drops the child carrying its tag,
 * builds a new one and hands it to placeChild, which looks up the offset in kPlaces and measures
 * it from the cell's centre. A change of size runs placeChild for the whole table again, so
 * setters and sizing may come in either order. The cell also holds the texture cache key of its
 * thumbnail and drops that entry when the picture is replaced or the cell is destroyed.
 */
#include "shell/SaveCollectionViewCell.hpp"

#include "data/GameManager.hpp"
#include "engine/resources/TextureCache.hpp"
#include "ui/VNSprite.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {
constexpr const char* kFont = "testFont.fnt";
const engine::Color3B kBlack{0, 0, 0};

struct Place {
    int tag;
    int zOrder;
    float dx, dy;   // from the cell's centre
};
const Place kPlaces[] = {
    {SaveCollectionViewCell::kTagBadge, 2, -80, -2},  {SaveCollectionViewCell::kTagThumbnail, 3, -40, -2},
    {SaveCollectionViewCell::kTagNumber, 4, 50, 17},  {SaveCollectionViewCell::kTagName, 5, -80, -20},
    {SaveCollectionViewCell::kTagTitle, 6, -27, -20}, {SaveCollectionViewCell::kTagDate, 7, -80, -35},
    {SaveCollectionViewCell::kTagNew, 20, 63, 5},
};

const Place& placeOf(int tag)
{
    // An unknown tag gets the first entry, the badge's, so callers can use the reference without a
    // check.
    for (const Place& place : kPlaces)
        if (place.tag == tag) return place;
    return kPlaces[0];
}
} // namespace

engine::RefPtr<SaveCollectionViewCell> SaveCollectionViewCell::create()
{
    return engine::adoptIfInit(new SaveCollectionViewCell(), &SaveCollectionViewCell::init);
}

SaveCollectionViewCell::~SaveCollectionViewCell()
{
    if (!m_screenshotPath.empty()) GameManager::sharedGameManager().removeTextureCacheByPath(m_screenshotPath);
}

void SaveCollectionViewCell::placeChild(int tag)
{
    engine::Node* child = getChildByTag(tag);
    if (!child) return;
    const Place& place = placeOf(tag);
    const engine::Size& size = getContentSize();
    child->setPosition(size.width / 2 + place.dx, size.height / 2 + place.dy);
    auto* label = dynamic_cast<engine::LabelBMFont*>(child);
    if (!label || size.width <= 0) return;
    // The font's glyphs may run wider than the layout allows: a label that would reach past its
    // neighbour (the name, the title) or the cell's edge is drawn smaller, never cut.
    const float right = tag == kTagName ? size.width / 2 + placeOf(kTagTitle).dx - kLabelGap : size.width - kLabelGap;
    // For the name the room is the same in a cell of any width: the title starts 53 points further
    // right, and the gap of 3 leaves 50. A name 200 wide would take 75 at the normal scale, so it
    // is drawn at 50 / 200 = 0.25.
    const float room = right - child->getPositionX();
    const float width = label->getContentSize().width;
    // Worked out from the unscaled width, so a label shrunk in a narrow cell grows back in a wide
    // one. The clamp to zero prevents a negative scale when the label starts beyond its right
    // limit, and the width test keeps an empty label out of the division.
    label->setScale(width * kLabelScale > room && width > 0 ? std::max(0.0f, room) / width : kLabelScale);
}

void SaveCollectionViewCell::setContentSize(const engine::Size& size)
{
    // The base class has to take the new size first, since placeChild reads it through
    // getContentSize.
    VNCollectionViewCell::setContentSize(size);
    for (const Place& place : kPlaces) placeChild(place.tag);
}

void SaveCollectionViewCell::setLabel(int tag, const std::string& text)
{
    removeChildByTag(tag);
    auto label = engine::LabelBMFont::create(text, kFont);
    if (!label) return;
    label->setScale(kLabelScale);
    label->setAnchorPoint({0, 0});
    label->setColor(kBlack);
    addChild(label.get(), placeOf(tag).zOrder, tag);
    placeChild(tag);
}

void SaveCollectionViewCell::setNumber(int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "No.%02d", number);
    setLabel(kTagNumber, text);
}

void SaveCollectionViewCell::setName(const std::string& text) { setLabel(kTagName, text); }

void SaveCollectionViewCell::setTitle(const std::string& text) { setLabel(kTagTitle, text); }

void SaveCollectionViewCell::setDate(const std::string& text)
{
    setLabel(kTagDate, "セーブ日時 " + text);
    auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kTagDate));
    if (!label) return;
    // setLabel has just built a new black label, so the words are coloured again on each call; the
    // space and the date behind them stay black.
    for (int i = 0; i < kDateWordGlyphs; ++i)
        if (engine::Sprite* glyph = label->getGlyphAt(i)) glyph->setColor(kDateWordColor);
}

void SaveCollectionViewCell::setIconWithTexture(engine::Texture2D* texture)
{
    removeChildByTag(kTagBadge);
    auto badge = texture ? VNSprite::createWithTexture(texture) : nullptr;
    if (!badge) return;
    badge->setScale(kBadgeScale);
    badge->setAnchorPoint({0, 0});
    addChild(badge.get(), placeOf(kTagBadge).zOrder, kTagBadge);
    placeChild(kTagBadge);
}

void SaveCollectionViewCell::setScreenshotWithPath(const std::string& path)
{
    removeChildByTag(kTagThumbnail);
    // The old key goes before the file test, so the cell keeps no entry for a picture it no longer
    // shows, even when the new path leads to nothing.
    if (!m_screenshotPath.empty()) GameManager::sharedGameManager().removeTextureCacheByPath(m_screenshotPath);
    m_screenshotPath.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    // Read from the file every time, never from the cache: the slot may have been saved again
    // while an older cell of it still lives. The key is kept before the load, so a texture that
    // did load leaves the cache with this cell.
    GameManager::sharedGameManager().removeTextureCacheByPath(path);
    m_screenshotPath = path;
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(path);
    if (!texture) return;   // undecodable: logged by the cache, no thumbnail
    auto thumbnail = engine::Sprite::createWithTexture(texture);
    if (!thumbnail) return;
    const engine::Size picture = thumbnail->getContentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    thumbnail->setAnchorPoint({0, 0});
    // The axes are scaled separately to fill 71 × 40 points whatever the picture's shape; one of
    // 320 × 180 gets about 0.222 each way.
    thumbnail->setScaleX(kThumbnailWidth / picture.width);
    thumbnail->setScaleY(kThumbnailHeight / picture.height);
    addChild(thumbnail.get(), placeOf(kTagThumbnail).zOrder, kTagThumbnail);
    placeChild(kTagThumbnail);
}

void SaveCollectionViewCell::setNewNumber(int number)
{
    removeChildByTag(kTagNew);
    char path[32];
    std::snprintf(path, sizeof path, "in/save/new%02d.pg", number);
    auto marker = VNSprite::create(path);
    if (!marker) return;
    marker->setScale(kNewScale);
    marker->setAnchorPoint({0.5f, 0.5f});
    addChild(marker.get(), placeOf(kTagNew).zOrder, kTagNew);
    placeChild(kTagNew);
}
