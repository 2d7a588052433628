/*
 * Checks the image codec and pixel operations on small pictures: a 3x2 RGBA picture built in
 * memory, single-colour JPEGs written with libjpeg itself, and two header fixtures read from disk.
 * Encoded bytes go through format detection and decoding, and the pixels that come back are
 * compared with known values. A refused input has to give no image and exactly one error line, so
 * those tests decode while a log capture is alive. Raw offsets into the pixels are (y * width + x)
 * * 4, with row 0 at the top.
 */
#include "support/GLTestSupport.hpp"

#include "engine/render/Image.hpp"

#include <cstdio>
#include <sys/resource.h>
#include <jpeglib.h>

using namespace engine;
using namespace enginetest;

namespace {
// The alphas cover 0, 128 and 255. The transparent pixel has zero colour as well, so
// premultiplying has nothing to lose there and a round trip can be compared byte for byte.
Image checkerboard()
{
    // 3x2, rows top first: red, green, blue / transparent, half-white, black.
    return Image(3, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                        0, 0, 0, 0, 255, 255, 255, 128, 0, 0, 0, 255});
}

std::vector<std::uint8_t> jpegOf(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // With a null buffer and zero size libjpeg allocates the output itself and may replace it as
    // it grows, so both values are final only after jpeg_finish_compress.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    // One row of w * 3 bytes serves for the whole picture, because the rows are all alike.
    for (int x = 0; x < w; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out first: destroying the compressor does not release the
    // memory-destination buffer, which stays the caller's to free.
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}
} // namespace

TEST(Image, PngSurvivesEncodeAndDecodeWithRowsTopFirst)
{
    Image original = checkerboard();
    auto png = original.encodePng();
    ASSERT_TRUE(png);
    EXPECT_EQ(Image::detectFormat(png->data(), png->size()), Image::Format::Png);
    auto decoded = Image::decode(*png, "round trip");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->height(), 2);
    EXPECT_TRUE(decoded->hasAlpha());
    EXPECT_EQ(decoded->pixels(), original.pixels());
}

TEST(Image, JpegDecodesToOpaqueRgba)
{
    auto bytes = jpegOf(16, 8, 200, 40, 40);
    EXPECT_EQ(Image::detectFormat(bytes.data(), bytes.size()), Image::Format::Jpeg);
    auto image = Image::decode(bytes, "photo.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 16);
    EXPECT_EQ(image->height(), 8);
    EXPECT_FALSE(image->hasAlpha());
    // Column 5 of row 3 starts at byte (3 * 16 + 5) * 4 = 212.
    const std::uint8_t* p = &image->pixels()[(3 * 16 + 5) * 4];
    // JPEG is lossy even for a flat colour, so each channel may be off by a few steps.
    EXPECT_TRUE(colorNear({p[0], p[1], p[2], p[3]}, {200, 40, 40, 255}, 6));
}

TEST(Image, APictureDecodedIntoAnEarlierOnesBufferTakesItsMemoryAndNothingOfItsPixels)
{
    const std::vector<std::uint8_t> jpeg = jpegOf(16, 8, 200, 40, 40);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"png", checkerboard().encodePng().value(), checkerboard().pixels()},
        {"jpeg", jpeg, Image::decode(jpeg, "photo.jpg").value().pixels()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old buffer is larger than either picture needs (24 bytes for the PNG, 512 for the
        // JPEG), so it can be reused without reallocating. The 0x5a filling would show up in the
        // comparison if old bytes were left behind.
        std::vector<std::uint8_t> earlier(4096, 0x5a);
        // The address is noted before the move, because afterwards it can no longer be asked of
        // the vector.
        const std::uint8_t* memory = earlier.data();
        auto image = Image::decode(c.bytes, c.name, std::move(earlier));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels(), c.expected);
        EXPECT_EQ(image->pixels().data(), memory);
    }
}

TEST(Image, CorruptOrTruncatedBytesGiveALogLineAndNoImage)
{
    auto png = checkerboard().encodePng().value();
    auto jpeg = jpegOf(64, 64, 10, 20, 30);
    // Eight bytes are the whole PNG signature, so format detection can succeed and the failure has
    // to come from the PNG decoder.
    std::vector<std::uint8_t> badPngBody(png.begin(), png.begin() + 8);
    badPngBody.insert(badPngBody.end(), 64, 0xab);
    // Three bytes keep the start-of-image marker and the first byte of the next marker, enough to
    // look like a JPEG without holding a usable header.
    std::vector<std::uint8_t> badJpegBody(jpeg.begin(), jpeg.begin() + 3);
    badJpegBody.insert(badJpegBody.end(), 64, 0x11);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not an image", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature then garbage", badPngBody},
        {"png cut in half", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}},
        {"jpeg marker then garbage", badJpegBody},
        {"jpeg cut in half", {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)}},
    };
    // The log is captured anew for each case, so the count of one line covers that decode alone.
    // The line also has to carry the name passed in, which is how a bad asset is found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Image::decode(c.bytes, c.name));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("[Error] -- decode"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.name), std::string::npos) << log.lines()[0];
    }
}

TEST(Image, PremultiplyAndBackKeepsOpaqueAndZeroAlphaPixels)
{
    Image image = checkerboard();
    image.premultiplyAlpha();
    EXPECT_TRUE(image.isPremultiplied());
    // Half-white becomes half-grey; opaque pixels are untouched.
    EXPECT_EQ(image.pixels()[16], 128);
    // Offset 16 above is pixel 4, the half-white one: 255 * 128 / 255 = 128. Offset 0 belongs to
    // the opaque red pixel.
    EXPECT_EQ(image.pixels()[0], 255);
    image.unpremultiplyAlpha();
    // Dividing back is exact for these values: 128 * 255 / 128 = 255 for the half-white pixel,
    // while zero alpha has to stay zero without a division.
    EXPECT_EQ(image.pixels(), checkerboard().pixels());
}

// Regression: a 280-byte progressive JPEG declaring 65495 x 64485 pixels made the decoder take
// about 12 GB before the size was checked. Both formats are refused from the header alone.
TEST(Image, ADeclaredSizeTooLargeIsRefusedBeforeDecoding)
{
    for (const char* name : {"huge-header.jpg", "huge-header.png"}) {
        SCOPED_TRACE(name);
        std::FILE* file = std::fopen((std::string(MIRAV_TEST_FIXTURES) + "/engine/" + name).c_str(), "rb");
        ASSERT_TRUE(file);
        // Reads at most 4096 bytes and then shrinks the vector to the count fread returned, so no
        // padding reaches the decoder.
        std::vector<std::uint8_t> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);

        // ru_maxrss is the highest resident size the process has reached, so memory that was taken
        // and released during the decode still counts. Linux reports it in kilobytes, which makes
        // the limit 64 MiB.
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        LogCapture log;
        EXPECT_FALSE(Image::decode(bytes, name));
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("65495x64485 is too large"), std::string::npos) << log.lines()[0];
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes taken by the refusal";
    }
}

TEST(Image, ScalingAveragesTheAreaEachPixelCovers)
{
    // 3 × 2 → 2 × 1: each new pixel covers one and a half columns of both rows.
    Image source(3, 2, {90, 0, 0, 255, 30, 0, 0, 255, 0, 0, 60, 255,
                        90, 0, 0, 255, 30, 0, 0, 255, 0, 0, 60, 255});
    Image half = source.scaled(2, 1);
    ASSERT_EQ(half.width(), 2);
    ASSERT_EQ(half.height(), 1);
    // By weights, the left pixel takes column 0 whole and half of column 1: (90 + 15) / 1.5 = 70
    // in red. The right one takes the other half and column 2: 15 / 1.5 = 10 red and 60 / 1.5 = 40
    // blue.
    const std::vector<std::uint8_t> expected = {70, 0, 0, 255,   // (90 + 90 + 30) / 3
                                                10, 0, 40, 255};  // (30 + 0 + 0) / 3, (0 + 60 + 60) / 3
    EXPECT_EQ(half.pixels(), expected);
    // Growing repeats pixels; no size, or nothing to scale, gives an empty image.
    EXPECT_EQ(source.scaled(6, 2).pixels()[4 * 1], 90);
    // In the 6-wide copy above, pixel 1 still lies in source column 0, hence 90.
    EXPECT_EQ(source.scaled(0, 5).width(), 0);
    EXPECT_EQ(Image().scaled(4, 4).width(), 0);
}

TEST(Image, AFastOpaquePngKeepsTheColoursAndDropsTheAlpha)
{
    auto png = checkerboard().encodePng(Image::PngEncoding::FastOpaque);
    ASSERT_TRUE(png);
    auto back = Image::decode(*png, "fast");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 3);
    const std::vector<std::uint8_t>& p = back->pixels();
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin(), p.begin() + 8), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
    // Byte 15 is the alpha of pixel 3, the first of the second row, which went in with alpha 0.
    EXPECT_EQ(p[3 * 4 + 3], 255) << "the transparent pixel comes back opaque";
}
