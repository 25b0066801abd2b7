/*
 * Builds small worlds of objects and components, advances them by frames, and checks which
 * callbacks ran, in what order, and what lookups and handles then see. Recorder and Spawner write
 * to one shared call log, which the lifecycle tests compare as a whole list, so an extra or
 * misplaced call fails as surely as a lost one. Destroying only marks an object or component; a
 * frame has to run before it is gone. The transform and lookup tests make their own World and
 * check positions and search results instead.
 */
#include "support/recorder.h"

#include "engine/core/time.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::CallLog;
using testing_support::Recorder;
using testing_support::RunFrames;

// The call log lives outside the world and would carry entries from one test to the next, so it is
// cleared before each. The World is a member, so every test gets a fresh one.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { CallLog().clear(); }
    World world;
};

TEST_F(LifecycleTest, AwakeRunsInsideAddComponentAndStartBeforeFirstUpdate) {
    GameObject* go = world.CreateObject("A");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // Set only after the first check, when Awake and OnEnable have already run inside
    // AddComponent. Start and Update wait for the frame.
    r->logUpdates = true;
    RunFrames(world, 1);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithOnDestroyOnce) {
    GameObject* go = world.CreateObject("A");
    auto* r = go->AddComponent<Recorder>();
    // The handles are what may be asked after the removal; the raw pointers go and r must not be
    // followed once the frame has ended.
    Ref<Recorder> handle(r);
    Ref<GameObject> goHandle(go);
    RunFrames(world, 1);
    CallLog().clear();
    world.Destroy(go);
    world.Destroy(go);  // a second destroy is harmless
    EXPECT_TRUE(handle);  // still there until the end of the frame
    EXPECT_EQ(world.Find("A"), go);
    RunFrames(world, 1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(goHandle);
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyFallsDueAfterItsTime) {
    GameObject* go = world.CreateObject("A");
    Ref<GameObject> h(go);
    world.Destroy(go, 0.5f);
    // 29 frames make about 0.483 s, just short of the delay.
    RunFrames(world, 29);
    EXPECT_TRUE(h);
    RunFrames(world, 1);  // 30 frames of 1/60 s is exactly 0.5 s
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, ChildrenAreRemovedWithTheirParent) {
    GameObject* parent = world.CreateObject("P");
    GameObject* child = world.CreateObject("C", &parent->transform());
    child->AddComponent<Recorder>()->label = "child";
    Ref<GameObject> h(child);
    world.Destroy(parent);
    RunFrames(world, 1);
    EXPECT_FALSE(h);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* go = world.CreateObject("A");
    // Deactivating has to come before AddComponent, since on an active object Awake would run
    // inside that call.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    RunFrames(world, 2);
    EXPECT_TRUE(CallLog().empty());
    EXPECT_EQ(r->updates, 0);
    go->SetActive(true);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    RunFrames(world, 1);
    EXPECT_EQ(r->updates, 1);
    go->SetActive(false);
    EXPECT_EQ(CallLog().back(), "r.OnDisable");
}

TEST_F(LifecycleTest, AwakeDeferralWaitsUntilWholeBatchIsBuilt) {
    {
        World::AwakeDeferral defer(world);
        // The labels are set after AddComponent has returned, yet the log shows a.Awake and
        // b.Awake. That works only because Awake is held back; otherwise it would run inside
        // AddComponent and log the default label r.
        world.CreateObject("A")->AddComponent<Recorder>()->label = "a";
        world.CreateObject("B")->AddComponent<Recorder>()->label = "b";
        EXPECT_TRUE(CallLog().empty());
    }
    // Leaving the block destroys the deferral, which wakes the batch in creation order, each
    // object's Awake and OnEnable together.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    auto* r = world.CreateObject("A")->AddComponent<Recorder>();
    RunFrames(world, 60);  // one second: fifty 0.02 s steps, minus the frame before Start ran
    EXPECT_NEAR(r->fixedUpdates, 50, 1);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_EQ(Time::frameCount(), 60);
    // At scale zero game time stands still, so no fixed step falls due. Unscaled time keeps
    // counting: 60 + 10 frames give 70/60 s.
    Time::SetTimeScale(0);
    const int before = r->fixedUpdates;
    RunFrames(world, 10);
    EXPECT_EQ(r->fixedUpdates, before);
    EXPECT_NEAR(Time::unscaledTime(), 70.0f / 60.0f, 1e-4f);
}

TEST_F(LifecycleTest, HandlesOfRemovedObjectsReadEmptyEvenWhenSlotsAreReused) {
    GameObject* a = world.CreateObject("A");
    Ref<GameObject> ha(a);
    world.Destroy(a);
    RunFrames(world, 1);
    GameObject* b = world.CreateObject("B");  // likely takes the freed slot
    // The old handle must not come to life as B, even if B sits in the same slot.
    EXPECT_FALSE(ha);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST(TransformTest, WorldPositionThroughParents) {
    World world;
    GameObject* parent = world.CreateObject("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = world.CreateObject("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale is applied first, then rotation, then the parent's position: (1, 0) becomes (2, 0),
    // turns by 90 degrees to (0, 2), and moves by (10, 0) to (10, 2).
    const Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(child->transform().rotation(), 90, 1e-5);
    // Setting a world position has to undo the parent's transform. World (0, 0) is local (0, 5)
    // here: scaled to (0, 10), turned to (-10, 0), moved to (0, 0).
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 0, 1e-4);
}

TEST(TransformTest, ReparentKeepingOrResettingWorldPosition) {
    World world;
    GameObject* a = world.CreateObject("A");
    a->transform().SetLocalPosition({5, 5, 0});
    GameObject* b = world.CreateObject("B");
    b->transform().SetLocalPosition({1, 2, 0});
    // With true the world position is kept and the local one recomputed: (1, 2) - (5, 5) = (-4,
    // -3).
    b->transform().SetParent(&a->transform(), true);
    EXPECT_EQ(b->transform().position(), Vec3(1, 2, 0));
    EXPECT_EQ(b->transform().localPosition(), Vec3(-4, -3, 0));
    // With false the local numbers are kept, so without a parent (-4, -3) becomes the world
    // position. B is then a root again, placed after A.
    b->transform().SetParent(nullptr, false);
    EXPECT_EQ(b->transform().position(), Vec3(-4, -3, 0));
    EXPECT_EQ(world.RootIndex(b), 1);
}

TEST(LookupTest, ByNamePathTagAndType) {
    World world;
    GameObject* tree = world.CreateObject("Tree");
    GameObject* b1 = world.CreateObject("Branch1", &tree->transform());
    GameObject* b2 = world.CreateObject("Branch2", &tree->transform());
    b1->SetTag("Branch");
    b2->SetTag("Branch");
    b2->AddComponent<Recorder>();
    EXPECT_EQ(world.Find("Tree/Branch2"), b2);
    EXPECT_EQ(world.Find("/Tree/Branch2"), b2);
    // A bare name finds an object at any depth here, while a path walks down from a root, with or
    // without a leading slash.
    EXPECT_EQ(world.Find("Branch1"), b1);
    EXPECT_EQ(tree->Find("Branch1"), b1);
    EXPECT_EQ(world.FindGameObjectsWithTag("Branch"), (std::vector<GameObject*>{b1, b2}));
    EXPECT_EQ(tree->GetComponentInChildren<Recorder>(), b2->GetComponent<Recorder>());
    // The search through parents starts at the object itself, so b2 finds its own component.
    EXPECT_EQ(b2->GetComponentInParent<Recorder>(), b2->GetComponent<Recorder>());
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), b2->GetComponent<Recorder>());
    // Inactive objects drop out of searches unless the caller passes true.
    b2->SetActive(false);
    EXPECT_EQ(world.Find("Tree/Branch2"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(tree->GetComponentInChildren<Recorder>(true), b2->GetComponent<Recorder>());
}

namespace {
class Marker final : public Component {
    ENGINE_COMPONENT(Marker)
};
}  // namespace

// A final type is looked up in the world's list of that type: it must follow creation, removal
// of the component or of its object, and activation exactly as a scan of every component does.
TEST(LookupTest, FinalTypesFollowCreationRemovalAndActivation) {
    World world;
    // The reference answer: walks all components in the world's order and keeps each Marker,
    // skipping those on inactive objects unless asked for them.
    auto scan = [&](bool inactive) {
        std::vector<Marker*> out;
        for (Component* c : world.allComponents()) {
            if ((inactive || c->gameObject()->activeInHierarchy()) && dynamic_cast<Marker*>(c))
                out.push_back(static_cast<Marker*>(c));
        }
        return out;
    };
    // Compares the lookups with the scan in content and order, and the single lookup with the
    // scan's first entry. The label tells which stage failed.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(world.FindObjectsOfType<Marker>(), scan(false));
        EXPECT_EQ(world.FindObjectsOfType<Marker>(true), scan(true));
        const auto active = scan(false);
        EXPECT_EQ(world.FindObjectOfType<Marker>(), active.empty() ? nullptr : active.front());
    };
    check("empty world");
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    GameObject* c = world.CreateObject("C", &b->transform());
    // Markers go on B, then A, then C, unlike the order of the objects, with a Recorder in
    // between, so a list sorted or filtered wrongly would show.
    b->AddComponent<Marker>();
    a->AddComponent<Recorder>();
    Marker* onA = a->AddComponent<Marker>();
    c->AddComponent<Marker>();
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 3u);
    check("three, in creation order");
    b->SetActive(false);
    check("B and its child inactive");
    EXPECT_EQ(world.FindObjectOfType<Marker>(), onA);
    b->SetActive(true);
    // The marked component still counts until the frame ends, hence three are found before
    // RunFrames and two after.
    world.Destroy(onA);
    check("marked but not yet removed");
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 3u);
    RunFrames(world, 1);
    check("the component removed alone");
    world.Destroy(b);
    RunFrames(world, 1);
    check("B removed with its child");
    EXPECT_TRUE(world.FindObjectsOfType<Marker>(true).empty());
    a->AddComponent<Marker>();
    check("a new one after the removals");
}

namespace {
// Builds a small batch of its own in Awake, as a manager that instantiates a template does.
class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
public:
    void Awake() override {
        CallLog().push_back("spawner.Awake");
        // The inner deferral ends with this method, so Made wakes before Awake returns, though the
        // outer batch is still being worked through.
        World::AwakeDeferral inner(World::Current());
        World::Current().CreateObject("Made")->AddComponent<Recorder>()->label = "made";
    }
};
}  // namespace

TEST_F(LifecycleTest, NestedBatchWakesInsideItsOwnCallBeforeTheRestOfTheOuterBatch) {
    {
        World::AwakeDeferral outer(world);
        world.CreateObject("S")->AddComponent<Spawner>();
        world.CreateObject("Later")->AddComponent<Recorder>()->label = "later";
    }
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"spawner.Awake", "made.Awake", "made.OnEnable", "later.Awake",
                                                   "later.OnEnable"}));
}
