// Drawing order: sorting layer first, then order, then creation for ties.
#include "render_fixture.h"

#include "engine/render/sorting_group.h"

#include <functional>
#include <vector>

using namespace engine;
using render_testing::Near;

namespace {

class SortingTest : public render_testing::RenderTest {};

struct Placed {
    const char* name;
    const char* layer;
    int order;
};

TEST_F(SortingTest, LayerThenOrderThenCreation) {
    const std::vector<Placed> made = {
        {"fore-low", "Foreground", -5}, {"default-2", "Default", 2},     {"back-9", "Background", 9},
        {"default-0a", "Default", 0},   {"unknown-layer-0", "Clouds", 0}, {"default-0b", "Default", 0},
        {"back-neg", "Background", -1},
    };
    for (const Placed& p : made) {
        SpriteRenderer* r = AddSprite(p.name, Color::White(), {0, 0, 0});
        r->sortingLayerName = p.layer;
        r->sortingOrder = p.order;
    }
    std::vector<std::string> order;
    for (Renderer* r : render->DrawOrder(*camera)) order.push_back(r->gameObject()->name());
    const std::vector<std::string> expected = {"back-neg",   "back-9",          "default-0a", "unknown-layer-0",
                                               "default-0b", "default-2",       "fore-low"};
    EXPECT_EQ(order, expected);
}

TEST_F(SortingTest, LaterInTheOrderCoversEarlier) {
    SpriteRenderer* top = AddSprite("Top", {1, 0, 0, 1}, {0, 0, 0});
    SpriteRenderer* bottom = AddSprite("Bottom", {0, 1, 0, 1}, {0.5f, 0, 0});  // made later, overlaps
    top->sortingOrder = 1;
    Frames();
    EXPECT_TRUE(Near(At({0.2f, 0, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(At({0.8f, 0, 0}), {0, 1, 0}));
    // Moving it to the foreground layer puts even a low order on top.
    bottom->sortingLayerName = "Foreground";
    bottom->sortingOrder = -100;
    Frames();
    EXPECT_TRUE(Near(At({0.2f, 0, 0}), {0, 1, 0}));
}

// Two balloons, each a body (order 30) with a number on it (order 32): grouped, the back
// balloon's number stays behind the front balloon's body; ungrouped it would show through.
TEST_F(SortingTest, AGroupSortsAsOneUnit) {
    auto balloon = [this](const char* name, Color body, float x, bool grouped) {
        SpriteRenderer* b = AddSprite(name, body, {x, 0, 0}, 20);
        b->sortingOrder = 30;
        GameObject* number = world.CreateObject("Number", &b->transform());
        number->transform().SetLocalPosition({0.5f, 0, 0});
        auto* n = number->AddComponent<SpriteRenderer>();
        n->SetSprite(render_testing::SolidSprite({1, 1, 1, 1}, 6, 6));
        n->sortingOrder = 32;
        if (grouped) b->gameObject()->AddComponent<SortingGroup>()->sortingOrder = 30;
        return b;
    };
    for (bool grouped : {true, false}) {
        SpriteRenderer* back = balloon("Back", {1, 0, 0, 1}, 0, grouped);
        SpriteRenderer* front = balloon("Front", {0, 1, 0, 1}, 1, grouped);
        Frames();
        // The back balloon's number stands at x 0.5, inside the front balloon (x 0 .. 2).
        if (grouped)
            EXPECT_TRUE(Near(At({0.5f, 0, 0}), {0, 1, 0}));
        else
            EXPECT_TRUE(Near(At({0.5f, 0, 0}), {1, 1, 1}));
        // The front balloon's own number is in front of it either way.
        EXPECT_TRUE(Near(At({1.5f, 0, 0}), {1, 1, 1}));
        Destroy(back->gameObject());
        Destroy(front->gameObject());
        Frames();
    }
}

// What a frame draws follows every change of which group a renderer is in: the group switched
// off and on, the renderer moved out of it and back, a group added above it, the group removed.
TEST_F(SortingTest, DrawnFramesFollowTheGroupsARendererIsIn) {
    SpriteRenderer* front = AddSprite("Front", {0, 1, 0, 1}, {1, 0, 0}, 20);  // x 0 .. 2
    front->sortingOrder = 30;
    front->gameObject()->AddComponent<SortingGroup>()->sortingOrder = 30;
    SpriteRenderer* back = AddSprite("Back", {1, 0, 0, 1}, {0, 0, 0}, 20);
    back->sortingOrder = 30;
    GameObject* holder = world.CreateObject("Holder");
    GameObject* number = world.CreateObject("Number", &back->transform());
    number->transform().SetLocalPosition({0.5f, 0, 0});
    auto* n = number->AddComponent<SpriteRenderer>();
    n->SetSprite(render_testing::SolidSprite({1, 1, 1, 1}, 6, 6));
    n->sortingOrder = 32;
    SortingGroup* group = nullptr;
    // In the back balloon's group the number sorts with it, under the front one; out of any
    // group its own order puts it on top.
    const Color hidden{0, 1, 0, 1}, onTop{1, 1, 1, 1};
    struct Step {
        const char* what;
        std::function<void()> change;
        Color seen;
    };
    const Step steps[] = {
        {"no group above it", [] {}, onTop},
        {"a group added to its parent", [&] { group = back->gameObject()->AddComponent<SortingGroup>(); group->sortingOrder = 29; }, hidden},
        {"the group switched off", [&] { group->SetEnabled(false); }, onTop},
        {"and on again", [&] { group->SetEnabled(true); }, hidden},
        {"moved out of the group", [&] { number->transform().SetParent(&holder->transform(), true); }, onTop},
        {"and back in", [&] { number->transform().SetParent(&back->transform(), true); }, hidden},
        {"the group removed", [&] { Destroy(group); }, hidden},  // until the end of the frame
        {"the frame after", [] {}, onTop},
    };
    for (const Step& step : steps) {
        step.change();
        Frames();
        EXPECT_TRUE(Near(At({0.5f, 0, 0}), step.seen)) << step.what;
    }
}

// An ungrouped renderer between the group's order and the next sorts around the group whole.
TEST_F(SortingTest, AGroupKeepsItsPlaceAmongUngroupedRenderers) {
    GameObject* group = world.CreateObject("Group");
    group->AddComponent<SortingGroup>()->sortingOrder = 5;
    for (int order : {100, -100}) {
        GameObject* child = world.CreateObject("In" + std::to_string(order), &group->transform());
        child->AddComponent<SpriteRenderer>()->SetSprite(render_testing::SolidSprite(Color::White()));
        child->GetComponent<SpriteRenderer>()->sortingOrder = order;
    }
    AddSprite("Below", Color::White(), {0, 0, 0})->sortingOrder = 4;
    AddSprite("Above", Color::White(), {0, 0, 0})->sortingOrder = 6;
    std::vector<std::string> order;
    for (Renderer* r : render->DrawOrder(*camera)) order.push_back(r->gameObject()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Below", "In-100", "In100", "Above"}));
}

TEST_F(SortingTest, ZDoesNotChangeTheOrder) {
    AddSprite("Near", {1, 0, 0, 1}, {0, 0, -5});
    AddSprite("Far", {0, 1, 0, 1}, {0, 0, 5});  // made later: drawn later, whatever its z
    Frames();
    EXPECT_TRUE(Near(At({0, 0, 0}), {0, 1, 0}));
}

TEST_F(SortingTest, OffScreenRenderersAreLeftOut) {
    AddSprite("In", Color::White(), {0, 0, 0});
    AddSprite("Out", Color::White(), {40, 0, 0});
    AddSprite("Edge", Color::White(), {5.4f, 0, 0});  // its left half shows
    std::vector<std::string> drawn;
    for (Renderer* r : render->DrawOrder(*camera)) drawn.push_back(r->gameObject()->name());
    EXPECT_EQ(drawn, (std::vector<std::string>{"In", "Edge"}));
}

}  // namespace
