/*
 * Two searches for colliders with a given tag around a location, both logging their steps.
 * FindClosestCollider2D compares the positions of the tagged objects and returns the single
 * nearest. FindClosestCollider2DList asks the physics world for the colliders in ever wider
 * circles and keeps the tagged ones, so its result is ordered by ring and not by exact distance.
 * Both measure from the location's transform position, and a null location gives null or an empty
 * list.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "game/util/global_methodes_search.h"

namespace game::GlobalMethodes {

namespace {

std::string Describe(const engine::Collider2D& collider) {
    return collider.gameObject()->path() + " (" + collider.typeName() + ")";
}

std::string Describe(engine::Vec2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

void Note(const std::string& text) {
    engine::Log::Info(text);
}
void Note(const std::string& label, size_t count) {
    Note(label + std::to_string(count));
}

// The centre of the search: the location's world x and y, written to the log with the location.
engine::Vec2 CentreOf(const engine::Collider2D& location) {
    Note("location  " + Describe(location));
    const engine::Vec2 centre = location.transform().position().xy();
    Note("position2D  " + Describe(centre));
    return centre;
}

std::vector<engine::GameObject*> TaggedObjects(const std::string& tag) {
    std::vector<engine::GameObject*> tagged = engine::World::Current().FindGameObjectsWithTag(tag);
    Note("objectsWithTag  ", tagged.size());
    return tagged;
}

// Keeps the elements for which keep returns true, in their old order: remove_if moves them to the
// front and erase cuts off the rest.
template <class Keep>
void KeepOnly(std::vector<engine::Collider2D*>& list, Keep keep) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](engine::Collider2D* c) { return !keep(c); }),
               list.end());
}

}  // namespace

engine::Collider2D* FindClosestCollider2D(engine::Collider2D* location, const std::string& tag,
                                          float distanceLimit) {
    if (!location) {
        Note("location is null");
        return nullptr;
    }
    const engine::Vec2 centre = CentreOf(*location);
    // No collider lies within a negative distance.
    if (tag.empty() || distanceLimit < 0) return nullptr;
    // Squared like the distances below, which saves the square roots: a limit of 5 admits squared
    // distances up to and including 25.
    const float limit = distanceLimit * distanceLimit;
    engine::Collider2D* closest = nullptr;
    float best = -1;
    for (engine::GameObject* object : TaggedObjects(tag)) {
        auto* collider = object->GetComponent<engine::Collider2D>();
        if (!collider) continue;
        // Measured to the object's position, not to the collider's edge, so a large collider that
        // reaches close to the centre can still be out of range.
        const float d = (object->transform().position().xy() - centre).SqrLength();
        if (d > limit) continue;
        // Strictly nearer only: of two at the same distance the one found first stays.
        if (!closest || d < best) {
            closest = collider;
            best = d;
        }
    }
    return closest;
}

std::vector<engine::Collider2D*> FindClosestCollider2DList(engine::Collider2D* location, int maxObjects,
                                                           int minDistance, int distanceHop, int maxDistance,
                                                           int mask, const std::string& tag) {
    std::vector<engine::Collider2D*> result;
    if (!location) {
        Note("location is null");
        return result;
    }
    const engine::Vec2 centre = CentreOf(*location);
    // Holds the one collider GetComponent returns for each tagged object; hits on further
    // colliders of that object are dropped later. With an empty tag the set stays empty, and so
    // does the result.
    std::unordered_set<engine::Collider2D*> candidates;
    if (!tag.empty()) {
        Note("check point 1");
        for (engine::GameObject* object : TaggedObjects(tag)) {
            Note("check point 2");
            if (auto* collider = object->GetComponent<engine::Collider2D>()) {
                Note("check point 4");
                candidates.insert(collider);
            }
        }
    }
    if (minDistance < maxDistance && distanceHop <= 0)
        engine::Log::Warning("FindClosestCollider2DList: a hop of " + std::to_string(distanceHop) +
                             " cannot widen the circle; only the first ring is searched");
    // Wide enough that adding the hop never overflows.
    for (int64_t r = minDistance; r < maxDistance; r += distanceHop) {
        // maxObjects ends the widening but does not trim the list: rings are added whole, so the
        // result can be longer.
        if (static_cast<int64_t>(result.size()) > maxObjects) break;
        std::vector<engine::Collider2D*> ring =
            engine::Physics2D::OverlapCircleAll(centre, static_cast<float>(r), mask);
        Note("notFileterdList  ", ring.size());
        KeepOnly(ring, [&](engine::Collider2D* c) { return candidates.count(c) > 0; });
        Note("temp1  ", ring.size());
        // A wider circle covers the narrower ones again, so what an earlier ring already gave is
        // taken out here.
        KeepOnly(ring, [&](engine::Collider2D* c) {
            return std::find(result.begin(), result.end(), c) == result.end();
        });
        Note("temp2  ", ring.size());
        KeepOnly(ring, [&](engine::Collider2D* c) { return c != location; });
        Note("temp3  ", ring.size());
        result.insert(result.end(), ring.begin(), ring.end());
        // A hop of 0 would repeat the same radius forever, and a negative one would move away from
        // maxDistance.
        if (distanceHop <= 0) break;
    }
    Note("resultList.cont: ", result.size());
    return result;
}

}  // namespace game::GlobalMethodes
