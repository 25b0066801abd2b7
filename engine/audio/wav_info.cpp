#include "engine/audio/sound_info.h"

#include "engine/audio/little_endian.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

using detail::ReadLE16;
using detail::ReadLE32;

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

struct WavChunks {
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0;
    uint32_t rate = 0, byteRate = 0;
    std::optional<uint32_t> factFrames;
    std::optional<uint64_t> dataBytes;
};

void ReadFormat(std::string_view body, WavChunks& out) {
    if (body.size() < 16) return;
    out.haveFormat = true;
    out.format = ReadLE16(body, 0);
    out.channels = ReadLE16(body, 2);
    out.rate = ReadLE32(body, 4);
    out.byteRate = ReadLE32(body, 8);
    out.blockAlign = ReadLE16(body, 12);
}

// Walks the chunks after "WAVE". A data chunk that claims more than the file holds (a truncated
// file, or a writer that never went back to fill in the size) counts what is there.
WavChunks ReadChunks(std::string_view bytes) {
    WavChunks out;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const size_t size = ReadLE32(bytes, at + 4);
        const size_t bodyAt = at + 8;
        const std::string_view body = bytes.substr(bodyAt, std::min(size, bytes.size() - bodyAt));
        if (id == "fmt ") ReadFormat(body, out);
        else if (id == "fact" && body.size() >= 4) out.factFrames = ReadLE32(body, 0);
        else if (id == "data" && !out.dataBytes) out.dataBytes = body.size();
        at = bodyAt + body.size() + (size & 1);  // chunks are padded to even sizes
    }
    return out;
}

}  // namespace

Result<SoundInfo> ReadWavInfo(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return Status::Error("not a RIFF/WAVE file");
    }
    const WavChunks chunks = ReadChunks(bytes);
    if (!chunks.haveFormat) return Status::Error("no format chunk");
    if (!chunks.dataBytes) return Status::Error("no data chunk");
    if (chunks.channels == 0 || chunks.rate == 0 || chunks.blockAlign == 0) {
        return Status::Error("format chunk with zero channels, rate or block size");
    }
    SoundInfo info;
    info.frequency = static_cast<int>(chunks.rate);
    info.channels = chunks.channels;
    const bool plain = chunks.format == kPcm || chunks.format == kFloat || chunks.format == kExtensible;
    if (plain || !chunks.factFrames) {
        info.frames = static_cast<int64_t>(*chunks.dataBytes / chunks.blockAlign);
        if (!plain && chunks.byteRate > 0) {
            // Compressed without a frame count: estimate from the average byte rate.
            info.frames = static_cast<int64_t>(static_cast<double>(*chunks.dataBytes) / chunks.byteRate * chunks.rate);
        }
    } else {
        info.frames = *chunks.factFrames;
    }
    return info;
}

}  // namespace engine
