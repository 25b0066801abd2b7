/*
 * Exercises the Animation component by playing clips by name and comparing the object's local pose
 * after a stretch of game time. The first three tests go through StartMove, which puts MoveClip's
 * clip under the one name kMove, so a new move takes the place of one still playing. The other two
 * build a looping clip with an event and load a default clip from JSON.
 */
#include "animation_fixture.h"

#include "support/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using animation_testing::AnimationTest;
using testing_support::CallLog;
using testing_support::Recorder;

namespace {

constexpr const char* kMove = "Move";

// A straight move of the local position over 1.5 s, as a clip made at run time.
std::shared_ptr<AnimationClip> MoveClip(Vec3 from, Vec3 to) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, from.x, 1.5f, to.x));
    clip->SetCurve("", "localPosition.y", AnimationCurve::Linear(0, from.y, 1.5f, to.y));
    clip->SetCurve("", "localPosition.z", AnimationCurve::Linear(0, from.z, 1.5f, to.z));
    return clip;
}

// What a mover does: sample and drop a move under way, then play the new one from its start.
void StartMove(GameObject& object, Vec3 from, Vec3 to) {
    // The component is added on the first move and reused later. A move still playing is removed
    // before AddClip takes its name again, which is why one clip is left after a restart.
    auto* player = object.GetComponent<Animation>();
    if (!player) player = object.AddComponent<Animation>();
    if (player->IsPlaying(kMove)) {
        player->Sample();
        player->RemoveClip(kMove);
    }
    player->AddClip(MoveClip(from, to), kMove);
    player->SetSpeed(kMove, 1);
    player->Play(kMove);
}

void ExpectAt(const GameObject& o, Vec3 p) {
    const Vec3 at = o.transform().localPosition();
    EXPECT_NEAR(at.x, p.x, 1e-3);
    EXPECT_NEAR(at.y, p.y, 1e-3);
    EXPECT_NEAR(at.z, p.z, 1e-3);
}

TEST_F(AnimationTest, AClipBuiltInCodeMovesTheObjectAndEnds) {
    GameObject* balloon = world.CreateObject("Balloon");
    StartMove(*balloon, {0, 0, 0}, {3, -6, 1.5f});
    auto* player = balloon->GetComponent<Animation>();
    EXPECT_FLOAT_EQ(player->GetClip(kMove)->length(), 1.5f);
    // 0.75 s is half of the 1.5 s move, so half of (3, -6, 1.5) is due; 0.8 s more makes 1.55 s,
    // just past the end.
    RunFor(0.75);
    ExpectAt(*balloon, {1.5f, -3, 0.75f});
    EXPECT_TRUE(player->isPlaying());
    RunFor(0.8);
    ExpectAt(*balloon, {3, -6, 1.5f});
    EXPECT_FALSE(player->isPlaying()) << "a clip that does not loop stops on its last pose";
    RunFor(0.5);
    ExpectAt(*balloon, {3, -6, 1.5f});
}

TEST_F(AnimationTest, AMoveRestartedHalfwayStartsFromItsNewStart) {
    GameObject* balloon = world.CreateObject("Balloon");
    StartMove(*balloon, {0, 0, 0}, {4, 0, 0});
    RunFor(0.75);
    ExpectAt(*balloon, {2, 0, 0});
    StartMove(*balloon, {2, 2, 0}, {2, 8, 0});
    auto* player = balloon->GetComponent<Animation>();
    EXPECT_EQ(player->clipCount(), 1) << "the old move was removed";
    // No frame has run since the restart, so the new start pose must be in place once StartMove
    // returns. 0.75 s later y is halfway from 2 to 8, at 5.
    ExpectAt(*balloon, {2, 2, 0});
    RunFor(0.75);
    ExpectAt(*balloon, {2, 5, 0});
    RunFor(0.75);
    ExpectAt(*balloon, {2, 8, 0});
}

TEST_F(AnimationTest, RemovingThePlayingClipStopsIt) {
    GameObject* balloon = world.CreateObject("Balloon");
    StartMove(*balloon, {0, 0, 0}, {3, 0, 0});
    RunFor(0.5);
    auto* player = balloon->GetComponent<Animation>();
    player->RemoveClip(kMove);
    EXPECT_FALSE(player->isPlaying());
    RunFor(0.5);
    // 0.5 s of a 1.5 s move over 3 units gives x = 1, and removing the clip leaves the object
    // there.
    ExpectAt(*balloon, {1, 0, 0});
    EXPECT_FALSE(player->Play(kMove));
    EXPECT_EQ(Logs("warning").size(), 1u);
}

TEST_F(AnimationTest, ALoopingClipPlaysOnAndCallsItsEventsEachLoop) {
    GameObject* flag = world.CreateObject("Flag");
    flag->AddComponent<Recorder>()->label = "flag";
    auto wave = std::make_shared<AnimationClip>("wave");
    wave->loop = true;
    wave->SetCurve("", "localRotation.z", AnimationCurve::Linear(0, -10, 1, 10));
    wave->AddEvent({0, "Ping", {}});
    auto* player = flag->AddComponent<Animation>();
    player->AddClip(wave, "wave");
    player->SetSpeed("wave", 2);
    CallLog().clear();
    player->Play("wave");
    RunFor(1.25);  // two and a half loops at double speed
    EXPECT_TRUE(player->isPlaying());
    // 1.25 s at speed 2 is 2.5 s of clip time, so the third loop is half done and the angle is
    // midway between -10 and 10.
    EXPECT_NEAR(flag->transform().localRotation(), 0, 1e-3);
    EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "flag.Ping"), 3) << "at 0, 0.5 and 1 s";
}

TEST_F(AnimationTest, TheDefaultClipFromDataPlaysOnItsFirstFrame) {
    const std::string path = Write("bob.json", R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 2]]}]})");
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        GameObject* object = world.CreateObject("Bob");
        // The object is inactive while the path and the flag are set, so both are in place when it
        // is activated.
        object->SetActive(false);
        auto* player = object->AddComponent<Animation>();
        player->clip.SetPath(path);
        player->playAutomatically = automatic;
        object->SetActive(true);
        RunFor(0.5);
        EXPECT_EQ(player->isPlaying(), automatic);
        EXPECT_NEAR(object->transform().localScale().x, automatic ? 1.5f : 1.0f, 0.02);
        EXPECT_NE(player->GetClip(path), nullptr) << "the default clip is added under its name";
    }
}

}  // namespace
