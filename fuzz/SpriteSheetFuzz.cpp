// Sprite sheets: the frames of a sheet description over a picture.
#include "FuzzSupport.hpp"

#include "engine/base/PropertyList.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/resources/SpriteFrameCache.hpp"

// Feeds one fuzz input through the plist parser and, if a dictionary results, registers its frames
// over a shared picture and removes them again, so that frames from one input do not carry over
// into the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    // Built once and shared by later inputs: 16 x 8 pixels at 4 bytes each, 512 bytes.
    static engine::RefPtr<engine::Texture2D> picture =
        engine::Texture2D::createWithImage(engine::Image(16, 8, std::vector<std::uint8_t>(16 * 8 * 4, 200)));
    auto sheet = engine::parsePlist(fuzz::textOf(data, size));
    if (!sheet) return 0;
    auto& frames = engine::SpriteFrameCache::shared();
    frames.addSpriteFramesWithDictionary(*sheet, picture.get(), "fuzz.plist");
    frames.removeSpriteFrames();
    return 0;
}
