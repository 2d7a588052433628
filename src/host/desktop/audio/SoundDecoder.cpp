/*
 * Decodes a whole in-memory sound into interleaved 16-bit stereo. decodeSound gives libsndfile
 * five callbacks that share one cursor over the caller's bytes, gathers the frames as floats, then
 * copies them or interpolates between neighbours when the rates differ. The work is finished
 * before it returns, so the bytes are needed only during the call.
 */
#include "host/desktop/audio/SoundDecoder.hpp"

#include "engine/base/Log.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {
namespace {

// libsndfile reads through these callbacks straight from the asset's bytes.
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    sf_count_t offset = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->bytes->size()); }

// A target equal to the size is accepted, as it is the end-of-file position. A refused seek leaves
// the cursor where it was.
sf_count_t memSeek(sf_count_t offset, int whence, void* user)
{
    auto* r = static_cast<MemoryReader*>(user);
    sf_count_t size = static_cast<sf_count_t>(r->bytes->size());
    sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? r->offset + offset : size + offset;
    if (target < 0 || target > size) return -1;
    r->offset = target;
    return r->offset;
}

sf_count_t memRead(void* out, sf_count_t count, void* user)
{
    auto* r = static_cast<MemoryReader*>(user);
    sf_count_t size = static_cast<sf_count_t>(r->bytes->size());
    // With 100 bytes, the cursor at 90 and 4096 asked for, this gives 10; at the end it gives 0,
    // which tells libsndfile the data is over.
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - r->offset));
    if (n > 0) std::memcpy(out, r->bytes->data() + r->offset, static_cast<std::size_t>(n));
    r->offset += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<MemoryReader*>(user)->offset; }

// The clamp comes first because decoded audio can overshoot: 1.2 would scale to 39320, beyond 16
// bits. Full scale maps to -32767..32767.
std::int16_t toSample(float v)
{
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

} // namespace

std::shared_ptr<const DecodedSound> decodeSound(const std::vector<std::uint8_t>& bytes, int mixerRate,
                                                const std::string& name)
{
    MemoryReader reader{&bytes};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (!file) {
        // There is no handle after a failed open, so the null argument asks libsndfile for the
        // error of that open.
        engine::log("[Error] -- sound does not decode: %s (%s), nothing played", name.c_str(), sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        sf_close(file);
        engine::log("[Error] -- sound has no usable format: %s, nothing played", name.c_str());
        return nullptr;
    }

    std::vector<float> source;
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(file, block.data(), 4096);
        if (got <= 0) break;
        // got counts frames, not floats: 100 stereo frames append 200 values.
        source.insert(source.end(), block.begin(), block.begin() + got * info.channels);
    }
    int error = sf_error(file);
    sf_close(file);
    // An error after some frames keeps what was decoded. A sound with no frames and no error gives
    // an empty result, not null.
    if (error != SF_ERR_NO_ERROR && source.empty()) {
        engine::log("[Error] -- sound does not decode: %s, nothing played", name.c_str());
        return nullptr;
    }

    const std::size_t channels = static_cast<std::size_t>(info.channels);
    const std::size_t sourceFrames = source.size() / channels;
    auto sound = std::make_shared<DecodedSound>();
    sound->sourceRate = info.samplerate;
    sound->rate = mixerRate;
    auto frameAt = [&](std::size_t frame, std::size_t side) {
        const float* f = &source[frame * channels];
        return channels == 1 ? f[0] : f[side];
    };
    if (info.samplerate == mixerRate) {
        sound->samples.resize(sourceFrames * 2);
        for (std::size_t i = 0; i < sourceFrames; ++i) {
            sound->samples[2 * i] = toSample(frameAt(i, 0));
            sound->samples[2 * i + 1] = toSample(frameAt(i, 1));
        }
    } else if (sourceFrames > 0) {
        const double step = static_cast<double>(info.samplerate) / mixerRate;
        // The last output position must not pass the last source frame: 5 frames at step 0.5 give
        // floor(4 / 0.5) + 1 = 9 outputs, ending at position 4. The check for zero frames above
        // keeps the unsigned subtraction from wrapping.
        const auto outFrames = static_cast<std::size_t>(std::floor((sourceFrames - 1) / step)) + 1;
        sound->samples.resize(outFrames * 2);
        for (std::size_t i = 0; i < outFrames; ++i) {
            double pos = i * step;
            auto a = static_cast<std::size_t>(pos);
            // At position 4 of 5 frames, a + 1 would be out of range, so b stays at 4.
            std::size_t b = std::min(a + 1, sourceFrames - 1);
            auto t = static_cast<float>(pos - static_cast<double>(a));
            for (std::size_t side = 0; side < 2; ++side)
                sound->samples[2 * i + side] = toSample(frameAt(a, side) * (1 - t) + frameAt(b, side) * t);
        }
    }
    return sound;
}

} // namespace host
