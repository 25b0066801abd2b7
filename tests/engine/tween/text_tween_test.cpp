#include "tween_fixture.h"

#include "engine/core/random.h"

#include <cctype>

using namespace engine;
using tween_testing::TweenFixture;

TEST(SplitCharactersTest, SplitsWholeCodePointsAndSurvivesBadBytes) {
    struct Case { std::string text; std::vector<std::string> expected; };
    const Case cases[] = {
        {"", {}},
        {"3+4=", {"3", "+", "4", "="}},
        {"Браво", {"Б", "р", "а", "в", "о"}},
        {"a€b", {"a", "€", "b"}},
        {"\xF0\x9F\x8E\x88!", {"\xF0\x9F\x8E\x88", "!"}},
        {"\x80x", {"\x80", "x"}},          // a stray continuation byte
        {"\xD0", {"\xD0"}},                // cut off at the end
        {"\xE2\x82" "a", {"\xE2\x82", "a"}},  // cut off before a plain character
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCharacters(c.text), c.expected) << c.text;
}

class TextTweenTest : public TweenFixture {
protected:
    std::string text;
    std::vector<std::string> shown;  // after every step

    TextTween& TypeIn(std::string end, float duration, bool scramble = false) {
        auto& t = tweens.Text(
            holder, [this] { return text; }, [this](const std::string& s) { text = s; }, std::move(end), duration,
            scramble);
        t.OnUpdate([this] { shown.push_back(text); });
        return t;
    }
};

// A 1 s linear typing read every quarter second: the new text's prefix stands in front of what
// is left of the old text, counted over the longer of the two.
TEST_F(TextTweenTest, TypesTheNewTextOverTheOld) {
    struct Case { std::string from, to; std::vector<std::string> quarters; };
    const Case cases[] = {
        {"", "abcd", {"a", "ab", "abc", "abcd"}},
        {"3+4=", "hurry!!!", {"hu4=", "hurr", "hurry!", "hurry!!!"}},
        {"abcd", "", {"bcd", "cd", "d", ""}},
        {"12+3=", "Браво", {"Б2+3=", "Бр+3=", "Бра3=", "Браво"}},
    };
    for (const Case& c : cases) {
        text = c.from;
        TypeIn(c.to, 1).WithEase(Ease::Linear);
        std::vector<std::string> quarters;
        for (int q = 0; q < 4; ++q) {
            Frames(15);
            quarters.push_back(text);
        }
        EXPECT_EQ(quarters, c.quarters) << c.from << " -> " << c.to;
    }
}

// Every step's text is valid UTF-8 made of whole characters of the two texts.
TEST_F(TextTweenTest, NeverCutsACharacterInHalf) {
    text = "Погрешно";
    TypeIn("Обиди се", 0.5f).WithEase(Ease::InSine);
    Frames(30);
    ASSERT_EQ(shown.size(), 30u);
    for (const std::string& s : shown) {
        for (const std::string& ch : SplitCharacters(s)) {
            const auto lead = static_cast<unsigned char>(ch[0]);
            EXPECT_TRUE(lead < 0x80 || ch.size() == 2) << s;
        }
    }
    EXPECT_EQ(text, "Обиди се");
}

// Retyped: every step shows a start of the old text or a start of the new one, and numbers
// come and go whole, so no step reads as a sum the texts never said.
TEST_F(TextTweenTest, RetypedErasesFromTheEndThenTypesOnWithNumbersWhole) {
    struct Case { std::string from, to; std::vector<std::string> steps; };
    const Case cases[] = {
        {"2+6=8", "", {"2+6=8", "2+6=", "2+6", "2+", "2", ""}},
        {"12+6=", "12+6=18", {"12+6=", "12+6=18"}},
        {"4+1=", "Try", {"4+1=", "4+1", "4+", "4", "", "T", "Tr", "Try"}},
        {"7-3=", "17-3=", {"7-3=", "7-3", "7-", "7", "", "17", "17-", "17-3", "17-3="}},
        {"Браво", "Бр!", {"Браво", "Брав", "Бра", "Бр", "Бр!"}},
    };
    for (const Case& c : cases) {
        text = c.from;
        shown.clear();
        TypeIn(c.to, 1).Retyped().WithEase(Ease::Linear);
        Frames(70);
        std::vector<std::string> distinct{c.from};
        for (const std::string& s : shown)
            if (s != distinct.back()) distinct.push_back(s);
        EXPECT_EQ(distinct, c.steps) << c.from << " -> " << c.to;
    }
}

TEST(SplitKeepingNumbersTest, KeepsDigitRunsWhole) {
    EXPECT_EQ(SplitKeepingNumbers("12+3=105"), (std::vector<std::string>{"12", "+", "3", "=", "105"}));
    EXPECT_EQ(SplitKeepingNumbers("Бум 20!"), (std::vector<std::string>{"Б", "у", "м", " ", "20", "!"}));
    EXPECT_EQ(SplitKeepingNumbers(""), std::vector<std::string>{});
}

TEST_F(TextTweenTest, WithoutAGetterTypesInFromEmpty) {
    text = "old";
    tweens.Text(holder, [this](const std::string& s) { text = s; }, "xy", 0.5f).WithEase(Ease::Linear);
    Frames(15);
    EXPECT_EQ(text, "x");
    Frames(15);
    EXPECT_EQ(text, "xy");
}

// Scrambled: the typed prefix is exact and every position not yet typed shows a digit; the
// old text is gone from the first step.
TEST_F(TextTweenTest, ScrambleShowsRandomDigitsAfterAnExactPrefix) {
    Random::Seed(7);
    text = "99";
    TypeIn("1250", 0.5f, true).WithEase(Ease::Linear);
    Frames(30);
    ASSERT_EQ(shown.size(), 30u);
    bool sawADigitThatIsNotTheEnd = false;
    for (size_t i = 0; i < shown.size(); ++i) {
        const std::string& s = shown[i];
        ASSERT_EQ(s.size(), 4u) << s;
        const size_t typed = (i + 1) * 4 / 30;  // whole characters typed after i + 1 steps
        EXPECT_EQ(s.substr(0, typed), std::string("1250").substr(0, typed)) << s;
        for (size_t k = typed; k < s.size(); ++k) {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(s[k]))) << s;
            if (s[k] != "1250"[k]) sawADigitThatIsNotTheEnd = true;
        }
    }
    EXPECT_TRUE(sawADigitThatIsNotTheEnd);
    EXPECT_EQ(text, "1250");
}

// The digits come from the engine's seeded generator, so a seed replays them exactly.
TEST_F(TextTweenTest, ScrambleReplaysWithTheSameSeed) {
    auto run = [this](uint64_t seed) {
        Random::Seed(seed);
        shown.clear();
        TypeIn("4096", 0.25f, true);
        Frames(15);
        return shown;
    };
    const auto first = run(42);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}
