// DamageRegion: the part of the screen a frame has to draw again, in framebuffer pixels (origin
// bottom left). The changed draws' bounds go in; passes() hands back a few rectangles that cover
// all of them, merged while one bigger pass costs less than two: every pass replays the frame's
// draw calls under its own scissor, so a pass has a price of its own besides the pixels it fills.
#pragma once

#include <vector>

namespace engine {

// Whole pixels [x0, x1) × [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return isEmpty() ? 0 : long(x1 - x0) * long(y1 - y0); }
    bool intersects(const PixelRect& r) const { return x0 < r.x1 && r.x0 < x1 && y0 < r.y1 && r.y0 < y1; }
    bool contains(const PixelRect& r) const { return r.x0 >= x0 && r.x1 <= x1 && r.y0 >= y0 && r.y1 <= y1; }
    PixelRect intersection(const PixelRect& r) const;
    PixelRect united(const PixelRect& r) const;
    bool operator==(const PixelRect&) const = default;
};

class DamageRegion {
public:
    // Starts empty; everything added is kept to `bounds` (the viewport).
    void reset(const PixelRect& bounds);
    void add(const PixelRect& rect);
    bool isEmpty() const { return m_rects.empty(); }

    // Rectangles covering every damaged pixel, each worth the pass it costs: merging two is
    // taken whenever the pixels added are fewer than `passCostPixels`, and until at most
    // `maxPasses` are left.
    std::vector<PixelRect> passes(int maxPasses, long passCostPixels) const;

private:
    PixelRect m_bounds;
    std::vector<PixelRect> m_rects;
};

} // namespace engine
