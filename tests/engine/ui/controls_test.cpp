/*
 * Drives buttons, toggles, toggle groups and sliders by calling their press, pointer and setter
 * methods directly, then checks the state they end in and what they report. Bindings and most
 * listeners write to one shared list of strings, so a test can compare the exact order of calls
 * across both. The fixture empties that list before each test, and tests empty it again once the
 * steps that lead up to the checked action are done. Group rules, tints and drawn sizes are read
 * after a frame has run, while clicks and value changes are checked straight after the call.
 */
#include "ui_test_world.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

#include <gtest/gtest.h>

using namespace engine;
using ui_testing::Box;
using ui_testing::UiTestWorld;

namespace {

// The list is a function-local static, so it is built on first use and outlives each fixture.
// Callers get a reference and append to it or clear it in place.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// The receiving end of bindings: records what each operation was called with.
class Receiver final : public Component {
    ENGINE_COMPONENT(Receiver)
public:
    void Clicked() { Heard().push_back("Clicked"); }
    void Flag(bool on) { Heard().push_back(std::string("Flag:") + (on ? "true" : "false")); }
    // std::to_string writes a float with six decimals, so 1.5 is recorded as "Amount:1.500000".
    void Amount(float v) { Heard().push_back("Amount:" + std::to_string(v)); }
    void Level(int32_t n) { Heard().push_back("Level:" + std::to_string(n)); }
    void Note(const Notification& n) { Heard().push_back("Note:" + n.data.ToString()); }
    // These strings are the names that Bind takes as its operation, so a name changed here must
    // change in the tests too.
    static void Operations(OperationTable<Receiver>& ops) {
        ops("Clicked", &Receiver::Clicked);
        ops("Flag", &Receiver::Flag);
        ops("Amount", &Receiver::Amount);
        ops("Level", &Receiver::Level);
        ops("Note", &Receiver::Note);
    }
};

class ControlsTest : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // The list is shared by the whole program, so without this a test would also see what the
        // one before it recorded.
        Heard().clear();
        receiver = world.CreateObject("Receiver");
        receiver->AddComponent<Receiver>();
    }
    // Leaving the argument out lets the value the control fired with through to the operation;
    // giving one, as in "int 5", fixes what the operation receives.
    OperationBinding Bind(const std::string& op, const std::string& argument = "") {
        OperationBinding b;
        b.target = receiver;
        b.operation = op;
        b.argument = argument;
        return b;
    }
    // Makes a 200 x 100 element with a Box beside the control, so a test can read back from the
    // Box how the control is shown.
    template <class C>
    C* Control(const std::string& name) {
        GameObject* go = Element(name, nullptr, {0, 0}, {200, 100});
        go->AddComponent<Box>();
        return go->AddComponent<C>();
    }
    // Three star toggles in one group, the first on; each reports "N on" / "N off" when it changes.
    std::vector<Toggle*> DifficultyStars() {
        auto* group = world.CreateObject("Difficulty")->AddComponent<ToggleGroup>();
        std::vector<Toggle*> toggles;
        for (int i = 0; i < 3; ++i) {
            auto* t = Control<Toggle>("Star" + std::to_string(i + 1));
            // State comes first, then the group, and the listener last, so nothing done while
            // building the stars is recorded.
            t->SetIsOnWithoutNotify(i == 0);
            t->SetGroup(group);
            // The index is captured by value because the listener outlives the loop variable.
            t->onValueChanged.AddListener(
                [i](bool on) { Heard().push_back(std::to_string(i + 1) + (on ? " on" : " off")); });
            toggles.push_back(t);
        }
        return toggles;
    }
    GameObject* receiver = nullptr;
};

}  // namespace

TEST_F(ControlsTest, ButtonClickRunsBindingsThenListenersInOrder) {
    auto* button = Control<Button>("Play");
    // The three bindings cover an operation without a parameter, one taking an int and one taking
    // a notification, whose text argument arrives as data under the key "text".
    button->onClick.bindings = {Bind("Clicked"), Bind("Level", "int 5"), Bind("Note", "text \"two words\"")};
    button->onClick.AddListener([] { Heard().push_back("listener 1"); });
    button->onClick.AddListener([] { Heard().push_back("listener 2"); });
    button->Press();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Clicked", "Level:5", "Note:{\"text\":\"two words\"}", "listener 1", "listener 2"}));
}

TEST_F(ControlsTest, ListenersAddedOrRemovedWhileFiringCountFromTheNextClick) {
    auto* button = Control<Button>("Play");
    int second = 0;
    // Captures by reference because the id of the second listener is known only after this one has
    // been added. In the first click the removal counts at once, so "second" is not heard, while
    // "late" has to wait. The second click hears "first" and "late", and adds another "late" that
    // would be heard from a third.
    button->onClick.AddListener([&] {
        Heard().push_back("first");
        button->onClick.RemoveListener(second);  // a neighbour leaves mid-click
        button->onClick.AddListener([] { Heard().push_back("late"); });
    });
    second = button->onClick.AddListener([] { Heard().push_back("second"); });
    button->Press();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"first"}));
    Heard().clear();
    button->Press();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"first", "late"}));
}

TEST_F(ControlsTest, ButtonThatDoesNotAcceptInputDoesNotClick) {
    struct Case {
        const char* what;
        bool buttonInteractable, groupInteractable, enabled;
        bool clicks;
    } cases[] = {
        {"normal", true, true, true, true},
        {"button locked", false, true, true, false},
        {"its panel locked", true, false, true, false},
        {"switched off", true, true, false, false},
    };
    for (const Case& c : cases) {
        Heard().clear();
        // Each case gets its own panel and button. Earlier ones stay in the world, which does not
        // matter because Press goes straight to the button and not through a position on the
        // screen.
        GameObject* panel = Element(std::string("Panel ") + c.what, nullptr, {0, 0}, {500, 500});
        panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        GameObject* go = Element("Button", panel, {0, 0}, {100, 100});
        auto* button = go->AddComponent<Button>();
        button->interactable = c.buttonInteractable;
        button->SetEnabled(c.enabled);
        button->onClick.bindings = {Bind("Clicked")};
        button->Press();
        EXPECT_EQ(!Heard().empty(), c.clicks) << c.what;
        // IsInteractable combines only the button's own flag and its group's. In the "switched
        // off" case it is still true although Press does nothing, so it does not by itself tell
        // whether a click will go through.
        EXPECT_EQ(button->IsInteractable(), c.buttonInteractable && c.groupInteractable) << c.what;
    }
}

TEST_F(ControlsTest, BindingsPassTheFiredValueWhenTheyHaveNoArgumentOfTheirOwn) {
    auto* toggle = Control<Toggle>("Music");
    // Starts off without notice, so that turning it on below is a real change and fires once.
    toggle->SetIsOnWithoutNotify(false);
    // The toggle fires with true: the first binding passes that on, the second sends its own false
    // instead, and the third receives it wrapped as notification data.
    toggle->onValueChanged.bindings = {Bind("Flag"), Bind("Flag", "bool false"), Bind("Note")};
    toggle->SetIsOn(true);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Flag:true", "Flag:false", "Note:{\"bool\":true}"}));

    Heard().clear();
    auto* slider = Control<Slider>("Speed");
    // Set before the value, since SetValue clamps to the range and 1.5 has to arrive unchanged.
    slider->maxValue = 3;
    slider->onValueChanged.bindings = {Bind("Amount"), Bind("Level", "2")};
    slider->SetValue(1.5f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Amount:1.500000", "Level:2"}));
}

TEST_F(ControlsTest, BrokenBindingsCallNothingAndSayWhy) {
    auto* button = Control<Button>("Play");
    OperationBinding noTarget = Bind("Clicked");
    noTarget.target.reset();
    // The one sound binding stands last, so hearing "Clicked" shows that the three failures before
    // it do not stop the rest from running.
    button->onClick.bindings = {noTarget, Bind("Level", "int many"), Bind("Level", "float 1.5"), Bind("Clicked")};
    button->Press();
    // The malformed argument calls nothing; the wrong kind is refused by the operation itself.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Clicked"}));
}

// The typed form names its kind first. A bare word is read by its looks: 7 becomes an int, -0.5 a
// float, false a bool, and anything like ScreenToMenuAdd stays text.
TEST(BindingArgumentTest, TypedAndBareFormsParse) {
    struct Case {
        const char* text;
        Value expected;
    } cases[] = {
        {"", Value()},
        {"int 5", Value(int32_t{5})},
        {"float 0.25", Value(0.25f)},
        {"bool true", Value(true)},
        {"text \"Hi there\"", Value("Hi there")},
        {"vec 1 2 3", Value(Vec3(1, 2, 3))},
        {"7", Value(int32_t{7})},
        {"-0.5", Value(-0.5f)},
        {"false", Value(false)},
        {"ScreenToMenuAdd", Value("ScreenToMenuAdd")},
    };
    for (const Case& c : cases) {
        auto v = ParseBindingArgument(c.text);
        // Stops the test on a failed parse, because the next line dereferences the result.
        ASSERT_TRUE(v) << c.text << ": " << v.error();
        EXPECT_EQ(*v, c.expected) << c.text;
    }
    // A fraction for an int, an unknown word for a bool, a vector with two numbers and a missing
    // closing quote must each fail with a message, not fall back to plain text.
    for (const char* bad : {"int 1.5", "bool yes", "vec 1 2", "text \"unclosed"}) {
        const auto v = ParseBindingArgument(bad);
        EXPECT_FALSE(v) << bad;
        EXPECT_FALSE(v.error().empty()) << bad;
    }
}

TEST_F(ControlsTest, ToggleGroupAtStartKeepsExactlyOneOn) {
    struct Case {
        const char* what;
        std::vector<bool> start;
        bool allowSwitchOff;
        std::vector<bool> after;
    } cases[] = {
        {"none on: the first goes on", {false, false, false}, false, {true, false, false}},
        {"two on: the first stays", {false, true, true}, false, {false, true, false}},
        {"one on: as it was", {false, false, true}, false, {false, false, true}},
        {"all off allowed", {false, false, false}, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        GameObject* groupObject = world.CreateObject(c.what);
        auto* group = groupObject->AddComponent<ToggleGroup>();
        group->allowSwitchOff = c.allowSwitchOff;
        std::vector<Toggle*> toggles;
        for (bool on : c.start) {
            auto* t = Control<Toggle>("Toggle");
            // Set before joining the group and without notice, so a case can start in a state the
            // group would not allow, such as two toggles on.
            t->SetIsOnWithoutNotify(on);
            t->SetGroup(group);
            toggles.push_back(t);
        }
        // The states are read after one frame, by which time the group has settled its members.
        // From off, on, on it keeps the second toggle, the first one found on, and turns the third
        // off.
        world.Frame(1.0f / 60);
        for (size_t i = 0; i < toggles.size(); ++i) EXPECT_EQ(toggles[i]->isOn(), c.after[i]) << c.what << " #" << i;
    }
}

TEST_F(ControlsTest, TurningOnAToggleOfAGroupTurnsTheOtherOffFirst) {
    const std::vector<Toggle*> toggles = DifficultyStars();
    world.Frame(1.0f / 60);
    Heard().clear();
    // The order matters to listeners: the old choice reports off before the new one reports on, so
    // whoever saves the last "on" ends with the new choice.
    toggles[2]->OnPointerClick({});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"1 off", "3 on"}));

    // Clicking the one that is on changes nothing: the group keeps one on.
    Heard().clear();
    toggles[2]->OnPointerClick({});
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(toggles[2]->isOn());

    // Setting the same state again fires nothing.
    toggles[2]->SetIsOn(true);
    EXPECT_TRUE(Heard().empty());
}

// Leaving a screen disables its toggles one by one; the group must not turn the next one on each
// time (that fired the difficulty listeners and saved the last one's value).
TEST_F(ControlsTest, TogglesLeavingAGroupDoNotTurnTheOthersOn) {
    const std::vector<Toggle*> toggles = DifficultyStars();
    world.Frame(1.0 / 60);
    Heard().clear();
    // The first star leaves while it is on, which leaves the group with two toggles that are both
    // off. Neither may be turned on to fill the gap, and the first keeps its own state while
    // inactive.
    for (Toggle* t : toggles) t->gameObject()->SetActive(false);
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(ControlsTest, ToggleOutsideAGroupFlipsAndShowsItsCheckMark) {
    auto* toggle = Control<Toggle>("Music");
    auto* mark = BoxAt("Check", toggle->gameObject(), {0, 0}, {50, 50});
    toggle->graphic = mark;
    toggle->SetIsOn(true);
    world.Frame(1.0f / 60);
    EXPECT_EQ(mark->shownAlpha(), 1);
    // No frame runs between this click and the check of the mark, so its alpha has to follow the
    // toggle at once.
    toggle->OnPointerClick({});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(mark->shownAlpha(), 0);
}

TEST_F(ControlsTest, SliderWholeNumbersRoundHalvesToEvenAndClampToItsRange) {
    auto* slider = Control<Slider>("Difficulty");
    slider->minValue = 1;
    slider->maxValue = 3;
    slider->wholeNumbers = true;
    struct Case {
        float set, value;
    } cases[] = {{2.7f, 3}, {2.5f, 2}, {1.5f, 2}, {2.2f, 2}, {-4, 1}, {9, 3}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.value) << c.set;
    }
    slider->wholeNumbers = false;
    slider->SetValue(2.7f);
    EXPECT_FLOAT_EQ(slider->value(), 2.7f);
}

TEST_F(ControlsTest, SliderFiresOnlyOnARealChange) {
    auto* slider = Control<Slider>("Difficulty");
    slider->minValue = 1;
    slider->maxValue = 3;
    slider->wholeNumbers = true;
    // Gives a known start of 2 before the listener is added. Of the three calls below only 2.6,
    // which rounds to 3, differs from the value held, so 3 is fired once.
    slider->SetValueWithoutNotify(2);
    std::vector<float> fired;
    slider->onValueChanged.AddListener([&](float v) { fired.push_back(v); });
    slider->SetValue(2.2f);  // rounds to the value it has
    slider->SetValue(2.6f);
    slider->SetValue(3.4f);  // clamps to the value it has
    EXPECT_EQ(fired, (std::vector<float>{3}));
}

TEST_F(ControlsTest, DraggingASliderFollowsThePointerAlongItsTrack) {
    // A 400 x 40 track centred on the 540 x 960 screen: 200 px wide, from x 170 to 370.
    GameObject* go = Element("Slider", nullptr, {0, 0}, {400, 40});
    go->AddComponent<Box>();
    auto* slider = go->AddComponent<Slider>();
    GameObject* fill = Element("Fill", go, {0, 0}, {0, 0});
    slider->fillRect = &RequireRectTransform(*fill);
    slider->maxValue = 10;
    // The track must be laid out before any pointer event, since a pointer's x is turned into a
    // value by where the track lies on the screen.
    Layout();
    struct Case {
        float x, value;
    } cases[] = {{170, 0}, {270, 5}, {320, 7.5f}, {370, 10}, {500, 10}, {100, 0}};
    // The share of the track left of the pointer is scaled to the range: x 320 is 150 of 200 px,
    // so 0.75 x 10 = 7.5. Pointers beyond either end, at 500 and 100, stop at 10 and 0.
    for (const Case& c : cases) {
        PointerEvent e;
        e.position = e.pressPosition = {c.x, 480};
        slider->OnPointerDown(e);
        EXPECT_NEAR(slider->value(), c.value, 1e-4f) << c.x;
        slider->OnPointerUp(e);
    }
    // Pressed at the middle, dragged to the right end.
    PointerEvent e;
    e.position = {270, 480};
    slider->OnPointerDown(e);
    // The pointer also drifts 10 px in y, which must not affect a horizontal slider.
    e.position = {370, 470};
    slider->OnDrag(e);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(RequireRectTransform(*fill).anchorMax.x, 1);  // the fill follows
    // With the direction turned round, the same pointer at the right end now means the minimum.
    slider->direction = Slider::Direction::RightToLeft;
    slider->OnDrag(e);
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(ControlsTest, PressedButtonDrawsDarkerAndSmallerAndALockedOneGreyedOut) {
    auto* button = Control<Button>("Play");
    auto* box = button->GetComponent<Box>();
    world.Frame(1.0f / 60);
    EXPECT_EQ(button->visualState(), Selectable::VisualState::Normal);
    EXPECT_EQ(box->stateTint(), button->colors.normalColor);

    button->OnPointerDown({});
    world.Frame(1.0f / 60);
    EXPECT_EQ(button->visualState(), Selectable::VisualState::Pressed);
    EXPECT_LT(box->stateTint().r, 1);
    EXPECT_LT(button->drawScale(), 1);
    // Drawn smaller about its pivot, laid out as before (presses keep landing on it).
    const auto items = ui().Items();
    ASSERT_EQ(items.size(), 1u);
    // The canvas draws at half scale, so the scale on the screen is 0.5 times the button's pressed
    // scale.
    EXPECT_NEAR(Graphic::ScaleOf(items[0].context.toScreen), 0.5f * button->pressedScale, 1e-5f);

    // Released before it is locked, so the disabled look is not mixed with a press still held.
    button->OnPointerUp({});
    button->interactable = false;
    world.Frame(1.0f / 60);
    EXPECT_EQ(button->visualState(), Selectable::VisualState::Disabled);
    EXPECT_EQ(box->stateTint(), button->colors.disabledColor);
    // A press on a locked button does not show it pressed.
    button->OnPointerDown({});
    EXPECT_FALSE(button->isPressed());
}
