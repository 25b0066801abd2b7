/*
 * Loads a sound asset by reading its whole file into memory and extracting the SoundInfo from
 * those bytes. The bytes are dropped when Load returns; the clip keeps just its paths and the
 * info.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"
#include "engine/data/assets.h"

#include <fstream>
#include <iterator>

namespace engine {
namespace {

bool ReadWholeFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

AudioClip::AudioClip(std::string path, std::string file, SoundInfo info)
    : path_(std::move(path)), file_(std::move(file)), info_(info) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    const std::string file = Assets::FullPath(path);
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) {
        Log::Error("cannot read sound " + path + " (" + file + ")");
        return nullptr;
    }
    // An empty file gets this far with no bytes, and it is ReadSoundInfo that must accept or
    // refuse them.
    const Result<SoundInfo> info = ReadSoundInfo(bytes);
    if (!info) {
        Log::Error("bad sound " + path + ": " + info.error());
        return nullptr;
    }
    return std::make_shared<AudioClip>(path, file, *info);
}

}  // namespace engine
