// SoundDecoder: turns the bytes of a ".sg" asset (Ogg Vorbis or WAV, found from the content)
// into a DecodedSound at the mixer's rate. Mono becomes stereo; more channels keep the first
// two; another sample rate is converted linearly. Undecodable bytes give one log line and none.
#pragma once

#include "host/desktop/audio/DecodedSound.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// `name` is used in the log line only.
std::shared_ptr<const DecodedSound> decodeSound(const std::vector<std::uint8_t>& bytes, int mixerRate,
                                                const std::string& name);

} // namespace host
