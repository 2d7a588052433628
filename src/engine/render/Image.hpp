// Image: RGBA pixels in memory, 8 bits per component, rows top first. Decodes PNG and JPEG from
// bytes (the format is read from the first bytes, never from a file name: packaged assets arrive
// under their own extensions) and encodes PNG for saves. A corrupt image logs one line and yields
// no image; nothing here touches GL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    enum class Format { Unknown, Png, Jpeg };

    // The largest picture decoded: more would not fit a texture anyway, and a forged header
    // could ask for gigabytes. kMaxBytes is its size as RGBA.
    static constexpr std::size_t kMaxPixels = 8192u * 8192u;
    static constexpr std::size_t kMaxBytes = kMaxPixels * 4;

    static Format detectFormat(const std::uint8_t* data, std::size_t size);

    // `what` names the input in the log line (a path or a cache key). The pixels go into
    // `storage`'s memory when it is large enough (a buffer kept from an earlier picture: fresh
    // memory costs a page fault every 4 KB written).
    static std::optional<Image> decode(const std::vector<std::uint8_t>& bytes, const std::string& what,
                                       std::vector<std::uint8_t> storage = {});
    static std::optional<Image> decode(const std::uint8_t* data, std::size_t size, const std::string& what,
                                       std::vector<std::uint8_t> storage = {});
    // Reads through the search paths.
    static std::optional<Image> fromFile(const std::string& filename, std::vector<std::uint8_t> storage = {});

    Image() = default;
    Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied = false, bool hasAlpha = true);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    std::vector<std::uint8_t>& pixels() { return m_pixels; }
    bool isPremultiplied() const { return m_premultiplied; }
    bool hasAlpha() const { return m_hasAlpha; }

    // One colour component multiplied by its pixel's alpha, rounded to the nearest.
    static std::uint8_t premultiplied(std::uint8_t value, unsigned alpha)
    {
        return static_cast<std::uint8_t>((value * alpha + 127) / 255);
    }

    void premultiplyAlpha();
    void unpremultiplyAlpha();
    void flipVertically();

    // A copy at width × height, each pixel the area average of the pixels it covers (every
    // channel alike: exact for opaque and for premultiplied pixels). An empty image for sizes
    // of 0 or less, or from an empty image.
    Image scaled(int width, int height) const;

    enum class PngEncoding {
        Small,        // every channel, compressed well
        FastOpaque,   // colour only, compressed quickly: pictures of the screen written often
    };
    // PNG bytes of the image as it stands (premultiplied images are written as they are).
    std::optional<std::vector<std::uint8_t>> encodePng(PngEncoding encoding = PngEncoding::Small) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    bool m_premultiplied = false;
    bool m_hasAlpha = true;
};

} // namespace engine
