#include "engine/audio/sound_info.h"

namespace engine {

std::optional<SoundInfo> ReadSoundInfo(std::string_view bytes, std::string& error) {
    if (bytes.substr(0, 4) == "RIFF") return ReadWavInfo(bytes, error);
    if (bytes.substr(0, 4) == "OggS") {
        std::string vorbisError;
        if (auto vorbis = ReadOggVorbisInfo(bytes, vorbisError)) return vorbis;
        if (auto opus = ReadOggOpusInfo(bytes, error)) return opus;
        error = vorbisError + "; " + error;
        return std::nullopt;
    }
    error = "neither a WAV nor an Ogg file";
    return std::nullopt;
}

}  // namespace engine
