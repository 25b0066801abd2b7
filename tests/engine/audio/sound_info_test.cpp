/*
 * Checks how frame count, sample rate and channels are read from the bytes of WAV, Ogg Vorbis and
 * Ogg Opus sounds, and that broken input is refused with a reason. Most inputs are built in
 * memory: MakeWav shapes a WAV file, while OggPage wraps packets from the two identification
 * builders into pages that are joined into a stream. Two encoded files from the test data check
 * the same readers against real encoder output. A result is tested for success before its values
 * are used, and a refused one must carry an error text.
 */
#include "audio_fixture.h"

#include "engine/audio/sound_info.h"

#include <gtest/gtest.h>

using namespace engine;
using audio_testing::MakeWav;
using audio_testing::PutLE;
using audio_testing::WavShape;

namespace {

// One input shape with the values expected from it. A frame holds one sample for each channel, so
// 0.5 s of stereo at 22050 Hz is 11025 frames, not 22050.
struct WavCase {
    const char* label;
    WavShape shape;
    int64_t frames;
    int frequency;
    int channels;
};

TEST(WavInfo, FramesRateAndChannelsFromTheHeaders) {
    // Each shape starts with seconds, rate, channels and bits; format code, odd chunk and declared
    // data size may follow. Part frames are dropped: 0.25 x 11025 = 2756.25 gives 2756. In the
    // truncated case the declared 1,000,000 bytes would mean 500,000 frames, but the 16,000 bytes
    // present at 2 bytes a frame give 8000.
    const WavCase cases[] = {
        {"mono 16-bit", {1.0, 8000, 1, 16}, 8000, 8000, 1},
        {"stereo 16-bit", {0.5, 22050, 2, 16}, 11025, 22050, 2},
        {"mono 8-bit", {0.25, 11025, 1, 8}, 2756, 11025, 1},
        {"float 32-bit", {0.1, 44100, 2, 32, 3}, 4410, 44100, 2},
        {"odd chunk before data", {1.0, 8000, 1, 16, 1, true}, 8000, 8000, 1},
        // The data size says more than the file holds: what is there counts.
        {"truncated data", {1.0, 8000, 1, 16, 1, false, 1'000'000}, 8000, 8000, 1},
        {"unfilled data size", {0.5, 8000, 1, 16, 1, false, 0xFFFFFFFF}, 4000, 8000, 1},
        {"empty", {0.0, 8000, 1, 16}, 0, 8000, 1},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto info = ReadWavInfo(MakeWav(c.shape));
        ASSERT_TRUE(info) << info.error();
        EXPECT_EQ(info->frames, c.frames);
        EXPECT_EQ(info->frequency, c.frequency);
        EXPECT_EQ(info->channels, c.channels);
    }
}

TEST(WavInfo, BrokenHeadersAreRefusedWithAReason) {
    std::string noData = MakeWav({});
    // Only the chunk's name changes, so the sizes still lead from one chunk to the next and the
    // reader finds no data chunk.
    noData.replace(noData.find("data"), 4, "junk");
    std::string zeroRate = MakeWav({});
    // The rate lies at byte 24: 12 bytes of RIFF header, 8 of chunk header, 2 of format code and 2
    // of channel count come before it.
    zeroRate.replace(24, 4, std::string(4, '\0'));
    std::string noFormat = MakeWav({});
    noFormat.replace(12, 4, "xxxx");
    // The last case stops at byte 30, inside the format chunk, which runs from byte 12 to 36.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"not RIFF", "RIFX" + MakeWav({}).substr(4)},
        {"no data chunk", noData},
        {"zero rate", zeroRate},
        {"no format chunk", noFormat},
        {"header cut short", MakeWav({}).substr(0, 30)},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        const auto refused = ReadWavInfo(bytes);
        EXPECT_FALSE(refused);
        EXPECT_FALSE(refused.error().empty());
    }
}

// ---- Ogg ----------------------------------------------------------------------------------------

std::string OggPage(unsigned char flags, uint64_t granule, uint32_t serial, uint32_t sequence, const std::string& body) {
    // Builds one Ogg page around a single packet, with numbers written low byte first. Flag 0x02
    // marks the first page of a stream and 0x04 the last; the serial tells interleaved streams
    // apart.
    std::string page = "OggS";
    page.push_back('\0');
    page.push_back(static_cast<char>(flags));
    PutLE(page, static_cast<uint32_t>(granule), 4);
    PutLE(page, static_cast<uint32_t>(granule >> 32), 4);
    PutLE(page, serial, 4);
    PutLE(page, sequence, 4);
    PutLE(page, 0, 4);  // checksum: not checked
    std::string lacing;
    size_t left = body.size();
    // The body's length is written as a run of 255s closed by a smaller value: 300 gives 255, 45,
    // while 255 gives 255, 0 and an empty body a single 0. The closing value ends the packet, so
    // it is needed even when it is 0.
    do {
        const size_t n = left < 255 ? left : 255;
        lacing.push_back(static_cast<char>(n));
        left -= n;
        if (n < 255) break;
    } while (true);
    // The number of lacing values has one byte, so a body must stay below 255 x 255 = 65025 bytes.
    page.push_back(static_cast<char>(lacing.size()));
    return page + lacing + body;
}

std::string VorbisIdentification(int channels, uint32_t rate) {
    std::string packet;
    packet.push_back(1);
    packet += "vorbis";
    PutLE(packet, 0, 4);
    packet.push_back(static_cast<char>(channels));
    PutLE(packet, rate, 4);
    // The rest of the 30-byte header, left at zero: the tests compare only the channels and the
    // rate.
    packet += std::string(14, '\0');
    return packet;
}

// All bits set is Ogg's mark for a page on which no packet ends; taken as a position, it would be
// an enormous length.
constexpr uint64_t kNoGranule = ~uint64_t{0};

TEST(OggVorbisInfo, LengthIsTheLastGranuleOfTheVorbisStream) {
    const std::string head = OggPage(0x02, 0, 7, 0, VorbisIdentification(2, 48000)) + OggPage(0, 0, 7, 1, "comments");
    // The 300-byte body needs two lacing values, so the reader must add them up to find the next
    // page.
    const std::string audio = OggPage(0, 24000, 7, 2, std::string(300, 'a')) +
                              OggPage(0, kNoGranule, 7, 3, "a page on which no packet ends") +
                              OggPage(0x04, 96000, 7, 4, "last");
    // Serial 9 is not the Vorbis stream. If its granule were counted, the length would be
    // 9,000,000 / 48000 = 187.5 s instead of 2 s.
    const std::string otherStream = OggPage(0x02, 0, 9, 0, "OpusHead....") + OggPage(0, 9'000'000, 9, 1, "x");
    const std::pair<const char*, std::string> cases[] = {
        {"one stream", head + audio},
        {"another stream interleaved", head + otherStream + audio},
        {"junk between pages", head + "garbage bytes" + audio},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        auto info = ReadOggVorbisInfo(bytes);
        ASSERT_TRUE(info) << info.error();
        EXPECT_EQ(info->frequency, 48000);
        EXPECT_EQ(info->channels, 2);
        EXPECT_EQ(info->frames, 96000);
        EXPECT_DOUBLE_EQ(info->seconds(), 2.0);
    }
    // A file cut in its last page keeps the length of the pages that are whole.
    const std::string cut = (head + audio).substr(0, (head + audio).size() - 3);
    auto info = ReadOggVorbisInfo(cut);
    ASSERT_TRUE(info) << info.error();
    // The cut page held 96000 and the page before it has no granule, so the last usable one is
    // 24000.
    EXPECT_EQ(info->frames, 24000);
}

TEST(OggVorbisInfo, StreamsWithoutAVorbisHeaderAreRefused) {
    // The last case has a good header on a page without the 0x02 flag, so it does not open a
    // stream.
    const std::pair<const char*, std::string> cases[] = {
        {"no pages", "OggS"},
        {"another codec", OggPage(0x02, 0, 1, 0, "OpusHead........") + OggPage(0, 480, 1, 1, "x")},
        {"zero rate", OggPage(0x02, 0, 1, 0, VorbisIdentification(1, 0))},
        {"header not at a stream's start", OggPage(0, 0, 1, 0, VorbisIdentification(1, 8000))},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        const auto refused = ReadOggVorbisInfo(bytes);
        EXPECT_FALSE(refused);
        EXPECT_FALSE(refused.error().empty());
    }
}

TEST(OggVorbisInfo, AFileFromTheEncoder) {
    // 0.75 s of a tone at 22050 Hz, made with sox and oggenc.
    std::ifstream in(std::string(SKYSUMS_SOURCE_DIR) + "/tests/engine/audio/data/tone_16538_frames_22050hz.ogg",
                     std::ios::binary);
    // Without this a missing data file would show up only as a puzzling refusal of empty bytes.
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto info = ReadSoundInfo(bytes);
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->frequency, 22050);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->frames, 16538);
}

// An Opus stream counts 48 kHz frames, from before the pre-skip that a player drops.
std::string OpusIdentification(int channels, int preSkip) {
    std::string body = "OpusHead";
    body += char(1);
    body += char(channels);
    // Low byte first: 312 is 0x138, written as 0x38, 0x01.
    body += char(preSkip & 0xff);
    body += char(preSkip >> 8);
    // The length is given because the text contains zero bytes, at which a plain literal would be
    // cut.
    body += std::string("\x80\x3e\x00\x00", 4);  // the input was 16 kHz: it changes nothing
    body += std::string(3, '\0');
    return body;
}

TEST(OggOpusInfo, LengthIsTheLastGranuleLessThePreSkip) {
    const std::string bytes = OggPage(0x02, 0, 5, 0, OpusIdentification(1, 312)) + OggPage(0, 0, 5, 1, "OpusTags") +
                              OggPage(0, 24312, 5, 2, "a") + OggPage(0x04, 48312, 5, 3, "b");
    auto info = ReadSoundInfo(bytes);
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->frequency, 48000);
    EXPECT_EQ(info->channels, 1);
    // 48312 - 312 = 48000; the earlier page's 24312 must not be taken for the end.
    EXPECT_EQ(info->frames, 48000);
    // A stream that ends inside its pre-skip is empty, not negative.
    info = ReadOggOpusInfo(OggPage(0x02, 0, 5, 0, OpusIdentification(1, 312)) + OggPage(0x04, 100, 5, 1, "b"));
    ASSERT_TRUE(info) << info.error();
    // The last granule is 100 and the pre-skip 312, so the plain difference would be -212.
    EXPECT_EQ(info->frames, 0);
    // Neither codec: both are named in the error.
    const auto neither = ReadSoundInfo(OggPage(0x02, 0, 1, 0, "Speex   ....") + OggPage(0, 480, 1, 1, "x"));
    EXPECT_FALSE(neither);
    EXPECT_EQ(neither.error(), "no Ogg/Vorbis stream; no Ogg/Opus stream");
    // The body holds the eight letters of the name and nothing after them, so there are no
    // channels or pre-skip to read.
    EXPECT_FALSE(ReadOggOpusInfo(OggPage(0x02, 0, 1, 0, "OpusHead")));  // cut short
}

TEST(OggOpusInfo, AFileFromTheEncoder) {
    // 0.5 s of a tone at 16 kHz, made with sox and opusenc.
    std::ifstream in(std::string(SKYSUMS_SOURCE_DIR) + "/tests/engine/audio/data/tone_24000_frames_at_48khz.opus",
                     std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto info = ReadSoundInfo(bytes);
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->frequency, 48000);
    EXPECT_EQ(info->channels, 1);
    // Counted at 48 kHz, 0.5 s is 24000 frames; at the input's 16 kHz it would be 8000.
    EXPECT_EQ(info->frames, 24000);
}

TEST(SoundInfo, OtherFormatsAreRefused) {
    // These bytes begin with neither RIFF nor OggS.
    const auto refused = ReadSoundInfo("ID3\x03 an mp3 file");
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.error().empty());
}

}  // namespace
