/*
 * Copies live objects with Instantiate and compares the copy with its original. The fixture builds
 * a small tree whose references point both into the tree and out of it, so the tests can tell
 * remapped references from kept ones. Hooks write to the Events() log, which is shared by the
 * tests of the process and is therefore cleared around the setup.
 */
#include "sample_components.h"

#include "engine/data/instantiate.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace data_test;

namespace {

struct Tune {
    int id = 0;
};

// enabledOnce turns true at the first OnEnable and is left out of Fields, so on a copy it tells
// whether the copy's own hook ran.
class TunePlayer : public Component {
    ENGINE_COMPONENT(TunePlayer)
public:
    AssetRef<Tune> tune;
    bool enabledOnce = false;
    void OnEnable() override { enabledOnce = true; }
    void Fields(FieldVisitor& f) override { f("tune", tune); }
};

}  // namespace

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Events().clear();
        outside = world.CreateObject("Outside");
        root = world.CreateObject("Root");
        root->transform().SetLocalScale({2, 2, 1});
        child = world.CreateObject("Child", &root->transform());
        child->transform().SetLocalPosition({0, 3, 0});
        sleeper = world.CreateObject("Sleeper", &root->transform());
        sleeper->SetActive(false);
        sleeper->AddComponent<Lifecycle>()->label = "sleeper";

        // target points inside the copied tree and anchor outside it. The linker on the child
        // points up to the root, across to a component, and, in many, at one object of each sort.
        e = root->AddComponent<Everything>();
        e->label = "original";
        e->target = child;
        e->anchor = &outside->transform();
        e->numbers = {1, 2, 3};
        e->route = {{{1, 1}, 0.5f}};
        linker = child->AddComponent<Linker>();
        linker->other = root;
        linker->partner = e;
        linker->many = {outside, child};
        // Drops whatever building the tree logged, so a test sees only the hooks that copying
        // causes.
        Events().clear();
    }

    World world;
    GameObject* outside = nullptr;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* sleeper = nullptr;
    Everything* e = nullptr;
    Linker* linker = nullptr;
};

TEST_F(CopyTest, CopiesTheSubtreeWithValuesAndRemapsInnerReferences) {
    // Position and rotation come from the arguments, while the scale stays the original's 2, 2, 1.
    GameObject* copy = Instantiate(root, Vec3{5, 0, 0}, 30);
    ASSERT_TRUE(copy && copy != root);
    EXPECT_EQ(copy->name(), "Root");
    EXPECT_EQ(copy->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_FLOAT_EQ(copy->transform().rotation(), 30);
    EXPECT_EQ(copy->transform().localScale(), (Vec3{2, 2, 1}));
    GameObject* copyChild = copy->Find("Child");
    ASSERT_TRUE(copyChild && copyChild != child);
    EXPECT_EQ(copyChild->transform().localPosition(), (Vec3{0, 3, 0}));

    auto* ce = copy->GetComponent<Everything>();
    EXPECT_EQ(ce->label, "original");
    EXPECT_EQ(ce->numbers, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(ce->route.size(), 1u);
    EXPECT_EQ(ce->route[0].at, (Vec2{1, 1}));
    EXPECT_EQ(ce->target.get(), copyChild);            // inside: the copy
    EXPECT_EQ(ce->anchor.get(), &outside->transform());  // outside: unchanged

    auto* cl = copyChild->GetComponent<Linker>();
    // This reference points up at an ancestor and the next one at a component, so remapping has to
    // cover more than objects further down the tree.
    EXPECT_EQ(cl->other.get(), copy);
    EXPECT_EQ(cl->partner.get(), ce);
    ASSERT_EQ(cl->many.size(), 2u);
    // List elements are remapped one by one in their order: the outside object stays, the child
    // becomes its copy.
    EXPECT_EQ(cl->many[0].get(), outside);
    EXPECT_EQ(cl->many[1].get(), copyChild);
    // The original is left as it was.
    EXPECT_EQ(e->target.get(), child);
    EXPECT_EQ(linker->other.get(), root);
    // Values are copies, not shared: changing one list leaves the other.
    e->numbers.push_back(4);
    EXPECT_EQ(ce->numbers.size(), 3u);
}

TEST_F(CopyTest, AwakeSeesCopiedReferencesAndInactivePartsStayAsleep) {
    GameObject* copy = Instantiate(root);
    auto* cl = copy->Find("Child")->GetComponent<Linker>();
    // Awake ran before Instantiate returned, with the reference already set. The name alone could
    // not tell the copy from the original, as both are called "Root".
    EXPECT_TRUE(cl->sawOtherInAwake);
    EXPECT_EQ(cl->otherNameInAwake, "Root");
    GameObject* copySleeper = copy->Find("Sleeper");
    ASSERT_TRUE(copySleeper);
    EXPECT_FALSE(copySleeper->activeSelf());
    // The sleeper holds the only Lifecycle of the tree, so an empty log means that its copy has
    // not awoken.
    EXPECT_TRUE(Events().empty());
    copySleeper->SetActive(true);
    EXPECT_EQ(Events(), (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
}

TEST_F(CopyTest, SharesAssetsAndKeepsDisabledComponentsDisabled) {
    auto tune = std::make_shared<Tune>();
    auto* player = outside->AddComponent<TunePlayer>();
    player->tune.Set(tune);  // set in code, without a path
    player->SetEnabled(false);
    GameObject* copy = Instantiate(outside);
    auto* copied = copy->GetComponent<TunePlayer>();
    // The asset has no path to load it by again, so the copy has to share the pointer itself.
    EXPECT_EQ(copied->tune.get(), tune.get());
    EXPECT_FALSE(copied->enabled());
    EXPECT_FALSE(copied->enabledOnce);
}

TEST_F(CopyTest, ACopyMadeUnderItsOriginalCopiesTheOriginalChildrenOnly) {
    GameObject* copy = Instantiate(root, &root->transform());
    EXPECT_EQ(copy->parent(), root);
    // Root had two children and gains the copy as its third. Were the copy attached and then
    // walked as one of root's children, it would contain itself.
    EXPECT_EQ(copy->transform().childCount(), 2);  // Child and Sleeper, not itself
    EXPECT_EQ(root->transform().childCount(), 3);
}

TEST_F(CopyTest, NothingToCopyMakesNothing) {
    const size_t before = world.objectCount();
    // The cast gives the null a type, which selects the overload that copies objects.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(world.objectCount(), before);
}
