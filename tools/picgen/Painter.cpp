// Painter: coverage-based drawing with the "over" operator on straight-alpha pixels.
#include "Painter.hpp"

#include "engine/base/Utf8.hpp"

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

// Writes the background straight into the canvas, then lays the shapes, border and caption over it
// through blend, which mixes the colours and drops pixels outside the canvas. A shape gives
// fillByDistance its bounding box and a signed distance function; the distance at each pixel
// centre becomes the coverage that blend takes. Caption glyphs skip the distance step and pass the
// font's own coverage bytes. Since later drawing covers earlier drawing, the order of the steps in
// paint decides what stays visible.
constexpr float kPi = 3.14159265358979f;

// Colour channels are divided by the resulting alpha because the pixels hold straight alpha: white
// at half coverage over a fully transparent pixel stays white and gets alpha 128, while black at
// half coverage over opaque white gives a grey of 128.
void blend(Canvas& canvas, int x, int y, Rgba color, float coverage)
{
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height || coverage <= 0) return;
    float sa = color.a / 255.0f * std::min(coverage, 1.0f);
    std::uint8_t* p = &canvas.rgba[(std::size_t(y) * canvas.width + x) * 4];
    float da = p[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    // Both sides are transparent here, and mix would divide by zero.
    if (oa <= 0) return;
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        return std::uint8_t(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = mix(color.r, p[0]);
    p[1] = mix(color.g, p[1]);
    p[2] = mix(color.b, p[2]);
    p[3] = std::uint8_t(std::lround(oa * 255));
}

Rgba lerp(Rgba a, Rgba b, float t)
{
    auto mix = [t](std::uint8_t x, std::uint8_t y) { return std::uint8_t(std::lround(x + (y - x) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Coverage of a pixel by a shape given its signed distance (pixels, negative inside).
float coverageFromDistance(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

template <typename DistanceFn>
void fillByDistance(Canvas& canvas, float minX, float minY, float maxX, float maxY, Rgba color, DistanceFn distance)
{
    // The box grows by a pixel so that partly covered edge pixels are visited, and is then cut to
    // the canvas, so the parts of a shape outside it cost no work.
    int x0 = std::max(0, int(std::floor(minX)) - 1), y0 = std::max(0, int(std::floor(minY)) - 1);
    int x1 = std::min(canvas.width - 1, int(std::ceil(maxX)) + 1), y1 = std::min(canvas.height - 1, int(std::ceil(maxY)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) blend(canvas, x, y, color, coverageFromDistance(distance(x + 0.5f, y + 0.5f)));
}

void circle(Canvas& canvas, float cx, float cy, float r, Rgba color)
{
    fillByDistance(canvas, cx - r, cy - r, cx + r, cy + r, color,
                   [&](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void ring(Canvas& canvas, float cx, float cy, float r, float width, Rgba color)
{
    fillByDistance(canvas, cx - r, cy - r, cx + r, cy + r, color, [&](float x, float y) {
        // r is the outer radius. With r = 20 and width = 4 the band is centred on 18: a point 17
        // from the centre gives -1, inside, and one at 21 gives 1, outside.
        return std::fabs(std::hypot(x - cx, y - cy) - (r - width / 2)) - width / 2;
    });
}

void ellipse(Canvas& canvas, float cx, float cy, float rx, float ry, Rgba color)
{
    if (rx <= 0 || ry <= 0) return;
    // Distance scaled by the smaller radius: exact for circles, close enough at ellipse edges.
    float scale = std::min(rx, ry);
    fillByDistance(canvas, cx - rx, cy - ry, cx + rx, cy + ry, color, [&](float x, float y) {
        return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * scale;
    });
}

void rect(Canvas& canvas, float x, float y, float w, float h, Rgba color)
{
    fillByDistance(canvas, x, y, x + w, y + h, color, [&](float px, float py) {
        float dx = std::max(x - px, px - (x + w));
        float dy = std::max(y - py, py - (y + h));
        // Inside, the nearest edge decides. With edges on whole pixels the pixel centres lie at
        // least 0.5 to either side, so coverage is 1 or 0 and the edge stays sharp.
        return std::max(dx, dy);
    });
}

// Dots round a circle; the dot of the current frame is drawn in full colour, the others faint,
// so each frame of a loading spinner is visibly different.
void spinner(Canvas& canvas, const Shape& shape, int frame)
{
    float cx = shape.numbers[0], cy = shape.numbers[1], r = shape.numbers[2], dotR = shape.numbers[4];
    int dots = std::max(1, int(shape.numbers[3]));
    for (int i = 0; i < dots; ++i) {
        float angle = -kPi / 2 + 2 * kPi * float(i) / float(dots);   // first dot at the top, clockwise
        Rgba color = shape.color;
        // The second modulo lifts the negative remainder when i is past frame: frame 0 and i = 1
        // of 8 dots give -1, then 7, the faintest dot at about 0.19 of the alpha.
        int age = ((frame - i) % dots + dots) % dots;   // 0 = the lit dot, then its fading tail
        color.a = std::uint8_t(color.a * (age == 0 ? 1.0f : 0.15f + 0.35f * float(dots - age) / float(dots)));
        circle(canvas, cx + r * std::cos(angle), cy + r * std::sin(angle), age == 0 ? dotR : dotR * 0.7f, color);
    }
}

void drawCaption(Canvas& canvas, const Picture& picture, tools::FontFace& font)
{
    // Without a given size, a height of 180 gives 22, and one of 40 is raised to 12.
    int size = picture.captionSize > 0 ? picture.captionSize : std::clamp(picture.height / 8, 12, 96);
    if (!font.setPixelSize(size)) return;
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : engine::utf8::decode(picture.caption)) {
        if (c == '\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    int lineHeight = font.lineHeight();
    float centreX = picture.captionAt ? (*picture.captionAt)[0] : picture.width / 2.0f;
    float centreY = picture.captionAt ? (*picture.captionAt)[1] : picture.height / 2.0f;
    float top = centreY - lineHeight * float(lines.size()) / 2;
    int outline = std::max(1, size / 14);
    Rgba shadow{0, 0, 0, std::uint8_t(picture.captionColor.a * 0.7f)};
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // Glyphs the font cannot render are left out both here and in the drawing loop, so the
        // line stays centred.
        int width = 0;
        for (char32_t c : lines[line])
            if (auto glyph = font.render(c)) width += glyph->advance;
        int penX = int(std::lround(centreX - width / 2.0f));
        int baseline = int(std::lround(top + lineHeight * float(line) + font.ascender()));
        for (char32_t c : lines[line]) {
            std::optional<tools::GlyphBitmap> glyph = font.render(c);
            if (!glyph) continue;
            auto stamp = [&](int dx, int dy, Rgba color) {
                for (int gy = 0; gy < glyph->height; ++gy)
                    for (int gx = 0; gx < glyph->width; ++gx)
                        blend(canvas, penX + glyph->left + gx + dx, baseline - glyph->top + gy + dy, color,
                              glyph->coverage[std::size_t(gy) * glyph->width + gx] / 255.0f);
            };
            // Steps over -outline, 0 and outline, which makes eight shadow copies round the glyph.
            // outline must be at least 1, or the loops would not advance.
            for (int dy = -outline; dy <= outline; dy += outline)
                for (int dx = -outline; dx <= outline; dx += outline)
                    if (dx || dy) stamp(dx, dy, shadow);
            stamp(0, 0, picture.captionColor);
            penX += glyph->advance;
        }
    }
}

} // namespace

Rgba Canvas::at(int x, int y) const
{
    // No bounds are checked: x and y must lie inside the canvas.
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Canvas paint(const Picture& picture, tools::FontFace* font)
{
    Canvas canvas;
    canvas.width = picture.width;
    canvas.height = picture.height;
    canvas.rgba.resize(std::size_t(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Divided by the size less 1 so that the last row or column reaches the gradient
            // colour in full; a single one stays at 0, the fill colour.
            float t = picture.horizontalGradient ? (picture.width > 1 ? float(x) / float(picture.width - 1) : 0)
                                              : (picture.height > 1 ? float(y) / float(picture.height - 1) : 0);
            Rgba c = picture.gradient ? lerp(picture.fill, *picture.gradient, t) : picture.fill;
            std::uint8_t* p = &canvas.rgba[(std::size_t(y) * picture.width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    for (const Shape& shape : picture.shapes) {
        // The indices below rely on numbers holding as many values as the kind takes, which
        // buildFrame ensures.
        const std::vector<float>& n = shape.numbers;
        switch (shape.kind) {
        case ShapeKind::Circle: circle(canvas, n[0], n[1], n[2], shape.color); break;
        case ShapeKind::Ring: ring(canvas, n[0], n[1], n[2], n[3], shape.color); break;
        case ShapeKind::Ellipse: ellipse(canvas, n[0], n[1], n[2], n[3], shape.color); break;
        case ShapeKind::Rect: rect(canvas, n[0], n[1], n[2], n[3], shape.color); break;
        case ShapeKind::Spinner: spinner(canvas, shape, picture.frame); break;
        }
    }
    if (picture.borderWidth > 0) {
        float w = float(picture.borderWidth);
        rect(canvas, 0, 0, float(picture.width), w, picture.borderColor);
        rect(canvas, 0, float(picture.height) - w, float(picture.width), w, picture.borderColor);
        // The side strips start below the top one and end above the bottom one, so a translucent
        // border is not blended twice in the corners.
        rect(canvas, 0, w, w, float(picture.height) - 2 * w, picture.borderColor);
        rect(canvas, float(picture.width) - w, w, w, float(picture.height) - 2 * w, picture.borderColor);
    }
    if (font && !picture.caption.empty()) drawCaption(canvas, picture, *font);
    return canvas;
}

} // namespace picgen
