/*
 * Lays out one gallery row of up to three thumbnails at fixed points. setPicture() changes one
 * column's slot and then calls needsLayout(), which places whatever sprites the slots hold and
 * passes over empty ones.
 */
#include "voiceclock/RoraziGalleryTableViewCell.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "voiceclock/RoraziCellParts.hpp"

using namespace engine;

namespace {
// The centres are 87.5 points apart: 47.5, 135, 222.5.
constexpr float kColumnX[RoraziGalleryTableViewCell::kColumns] = {47.5f, 135, 222.5f};
constexpr float kRowY = 71;
} // namespace

RefPtr<RoraziGalleryTableViewCell> RoraziGalleryTableViewCell::create()
{
    return adoptIfInit(new RoraziGalleryTableViewCell(), &RoraziGalleryTableViewCell::init);
}

bool RoraziGalleryTableViewCell::init()
{
    setContentSize(Size(Director::shared().getVisibleSize().width, kHeight));
    return true;
}

void RoraziGalleryTableViewCell::setPicture(int column, const std::string& path)
{
    if (column < 0 || column >= kColumns) {
        log("[Error] -- gallery row: column %d is not 0 to 2, nothing shown", column);
        return;
    }
    rorazicell::replacePicture(*this, m_pictures[static_cast<std::size_t>(column)], path, 0.25f, 0);
    needsLayout();
}

VNSprite* RoraziGalleryTableViewCell::getPicture(int column) const
{
    // Null means either a column outside 0 to 2 or a slot without a picture, so callers have to
    // test the result.
    return column >= 0 && column < kColumns ? m_pictures[static_cast<std::size_t>(column)].get() : nullptr;
}

void RoraziGalleryTableViewCell::needsLayout()
{
    for (int column = 0; column < kColumns; ++column)
        if (VNSprite* picture = getPicture(column)) picture->setPosition(kColumnX[column], kRowY);
}
