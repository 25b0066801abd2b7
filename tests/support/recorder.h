// A component that writes each lifecycle call into a shared log, for order tests.
#pragma once

#include "engine/core/component.h"
#include "engine/core/world.h"

#include <string>
#include <vector>

namespace testing_support {

// Components append "label.Method" lines to one shared log, so a test can compare the order of
// calls across several objects. The log is a function's static, the same vector for every file
// that includes this, and it outlives each world; nothing here empties it, so a test clears it
// before relying on its contents.
inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string label = "r";
    void Awake() override { CallLog().push_back(label + ".Awake"); }
    void OnEnable() override { CallLog().push_back(label + ".OnEnable"); }
    void Start() override { CallLog().push_back(label + ".Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    // Counted on each call but logged only on request, so that per-frame lines don't crowd out the
    // lifecycle order.
    void Update() override {
        ++updates;
        if (logUpdates) CallLog().push_back(label + ".Update");
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { CallLog().push_back(label + ".OnDisable"); }
    void OnDestroy() override { CallLog().push_back(label + ".OnDestroy"); }
    void Ping() { CallLog().push_back(label + ".Ping"); }
    void PingWith(const engine::Notification& n) { CallLog().push_back(label + ".PingWith:" + n.data.ToString()); }
    void Count(int32_t n) { CallLog().push_back(label + ".Count:" + std::to_string(n)); }
    // Binds names to handlers of three shapes: no argument, the whole notification, or an int32_t.
    static void Operations(engine::OperationTable<Recorder>& ops) {
        ops("Ping", &Recorder::Ping);
        ops("PingWith", &Recorder::PingWith);
        ops("Count", &Recorder::Count);
    }
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    bool logUpdates = false;
};

// Runs n frames of 1/60 s.
inline void RunFrames(engine::World& world, int n) {
    // Steps are fixed, so 30 frames advance half a second whatever the machine's speed; zero or
    // less runs none.
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
}

}  // namespace testing_support
