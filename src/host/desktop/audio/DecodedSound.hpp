// DecodedSound: a whole sound in memory, as the mixer plays it: 16-bit stereo frames at the
// mixer's rate. Loop points arrive in the file's own sample frames; toMixerFrame converts them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace host {

struct DecodedSound {
    std::vector<std::int16_t> samples;   // interleaved left, right
    int sourceRate = 0;                  // sample rate of the file before conversion
    int rate = 0;                        // sample rate of `samples`

    std::size_t frames() const { return samples.size() / 2; }
    std::size_t toMixerFrame(unsigned long sourceFrame) const
    {
        if (sourceRate <= 0 || sourceRate == rate) return static_cast<std::size_t>(sourceFrame);
        return static_cast<std::size_t>(std::lround(static_cast<double>(sourceFrame) * rate / sourceRate));
    }
};

} // namespace host
