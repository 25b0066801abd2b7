// Runs an animator controller on its object: parameters, the current state and its clip, the
// transitions between states, and the events of the clips.
//
// The animation system advances every enabled animator once per frame, after Update and the
// routines (so a trigger set in Update is seen that frame) and before LateUpdate. One step:
//  1. the state's time moves on by the frame's game time × the animator's speed × the state's;
//  2. the pose at the new time is applied;
//  3. the clip's events met on the way are called (again on every loop of a looping clip);
//  4. the first transition whose exit time and conditions hold is taken (any-state transitions
//     first, then the current state's, each in file order); it consumes the triggers it tested.
// A new state starts at time 0 with its pose applied at once; its events at time 0 are called on
// the next step. A trigger stays set until a transition consumes it or ResetTrigger clears it.
// Disabling the animator pauses it; parameters and state are kept. Time never runs backwards: a
// negative speed holds the state still.
//
// Without a controller, or with one whose file failed to load (its loader logged the error), the
// animator does nothing and every parameter reads false / 0.
#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/data/assets.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Animator final : public Component {
    ENGINE_COMPONENT(Animator)
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name);
    void SetInteger(const std::string& name, int32_t value);
    int32_t GetInteger(const std::string& name);

    // Goes to the state at once, at the given normalised time.
    void Play(const std::string& state, float normalizedTime = 0);
    // "" without a controller.
    const std::string& currentStateName();
    bool IsInState(const std::string& state) { return currentStateName() == state; }
    // State time over the clip's length (a state without clip counts 1 s); past 1 after a loop.
    float normalizedTime();

    // One step of `dt` seconds; the animation system calls it.
    void Advance(float dt);
    // Real seconds until a step next does something timed: every frame while its clip moves,
    // else the next exit time of a transition from the state (conditions alone wait for callers).
    std::optional<double> SecondsUntilDue() const override;

    void Awake() override;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<Animator>& ops);

private:
    void Bind();
    float* Parameter(const std::string& name, AnimatorParameter::Kind kind);
    const AnimatorState* State() const;
    double StateLength() const;
    void EnterState(int state, double normalizedTime);
    void SamplePose();
    bool TryTransition(double fromNormalized, double toNormalized, bool atStart);
    bool Holds(const AnimatorTransition& t, double fromNormalized, double toNormalized, bool atStart) const;
    bool Holds(const AnimatorCondition& c) const;
    void WarnOnce(const std::string& text);
    void PlayState(const std::string& state) { Play(state); }  // for calls by name

    std::shared_ptr<AnimatorController> bound_;
    std::vector<float> values_;  // per parameter; triggers and bools as 0/1
    int state_ = -1;
    double stateTime_ = 0;
    bool fresh_ = true;  // the state has just been entered: its events at the entry time are due
    uint32_t stateChanges_ = 0;
    std::set<std::string> warned_;
};

}  // namespace engine
