/*
 * Checks two searches for tagged 2D colliders around a location: one returns the single nearest
 * within a limit, the other collects them in widening circles. Each test places small circles at
 * chosen distances and compares the result with them. The log lines captured by the trace serve as
 * a second witness, showing how many objects were collected, how many rings were searched and
 * where a search stopped. Tests that make several calls clear the trace in between when their
 * counts must belong to one call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "game/util/global_methodes_search.h"
#include "support/trace_capture.h"

using namespace engine;
namespace gm = game::GlobalMethodes;

namespace {

class ColliderSearchTest : public ::testing::Test {
protected:
    // A small circle (radius 0.1) at a point, tagged unless told otherwise.
    Collider2D* Dot(const char* name, Vec2 at, const char* tag = "Star", int layer = 0) {
        // The object is active and on layer 0 by default. The small radius keeps a dot clear of
        // the ring edges used here: a dot at 2.5 spans 2.4 to 2.6, so a circle of radius 2 misses
        // it and one of radius 3 reaches it.
        GameObject* go = world.CreateObject(name);
        go->SetTag(tag);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = 0.1f;
        return c;
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (Collider2D* c : found) out.push_back(c->gameObject()->name());
        return out;
    }
    // Counts the info lines that begin with the text; rfind with position 0 can match at the very
    // start and nowhere else.
    int Lines(const std::string& start) const {
        const auto logs = trace.Logs("info");
        return static_cast<int>(std::count_if(logs.begin(), logs.end(),
                                              [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
    }

    World world;
    testing_support::TraceCapture trace;
};

}  // namespace

// ---- the nearest one --------------------------------------------------------------------------

TEST_F(ColliderSearchTest, NearestTaggedColliderWithinTheLimit) {
    // The location is untagged here, or it would win itself at distance 0.
    Collider2D* location = Dot("Here", {0, 0}, "Untagged");
    Dot("Far", {3, 0});
    Collider2D* left = Dot("Left", {-1, 0});
    Dot("Right", {1, 0});                           // as near as Left, found after it
    Dot("Nearer", {0, 0.5f}, "Untagged");           // nearer but not tagged
    GameObject* bare = world.CreateObject("Bare");  // tagged, no collider
    bare->SetTag("Star");
    Collider2D* asleep = Dot("Asleep", {0.2f, 0});
    asleep->gameObject()->SetActive(false);
    // Left and Right are both at distance 1 and Far is at 3. The tie goes to Left, so an equal
    // distance must not replace the one already held.
    EXPECT_EQ(gm::FindClosestCollider2D(location, "Star", 5), left);
    EXPECT_EQ(gm::FindClosestCollider2D(location, "Star", 1), left);  // exactly at the limit counts
    EXPECT_EQ(gm::FindClosestCollider2D(location, "Star", 0.99f), nullptr);
    // Each of the three calls collects Far, Left, Right and Bare. Bare counts here although it has
    // no collider and so cannot be the result.
    EXPECT_EQ(Lines("objectsWithTag  4"), 3);  // the inactive one is not collected
}

TEST_F(ColliderSearchTest, ALaterStrictlyNearerOneReplacesTheFirst) {
    Collider2D* location = Dot("Here", {0, 0}, "Untagged");
    // The first candidate is at distance 2 and the second at 1.5, so the search must go on after a
    // hit within the limit.
    Dot("First", {2, 0});
    Collider2D* second = Dot("Second", {0, -1.5f});
    EXPECT_EQ(gm::FindClosestCollider2D(location, "Star", 10), second);
}

TEST_F(ColliderSearchTest, TheOnlyTaggedColliderBeyondTheLimitIsNeverReturned) {
    Collider2D* location = Dot("Here", {0, 0}, "Untagged");
    // The point (4, 3) is exactly 5 away, so 4.99 misses it and 5 finds it. The distance runs
    // between centres: measured to the edge it would be 4.9, and 4.99 would do. Zero and negative
    // limits find nothing here.
    Dot("Lonely", {4, 3});
    for (float limit : {4.99f, 0.0f, -5.0f})
        EXPECT_EQ(gm::FindClosestCollider2D(location, "Star", limit), nullptr) << limit;
    EXPECT_NE(gm::FindClosestCollider2D(location, "Star", 5), nullptr);
}

TEST_F(ColliderSearchTest, TheLocationItselfCountsWhenTagged) {
    // The location is tagged this time and is 0 away from itself, which beats Other at 0.5. The
    // ring search below leaves the location out instead.
    Collider2D* location = Dot("Here", {1, 1});
    Dot("Other", {1.5f, 1});
    EXPECT_EQ(gm::FindClosestCollider2D(location, "Star", 1), location);
}

TEST_F(ColliderSearchTest, NoLocationOrNoTagFindsNothing) {
    Collider2D* location = Dot("Here", {0, 0});
    EXPECT_EQ(gm::FindClosestCollider2D(nullptr, "Star", 10), nullptr);
    EXPECT_TRUE(trace.Logged("info", "location is null"));
    // Cleared so that the counts below belong to the call with the empty tag alone, which logs the
    // location and its position before it stops.
    trace.Clear();
    EXPECT_EQ(gm::FindClosestCollider2D(location, "", 10), nullptr);
    EXPECT_EQ(Lines("location  Here"), 1);
    EXPECT_EQ(Lines("position2D  (0.00, 0.00)"), 1);
    EXPECT_EQ(Lines("objectsWithTag"), 0);  // it stops before collecting
}

// ---- ring by ring -----------------------------------------------------------------------------

TEST_F(ColliderSearchTest, RingsOfRadiusOneTwoThreeListEachColliderOnceWithoutTheLocation) {
    Collider2D* location = Dot("Here", {0, 0});
    Dot("Ring3", {2.5f, 0});    // made first, yet listed after the nearer one
    Dot("Ring1", {0, 0.5f});    // inside every ring from 1 on
    Dot("Beyond", {0, -3.5f});  // only a radius of 4 would reach it
    Dot("Plain", {0.3f, 0}, "Untagged");
    // The numbers are the object limit 10, the first radius 1, the step 1 and the end radius 4.
    // The end radius is not searched itself, so Beyond at 3.5 stays out. Results are in order of
    // the ring that first reached them, not of creation.
    const auto found = gm::FindClosestCollider2DList(location, 10, 1, 1, 4, Physics2D::kAllLayers, "Star");
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Ring1", "Ring3"}));
    EXPECT_EQ(Lines("notFileterdList  "), 3);  // radii 1, 2 and 3, not 4
    EXPECT_EQ(Lines("temp3  1"), 2);           // rings 1 and 3 add one each ...
    EXPECT_EQ(Lines("temp3  0"), 1);           // ... ring 2 only what ring 1 had
    EXPECT_EQ(Lines("resultList.cont: 2"), 1);
}

TEST_F(ColliderSearchTest, RingsThatNeverStartGiveAnEmptyList) {
    Collider2D* location = Dot("Here", {0, 0});
    Dot("Near", {0.5f, 0});
    struct Case {
        int minDistance, maxDistance;
    } cases[] = {{3, 3}, {4, 2}};
    // A first radius equal to or above the end radius runs no ring at all, yet the closing count
    // of 0 is still logged.
    for (const Case& c : cases) {
        trace.Clear();
        EXPECT_TRUE(
            gm::FindClosestCollider2DList(location, 10, c.minDistance, 1, c.maxDistance, -1, "Star").empty());
        EXPECT_EQ(Lines("notFileterdList"), 0);
        EXPECT_EQ(Lines("resultList.cont: 0"), 1);
    }
}

TEST_F(ColliderSearchTest, TheLimitIsCheckedBeforeEachRingSoARingIsAddedWhole) {
    Collider2D* location = Dot("Here", {0, 0});
    Dot("A", {0.5f, 0});
    Dot("B", {-0.5f, 0});
    Dot("C", {1.5f, 0});
    struct Case {
        int maxObjects;
        size_t expected;
    } cases[] = {{-1, 0}, {0, 2}, {1, 2}, {2, 3}, {9, 3}};
    // The search goes on while the number found is not above maxObjects. Ring 1 holds A and B,
    // ring 2 adds C. With 1, the two from ring 1 exceed the limit and it stops at 2; with 2, they
    // do not, so ring 2 brings 3. With -1, even zero found is too many and no ring runs.
    for (const Case& c : cases)
        EXPECT_EQ(gm::FindClosestCollider2DList(location, c.maxObjects, 1, 1, 3, -1, "Star").size(),
                  c.expected)
            << "maxObjects " << c.maxObjects;
}

TEST_F(ColliderSearchTest, OnlyCollidersOnTheMaskedLayersAreFound) {
    Collider2D* location = Dot("Here", {0, 0});
    Dot("Layer0", {0.5f, 0}, "Star", 0);
    Dot("Layer5", {0.6f, 0}, "Star", 5);
    // Bit n of the mask selects layer n, so 1 << 5 leaves out Layer0 although it is nearer. The -1
    // used in other tests has all bits set and selects all layers.
    EXPECT_EQ(Names(gm::FindClosestCollider2DList(location, 10, 1, 1, 2, 1 << 5, "Star")),
              std::vector<std::string>{"Layer5"});
    EXPECT_EQ(Names(gm::FindClosestCollider2DList(location, 10, 1, 1, 2, 1 << 0, "Star")),
              std::vector<std::string>{"Layer0"});
}

TEST_F(ColliderSearchTest, OnlyTheFirstColliderOfATaggedObjectIsACandidate) {
    Collider2D* location = Dot("Here", {0, 0});
    Collider2D* first = Dot("Double", {0.5f, 0});
    // The box lies around the same centre and is inside the ring too, so only the rule of one
    // collider per object keeps it out of the result.
    auto* second = first->gameObject()->AddComponent<BoxCollider2D>();
    second->size = {0.2f, 0.2f};
    const auto found = gm::FindClosestCollider2DList(location, 10, 1, 1, 2, -1, "Star");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], first);
}

TEST_F(ColliderSearchTest, NoLocationOrNoTagGivesAnEmptyList) {
    Collider2D* location = Dot("Here", {0, 0});
    Dot("Near", {0.5f, 0});
    EXPECT_TRUE(gm::FindClosestCollider2DList(nullptr, 10, 1, 1, 4, -1, "Star").empty());
    EXPECT_TRUE(trace.Logged("info", "location is null"));
    // A null location returns before the closing count is logged, unlike an empty tag, which goes
    // through the rings of radius 1, 2 and 3.
    EXPECT_EQ(Lines("resultList.cont"), 0);
    trace.Clear();
    EXPECT_TRUE(gm::FindClosestCollider2DList(location, 10, 1, 1, 4, -1, "").empty());
    EXPECT_EQ(Lines("check point"), 0);
    EXPECT_EQ(Lines("temp1  0"), 3);  // the rings are still searched, with nothing to keep
}

TEST_F(ColliderSearchTest, AHopThatCannotWidenTheCircleSearchesOneRingAndEnds) {
    Collider2D* location = Dot("Here", {0, 0});
    Dot("Near", {0.5f, 0});
    Dot("Far", {2.5f, 0});
    // A step of zero or less would keep the radius below the end radius for good, and the loop
    // would not finish. One ring of radius 1 is searched, so Near is found and Far at 2.5 is not.
    for (int hop : {0, -1, -100}) {
        trace.Clear();
        EXPECT_EQ(Names(gm::FindClosestCollider2DList(location, 10, 1, hop, 4, -1, "Star")),
                  std::vector<std::string>{"Near"})
            << "hop " << hop;
        EXPECT_EQ(Lines("notFileterdList"), 1);
        EXPECT_TRUE(trace.Logged("warning", "cannot widen")) << "hop " << hop;
    }
}

TEST_F(ColliderSearchTest, AHugeHopEndsAfterOneRingWithoutOverflow) {
    Collider2D* location = Dot("Here", {0, 0});
    Dot("Near", {0.5f, 0});
    // Adding this step to the radius 1 would pass the largest 32-bit int, and signed overflow is
    // undefined in C++. The search has to end without relying on that sum.
    EXPECT_EQ(gm::FindClosestCollider2DList(location, 10, 1, 2147483647, 2147483647, -1, "Star").size(), 1u);
    EXPECT_EQ(Lines("notFileterdList"), 1);
}
