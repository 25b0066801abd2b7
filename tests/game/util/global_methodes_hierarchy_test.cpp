/*
 * Checks three searches through a tree of objects: by exact name, by tag and by name prefix. They
 * share one fixed tree and one order, in which a parent comes before its children and a child's
 * whole subtree before the next sibling. Inactive objects are searched like active ones, and a
 * null start gives null or an empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/util/global_methodes_search.h"

using namespace engine;
namespace gm = game::GlobalMethodes;

namespace {

// Root [Item]
//   Arm
//     Hand [Item]
//       Target            (inactive)
//   Target [Item]
//   Shelf                 (inactive) [Item]
//     Tablet [Item]
//   Tail
class HierarchySearchTest : public ::testing::Test {
protected:
    // The order of creation is the order of siblings, and the expected lists depend on it. Moving
    // or adding a node here changes the results of several tests.
    void SetUp() override {
        root = Node("Root", nullptr, "Item");
        GameObject* arm = Node("Arm", root);
        GameObject* hand = Node("Hand", arm, "Item");
        deepTarget = Node("Target", hand);
        deepTarget->SetActive(false);
        laterTarget = Node("Target", root, "Item");
        GameObject* shelf = Node("Shelf", root, "Item");
        Node("Tablet", shelf, "Item");
        // Tablet is active itself but lies under an inactive parent, so it covers a search that
        // would skip the subtree of an inactive object.
        shelf->SetActive(false);
        Node("Tail", root);
    }

    GameObject* Node(const char* name, GameObject* parent, const char* tag = nullptr) {
        GameObject* go = world.CreateObject(name, parent ? &parent->transform() : nullptr);
        // Without a tag the object keeps the default one, which must not match Item.
        if (tag) go->SetTag(tag);
        return go;
    }

    static std::vector<std::string> Names(const std::vector<Transform*>& found) {
        std::vector<std::string> out;
        // Paths are compared instead of names, because two objects are called Target and a bare
        // name could not tell them apart.
        for (Transform* t : found) out.push_back(t->gameObject()->path());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<GameObject*>& found) {
        std::vector<std::string> out;
        for (GameObject* o : found) out.push_back(o->path());
        return out;
    }

    World world;
    GameObject* root = nullptr;
    GameObject* deepTarget = nullptr;
    GameObject* laterTarget = nullptr;
};

}  // namespace

TEST_F(HierarchySearchTest, NameSearchReturnsTheFirstInPreOrder) {
    // The child's deep (and inactive) descendant comes before the child's later sibling.
    EXPECT_EQ(gm::SearchHierarchyForTransformName(&root->transform(), "Target"), &deepTarget->transform());
    // Searching from below the deep one finds only what lies under the start.
    EXPECT_EQ(gm::SearchHierarchyForTransformName(&laterTarget->transform(), "Target"),
              &laterTarget->transform());
    // The start object is a candidate itself and is looked at first.
    EXPECT_EQ(gm::SearchHierarchyForTransformName(&root->transform(), "Root"), &root->transform());
    EXPECT_EQ(gm::SearchHierarchyForTransformName(&root->transform(), "Tablet")->gameObject()->path(),
              "Root/Shelf/Tablet");
}

TEST_F(HierarchySearchTest, NameSearchMatchesWholeNamesOnly) {
    // The misses are a shortened name, a different letter case, a trailing space, an empty name
    // and a name that is not in the tree.
    for (const char* miss : {"Targ", "target", "Target ", "", "Nowhere"})
        EXPECT_EQ(gm::SearchHierarchyForTransformName(&root->transform(), miss), nullptr)
            << '"' << miss << '"';
    EXPECT_EQ(gm::SearchHierarchyForTransformName(nullptr, "Target"), nullptr);
}

TEST_F(HierarchySearchTest, TagSearchListsTheRootFirstThenDescendantsInPreOrder) {
    // The deep Target is missing because it has no tag, while Shelf and Tablet are listed although
    // Shelf is inactive.
    const std::vector<std::string> expected = {"Root", "Root/Arm/Hand", "Root/Target", "Root/Shelf",
                                               "Root/Shelf/Tablet"};
    EXPECT_EQ(Names(gm::GetTransformRecursiveByTag(&root->transform(), "Item")), expected);
    // Started below the root, only that subtree; an untagged start is left out.
    EXPECT_EQ(Names(gm::GetTransformRecursiveByTag(root->transform().Find("Arm"), "Item")),
              std::vector<std::string>{"Root/Arm/Hand"});
    // Tags are compared with their letter case, so item does not match Item.
    EXPECT_TRUE(gm::GetTransformRecursiveByTag(&root->transform(), "item").empty());
    EXPECT_TRUE(gm::GetTransformRecursiveByTag(nullptr, "Item").empty());
}

TEST_F(HierarchySearchTest, PrefixSearchListsMatchingObjectsInPreOrder) {
    struct Case {
        const char* prefix;
        std::vector<std::string> expected;
    } cases[] = {
        {"Ta", {"Root/Arm/Hand/Target", "Root/Target", "Root/Shelf/Tablet", "Root/Tail"}},
        {"Target", {"Root/Arm/Hand/Target", "Root/Target"}},
        {"Root", {"Root"}},
        {"",
         {"Root", "Root/Arm", "Root/Arm/Hand", "Root/Arm/Hand/Target", "Root/Target", "Root/Shelf",
          "Root/Shelf/Tablet", "Root/Tail"}},
        {"ta", {}},
        {"Targets", {}},
    };
    // The prefix is held against the object's own name, not its path: Root gives one object
    // although all eight paths begin with it. An empty prefix matches all eight, and Targets,
    // longer than the name Target, matches none.
    for (const Case& c : cases)
        EXPECT_EQ(Names(gm::GetGORecursiveByNamePrefix(root, c.prefix)), c.expected)
            << '"' << c.prefix << '"';
    // The empty prefix would match any object, so the empty list here comes from the null start
    // alone.
    EXPECT_TRUE(gm::GetGORecursiveByNamePrefix(nullptr, "").empty());
}
