// A sound asset (WAV or Ogg/Vorbis). The clip itself holds what the playing state needs, its
// length; the decoded samples belong to whichever backend plays it.
#pragma once

#include "engine/audio/sound_info.h"

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string path, std::string file, SoundInfo info);

    const std::string& path() const { return path_; }  // under the assets folder
    const std::string& file() const { return file_; }  // where it was read from
    float length() const { return static_cast<float>(info_.seconds()); }
    double lengthAsDouble() const { return info_.seconds(); }
    int frequency() const { return info_.frequency; }
    int channels() const { return info_.channels; }
    int64_t samples() const { return info_.frames; }

    // The asset loader: reads the headers of assets/<path>. A missing or unreadable file logs one
    // error naming it and gives nullptr, so the sources that use it stay silent.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

private:
    std::string path_;
    std::string file_;
    SoundInfo info_;
};

}  // namespace engine
