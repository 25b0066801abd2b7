/*
 * Drives a scene manager through whole world frames and checks when a load takes effect: it is
 * started, held or allowed through its handle, and swapped in at the end of a frame, the old
 * scene's objects being destroyed before the new ones wake. Scene files are written to a temporary
 * assets folder, and outcomes are read from the shared Events() list, the captured trace and the
 * world's objects. The fixture loads a first scene, runs a frame and clears both records, so that
 * a test sees only what it caused.
 */
#include "../data/sample_components.h"

#include "engine/scenes/scene_manager.h"
#include "support/temp_assets.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace data_test;
using testing_support::TempAssets;
using testing_support::TraceCapture;

namespace {

// Starts a load of `next` from Awake or Start, as a splash screen does.
class Relay : public Component {
    ENGINE_COMPONENT(Relay)
public:
    std::string next;
    bool inAwake = false;
    // Awake runs while the scene is being activated and Start on the frame after, so the flag
    // chooses which of the two moments the load is asked for.
    void Awake() override {
        if (inAwake) SceneManager::Current().LoadScene(next);
    }
    void Start() override {
        if (!inAwake) SceneManager::Current().LoadScene(next);
    }
    void Fields(FieldVisitor& f) override {
        f("next", next);
        f("inAwake", inAwake);
    }
};

// Waits on a load as a caller polling its handle would.
class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
public:
    std::shared_ptr<AsyncOperation> op;
    bool finished = false;
    // Set `op` first, since the condition reads it. The component is passed as an argument because
    // a coroutine keeps its parameters in its own frame; a capture of this temporary lambda would
    // be gone by the time the routine resumes.
    void Begin() {
        StartRoutine([](Waiter* self) -> Routine {
            co_await WaitUntil([self] { return self->op->isDone(); });
            self->finished = true;
        }(this));
    }
};

// Listens to a message from Awake on, as the game's managers do.
class Listener : public Component {
    ENGINE_COMPONENT(Listener)
public:
    // Nothing here takes the registration back: the test of bus registrations relies on it going
    // away with the object.
    void Awake() override { Bus().Register(this, "Ping"); }
    void Ping() {}
    static void Operations(OperationTable<Listener>& ops) { ops("Ping", &Listener::Ping); }
};

// The label serves twice, as the object's name for world.Find("first") and as the prefix of its
// events, as in "first.OnDestroy". It goes into the JSON unescaped, so it must hold no quotes or
// backslashes.
std::string SceneWith(const std::string& label) {
    return R"({"objects": [{"name": ")" + label + R"(", "components": [{"type": "Lifecycle", "fields": {"label": ")" +
           label + R"("}}]}]})";
}

void Frame(World& world, int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
}

}  // namespace

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSamples();
        // The scene files name component types, so a type has to be registered before a scene
        // using it is loaded.
        ComponentRegistry::Register<Relay>();
        assets.Write("scenes/First.json", SceneWith("first"));
        assets.Write("scenes/Second.json", SceneWith("second"));
        assets.Write("scenes/Third.json", SceneWith("third"));
        ASSERT_TRUE(scenes.LoadSceneNow("First").ok());
        // Lets the first scene's Start run now; otherwise it would turn up among the events of the
        // test.
        Frame(world);
        Events().clear();
        trace.events.clear();
    }
    // Keeps just the phase and the name, so that other fields of a trace event do not enter the
    // comparison.
    std::vector<nlohmann::json> SceneEvents() {
        std::vector<nlohmann::json> out;
        for (auto& e : trace.Of("scene")) out.push_back({{"phase", e["phase"]}, {"name", e["name"]}});
        return out;
    }

    // The order of these members matters: `scenes` is bound from `world` and must come after it,
    // and the world is destroyed before the trace capture and the assets folder.
    TempAssets assets;
    TraceCapture trace;
    World world;
    SceneManager& scenes = SceneManager::Of(world);
};

TEST_F(SceneManagerTest, BusRegistrationsDoNotGrowOverManySceneChanges) {
    ComponentRegistry::Register<Listener>();
    for (const char* name : {"Left", "Right"})
        assets.Write(std::string("scenes/") + name + ".json",
                     R"({"objects": [{"name": "L", "components": [{"type": "Listener"}]},
                                     {"name": "M", "components": [{"type": "Listener"}]}]})");
    for (int change = 0; change < 60; ++change) {
        scenes.LoadSceneAsync(change % 2 ? "Right" : "Left");
        Frame(world, 2);
        ASSERT_EQ(scenes.activeSceneName(), change % 2 ? "Right" : "Left");
        // Each scene brings two listeners. If those of the old scene stayed registered, the count
        // would be 2 after the first change, 4 after the second and 6 after the third.
        EXPECT_EQ(world.bus().registrationCount(), 2u) << "after scene change " << change;
        // The expectation above does not end the test, so stop here instead of repeating the same
        // failure for the remaining changes.
        if (world.bus().registrationCount() != 2u) break;
    }
    EXPECT_EQ(world.bus().Post(nullptr, "Ping"), 2);
}

TEST_F(SceneManagerTest, AHeldLoadNeverCompletes) {
    auto op = scenes.LoadSceneAsync("Second");
    op->allowSceneActivation = false;
    // 120 frames of 1/60 s are two seconds of game time: a held load does not give way after a
    // while.
    Frame(world, 120);
    EXPECT_FALSE(op->isDone());
    // Progress stops at 0.9 while activation is held and reaches 1 only with the swap, so a caller
    // waiting for 1 before allowing it would wait forever.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(scenes.activeSceneName(), "First");
    EXPECT_TRUE(world.Find("first"));
    EXPECT_FALSE(world.Find("second"));
    EXPECT_TRUE(Events().empty());
}

TEST_F(SceneManagerTest, AllowingReplacesTheSceneAtTheEndOfThatFrame) {
    auto op = scenes.LoadSceneAsync("Second");
    op->allowSceneActivation = false;
    Frame(world, 3);
    op->allowSceneActivation = true;
    EXPECT_FALSE(op->isDone());  // not before the frame ends
    EXPECT_TRUE(world.Find("first"));
    Frame(world);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeSceneName(), "Second");
    EXPECT_FALSE(world.Find("first"));
    EXPECT_TRUE(world.Find("second"));
    // The old scene goes first; the new one's Start waits for the next frame.
    EXPECT_EQ(Events(), (std::vector<std::string>{"first.OnDestroy", "second.Awake", "second.OnEnable"}));
    Frame(world);
    EXPECT_EQ(Events().back(), "second.Start");
}

// What the old scene's objects see of their end: from the load's start, through their own
// OnDestroy, until the new scene is in place.
class EndWatcher : public Component {
    ENGINE_COMPONENT(EndWatcher)
public:
    // Static, because the component is destroyed along with its scene and the record has to
    // outlive it.
    static inline std::vector<bool> seen;
    void OnDestroy() override { seen.push_back(SceneManager::Current().activeSceneEnding()); }
};

TEST_F(SceneManagerTest, TheActiveSceneIsEndingFromTheLoadUntilItsObjectsAreGone) {
    EndWatcher::seen.clear();
    world.CreateObject("watcher")->AddComponent<EndWatcher>();
    EXPECT_FALSE(scenes.activeSceneEnding());
    auto op = scenes.LoadSceneAsync("Second");
    op->allowSceneActivation = false;
    Frame(world, 2);
    // The flag follows the start of the load, not its activation: it is up even while the load is
    // held.
    EXPECT_TRUE(scenes.activeSceneEnding());
    op->allowSceneActivation = true;
    Frame(world);
    EXPECT_EQ(EndWatcher::seen, std::vector<bool>{true});
    EXPECT_FALSE(scenes.activeSceneEnding());
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveStayAndTheRestGo) {
    GameObject* keeper = world.CreateObject("Keeper");
    world.CreateObject("KeeperChild", &keeper->transform())->AddComponent<Lifecycle>()->label = "keeper";
    world.DontDestroyOnLoad(keeper->transform().Find("KeeperChild")->gameObject());  // marks its root
    world.CreateObject("MadeAtRunTime")->AddComponent<Lifecycle>()->label = "runtime";
    Events().clear();
    scenes.LoadScene("Second");
    Frame(world);
    // A second change shows that the mark is not used up by the first one, and that objects loaded
    // from a scene file, such as "second", carry no mark of their own.
    scenes.LoadScene("Third");
    Frame(world);
    EXPECT_TRUE(world.Find("Keeper/KeeperChild"));
    EXPECT_FALSE(world.Find("MadeAtRunTime"));
    EXPECT_FALSE(world.Find("second"));
    EXPECT_TRUE(world.Find("third"));
    const auto& ev = Events();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "keeper.OnDestroy"), 0);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "runtime.OnDestroy"), 1);
}

TEST_F(SceneManagerTest, TraceShowsLoadStartThenActivation) {
    auto op = scenes.LoadSceneAsync("Second");
    op->allowSceneActivation = false;
    Frame(world, 2);
    EXPECT_EQ(SceneEvents(), (std::vector<nlohmann::json>{{{"phase", "load-start"}, {"name", "Second"}}}));
    op->allowSceneActivation = true;
    Frame(world);
    EXPECT_EQ(SceneEvents(), (std::vector<nlohmann::json>{{{"phase", "load-start"}, {"name", "Second"}},
                                                          {{"phase", "activated"}, {"name", "Second"}}}));
}

TEST_F(SceneManagerTest, AnUnknownSceneEndsAtOnceWithAnErrorAndTheOldSceneStays) {
    auto op = scenes.LoadSceneAsync("Nowhere");
    op->allowSceneActivation = false;  // the caller's usual pattern; must not matter
    auto* waiter = world.CreateObject("W")->AddComponent<Waiter>();
    waiter->op = op;
    // A caller that polls the handle must be released by a failed load too, so failure also counts
    // as done.
    waiter->Begin();
    Frame(world, 2);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_FALSE(op->superseded());
    EXPECT_TRUE(waiter->finished);
    const std::string error = "no scene named \"Nowhere\" (" + assets.File("scenes/Nowhere.json") + " is not a file)";
    EXPECT_EQ(op->error(), error);
    EXPECT_EQ(trace.Errors(), (std::vector<std::string>{error}));
    EXPECT_EQ(scenes.activeSceneName(), "First");
    EXPECT_TRUE(world.Find("first"));
    EXPECT_EQ(trace.Of("scene").size(), 1u);  // load-start only
}

TEST_F(SceneManagerTest, ABadFileAtRunTimeIsLoggedWithFileAndPointerAndTheOldSceneStays) {
    // The label is a number where a string is expected; the pointer in the error leads to it
    // through the first object and its first component.
    assets.Write("scenes/Bad.json", R"({"objects": [{"name": "B", "components": [{"type": "Lifecycle", "fields": {"label": 5}}]}]})");
    auto op = scenes.LoadScene("Bad");
    Frame(world, 2);
    const std::string error = assets.File("scenes/Bad.json") + ": /objects/0/components/0/fields/label: expected a string";
    EXPECT_EQ(trace.Errors(), (std::vector<std::string>{error}));
    EXPECT_TRUE(op->isDone() && op->failed());
    EXPECT_EQ(scenes.activeSceneName(), "First");
    EXPECT_TRUE(world.Find("first"));
    EXPECT_FALSE(world.Find("B"));
    EXPECT_TRUE(Events().empty());  // nothing of the old scene was destroyed
}

TEST_F(SceneManagerTest, OfTwoLoadsInFlightTheLatestWins) {
    auto earlier = scenes.LoadSceneAsync("Second");
    earlier->allowSceneActivation = false;
    auto later = scenes.LoadSceneAsync("Third");
    later->allowSceneActivation = false;
    // No frame has run yet: asking for the later load ends the earlier one on the spot. Done
    // therefore does not mean loaded, and a caller has to look at superseded() and failed() as
    // well.
    EXPECT_TRUE(earlier->isDone());
    EXPECT_TRUE(earlier->superseded());
    EXPECT_EQ(earlier->error(), "superseded by the load of \"Third\"");
    earlier->allowSceneActivation = true;  // too late: it no longer counts
    Frame(world, 2);
    EXPECT_EQ(scenes.activeSceneName(), "First");
    later->allowSceneActivation = true;
    Frame(world);
    EXPECT_EQ(scenes.activeSceneName(), "Third");
    EXPECT_FALSE(world.Find("second"));
    EXPECT_TRUE(later->isDone());
    EXPECT_FALSE(later->failed());
}

TEST_F(SceneManagerTest, ListenersHearOfEachActivationOnceTheSceneIsWhole) {
    std::vector<std::string> heard;
    const int id = scenes.AddSceneLoadedListener([&](const std::string& name) {
        // The suffix records whether the new scene's object could already be found when the
        // listener was called.
        heard.push_back(name + (world.Find("second") || world.Find("third") ? "+objects" : ""));
    });
    scenes.LoadScene("Second");
    Frame(world);
    scenes.RemoveSceneLoadedListener(id);
    scenes.LoadScene("Third");
    Frame(world);
    EXPECT_EQ(heard, (std::vector<std::string>{"Second+objects"}));
}

TEST_F(SceneManagerTest, ALoadStartedByTheNewSceneRunsOnALaterFrame) {
    // Either way the relay scene is active after one frame and hands over at the end of the
    // next: a load started during activation is neither lost nor run in the same frame.
    struct Case {
        bool inAwake;
        int framesToThird;
    };
    for (const Case c : {Case{true, 2}, Case{false, 2}}) {
        assets.Write("scenes/Relay.json", std::string(R"({"objects": [{"name": "R", "components": [{"type": "Relay", "fields": {"next": "Third", "inAwake": )") +
                                              (c.inAwake ? "true" : "false") + "}}]}]}");
        // Go back to First for each case: the previous round leaves Third active, and the loop
        // below would then end with zero frames counted.
        ASSERT_TRUE(scenes.LoadSceneNow("First").ok());
        scenes.LoadScene("Relay");
        int frames = 0;
        // The limit of 10 turns a lost load into a failed expectation rather than an endless loop.
        while (scenes.activeSceneName() != "Third" && frames < 10) {
            Frame(world);
            ++frames;
        }
        // Frame 1 ends with Relay active. A load asked for in its Awake waits for the end of frame
        // 2; one asked for in Start, which runs in frame 2, is carried out at the end of that same
        // frame.
        EXPECT_EQ(frames, c.framesToThird) << "inAwake " << c.inAwake;
    }
}

TEST_F(SceneManagerTest, LoadingAtOnceReportsAFaultAndChangesNothing) {
    const LoadResult result = scenes.LoadSceneNow("Nowhere");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "no scene named \"Nowhere\" (" + assets.File("scenes/Nowhere.json") + " is not a file)");
    EXPECT_EQ(scenes.activeSceneName(), "First");
    EXPECT_TRUE(world.Find("first"));
}

namespace {
// Starts a load from the input phase of the frame, as a pressed button does.
class PressOnce : public WorldSystem {
public:
    World* world = nullptr;
    bool pressed = false;
    void OnFrameStart() override {
        if (pressed) return;
        pressed = true;
        // Of() makes the manager on first use, so this call adds a system while the world is still
        // going through its systems for the frame's start.
        SceneManager::Of(*world).LoadScene("Second");
    }
};
class CountFrames : public WorldSystem {
public:
    int starts = 0;
    void OnFrameStart() override { ++starts; }
};
}  // namespace

TEST(SceneManagerFirstUseTest, ALoadStartedFromAnotherSystemsPhaseStillRunsThatFrame) {
    RegisterSamples();
    TempAssets assets;
    assets.Write("scenes/Second.json", SceneWith("second"));
    World world;
    world.System<PressOnce>().world = &world;  // the scene manager does not exist yet
    auto& after = world.System<CountFrames>();     // a system the phase still has to reach
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(after.starts, 1);
    // Look before calling Of(), which would make a missing manager and hide that the load never
    // created one.
    ASSERT_TRUE(world.FindSystem<SceneManager>());
    EXPECT_EQ(SceneManager::Of(world).activeSceneName(), "Second");
    EXPECT_TRUE(world.Find("second"));
}
