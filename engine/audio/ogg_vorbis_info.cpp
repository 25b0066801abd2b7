#include "engine/audio/sound_info.h"

#include "engine/audio/little_endian.h"

#include <optional>

namespace engine {
namespace {

using detail::ReadLE32;
using detail::ReadLE64;

constexpr size_t kPageHeader = 27;
constexpr unsigned char kBeginOfStream = 0x02;
constexpr uint64_t kNoGranule = ~uint64_t{0};

struct OggPage {
    unsigned char flags = 0;
    uint64_t granule = 0;
    uint32_t serial = 0;
    std::string_view body;
    size_t next = 0;  // where the following page starts
};

// The page at `at`, or nothing if the bytes there are not a whole page.
std::optional<OggPage> ReadPage(std::string_view bytes, size_t at) {
    if (at + kPageHeader > bytes.size() || bytes.substr(at, 4) != "OggS" || bytes[at + 4] != 0) return std::nullopt;
    const size_t segments = static_cast<unsigned char>(bytes[at + 26]);
    if (at + kPageHeader + segments > bytes.size()) return std::nullopt;
    size_t bodySize = 0;
    for (size_t i = 0; i < segments; ++i) bodySize += static_cast<unsigned char>(bytes[at + kPageHeader + i]);
    const size_t bodyAt = at + kPageHeader + segments;
    if (bodyAt + bodySize > bytes.size()) return std::nullopt;
    OggPage page;
    page.flags = static_cast<unsigned char>(bytes[at + 5]);
    page.granule = ReadLE64(bytes, at + 6);
    page.serial = ReadLE32(bytes, at + 14);
    page.body = bytes.substr(bodyAt, bodySize);
    page.next = bodyAt + bodySize;
    return page;
}

// The Vorbis identification packet: type 1, "vorbis", version, channels, rate.
bool ReadVorbisIdentification(std::string_view body, SoundInfo& info, uint64_t&) {
    if (body.size() < 16 || body[0] != 1 || body.substr(1, 6) != "vorbis") return false;
    info.channels = static_cast<unsigned char>(body[11]);
    info.frequency = static_cast<int>(ReadLE32(body, 12));
    return true;
}

// The Opus identification packet: "OpusHead", version, channels, pre-skip, input rate, ... An
// Opus stream always decodes at 48 kHz, and its granules count 48 kHz frames from before the
// pre-skip, which a player drops.
bool ReadOpusIdentification(std::string_view body, SoundInfo& info, uint64_t& skip) {
    if (body.size() < 19 || body.substr(0, 8) != "OpusHead") return false;
    info.channels = static_cast<unsigned char>(body[9]);
    info.frequency = 48000;
    skip = static_cast<unsigned char>(body[10]) | (static_cast<unsigned>(static_cast<unsigned char>(body[11])) << 8);
    return true;
}

using Identify = bool (*)(std::string_view body, SoundInfo& info, uint64_t& skip);

// Walks the pages: the first stream whose opening page `identify` accepts gives the format,
// its last granule the length.
Result<SoundInfo> ReadOggStream(std::string_view bytes, Identify identify, const char* codec) {
    SoundInfo info;
    std::optional<uint32_t> streamSerial;
    uint64_t lastGranule = 0, skip = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        auto page = ReadPage(bytes, at);
        if (!page) {
            // Damage or junk between pages: look for the next capture pattern.
            const size_t next = bytes.find("OggS", at + 1);
            if (next == std::string_view::npos) break;
            at = next;
            continue;
        }
        if (!streamSerial && (page->flags & kBeginOfStream) && identify(page->body, info, skip)) {
            streamSerial = page->serial;
        } else if (streamSerial && page->serial == *streamSerial && page->granule != kNoGranule &&
                   page->granule > lastGranule) {
            lastGranule = page->granule;
        }
        at = page->next;
    }
    if (!streamSerial) return Status::Error(std::string("no Ogg/") + codec + " stream");
    if (info.frequency <= 0 || info.channels == 0) {
        return Status::Error(std::string(codec) + " header with zero channels or rate");
    }
    info.frames = static_cast<int64_t>(lastGranule > skip ? lastGranule - skip : 0);
    return info;
}

}  // namespace

Result<SoundInfo> ReadOggVorbisInfo(std::string_view bytes) {
    return ReadOggStream(bytes, ReadVorbisIdentification, "Vorbis");
}

Result<SoundInfo> ReadOggOpusInfo(std::string_view bytes) {
    return ReadOggStream(bytes, ReadOpusIdentification, "Opus");
}

}  // namespace engine
