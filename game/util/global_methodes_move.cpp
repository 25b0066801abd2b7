/*
 * Moves an object by building a clip of three position curves and playing it on the object's
 * Animation component, which is added when there is none. The clip goes in under one fixed name,
 * so a new move has to clear a running one before it adds its own.
 */
#include <memory>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_curve.h"
#include "engine/core/log.h"
#include "game/util/global_methodes_search.h"

namespace game::GlobalMethodes {

namespace {

std::shared_ptr<engine::AnimationClip> StraightMove(engine::Vec3 from, engine::Vec3 to) {
    auto clip = std::make_shared<engine::AnimationClip>(kMoveClipName);
    using engine::AnimationCurve;
    // Each axis gets its own linear curve: x from 2 to 5 passes 3.5 at 0.75 s.
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, from.x, kMoveSeconds, to.x));
    clip->SetCurve("", "localPosition.y", AnimationCurve::Linear(0, from.y, kMoveSeconds, to.y));
    clip->SetCurve("", "localPosition.z", AnimationCurve::Linear(0, from.z, kMoveSeconds, to.z));
    return clip;
}

}  // namespace

void MoveGO(engine::GameObject* TempGO, engine::Vec3 StartPos, engine::Vec3 EndPos) {
    if (!TempGO) {
        engine::Log::Warning("MoveGO without an object to move");
        return;
    }
    auto* found = TempGO->GetComponent<engine::Animation>();
    engine::Animation& player = found ? *found : *TempGO->AddComponent<engine::Animation>();
    // A move under way ends where it stands now, not where it began.
    if (player.IsPlaying(kMoveClipName)) {
        // Sampling has to come before RemoveClip, while the clip is still there to be read.
        player.Sample();
        player.RemoveClip(kMoveClipName);
    }
    // The curves begin at StartPos whatever the object's present position, so a caller continuing
    // an interrupted move without a jump passes the current local position.
    player.AddClip(StraightMove(StartPos, EndPos), kMoveClipName);
    player.SetSpeed(kMoveClipName, 1);
    player.Play(kMoveClipName);
}

}  // namespace game::GlobalMethodes
