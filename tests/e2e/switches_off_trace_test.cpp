// With the reading, answer-showing and gentle-mode switches all off, the game must play exactly
// as it did before they existed. The traces under fixtures/switches_off/ were recorded from the
// game as it stood before those features (same seeds, same commands, no stored progress); each
// run here starts from a data folder that holds only the four switches, set to 0.
//
// The only differences allowed are the switches' own stored keys: their four "set-int" events
// and the four more keys that every write of the progress file counts. The data folder's path
// reads DATA in the recordings.
//
// If a change elsewhere alters one of these runs on purpose, record it again from a build whose
// switches are off: run the same command lines with --trace and replace the file.
#include "child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using nlohmann::json;

namespace {

const std::string kAssets = std::string(SKYSUMS_SOURCE_DIR) + "/assets";
const std::string kRecordings = std::string(SKYSUMS_SOURCE_DIR) + "/tests/e2e/fixtures/switches_off";
const std::set<std::string> kSwitchKeys = {"ReadAloud", "ShowRightAnswer", "CountingAid", "NoTimeLimit"};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> Lines(const std::string& path, const std::string& dataDir) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(dataDir.empty() ? line : Replace(line, dataDir, "DATA"));
    return lines;
}

// A trace of today's game, with the switches' own store events taken out.
std::vector<std::string> WithoutTheSwitchKeys(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        json e = json::parse(line);
        if (e["ev"] == "store" && kSwitchKeys.count(e.value("key", std::string()))) continue;
        if (e["ev"] == "store" && e["op"] == "write") e["value"] = e["value"].get<int>() - int(kSwitchKeys.size());
        out.push_back(e.dump());
    }
    return out;
}

std::vector<std::string> Normalised(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(json::parse(line).dump());
    return out;
}

}  // namespace

TEST(SwitchesOffTrace, EqualsTheGameBeforeTheSwitches) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"autoplay", {"--seed", "7", "--autoplay", "--until", "150"}},
        {"mostly_wrong", {"--seed", "3", "--autoplay=0.2", "--until", "120"}},
        {"timeout",
         {"--seed", "5", "--scene", "LevelTaskAdd", "--script", kRecordings + "/timeout.txt", "--until", "40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own: other checkouts on the machine may run this same test at once.
        testing_support::TempFolder folder;
        const std::filesystem::path dir = folder.path();
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data" / "progress.json")
            << R"({"ReadAloud": 0, "ShowRightAnswer": 0, "CountingAid": 0, "NoTimeLimit": 0})";
        const std::string trace = (dir / "trace.jsonl").string();
        std::vector<std::string> args = {SKYSUMS_BINARY, "--headless", "--assets", kAssets,
                                         "--data-dir", (dir / "data").string(), "--trace", trace};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const e2e::Finished run = e2e::Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const auto now = WithoutTheSwitchKeys(Lines(trace, (dir / "data").string()));
        const auto before = Normalised(Lines(kRecordings + "/" + c.name + ".jsonl", ""));
        ASSERT_FALSE(before.empty());
        for (size_t i = 0; i < std::min(now.size(), before.size()); ++i)
            ASSERT_EQ(now[i], before[i]) << "first difference at line " << i + 1;
        EXPECT_EQ(now.size(), before.size());
    }
}
