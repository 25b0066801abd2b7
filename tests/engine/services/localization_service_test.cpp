/*
 * Checks how languages are added, matched to the device's locale, switched and read, first with
 * tables built in memory, then with JSON files under a temporary assets root. Two small language
 * tables are the shared input: the fixture adds both to a fresh service before its tests, and the
 * file tests write them to disk, whole or damaged. Log capture runs beside the service because a
 * refusal shows both as a false return and as a log line. Locale variables belong to the whole
 * process, so they are changed only through a scoped guard.
 */
#include "engine/data/assets.h"
#include "engine/services/localization_service.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using testing_support::TempFolder;
using testing_support::TraceCapture;

namespace {

// "Sound.Parrot.TrueStory" begins with the same letters as the category "Sound.Parrot.True" but
// does not belong to it, so it catches a lookup that compares prefixes without the dot.
nlohmann::json English() {
    return {{"code", "en-US"},
            {"description", "English"},
            {"texts", {{"start", "Start"}, {"WellDone", "Well done"}}},
            {"voice", {{"Sound.Parrot.True.2", "v/en/t2.ogg"}, {"Sound.Parrot.True.1", "v/en/t1.ogg"},
                       {"Sound.Parrot.TrueStory", "v/en/x.ogg"}, {"Sound.Parrot.False.1", "v/en/f1.ogg"}}}};
}

// Leaves out "WellDone" and the Parrot.True clips on purpose: the tests use these gaps to see what
// falls back to English and what does not.
nlohmann::json Macedonian() {
    return {{"code", "mk"},
            {"description", "Macedonian"},
            {"texts", {{"start", "Почни"}}},
            {"voice", {{"Sound.Parrot.False.1", "v/mk/f1.ogg"}}}};
}

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on
        // both languages being there.
        ASSERT_TRUE(service.AddLanguage(English()));
        ASSERT_TRUE(service.AddLanguage(Macedonian()));
    }
    LocalizationService service;
    TraceCapture trace;
};

// Sets locale variables for one test and puts the old ones back.
class LocaleEnvironment {
public:
    // nullptr unsets a variable, while "" sets it to an empty value; the tests need both.
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            // Copies the text, because the pointer from getenv may no longer hold the old value
            // once setenv or unsetenv has run. nullopt remembers that the variable was not set at
            // all.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    // A variable that was unset before is unset again, not left empty. Guards that overlap must
    // end in reverse order, or an outer value is lost.
    ~LocaleEnvironment() {
        for (auto& [name, value] : saved_) Set(name, value ? value->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(MatchLocale, PicksTheOfferedCodeForAPosixLocale) {
    const std::vector<std::string> codes = {"en-US", "mk"};
    // An empty expected code means no match. A region that is not offered falls back on the
    // language alone, so en_GB gives en-US, and letter case does not matter, so EN_us does too.
    const std::pair<const char*, const char*> cases[] = {
        {"mk_MK.UTF-8", "mk"},  {"mk", "mk"},       {"en_US.UTF-8", "en-US"}, {"en_GB.UTF-8", "en-US"},
        {"en", "en-US"},        {"EN_us", "en-US"}, {"de_DE.UTF-8", ""},      {"C", ""},
        {"C.UTF-8", ""},        {"POSIX", ""},      {"", ""},                 {"mk_MK@cyrillic", "mk"},
    };
    for (auto& [locale, code] : cases) EXPECT_EQ(MatchLocale(locale, codes), code) << locale;
}

TEST(DeviceLocale, LcAllWinsOverLcMessagesOverLang) {
    {
        LocaleEnvironment env("mk_MK.UTF-8", "de_DE", "en_US");
        EXPECT_EQ(DeviceLocale(), "mk_MK.UTF-8");
    }
    {
        // DeviceLocale reports the variable as it stands: de_DE comes back although no German is
        // offered. Choosing among the offered codes is left to MatchLocale.
        LocaleEnvironment env(nullptr, "de_DE", "en_US");
        EXPECT_EQ(DeviceLocale(), "de_DE");
    }
    {
        LocaleEnvironment env("", nullptr, "en_US");  // an empty variable counts as unset
        EXPECT_EQ(DeviceLocale(), "en_US");
    }
}

TEST_F(LocalizationTest, DeviceLanguageIsOfferedOnlyWhenSupported) {
    {
        LocaleEnvironment env(nullptr, nullptr, "mk_MK.UTF-8");
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(service.DeviceLanguageIfSupported());
        EXPECT_EQ(service.DeviceLanguageIfSupported()->description, "Macedonian");
    }
    LocaleEnvironment env(nullptr, nullptr, "fr_FR.UTF-8");
    EXPECT_FALSE(service.DeviceLanguageIfSupported());
}

TEST_F(LocalizationTest, UnknownCodeOrDescriptionKeepsTheLanguageAndWarns) {
    ASSERT_TRUE(service.ChangeLanguage("mk"));
    // ChangeLanguage wants the exact code: "MK" and "en" are refused here, though MatchLocale
    // would accept such spellings in a locale.
    for (const char* code : {"fr", "", "MK", "en"}) {
        // Without this, the warning from the previous code would satisfy the check for the next
        // one.
        trace.Clear();
        EXPECT_FALSE(service.ChangeLanguage(code)) << code;
        EXPECT_EQ(service.CurrentLanguageCode(), "mk");
        EXPECT_TRUE(trace.Logged("warning", "staying with \"mk\"")) << code;
    }
    EXPECT_FALSE(service.ChangeLanguageByDescription("Klingon"));
    EXPECT_EQ(service.CurrentLanguageCode(), "mk");
    EXPECT_TRUE(service.ChangeLanguageByDescription("English"));
    EXPECT_EQ(service.CurrentLanguageCode(), "en-US");
}

TEST_F(LocalizationTest, TextsFollowTheLanguageAndFallBackToTheDefaultThenTheKey) {
    EXPECT_EQ(service.Text("start"), "Start");
    service.ChangeLanguage("mk");
    EXPECT_EQ(service.Text("start"), "Почни");
    EXPECT_EQ(service.Text("WellDone"), "Well done");  // missing in mk: the default language's text
    // HasText looks at the current language alone, so it can be false for a key that Text still
    // answers through the default language.
    EXPECT_FALSE(service.HasText("WellDone"));
    EXPECT_EQ(service.Text("NoSuchKey"), "NoSuchKey");
    service.Text("NoSuchKey");
    EXPECT_EQ(trace.Logs("warning").size(), 1u);  // reported once, not on every frame that asks
}

TEST_F(LocalizationTest, KeysOfACategoryAreThatCategoryOnlySortedAndPerLanguage) {
    EXPECT_EQ(service.KeysOfCategory("Sound.Parrot.True"),
              (std::vector<std::string>{"Sound.Parrot.True.1", "Sound.Parrot.True.2"}));
    EXPECT_EQ(service.VoiceClip("Sound.Parrot.True.1"), "v/en/t1.ogg");
    service.ChangeLanguage("mk");
    // Voice does not fall back as texts do: mk has no Parrot.True clips, so the category is empty
    // and the clip below is "", although English has both.
    EXPECT_TRUE(service.KeysOfCategory("Sound.Parrot.True").empty());
    EXPECT_TRUE(service.KeysOfCategory("").empty());
    EXPECT_EQ(service.VoiceClip("Sound.Parrot.False.1"), "v/mk/f1.ogg");
    EXPECT_EQ(service.VoiceClip("Sound.Parrot.True.1"), "");
}

TEST_F(LocalizationTest, ListenersHearRealChangesAndMayLeaveWhileTold) {
    int heard = 0;
    int second = 0;
    // Captured by reference, since the first listener is added before the second one has its id;
    // the real id is in place by the time a change is announced.
    int id2 = 0;
    service.AddChangeListener([&] {
        ++heard;
        service.RemoveChangeListener(id2);  // removed during the notification: not told this time
    });
    id2 = service.AddChangeListener([&] { ++second; });
    service.ChangeLanguage("mk");
    service.ChangeLanguage("mk");   // no change, no notification
    service.ChangeLanguage("fr");   // refused, no notification
    service.ChangeLanguage("en-US");
    // Told for en-US to mk and for mk back to en-US. The second time it removes an id that is
    // already gone, which must do no harm.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(second, 0);
}

TEST(LocalizationFiles, LanguagesLoadFromTheAssetsFolderAndBadFilesAreReportedOnce) {
    TempFolder assets;
    Assets::SetRoot(assets.path());
    assets.Write("i18n/en-US.json", English().dump());
    assets.Write("i18n/mk.json", "{\"code\": \"mk\", \"texts\": {\"start\": 5}}");
    TraceCapture trace;
    LocalizationService service;
    EXPECT_EQ(service.Text("start"), "Start");
    EXPECT_FALSE(service.ChangeLanguage("mk"));
    EXPECT_FALSE(service.ChangeLanguage("mk"));
    EXPECT_EQ(service.CurrentLanguageCode(), "en-US");
    // Two refused attempts, one error. The ASSERT also guards the [0] below.
    ASSERT_EQ(trace.Logs("error").size(), 1u);
    EXPECT_NE(trace.Logs("error")[0].find("mk.json: /texts/start: expected a text"), std::string::npos);
    assets.Write("i18n/mk.json", Macedonian().dump());
    // The earlier refusal must not stick: after Reload the repaired file is read and the language
    // can be chosen.
    service.Reload();
    EXPECT_TRUE(service.ChangeLanguage("mk"));
    EXPECT_EQ(service.Languages().size(), 2u);
}

// Each row damages the Macedonian file: the language is refused with one error naming the file
// and the fault, and the game stays with the language it has.
TEST(LocalizationFiles, DamagedOrHostileFilesAreRefusedWithTheFileAndTheFault) {
    TempFolder assets;
    Assets::SetRoot(assets.path());
    assets.Write("i18n/en-US.json", English().dump());
    const std::string file = assets.File("i18n/mk.json");
    nlohmann::json escaping = Macedonian();
    escaping["voice"]["start"] = "../../../../etc/passwd";
    nlohmann::json absolute = Macedonian();
    // The slash in this key appears as ~1 in the reported path, as JSON Pointer escapes it, so it
    // cannot be taken for a deeper level.
    absolute["voice"]["good/bye"] = "/etc/passwd";
    // Each row holds a function, not a ready file, because all rows use the same path and must
    // create it in turn. Opening a FIFO for reading normally waits for a writer, and /dev/zero
    // never ends, so those two rows finish only if the file's kind is checked before it is read.
    const struct {
        const char* what;
        std::function<void()> make;
        std::string fault;
    } cases[] = {
        {"a voice path out of the assets", [&] { assets.Write("i18n/mk.json", escaping.dump()); },
         "mk.json: /voice/start: expected a path inside the assets folder, found \"../../../../etc/passwd\""},
        {"an absolute voice path", [&] { assets.Write("i18n/mk.json", absolute.dump()); },
         "mk.json: /voice/good~1bye: expected a path inside the assets folder, found \"/etc/passwd\""},
        {"a number past a double", [&] { assets.Write("i18n/mk.json", R"({"code": "mk", "texts": {"a": 1e400}})"); },
         "mk.json: /texts/a: expected a value the game can read, found number overflow parsing '1e400'"},
        {"truncated", [&] { assets.Write("i18n/mk.json", R"({"code": "mk", "te)"); }, "mk.json: expected JSON"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, "is not a regular file"},
        {"a symlink to a device", [&] { ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0); }, "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // mkfifo and symlink fail if the path exists. Removing a symlink takes away the link, not
        // its target, and a missing file is no error.
        std::filesystem::remove(file);
        // A failed ASSERT inside make leaves only that function; the checks below still run for
        // the row.
        c.make();
        // A new capture and a new service for each row, so the count of one error belongs to this
        // row alone.
        TraceCapture trace;
        LocalizationService service;
        EXPECT_FALSE(service.ChangeLanguage("mk"));
        EXPECT_EQ(service.CurrentLanguageCode(), "en-US");
        ASSERT_EQ(trace.Logs("error").size(), 1u);
        EXPECT_NE(trace.Logs("error")[0].find(c.fault), std::string::npos) << trace.Logs("error")[0];
    }
}
