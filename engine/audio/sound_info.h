// What the audio module needs to know of a sound file without decoding it: its rate, channel
// count and number of sample frames. Read from the headers alone, so that clip lengths are the
// same with and without an audio device.
#pragma once

#include "engine/base/status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct SoundInfo {
    int frequency = 0;       // sample frames per second
    int channels = 0;
    int64_t frames = 0;      // sample frames in the whole sound

    double seconds() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0; }
};

// RIFF/WAVE: the "fmt " and "data" chunks (and "fact" for compressed formats).
Result<SoundInfo> ReadWavInfo(std::string_view bytes);
// Ogg/Vorbis: the identification header gives the rate, the last page's granule the length.
Result<SoundInfo> ReadOggVorbisInfo(std::string_view bytes);
// Ogg/Opus: always 48 kHz; the last page's granule less the header's pre-skip gives the length.
Result<SoundInfo> ReadOggOpusInfo(std::string_view bytes);
// Any of the above, chosen by the file's magic bytes and the Ogg stream's codec.
Result<SoundInfo> ReadSoundInfo(std::string_view bytes);

}  // namespace engine
