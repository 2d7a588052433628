// VNStretchSprite: a picture cut into nine pieces (four corners, four edges, the centre) that
// stretches to any size with its corners kept at their own size: the centre scales both ways,
// the edges along their side. The centre rectangle is given in image pixels, y from the top.
// Colour and opacity are stored here and handed to all nine pieces; a fading ancestor that
// cascades (a menu, a menu item) reaches them through this node unchanged.
// A size smaller than the two corners together shrinks the corners to fit and the centre to 0.
#pragma once

#include "engine/render/Sprite.hpp"

#include <array>
#include <string>

class VNStretchSprite : public engine::Node {
public:
    // None when the picture cannot be loaded or the centre rectangle does not lie inside it.
    static engine::RefPtr<VNStretchSprite> createWithFile(const std::string& path, const engine::Rect& centreRect);
    bool initWithFile(const std::string& path, const engine::Rect& centreRect);

    // Anchors at the centre and lays the pieces out to cover `size` (points before this node's scale).
    void setContentSize(const engine::Size& size) override;

    bool supportsColorOpacity() const override { return true; }
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const engine::Color3B& color) override;
    void setOpacityModifyRGB(bool value) override;

    void visit(engine::Renderer& renderer, const engine::VisitState& parent) override;

    // Pieces in reading order: top-left, top, top-right, left, centre, right, bottom-left,
    // bottom, bottom-right.
    enum Piece { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };
    engine::Sprite* piece(Piece which) const { return m_pieces[which].get(); }
    const engine::Size& getImageSize() const { return m_imageSize; }

protected:
    VNStretchSprite() = default;

private:
    std::array<engine::RefPtr<engine::Sprite>, 9> m_pieces;
    engine::Size m_imageSize;
    engine::Rect m_centre;   // image pixels, y from the top
};
