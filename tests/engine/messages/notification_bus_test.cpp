/*
 * Checks who receives a posted message, in what order, and what happens when observers are added
 * or removed while a delivery is running. Components register with the world's bus under a message
 * name, and Post calls the matching operation on their objects and returns the number of calls
 * made. Recorder and the two helper components write to one shared CallLog, which the tests
 * compare as a list. Removal is completed by the frame, so several tests run one before counting
 * entries.
 */
#include "support/recorder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::CallLog;
using testing_support::Recorder;
using testing_support::RunFrames;

namespace {

// Registers a late observer while a delivery is under way, and posts a nested message.
class Reentrant : public Component {
    ENGINE_COMPONENT(Reentrant)
public:
    Component* toRegister = nullptr;
    void Ping() {
        CallLog().push_back("re.Ping");
        // Adds an entry under the very name being delivered, which must not extend the delivery in
        // progress. The pointer is cleared afterwards so that a second Ping does not register
        // again.
        if (toRegister) Bus().Register(toRegister, "Ping");
        toRegister = nullptr;
        Bus().Post(this, "Inner");
        CallLog().push_back("re.Ping.after");
    }
    void Inner() { CallLog().push_back("re.Inner"); }
    static void Operations(OperationTable<Reentrant>& ops) {
        ops("Ping", &Reentrant::Ping);
        ops("Inner", &Reentrant::Inner);
    }
};

// On "Ping", removes its victim at once and drops removed entries while the delivery is under way.
class Dropper : public Component {
    ENGINE_COMPONENT(Dropper)
public:
    GameObject* victim = nullptr;
    size_t countDuringDelivery = 0;
    void Ping() {
        World& world = World::Current();
        world.Destroy(victim);
        // Carries out the removal now instead of at the end of the frame, so the entry of the
        // victim is already dead when DropRemoved is called inside the delivery.
        world.RemoveDestroyed();
        world.bus().DropRemoved();
        countDuringDelivery = world.bus().registrationCount();
    }
    static void Operations(OperationTable<Dropper>& ops) { ops("Ping", &Dropper::Ping); }
};

}  // namespace

class BusTest : public ::testing::Test {
protected:
    void SetUp() override { CallLog().clear(); }
    // Makes an object with a labelled Recorder. The log is cleared at the end so that entries from
    // creation do not count; for the same reason, call this before the action under test.
    Recorder* Make(const std::string& label) {
        auto* r = world.CreateObject(label)->AddComponent<Recorder>();
        r->label = label;
        CallLog().clear();
        return r;
    }
    World world;
};

TEST_F(BusTest, RegisteringTwiceDeliversOnce) {
    Recorder* a = Make("a");
    world.bus().Register(a, "Ping");
    world.bus().Register(a, "Ping");
    EXPECT_EQ(world.bus().Post(nullptr, "Ping"), 1);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"a.Ping"}));
}

TEST_F(BusTest, EmptyOrUnknownNamesDeliverNothing) {
    Recorder* a = Make("a");
    // An empty name is not a wildcard: registering under it is accepted quietly and nothing is
    // ever delivered for it.
    world.bus().Register(a, "");
    EXPECT_EQ(world.bus().Post(nullptr, ""), 0);
    EXPECT_EQ(world.bus().Post(nullptr, "NeverRegistered"), 0);
    EXPECT_TRUE(CallLog().empty());
}

TEST_F(BusTest, RegistrationDuringDeliveryCountsFromNextPostAndNestedPostsCompleteFirst) {
    auto* re = world.CreateObject("re")->AddComponent<Reentrant>();
    Recorder* late = Make("late");
    re->toRegister = late;
    world.bus().Register(re, "Ping");
    world.bus().Register(re, "Inner");
    world.bus().Post(nullptr, "Ping");
    // The nested "Inner" is delivered in full before Ping goes on, so it stands between the two
    // Ping entries. "late" is missing although it was registered before this Post returned; it
    // appears in the next one.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"re.Ping", "re.Inner", "re.Ping.after"}));
    CallLog().clear();
    world.bus().Post(nullptr, "Ping");
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"re.Ping", "re.Inner", "re.Ping.after", "late.Ping"}));
}

TEST_F(BusTest, RemovedObserversAreSkippedAndSurvivorsKeepReceiving) {
    Recorder* sceneObserver = Make("scene");
    Recorder* manager = Make("manager");
    world.DontDestroyOnLoad(manager->gameObject());
    world.bus().Register(sceneObserver, "Ping");
    world.bus().Register(manager, "Ping");
    world.Destroy(sceneObserver->gameObject());
    // Until the end of the frame a destroyed observer still receives its messages.
    EXPECT_EQ(world.bus().Post(nullptr, "Ping"), 2);
    RunFrames(world, 1);
    CallLog().clear();
    EXPECT_EQ(world.bus().Post(nullptr, "Ping"), 1);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"manager.Ping"}));
    // The frame that removed it dropped its entry.
    ASSERT_NE(world.bus().Observers("Ping"), nullptr);
    EXPECT_EQ(world.bus().Observers("Ping")->size(), 1u);
    EXPECT_EQ(world.bus().registrationCount(), 1u);
}

TEST_F(BusTest, RemovedEntriesAreNotDroppedDuringADelivery) {
    auto* dropper = world.CreateObject("dropper")->AddComponent<Dropper>();
    Recorder* gone = Make("gone");
    world.bus().Register(dropper, "Ping");
    world.bus().Register(gone, "Ping");
    dropper->victim = gone->gameObject();
    world.bus().Post(nullptr, "Ping");
    // Both entries, the dropper's and the victim's, are still counted although DropRemoved was
    // called: the list must not shrink while a delivery is going through it.
    EXPECT_EQ(dropper->countDuringDelivery, 2u);  // removed, but its entry waits for the frame's end
    RunFrames(world, 1);
    EXPECT_EQ(world.bus().registrationCount(), 1u);
}

TEST(BusWithoutWorld, LogsAndDeliversNothing) {
    // This test does without the BusTest fixture, whose World member would make a world current.
    ASSERT_EQ(World::CurrentOrNull(), nullptr);
    testing_support::TraceCapture trace;
    Bus().Register(nullptr, "Ping");
    EXPECT_EQ(Bus().Post(nullptr, "Ping"), 0);
    EXPECT_EQ(Bus().registrationCount(), 0u);
    Destroy(nullptr);
    DontDestroyOnLoad(nullptr);
    const auto errors = trace.Errors();
    // Five calls were made without a world, and each logs one error in call order: Register, Post,
    // registrationCount, Destroy, DontDestroyOnLoad. Index 3 is therefore the one from Destroy.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_NE(errors[0].find("no running world"), std::string::npos);
    EXPECT_NE(errors[3].find("Destroy with no running world"), std::string::npos);
}

TEST_F(BusTest, EveryComponentOfTheObserverObjectWithTheOperationIsCalled) {
    Recorder* a = Make("a");
    auto* second = a->gameObject()->AddComponent<Recorder>();
    second->label = "a2";
    CallLog().clear();
    // Only the first component registers, but delivery goes to its whole object, so the second
    // Recorder is called too and the result is 2.
    world.bus().Register(a, "PingWith");
    EXPECT_EQ(world.bus().Post(nullptr, "PingWith", int32_t{7}), 2);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"a.PingWith:{\"int\":7}", "a2.PingWith:{\"int\":7}"}));
}

TEST_F(BusTest, TypedOperationsTakeTheirArgumentOrRefuseAnotherKind) {
    Recorder* a = Make("a");
    EXPECT_EQ(CallOperation(*a->gameObject(), "Count", Notification(nullptr, "Count", int32_t{3})), 1);
    // A string does not fit an operation that takes an int, so Count is not run and the log keeps
    // its single entry from the call with 3.
    CallOperation(*a->gameObject(), "Count", Notification(nullptr, "Count", std::string("x")));
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"a.Count:3"}));
}
