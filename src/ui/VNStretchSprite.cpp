/*
 * Cuts one texture into a 3 × 3 grid of child sprites and lays them out again whenever the content
 * size changes. initWithFile checks the centre rectangle, makes the pieces and then calls
 * setContentSize, which gets each axis's scales from fitAxis and places the pieces edge to edge.
 * Colour and opacity changes are stored on the node and copied to the pieces, and visit() draws
 * these without adding the node's own values again.
 */
#include "ui/VNStretchSprite.hpp"

#include "engine/base/Log.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNTexture2D.hpp"

#include <algorithm>

namespace {

// How much a stretching piece scales when the whole is `wanted` wide and its two fixed sides
// together `fixed` wide; the fixed sides shrink (by `fixedScale`) only when they do not fit.
struct AxisFit {
    float centreScale;
    float fixedScale;
};

// With fixed sides of 40 in total and a centre of 20, a wanted 100 gives a centre scale of (100 −
// 40) / 20 = 3 and leaves the sides alone; a wanted 30 gives centre 0 and sides 30 / 40 = 0.75.
// The tests for zero avoid dividing by an empty centre or empty sides, and a negative size counts
// as 0.
AxisFit fitAxis(float wanted, float fixed, float centre)
{
    if (wanted >= fixed) return {centre > 0 ? (wanted - fixed) / centre : 0.0f, 1.0f};
    return {0.0f, fixed > 0 ? std::max(wanted, 0.0f) / fixed : 0.0f};
}

} // namespace

engine::RefPtr<VNStretchSprite> VNStretchSprite::createWithFile(const std::string& path, const engine::Rect& centreRect)
{
    return engine::adoptIfInit(new VNStretchSprite(), &VNStretchSprite::initWithFile, path, centreRect);
}

bool VNStretchSprite::initWithFile(const std::string& path, const engine::Rect& centreRect)
{
    engine::RefPtr<engine::Texture2D> texture = VNTexture2D::create(path);
    if (!texture) return false;
    const engine::Size image = texture->getContentSize();
    const engine::Rect c = centreRect;
    // A centre touching the picture's edge is allowed; the pieces on that side then have no width
    // or height.
    if (c.origin.x < 0 || c.origin.y < 0 || c.size.width < 0 || c.size.height < 0 || c.maxX() > image.width ||
        c.maxY() > image.height) {
        engine::log("[Error] -- stretch picture %s: centre %g,%g %gx%g lies outside its %gx%g pixels, not shown",
                    path.c_str(), c.origin.x, c.origin.y, c.size.width, c.size.height, image.width, image.height);
        return false;
    }
    m_imageSize = image;
    m_centre = c;
    // Four cut lines per axis bound three strips: a 60-pixel width with its centre from 20 to 40
    // gives 0, 20, 40, 60.
    const float xs[] = {0, c.minX(), c.maxX(), image.width};
    const float ys[] = {0, c.minY(), c.maxY(), image.height};   // from the top
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            engine::Rect rect(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
            auto piece = VNSprite::createWithTexture(texture.get(), rect);
            if (!piece) return false;
            m_pieces[row * 3 + column] = piece;
            addChild(piece.get());
        }
    }
    setAnchorPoint({0.5f, 0.5f});
    // Must follow the loop, since the layout needs the pieces; at the picture's own size each
    // non-empty strip gets scale 1.
    setContentSize(image);
    return true;
}

void VNStretchSprite::setContentSize(const engine::Size& size)
{
    Node::setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    // Without pieces there is nothing to lay out yet; the size is stored all the same.
    if (!m_pieces[kCentre]) return;

    // What the centre leaves over on each side, in image pixels.
    const float left = m_centre.minX(), right = m_imageSize.width - m_centre.maxX();
    const float top = m_centre.minY(), bottom = m_imageSize.height - m_centre.maxY();
    const AxisFit fx = fitAxis(size.width, left + right, m_centre.size.width);
    const AxisFit fy = fitAxis(size.height, top + bottom, m_centre.size.height);

    // Column and row edges in node space (y up): the left and bottom sides start at 0.
    const float colWidth[] = {left * fx.fixedScale, m_centre.size.width * fx.centreScale, right * fx.fixedScale};
    const float rowHeight[] = {top * fy.fixedScale, m_centre.size.height * fy.centreScale, bottom * fy.fixedScale};
    const float colScale[] = {fx.fixedScale, fx.centreScale, fx.fixedScale};
    const float rowScale[] = {fy.fixedScale, fy.centreScale, fy.fixedScale};
    float x0[3], y0[3];
    // Each column starts where the one before ends: sides of 20 and a centre stretched to 60 start
    // at 0, 20 and 80.
    x0[0] = 0;
    x0[1] = colWidth[0];
    x0[2] = colWidth[0] + colWidth[1];
    y0[2] = 0;   // row 2 is the bottom row
    // Rows are numbered from the top but y grows upwards, so the starts add up from the last row
    // back to the first.
    y0[1] = rowHeight[2];
    y0[0] = rowHeight[2] + rowHeight[1];

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            engine::Sprite* piece = m_pieces[row * 3 + column].get();
            // The starts computed above are lower left corners, so each piece is anchored there.
            piece->setAnchorPoint({0, 0});
            piece->setPosition(x0[column], y0[row]);
            piece->setScaleX(colScale[column]);
            piece->setScaleY(rowScale[row]);
        }
    }
}

void VNStretchSprite::setOpacity(std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    // The null check lets this be called before the pieces exist.
    for (auto& piece : m_pieces)
        if (piece) piece->setOpacity(opacity);
}

void VNStretchSprite::setColor(const engine::Color3B& color)
{
    Node::setColor(color);
    for (auto& piece : m_pieces)
        if (piece) piece->setColor(color);
}

void VNStretchSprite::setOpacityModifyRGB(bool value)
{
    Node::setOpacityModifyRGB(value);
    for (auto& piece : m_pieces)
        if (piece) piece->setOpacityModifyRGB(value);
}

void VNStretchSprite::visit(engine::Renderer& renderer, const engine::VisitState& parent)
{
    // The pieces carry this node's colour and opacity themselves; what an ancestor cascades
    // passes through as it came, so nothing is applied twice.
    if (!isVisible()) return;
    // Only the transform is replaced in the copied state; the rest goes to the children as
    // received.
    engine::VisitState state = parent;
    state.transform = parent.transform.concat(nodeToParentTransform());
    for (const auto& child : getChildren()) child->visit(renderer, state);
}
