/*
 * Checks what the interface system draws, where a touch lands and how a label gets its text.
 * Elements are built under the fixture's canvas; the tests then change fields or the hierarchy and
 * ask ui() for its list of drawn items or for a raycast. A later item lies over an earlier one,
 * and touches go by that same order. The label test instead swaps in its own text source and reads
 * the label after running frames.
 */
#include "ui_test_world.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace engine;
using ui_testing::Box;
using ui_testing::UiTestWorld;

// The groups sit on two ancestors of the leaf, not on the leaf, so the state has to be gathered up
// the hierarchy. Alphas multiply, 0.5 by 0.5 giving 0.25, while either group alone can lock the
// leaf or let touches through.
TEST_F(UiTestWorld, NestedGroupsMultiplyAlphaAndAllMustAllow) {
    GameObject* outer = Element("Outer", nullptr, {0, 0}, {500, 500});
    GameObject* inner = Element("Inner", outer, {0, 0}, {300, 300});
    GameObject* leaf = Element("Leaf", inner, {0, 0}, {100, 100});
    auto* a = outer->AddComponent<CanvasGroup>();
    auto* b = inner->AddComponent<CanvasGroup>();
    struct Case {
        const char* what;
        float alphaA, alphaB;
        // With ignoreB set the gathering stops at the inner group: the last row gives alpha 0.5,
        // not 0.2 times 0.5, and the outer lock has no effect.
        bool interactableA, interactableB, blocksA, blocksB, ignoreB;
        CanvasGroup::State expected;
    } cases[] = {
        {"both open", 1, 1, true, true, true, true, false, {1, true, true}},
        {"alphas multiply", 0.5f, 0.5f, true, true, true, true, false, {0.25f, true, true}},
        {"outer locked", 1, 1, false, true, true, true, false, {1, false, true}},
        {"inner passes touches", 1, 1, true, true, true, false, false, {1, true, false}},
        {"outer passes touches", 1, 1, true, true, false, true, false, {1, true, false}},
        {"inner ignores the outer", 0.2f, 0.5f, false, true, false, true, true, {0.5f, true, true}},
    };
    for (const Case& c : cases) {
        a->alpha = c.alphaA;
        b->alpha = c.alphaB;
        a->interactable = c.interactableA;
        b->interactable = c.interactableB;
        a->blocksRaycasts = c.blocksA;
        b->blocksRaycasts = c.blocksB;
        b->ignoreParentGroups = c.ignoreB;
        const CanvasGroup::State s = CanvasGroup::Effective(*leaf);
        EXPECT_FLOAT_EQ(s.alpha, c.expected.alpha) << c.what;
        EXPECT_EQ(s.interactable, c.expected.interactable) << c.what;
        EXPECT_EQ(s.blocksRaycasts, c.expected.blocksRaycasts) << c.what;
        // What is drawn agrees with the rule.
        auto* box = leaf->GetComponent<Box>() ? leaf->GetComponent<Box>() : leaf->AddComponent<Box>();
        for (const auto& item : ui().Items()) {
            if (item.graphic == box) {
                EXPECT_FLOAT_EQ(item.context.alpha, c.expected.alpha) << c.what;
                EXPECT_EQ(item.catchesTouches, c.expected.blocksRaycasts) << c.what;
            }
        }
    }
    a->SetEnabled(false);  // a switched-off group counts for nothing
    // Zero would wipe out the product if the disabled group still counted, so a result of 1 shows
    // it was left out.
    a->alpha = 0;
    b->alpha = 1;
    b->ignoreParentGroups = false;
    EXPECT_FLOAT_EQ(CanvasGroup::Effective(*leaf).alpha, 1);
}

TEST_F(UiTestWorld, RaycastFindsTheTopmostCatchingGraphicAcrossCanvases) {
    Box* low = BoxAt("Low", nullptr, {0, 0}, {400, 400});
    Box* high = BoxAt("High", nullptr, {0, 0}, {200, 200});  // later: drawn over Low
    Layout();
    // At half scale Low covers x 170 to 370 and High x 220 to 320 around the centre (270, 480), so
    // both lie under this point.
    EXPECT_EQ(ui().Raycast({270, 480}).graphic, high);
    EXPECT_EQ(ui().Raycast({200, 480}).graphic, low);   // only Low reaches out there
    EXPECT_FALSE(ui().Raycast({10, 10}));               // nothing there

    high->raycastTarget = false;
    EXPECT_EQ(ui().Raycast({270, 480}).graphic, low);
    high->raycastTarget = true;

    // A second canvas with a higher order draws, and catches, over the first.
    GameObject* popupObject = world.CreateObject("Popup");
    auto* popup = popupObject->AddComponent<Canvas>();
    popup->sortingOrder = 5;
    GameObject* cover = world.CreateObject("Cover", &popupObject->transform());
    auto& rt = RequireRectTransform(*cover);
    // Anchors at opposite corners with no sizeDelta stretch the cover over its whole canvas,
    // whatever size that canvas has.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    Box* coverBox = cover->AddComponent<Box>();
    EXPECT_EQ(ui().Raycast({270, 480}).graphic, coverBox);
    const auto items = ui().Items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().graphic, coverBox);
    // Now ordered below the first canvas, the cover moves from the end of the list to its front.
    popup->sortingOrder = -1;
    EXPECT_EQ(ui().Raycast({270, 480}).graphic, high);
    EXPECT_EQ(ui().Items().front().graphic, coverBox);

    popupObject->SetActive(false);
    high->gameObject()->SetActive(false);
    EXPECT_EQ(ui().Raycast({270, 480}).graphic, low);
}

namespace {

class FakeTexts final : public TextSource {
public:
    std::string language = "en-US";
    std::map<std::string, std::map<std::string, std::string>> texts{
        {"en-US", {{"start", "Start"}}}, {"mk", {{"start", "Почни"}}}};
    std::string Text(const std::string& key) const override {
        auto it = texts.find(language);
        // The key itself stands in for a missing language or entry. The count comes before at(),
        // which would throw on an absent key.
        if (it == texts.end() || !it->second.count(key)) return key;
        return it->second.at(key);
    }
    std::string LanguageCode() const override { return language; }
};

}  // namespace

TEST_F(UiTestWorld, LocalizedLabelFollowsLanguageKeyAndSource) {
    FakeTexts texts;
    // The source is passed as a pointer to a local, so it has to be replaced before this test
    // returns; SetTextSource(nullptr) below does that.
    SetTextSource(&texts);
    GameObject* go = Element("StartLabel", nullptr, {0, 0}, {300, 100});
    auto* label = go->AddComponent<Text>();
    auto* localized = go->AddComponent<LocalizedText>();
    // SetKey fills the label at once, with no frame in between. A new language or a direct write
    // to the key field shows after the next frame.
    localized->SetKey("start");
    EXPECT_EQ(label->text, "Start");

    texts.language = "mk";
    world.Frame(1.0f / 60);
    EXPECT_EQ(label->text, "Почни");

    localized->key = "missing";  // as the `set` command writes the field
    world.Frame(1.0f / 60);
    EXPECT_EQ(label->text, "missing");

    // A label switched off while the language changed is right again when switched back on.
    localized->key = "start";
    go->SetActive(false);
    texts.language = "en-US";
    world.Frame(1.0f / 60);
    // Switching on is enough to refresh the label: no frame runs between this and the check.
    go->SetActive(true);
    EXPECT_EQ(label->text, "Start");

    // Back to the localization service (which here knows no texts: the key shows).
    SetTextSource(nullptr);
    world.Frame(1.0f / 60);
    EXPECT_EQ(label->text, CurrentTextSource().Text("start"));

    localized->SetKey("");  // an empty key leaves the text as it is
    label->text = "kept";
    world.Frame(1.0f / 60);
    EXPECT_EQ(label->text, "kept");
}

// The walk that lists the graphics is kept between calls: every change of the hierarchy's shape
// made after a walk shows in the next list.
TEST_F(UiTestWorld, TheListOfGraphicsFollowsEveryChangeOfTheHierarchyAfterAWalk) {
    GameObject* a = BoxAt("A", nullptr, {0, 0}, {10, 10})->gameObject();
    GameObject* b = BoxAt("B", nullptr, {0, 0}, {10, 10})->gameObject();
    GameObject* bare = Element("Bare", nullptr, {0, 0}, {10, 10});
    auto names = [&] {
        std::string out;
        for (const auto& item : ui().Items()) out += item.graphic->gameObject()->name() + " ";
        return out;
    };
    // This first walk gives the system a list to keep, which the changes below must then make out
    // of date.
    ASSERT_EQ(names(), "A B ");
    // The changes pile up: each row starts from the hierarchy the row before it left. A, moved
    // under Bare, is listed after its parent and stays listed when Bare loses its own graphic.
    struct Case {
        const char* change;
        std::function<void()> make;
        const char* listed;
    } cases[] = {
        {"a graphic added to an object that had none", [&] { bare->AddComponent<ui_testing::Box>(); }, "A B Bare "},
        {"siblings reordered", [&] { b->transform().SetSiblingIndex(0); }, "B A Bare "},
        {"an object moved under another", [&] { a->transform().SetParent(&bare->transform(), false); }, "B Bare A "},
        {"a graphic removed on its own", [&] { world.Destroy(bare->GetComponent<ui_testing::Box>()); }, "B A "},
        {"an object removed", [&] { world.Destroy(b); }, "A "},
    };
    for (const Case& c : cases) {
        c.make();
        world.Frame(1.0 / 60);  // removals happen at the end of the frame
        EXPECT_EQ(names(), c.listed) << c.change;
    }
}
