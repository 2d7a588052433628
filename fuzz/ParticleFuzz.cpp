// Particle descriptions: the numbers, the modes, the texture (a file beside the description or
// embedded, base64 and maybe gzip), then one second of emission and movement.
#include "FuzzSupport.hpp"

#include "engine/base/PropertyList.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/resources/TextureCache.hpp"

namespace {
// The engine makes particle systems from files only; the fuzzer hands it the description itself.
class FuzzParticles : public engine::ParticleSystem {
public:
    FuzzParticles() = default;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    auto description = engine::parsePlist(fuzz::textOf(data, size));
    if (!description || !description->isDictionary()) return 0;
    auto system = engine::makeRef<FuzzParticles>();
    if (system->initWithDictionary(*description, "particle/fuzz/"))
        for (int frame = 0; frame < 60; ++frame) system->update(1.0f / 60.0f);
    engine::TextureCache::shared().removeAllTextures();
    return 0;
}
