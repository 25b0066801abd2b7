/*
 * Keeps lists of the animators and clip players and steps them after Update, animators first. It
 * also works out how soon any of them needs a step. The lists hold Refs, and entries whose object
 * is gone are removed at the start of a step, before the loop, so indices stay valid while events
 * run.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

// By index: an event may add players while others advance; those start next frame.
template <class T>
void AdvanceAll(std::vector<Ref<T>>& list, float dt) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Fetched and tested anew for each entry, because an event fired by an earlier player may
        // have destroyed or disabled this one.
        T* player = list[i].get();
        if (player && !player->destroyPending() && player->isActiveAndEnabled()) player->Advance(dt);
    }
}

}  // namespace

void AnimationSystem::Add(Animator& animator) { AddOnce(animators_, animator); }
void AnimationSystem::Add(Animation& animation) { AddOnce(animations_, animation); }

namespace {
template <class T>
std::optional<double> FirstDue(const std::vector<Ref<T>>& list, std::optional<double> first) {
    for (const Ref<T>& ref : list) {
        const T* player = ref.get();
        // An empty optional means a player is in motion and needs every frame; nothing can be
        // sooner, so the search ends.
        if (!first) break;
        if (!player || player->destroyPending() || !player->isActiveAndEnabled()) continue;
        const std::optional<double> due = player->SecondsUntilDue();
        first = due ? std::min(*first, *due) : due;
    }
    return first;
}
}  // namespace

std::optional<double> AnimationSystem::SecondsUntilDue() const {
    // The animators' result seeds the second search: 2.0 there and 0.5 among the clip players
    // gives 0.5.
    return FirstDue(animations_, FirstDue(animators_, kNeverDue));
}

void AnimationSystem::OnAfterUpdate() {
    const float dt = Time::deltaTime();
    AdvanceAll(animators_, dt);
    AdvanceAll(animations_, dt);
}

}  // namespace engine
