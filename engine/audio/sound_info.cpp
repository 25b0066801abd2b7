/*
 * Picks a header reader by the first four bytes; for Ogg it tries Vorbis, then Opus, and joins
 * both errors if neither reader succeeds.
 */
#include "engine/audio/sound_info.h"

namespace engine {

Result<SoundInfo> ReadSoundInfo(std::string_view bytes) {
    if (bytes.substr(0, 4) == "RIFF") return ReadWavInfo(bytes);
    if (bytes.substr(0, 4) == "OggS") {
        Result<SoundInfo> vorbis = ReadOggVorbisInfo(bytes);
        if (vorbis) return vorbis;
        Result<SoundInfo> opus = ReadOggOpusInfo(bytes);
        if (opus) return opus;
        return Status::Error(vorbis.error() + "; " + opus.error());
    }
    return Status::Error("neither a WAV nor an Ogg file");
}

}  // namespace engine
