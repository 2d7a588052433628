// PNG and JPEG pictures: the header, the limits, the decoder; a decoded picture is premultiplied
// and flipped as textures and screenshots do.
#include "FuzzSupport.hpp"

#include "engine/render/Image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    auto image = engine::Image::decode(data, size, "fuzz");
    if (!image) return 0;
    // A few bytes may declare a picture near the limit, which decodes (all grey); the loops below
    // would then take seconds of instrumented time without reaching any new code.
    if (static_cast<std::size_t>(image->width()) * static_cast<std::size_t>(image->height()) > (1u << 20)) return 0;
    image->premultiplyAlpha();
    image->unpremultiplyAlpha();
    image->flipVertically();
    return 0;
}
