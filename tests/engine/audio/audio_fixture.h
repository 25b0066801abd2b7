// A world with the audio types registered, an assets folder of its own in a temporary directory
// (where tests write small WAV files), and the trace collected in memory.
#pragma once

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "support/temp_assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_testing {

inline void PutLE(std::string& out, uint32_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct WavShape {
    double seconds = 1;
    uint32_t rate = 8000;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint16_t format = 1;             // PCM
    bool listChunkFirst = false;     // an odd-sized chunk between "fmt " and "data"
    int64_t claimedDataBytes = -1;   // a data size other than the real one
};

// A silent WAV file of the given shape.
inline std::string MakeWav(const WavShape& shape) {
    const uint16_t blockAlign = static_cast<uint16_t>(shape.channels * shape.bits / 8);
    const auto frames = static_cast<uint32_t>(std::llround(shape.seconds * shape.rate));
    const uint32_t dataBytes = frames * blockAlign;
    std::string body = "WAVE";
    body += "fmt ";
    PutLE(body, 16, 4);
    PutLE(body, shape.format, 2);
    PutLE(body, shape.channels, 2);
    PutLE(body, shape.rate, 4);
    PutLE(body, shape.rate * blockAlign, 4);
    PutLE(body, blockAlign, 2);
    PutLE(body, shape.bits, 2);
    if (shape.listChunkFirst) {
        body += "LIST";
        PutLE(body, 3, 4);
        body += std::string("abc") + '\0';  // three bytes and the pad byte
    }
    body += "data";
    PutLE(body, shape.claimedDataBytes >= 0 ? static_cast<uint32_t>(shape.claimedDataBytes) : dataBytes, 4);
    body += std::string(dataBytes, '\0');
    std::string file = "RIFF";
    PutLE(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "audio");
        engine::RegisterAudioTypes();
        engine::Trace::SetListener([this](const nlohmann::json& e) { events.push_back(e); });
    }
    void TearDown() override {
        engine::Trace::SetListener(nullptr);
    }

    // Writes assets/audio/<name> and gives its asset path.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / "audio" / name, std::ios::binary) << bytes;
        return "audio/" + name;
    }
    std::string WriteWav(const std::string& name, double seconds) {
        WavShape shape;
        shape.seconds = seconds;
        return WriteFile(name, MakeWav(shape));
    }

    engine::AudioSource* MakeSource(const std::string& clipPath = {}, const std::string& name = "Speaker") {
        engine::GameObject* parent = world.CreateObject("Stage");
        auto* source = world.CreateObject(name, &parent->transform())->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        if (!clipPath.empty()) source->clip.SetPath(clipPath);
        return source;
    }

    // Frames of 1/60 s until `seconds` of game time have passed since the call.
    void RunFor(double seconds) {
        const auto frames = static_cast<int>(std::llround(seconds * 60));
        for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
    }

    std::vector<nlohmann::json> Events(const std::string& ev, const std::string& level = {}) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events) {
            if (e["ev"] != ev) continue;
            if (!level.empty() && e["level"] != level) continue;
            out.push_back(e);
        }
        return out;
    }

    int liveVoices() { return world.System<engine::AudioSystem>().backend().liveVoices(); }

    testing_support::TempAssets assets;
    const std::filesystem::path dir = assets.root();
    std::vector<nlohmann::json> events;
    engine::World world;
};

}  // namespace audio_testing
