// World text and its font runs: Latin and Cyrillic glyphs, outlines, the run cache, and text
// with no font at all.
#include "render_fixture.h"
#include "support/trace_capture.h"

#include "engine/render/fonts.h"

#include <algorithm>

using namespace engine;
using render_testing::Near;

namespace {

int Coverage(const Texture& t) {
    return static_cast<int>(std::count_if(t.raw().begin(), t.raw().end(), [](uint32_t p) { return (p >> 24) > 128; }));
}

TEST(FontsTest, LatinAndCyrillicRenderAsGlyphs) {
    for (const char* text : {"3 + 4 =", "Браво!", "Sky Sums 100"}) {
        auto run = Fonts::Render({text, 40});
        ASSERT_TRUE(run && run->fill) << text;
        EXPECT_FALSE(run->boxes);
        EXPECT_GT(run->width, 40) << text;
        EXPECT_GE(run->height, 40) << text;
        EXPECT_GT(Coverage(*run->fill), 100) << text;
    }
}

TEST(FontsTest, AndikaIsPreferred) {
    const std::string file = Fonts::FontFileFor(FontStyle::Regular);
    if (Fonts::FindFontFile("Andika-Regular.ttf").empty()) GTEST_SKIP() << "Andika is not installed here";
    EXPECT_NE(file.find("Andika"), std::string::npos) << file;
    EXPECT_NE(Fonts::FontFileFor(FontStyle::Bold).find("Andika-Bold"), std::string::npos);
}

TEST(FontsTest, OutlineRunIsWiderAndCoversMoreThanItsFill) {
    auto plain = Fonts::Render({"7", 50, 0});
    auto outlined = Fonts::Render({"7", 50, 4});
    ASSERT_TRUE(outlined->outline);
    EXPECT_EQ(plain->outline, nullptr);
    EXPECT_EQ(outlined->width, plain->width + 8);
    EXPECT_EQ(outlined->outline->width(), outlined->fill->width());
    EXPECT_GT(Coverage(*outlined->outline), Coverage(*outlined->fill));
}

// Each new size opens two fonts (fill and outline); past the limit of open fonts the cache closes
// them all, and the fill font of the run being made must survive that.
TEST(FontsTest, RunsStayRightWhileTheOpenFontsAreRecycled) {
    Fonts::Clear();
    std::vector<std::shared_ptr<const TextRun>> runs;
    (void)Fonts::Render({"Start", 18});  // one font on its own: the fills now open at odd counts
    for (int size = 20; size < 140; ++size) runs.push_back(Fonts::Render({"Браво 7", size, 1 + size % 3}));
    Fonts::Clear();
    for (const auto& run : runs) {
        SCOPED_TRACE(run->key.pixelSize);
        auto fresh = Fonts::Render(run->key);
        ASSERT_TRUE(run->fill && run->outline);
        EXPECT_EQ(run->width, fresh->width);
        EXPECT_EQ(run->fill->raw(), fresh->fill->raw());
        EXPECT_EQ(run->outline->raw(), fresh->outline->raw());
        Fonts::Clear();
    }
}

TEST(FontsTest, SameKeySharesOneRunAndMeasureAgreesWithIt) {
    const TextRunKey key{"12 - 5", 36, 2, FontStyle::Bold, TextAlignment::Center};
    auto a = Fonts::Render(key);
    auto b = Fonts::Render(key);
    EXPECT_EQ(a.get(), b.get());
    const Vec2 measured = Fonts::Measure(key);
    EXPECT_EQ(static_cast<int>(measured.x), a->width);
    EXPECT_EQ(static_cast<int>(measured.y), a->height);
    TextRunKey other = key;
    other.pixelSize = 37;
    EXPECT_NE(Fonts::Render(other).get(), a.get());
}

// A text that scales (or fits its box) passes through many sizes, each a font of its own; only
// the last few stay open, and the text keeps being drawn at every size.
TEST(FontsTest, OnlyTheLastFewFontsUsedStayOpen) {
    Fonts::Clear();
    size_t most = 0;
    for (int size = 20; size < 80; ++size) {
        const auto run = Fonts::Render({"8 + 9", size, size / 10});
        ASSERT_TRUE(run && run->fill) << size;
        EXPECT_GT(Coverage(*run->fill), size) << size;
        most = std::max(most, Fonts::openFonts());
    }
    EXPECT_GT(most, 1u);
    EXPECT_LE(most, Fonts::kMaxOpenFonts);
}

// A text that scales makes a new run at every size it passes: the runs no one draws any more
// are dropped, oldest first, past a budget of pixels; runs still drawn and the recently used stay.
TEST(FontsTest, RunsNoLongerDrawnAreKeptOnlyUpToTheirBudget) {
    Fonts::Clear();
    const auto held = Fonts::Render({"Held 1 + 2", 120, 6});
    std::weak_ptr<const TextRun> recent = Fonts::Render({"Recent 3", 120, 6});
    const TextRunKey recentKey = recent.lock()->key;
    std::weak_ptr<const TextRun> oldest = Fonts::Render({"Oldest 5", 120, 6});
    size_t made = 0, largest = 0, total = 0;
    for (int size = 60; size < 160; size += 2) {
        const auto run = Fonts::Render({"12 + 7", size, 3});
        const size_t bytes = static_cast<size_t>(run->fill->width()) * run->fill->height() * 4 * 2;
        largest = std::max(largest, bytes);
        total += bytes;
        ++made;
        // Asked for now and then: the same run each time, never made again.
        EXPECT_EQ(Fonts::Render(recentKey), recent.lock()) << size;
        ASSERT_FALSE(recent.expired()) << size;
        // Trimmed when a run is made: over the budget by at most the one made last.
        EXPECT_LE(Fonts::idleRunBytes(), Fonts::kIdleRunBytes + largest) << size;
    }
    ASSERT_GT(total, 2 * Fonts::kIdleRunBytes) << "the sizes must make more than the budget";
    EXPECT_LT(Fonts::cachedRuns(), made);
    EXPECT_TRUE(oldest.expired());
    EXPECT_EQ(Fonts::Render(held->key), held) << "a run still held stays the cached one";
}

TEST(FontsTest, LinesAreAlignedWithinTheRun) {
    auto left = Fonts::Render({"1\n22222", 30, 0, FontStyle::Regular, TextAlignment::Left});
    auto right = Fonts::Render({"1\n22222", 30, 0, FontStyle::Regular, TextAlignment::Right});
    ASSERT_EQ(left->lines, 2);
    EXPECT_EQ(left->width, right->width);
    // The short first line starts at the left edge in one and ends at the right edge in the other.
    auto firstColumn = [](const Texture& t, int rowEnd) {
        for (int x = 0; x < t.width(); ++x)
            for (int y = 0; y < rowEnd; ++y)
                if ((t.raw()[static_cast<size_t>(y) * t.width() + x] >> 24) > 128) return x;
        return t.width();
    };
    EXPECT_LT(firstColumn(*left->fill, left->lineHeight), left->width / 4);
    EXPECT_GT(firstColumn(*right->fill, right->lineHeight), right->width / 2);
}

TEST(FontsTest, EmptyTextHasNoPicture) {
    auto run = Fonts::Render({"", 30});
    EXPECT_EQ(run->fill, nullptr);
    EXPECT_EQ(run->width, 0);
}

class NoFonts : public render_testing::RenderTest {
protected:
    NoFonts() { Fonts::SetFontFiles({"/nowhere/Missing.ttf"}, {"/nowhere/MissingBold.ttf"}); }
    ~NoFonts() override { Fonts::SetFontFiles({}, {}); }
};

TEST_F(NoFonts, OneErrorThenBoxesAndTheGameGoesOn) {
    testing_support::TraceCapture trace;
    GameObject* label = world.CreateObject("Label");
    auto* text = label->AddComponent<TextMesh>();
    text->text = "Здраво 5";
    text->characterSize = 5;
    text->outlineWidth = 0.1f;
    Frames(3);
    text->text = "6";
    Frames();
    EXPECT_EQ(trace.Logs("error").size(), 1u);
    EXPECT_TRUE(trace.Logged("error", "font"));
    ASSERT_NE(text->currentRun(), nullptr);
    EXPECT_TRUE(text->currentRun()->boxes);
    EXPECT_GT(Coverage(*text->currentRun()->fill), 10);
    EXPECT_GT(text->worldBounds().width, 0);
    EXPECT_EQ(Fonts::FontFileFor(FontStyle::Regular), "");
}

class TextMeshTest : public render_testing::RenderTest {
protected:
    TextMesh* MakeText(const std::string& s, TextAnchor anchor = TextAnchor::MiddleCenter) {
        auto* t = world.CreateObject("Text")->AddComponent<TextMesh>();
        t->text = s;
        t->anchor = anchor;
        return t;
    }
};

TEST_F(TextMeshTest, AnchorPlacesTheTextAroundItsPosition) {
    struct Case {
        TextAnchor anchor;
        float left, bottom;  // of the bounds, as parts of the width and height
    };
    for (const Case c : {Case{TextAnchor::UpperLeft, 0, -1}, Case{TextAnchor::MiddleCenter, -0.5f, -0.5f},
                         Case{TextAnchor::LowerRight, -1, 0}, Case{TextAnchor::MiddleLeft, 0, -0.5f},
                         Case{TextAnchor::UpperCenter, -0.5f, -1}}) {
        TextMesh* t = MakeText("42", c.anchor);
        const Rect b = t->localBounds();
        EXPECT_NEAR(b.x, c.left * b.width, 1e-4) << static_cast<int>(c.anchor);
        EXPECT_NEAR(b.y, c.bottom * b.height, 1e-4) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextMeshTest, SizeFollowsCharacterSizeAndFontSize) {
    TextMesh* t = MakeText("10");
    const Rect one = t->localBounds();
    t->characterSize = 2;
    const Rect two = t->localBounds();
    EXPECT_NEAR(two.height, one.height * 2, 1e-3);
    t->characterSize = 1;
    t->fontSize = 30;
    EXPECT_NEAR(t->localBounds().height, one.height * 3, 1e-3);
    EXPECT_NEAR(t->emSize(), 3, 1e-6);
}

// A text wider than its limit is drawn smaller, to the limit; one within it keeps its size.
TEST_F(TextMeshTest, ATextWiderThanItsLimitShrinksToIt) {
    TextMesh* t = MakeText("8");
    t->characterSize = 2;
    const Rect natural = t->localBounds();
    t->maxWidth = natural.width * 3;
    for (const char* text : {"8", "88", "888", "88888"}) {
        t->text = text;
        const Rect b = t->localBounds();
        EXPECT_LE(b.width, t->maxWidth + 1e-4f) << text;
        if (std::string(text).size() <= 2) {
            EXPECT_FLOAT_EQ(t->emSize(), 2) << text;
        } else if (std::string(text).size() >= 4) {
            EXPECT_NEAR(b.width, t->maxWidth, 1e-3) << text;
        }
    }
    t->maxWidth = 0;
    EXPECT_FLOAT_EQ(t->emSize(), 2);
}

TEST_F(TextMeshTest, UnchangedTextKeepsItsRunAndAChangeMakesANewOne) {
    TextMesh* t = MakeText("5");
    t->characterSize = 3;
    Frames();
    const TextRun* first = t->currentRun();
    ASSERT_NE(first, nullptr);
    Frames(5);
    EXPECT_EQ(t->currentRun(), first);
    t->color = {1, 0, 0, 1};  // colour only tints: same run
    Frames();
    EXPECT_EQ(t->currentRun(), first);
    t->text = "6";
    Frames();
    EXPECT_NE(t->currentRun(), first);
    EXPECT_EQ(t->currentRun()->key.text, "6");
}

TEST_F(TextMeshTest, ScaledTextIsRasterisedAtItsScreenSize) {
    TextMesh* t = MakeText("9");
    t->characterSize = 1;  // one unit: 10 px here
    Frames();
    const int small = t->currentRun()->key.pixelSize;
    t->transform().SetLocalScale({6, 6, 1});
    Frames();
    const int big = t->currentRun()->key.pixelSize;
    EXPECT_GE(small, 10);
    EXPECT_LT(small, 12);
    EXPECT_GE(big, 60);
    EXPECT_LT(big, 68);
}

}  // namespace
