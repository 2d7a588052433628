// PNG and JPEG pictures: the header, the limits, the decoder; a decoded picture is premultiplied
// and flipped as textures and screenshots do.
#include "FuzzSupport.hpp"

#include "engine/render/Image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    auto image = engine::Image::decode(data, size, "fuzz");
    if (!image) return 0;
    image->premultiplyAlpha();
    image->unpremultiplyAlpha();
    image->flipVertically();
    return 0;
}
