// The real game on a copy of the real assets, each row with one file damaged or replaced by
// something hostile: the progress file, a scene the game goes to, a template a level makes its
// objects from and a text file. Every row ends with a clear error line naming the file and a
// game that runs on to its end (the boot scene alone is fatal, as the command line says), never
// a crash or a hang.
#include "child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Damage {
    const char* kind;
    std::function<void(const fs::path&)> make;
};

void Text(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

const Damage kDamages[] = {
    {"truncated", [](const fs::path& f) {
         std::ifstream in(f, std::ios::binary);
         std::string whole((std::istreambuf_iterator<char>(in)), {});
         Text(f, whole.empty() ? "{\"Langu" : whole.substr(0, whole.size() / 2));
     }},
    {"empty", [](const fs::path& f) { Text(f, ""); }},
    {"binary", [](const fs::path& f) {
         std::string bytes;
         for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) & 0xff);
         Text(f, bytes);
     }},
    {"nested deeply", [](const fs::path& f) { Text(f, "{\"objects\": " + Nested(200000) + "}"); }},
    {"huge", [](const fs::path& f) { Text(f, "{\"objects\": [], \"pad\": \"" + std::string(17 << 20, 'x') + "\"}"); }},
    {"a FIFO", [](const fs::path& f) {
         fs::remove(f);
         ASSERT_EQ(mkfifo(f.c_str(), 0644), 0);
     }},
    {"a symlink to a device", [](const fs::path& f) {
         fs::remove(f);
         ASSERT_EQ(symlink("/dev/zero", f.c_str()), 0);
     }},
    {"numbers out of range", [](const fs::path& f) {
         Text(f, R"({"code": "en-US", "ScoreAdd10": 1e400, "objects": [{"name": "A", "transform": {"position": [1e400, 0]}}]})");
     }},
    {"wrong kinds", [](const fs::path& f) {
         Text(f, R"({"code": 5, "texts": [], "ScoreAdd10": {"a": 1}, "objects": {"name": 3}, "name": ["x"]})");
     }},
};

struct Target {
    const char* what;
    std::string file;                 // under the assets folder, or "" for the progress file
    std::vector<std::string> extra;   // how to make the game reach the file
    int exitCode;
};

const Target kTargets[] = {
    {"progress", "", {"--until", "3"}, 0},
    {"scene", "scenes/MenuMain1.json", {"--until", "4"}, 0},
    {"template", "prefabs/AnswerBalloon.json", {"--scene", "LevelTaskAdd", "--until", "4"}, 0},
    {"texts", "i18n/en-US.json", {"--until", "3"}, 0},
    {"boot scene", "scenes/Boot.json", {"--until", "3"}, 1},
};

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "data");
        fs::copy(fs::path(SKYSUMS_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
    }
    // A folder of its own: two checkouts running this test side by side must not share one.
    testing_support::TempFolder folder;
    fs::path root = folder.path();
};

}  // namespace

TEST_F(HostileFilesTest, EveryDamagedFileIsNamedInAnErrorAndTheGameRunsOn) {
    for (const Target& target : kTargets) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(target.what) + ", " + damage.kind);
            const bool progress = target.file.empty();
            const fs::path file = progress ? root / "data/progress.json" : root / "assets" / target.file;
            const fs::path original = root / "original";
            if (!progress) fs::copy_file(file, original, fs::copy_options::overwrite_existing);
            if (progress) Text(file, R"({"ScoreAdd10": 12, "Language": "mk"})");
            damage.make(file);

            std::vector<std::string> args = {SKYSUMS_BINARY, "--headless", "--seed", "3", "--assets",
                                             (root / "assets").string(), "--data-dir", (root / "data").string()};
            args.insert(args.end(), target.extra.begin(), target.extra.end());
            const e2e::Finished run = e2e::Run(args, "", 60000);
            EXPECT_EQ(run.exitCode, target.exitCode) << run.err.substr(0, 2000);
            EXPECT_NE(run.err.find(progress ? "progress.json" : target.file), std::string::npos)
                << "no error names the file:\n"
                << run.err.substr(0, 2000);
            EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err.substr(0, 2000);

            fs::remove_all(root / "data");
            fs::create_directories(root / "data");
            if (!progress) {
                fs::remove(file);
                fs::copy_file(original, file);
            }
        }
    }
}
