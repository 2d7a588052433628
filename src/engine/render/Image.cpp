/*
 * Decodes PNG and JPEG data into tightly packed 8-bit RGBA with the top row first, and converts,
 * flips, scales and encodes such images. decode() picks the decoder from the leading bytes, and
 * both decoders check the declared size before they allocate the picture. A caller may pass in an
 * old pixel vector, which travels down to the decoder so its memory can be used again. Failures
 * are logged and give an empty optional. Alpha can be stored multiplied into the colours or not; a
 * flag on the image records which.
 */
#include "engine/render/Image.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace engine {
namespace {

// What libjpeg may allocate for itself: a progressive file keeps every coefficient of the picture
// (two bytes per sample, three samples per pixel at most for the pictures accepted).
constexpr long kMaxJpegDecoderBytes = static_cast<long>(Image::kMaxPixels) * 3 * 2 + (64l << 20);

// The size a header declares, checked before anything is decoded.
bool isTooLarge(std::size_t width, std::size_t height, char* reason, std::size_t reasonSize)
{
    // Exactly kMaxPixels is still accepted. On refusal the reason goes into the caller's buffer,
    // cut to fit if need be.
    if (width * height <= Image::kMaxPixels) return false;
    std::snprintf(reason, reasonSize, "%zux%zu is too large", width, height);
    return true;
}

std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, const std::string& what,
                               std::vector<std::uint8_t> pixels)
{
    png_image image;
    // libpng's simplified API requires a zeroed struct with the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        log("[Error] -- decode PNG failed: %s (%s), no image", what.c_str(), image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    char reason[64];
    if (isTooLarge(image.width, image.height, reason, sizeof reason)) {
        log("[Error] -- decode PNG failed: %s (%s), no image", what.c_str(), reason);
        png_image_free(&image);
        return std::nullopt;
    }
    // Read before the format is overwritten on the next line. A palette image counts as having
    // alpha whether or not its palette holds transparent entries, so true means "may have alpha".
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 || image.colormap_entries > 0;
    // Asks libpng to convert whatever the file holds, such as grey, palette or 16-bit samples, to
    // 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format just set: a 2x3 picture takes 2 * 3 * 4 = 24 bytes.
    // assign() reuses the passed-in memory when its capacity is enough.
    pixels.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means rows packed without gaps, top row first.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log("[Error] -- decode PNG failed: %s (%s), no image", what.c_str(), image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return Image(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels), false, hasAlpha);
}

struct JpegError {
    // Has to stay the first member: libjpeg hands back a pointer to the manager, and
    // jpegErrorExit() casts it to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return. It saves the message in JpegError, where
// decodeJpeg() can read it after the jump, and lands in runJpeg()'s setjmp.
void jpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings stay quiet, except running out of data: libjpeg would pad the picture with grey and
// call it a success, but a cut-off file is a corrupt one.
void jpegWarning(j_common_ptr info, int level)
{
    // Level -1 marks a warning, while 0 and above are trace messages. error_exit does not come
    // back, so a truncated file ends the decoding here.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) info->err->error_exit(info);
}

// Runs the decoder; libjpeg reports fatal errors by longjmp back here, so nothing with a
// destructor is created in this frame after setjmp (the row buffer belongs to libjpeg's pool).
bool runJpeg(jpeg_decompress_struct& info, JpegError& error, std::vector<std::uint8_t>& pixels,
             const std::uint8_t* data, std::size_t size)
{
    // setjmp returns 0 when first called and 1 when jpegErrorExit() jumps back, so a fatal error
    // in any libjpeg call below comes out as false.
    if (setjmp(error.jump)) return false;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Before jpeg_start_decompress: for a progressive file it allocates the whole picture.
    if (isTooLarge(info.image_width, info.image_height, error.message, sizeof error.message)) return false;
    info.mem->max_memory_to_use = kMaxJpegDecoderBytes;
    // jpeg_read_header() fills in default output settings, so the colour space has to be chosen
    // after it and before decompression starts. Greyscale files are expanded to RGB as well.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width, height = info.output_height;
    // The vector belongs to the caller, so a longjmp out of the loop below does not skip its
    // destructor.
    pixels.resize(width * height * 4);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(width * 3), 1);
    while (info.output_scanline < height) {
        // Worked out before the read, because jpeg_read_scanlines() advances output_scanline. With
        // a width of 2, row 1 starts at byte 1 * 2 * 4 = 8.
        std::uint8_t* out = pixels.data() + info.output_scanline * width * 4;
        jpeg_read_scanlines(&info, row, 1);
        // Widens three bytes to four and fills in opaque alpha: pixel 1 is read from bytes 3 to 5
        // of the row and written to bytes 4 to 7.
        for (std::size_t x = 0; x < width; ++x) {
            out[x * 4 + 0] = row[0][x * 3 + 0];
            out[x * 4 + 1] = row[0][x * 3 + 1];
            out[x * 4 + 2] = row[0][x * 3 + 2];
            out[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& what,
                                std::vector<std::uint8_t> pixels)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegWarning;
    // Starts as an empty string, so it can be printed whichever way runJpeg() fails.
    error.message[0] = '\0';
    jpeg_create_decompress(&info);
    // clear() keeps the capacity, so the resize in runJpeg() can reuse the caller's memory.
    pixels.clear();
    const bool ok = runJpeg(info, error, pixels, data, size);
    // Copied out before the struct is destroyed; the values are used only when decoding succeeded.
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    // Runs on success and failure alike, and frees everything libjpeg allocated, including the row
    // buffer from its pool.
    jpeg_destroy_decompress(&info);
    if (!ok) {
        log("[Error] -- decode JPEG failed: %s (%s), no image", what.c_str(), error.message);
        return std::nullopt;
    }
    return Image(width, height, std::move(pixels), false, false);
}

} // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, bool premultiplied, bool hasAlpha)
    : m_width(width), m_height(height), m_pixels(std::move(rgba)), m_premultiplied(premultiplied), m_hasAlpha(hasAlpha)
{
}

// Goes by the content, not the file name. The length is checked before the bytes are touched, so
// short or empty input gives Unknown. For JPEG the third byte is the 0xff that opens the next
// marker after the start of the image.
Image::Format Image::detectFormat(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return Format::Jpeg;
    return Format::Unknown;
}

std::optional<Image> Image::decode(const std::vector<std::uint8_t>& bytes, const std::string& what,
                                   std::vector<std::uint8_t> storage)
{
    return decode(bytes.data(), bytes.size(), what, std::move(storage));
}

std::optional<Image> Image::decode(const std::uint8_t* data, std::size_t size, const std::string& what,
                                   std::vector<std::uint8_t> storage)
{
    switch (detectFormat(data, size)) {
    case Format::Png: return decodePng(data, size, what, std::move(storage));
    case Format::Jpeg: return decodeJpeg(data, size, what, std::move(storage));
    case Format::Unknown: break;
    }
    log("[Error] -- decode image failed: %s (neither PNG nor JPEG, %zu bytes), no image", what.c_str(), size);
    return std::nullopt;
}

std::optional<Image> Image::fromFile(const std::string& filename, std::vector<std::uint8_t> storage)
{
    auto bytes = FileUtils::shared().readBytes(filename);
    if (!bytes) {
        log("[Error] -- read image failed: %s (no such file), no image", filename.c_str());
        return std::nullopt;
    }
    return decode(*bytes, filename, std::move(storage));
}

void Image::premultiplyAlpha()
{
    if (m_premultiplied) return;
    // Visits whole pixels; the bound leaves out an incomplete group at the end. Alpha itself is
    // not changed, and the flag keeps a second call from darkening the colours again.
    for (std::size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        const unsigned a = m_pixels[i + 3];
        for (int c = 0; c < 3; ++c) m_pixels[i + c] = premultiplied(m_pixels[i + c], a);
    }
    m_premultiplied = true;
}

// Divides the alpha back out of the colours, rounded to nearest. Precision lost when multiplying
// does not return, so low alpha values give back only approximate colours.
void Image::unpremultiplyAlpha()
{
    if (!m_premultiplied) return;
    for (std::size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        const unsigned a = m_pixels[i + 3];
        // Alpha 0 cannot be divided by, and alpha 255 would change nothing.
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Adding a / 2 rounds the integer division: colour 64 at alpha 128 gives (16320 + 64)
            // / 128 = 128. A colour larger than its alpha would pass 255, as 200 at alpha 100
            // gives 510, so the result is capped.
            const unsigned v = (m_pixels[i + c] * 255u + a / 2) / a;
            m_pixels[i + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
    m_premultiplied = false;
}

void Image::flipVertically()
{
    const std::size_t stride = static_cast<std::size_t>(m_width) * 4;
    std::vector<std::uint8_t> row(stride);
    // The two indices meet in the middle, so an odd middle row stays put. They are signed, so a
    // height of 0 gives bottom = -1 and the loop does not run.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = m_pixels.data() + top * stride;
        std::uint8_t* b = m_pixels.data() + bottom * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

namespace {
// One source pixel's part in a target pixel along one axis; the weights of one target pixel add up
// to about 1.
struct Share {
    int source;
    float weight;
};
// For each of `to` pixels along an axis, the `from` pixels it covers and how much of each.
std::vector<std::vector<Share>> coverage(int from, int to)
{
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(to));
    // Source pixels per target pixel. From 3 to 2 it is 1.5: target 0 spans 0 to 1.5 and takes 2/3
    // of source 0 and 1/3 of source 1, while target 1 takes 1/3 of source 1 and 2/3 of source 2.
    // When enlarging, the ratio is below 1 and a target inside one source pixel takes it whole.
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * ratio, end = (i + 1) * ratio;
        for (int s = static_cast<int>(start); s < from && s < end; ++s) {
            const double covered = std::min<double>(s + 1, end) - std::max<double>(s, start);
            // Drops empty overlaps, which rounding at a pixel edge could produce.
            if (covered > 0) shares[static_cast<std::size_t>(i)].push_back({s, static_cast<float>(covered / ratio)});
        }
    }
    return shares;
}
} // namespace

// Makes each target pixel the average of the source area it covers. The weight of a source pixel
// is its row share times its column share, so coverage is computed once per axis and reused. The
// stored bytes are averaged as they are, alpha included, and both alpha flags carry over. A size
// of zero or less, on either side, gives a default Image.
Image Image::scaled(int width, int height) const
{
    if (width <= 0 || height <= 0 || m_width <= 0 || m_height <= 0) return Image();
    const auto columns = coverage(m_width, width);
    const auto rows = coverage(m_height, height);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    const std::size_t stride = static_cast<std::size_t>(m_width) * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Share& row : rows[static_cast<std::size_t>(y)]) {
                const std::uint8_t* line = m_pixels.data() + static_cast<std::size_t>(row.source) * stride;
                for (const Share& column : columns[static_cast<std::size_t>(x)]) {
                    const std::uint8_t* pixel = line + static_cast<std::size_t>(column.source) * 4;
                    const float weight = row.weight * column.weight;
                    for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
                }
            }
            std::uint8_t* target = out.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // Adding 0.5 makes the cast round to nearest: 127.6 becomes 128. The clamp comes first
            // because float error could push a sum past 255, which does not fit the byte.
            for (int c = 0; c < 4; ++c) target[c] = static_cast<std::uint8_t>(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f));
        }
    }
    return Image(width, height, std::move(out), m_premultiplied, m_hasAlpha);
}

// Writes the pixels as stored, without dividing alpha out of premultiplied colours. The default
// path keeps alpha; FastOpaque drops it and trades file size for speed.
std::optional<std::vector<std::uint8_t>> Image::encodePng(PngEncoding encoding) const
{
    // Also refuses a buffer shorter than the dimensions promise, since libpng would read past its
    // end.
    if (m_width <= 0 || m_height <= 0 || m_pixels.size() < static_cast<std::size_t>(m_width) * m_height * 4) {
        log("[Error] -- encode PNG failed: empty image %dx%d, nothing written", m_width, m_height);
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    const void* pixels = m_pixels.data();
    // Declared outside the branch because `pixels` may point into it until the encoding is done.
    std::vector<std::uint8_t> rgb;
    if (encoding == PngEncoding::FastOpaque) {
        image.flags = PNG_IMAGE_FLAG_FAST;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<std::size_t>(m_width) * m_height * 3);
        // Copies three bytes of every four: pixel 2 goes from byte 8 to byte 6.
        for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) std::memcpy(&rgb[o], &m_pixels[i], 3);
        pixels = rgb.data();
    }
    png_alloc_size_t size = 0;
    // This pass writes nothing and just finds the encoded size, so the buffer can be allocated
    // before the real write.
    if (!png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr)) {
        log("[Error] -- encode PNG failed: %s, nothing written", image.message);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) {
        log("[Error] -- encode PNG failed: %s, nothing written", image.message);
        return std::nullopt;
    }
    // The write stores the byte count it really used in `size`, and the vector is set to that
    // length.
    out.resize(size);
    return out;
}

} // namespace engine
