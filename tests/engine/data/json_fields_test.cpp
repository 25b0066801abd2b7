/*
 * Pins down the JSON form of component fields in both directions. DumpFields turns a whole
 * component into an object keyed by field name, and SetField writes one field from a JSON value or
 * returns a Status whose error names the place and the expected form. Both run on an Everything
 * component, so each kind of field it binds is covered. The last test covers the escaping of names
 * used in JSON pointers.
 */
#include "sample_components.h"

#include "engine/data/json_fields.h"
#include "support/status_assert.h"

#include <gtest/gtest.h>

using namespace engine;
using data_test::Everything;
using nlohmann::json;

class JsonFieldsTest : public ::testing::Test {
protected:
    World world;
    // The initialisers run in the order of declaration: the holder needs the world, and the
    // component needs the holder.
    GameObject* holder = world.CreateObject("Holder");
    Everything* e = holder->AddComponent<Everything>();
};

TEST_F(JsonFieldsTest, DumpShowsEveryKindInItsForm) {
    GameObject* tree = world.CreateObject("Tree");
    GameObject* branch = world.CreateObject("Branch3", &tree->transform());
    e->speed = 0.1f;
    e->tint = {1, 0.5f, 0, 0.25f};
    e->mood = data_test::Mood::cross;
    e->target = branch;
    e->numbers = {3, 4};
    e->route = {{{1, 2}, 0.5f}};
    const json d = DumpFields(*e);
    EXPECT_EQ(d["count"], 7);
    // Compared as text, because 0.1f widened to a double would print as 0.10000000149011612.
    EXPECT_EQ(d["speed"].dump(), "0.1");  // shortest form that reads back as the same float
    EXPECT_EQ(d["loud"], false);
    EXPECT_EQ(d["label"], "none");
    EXPECT_EQ(d["offset"], json::parse("[1,2]"));
    EXPECT_EQ(d["home"], json::parse("[0,0,0]"));
    EXPECT_EQ(d["tint"], json::parse("[1,0.5,0,0.25]"));
    // An enum is dumped as its number: cross is 2.
    EXPECT_EQ(d["mood"], 2);
    // A reference is dumped as the path from the root object down; an empty one, like anchor
    // below, becomes null.
    EXPECT_EQ(d["target"], "Tree/Branch3");
    EXPECT_TRUE(d["anchor"].is_null());
    EXPECT_EQ(d["numbers"], json::parse("[3,4]"));
    EXPECT_EQ(d["route"], json::parse(R"([{"at":[1,2],"pause":0.5}])"));
    EXPECT_EQ(d["rest"], json::parse(R"({"at":[0,0],"pause":0})"));
}

TEST_F(JsonFieldsTest, SetWritesOneFieldOfEachKind) {
    GameObject* tree = world.CreateObject("Tree");
    world.CreateObject("Branch3", &tree->transform());
    struct Case {
        const char* field;
        const char* value;
    };
    // The values have the form that DumpFields writes, so what goes in is expected back unchanged,
    // apart from the two fields handled in the second loop.
    const Case cases[] = {
        {"count", "-12"},        {"speed", "2.25"},          {"loud", "true"},
        {"label", "\"hi\""},     {"offset", "[5,6]"},        {"home", "[1,2,3]"},
        {"tint", "[0,1,0,0.5]"}, {"mood", "1"},              {"target", "\"Tree/Branch3\""},
        {"anchor", "{\"ref\":\"/Tree\"}"}, {"numbers", "[9,8,7]"},
        {"route", R"([{"at":[1,1],"pause":2},{"at":[3,3],"pause":0}])"}, {"rest", R"({"pause":4})"},
    };
    for (const Case& c : cases) ASSERT_TRUE(Succeeded(SetField(*e, c.field, json::parse(c.value)))) << c.field;
    const json d = DumpFields(*e);
    for (const Case& c : cases) {
        json expected = json::parse(c.value);
        // The object form with a leading "/" is accepted on input, but the dump gives the plain
        // path.
        if (std::string(c.field) == "anchor") expected = "Tree";
        // An object that leaves out a key leaves that member alone: at keeps 0, 0 and only pause
        // becomes 4.
        if (std::string(c.field) == "rest") expected = json::parse(R"({"at":[0,0],"pause":4})");
        EXPECT_EQ(d[c.field], expected) << c.field;
    }
    // The path names an object while the field holds a Transform, so the object's transform is
    // what gets stored.
    EXPECT_EQ(e->anchor.get(), &tree->transform());
}

TEST_F(JsonFieldsTest, SetRejectsUnknownFieldsAndWrongKindsAndChangesNothing) {
    // Starts with a filled list, so that a rejected write which had already cleared or replaced it
    // would show in the final comparison.
    e->numbers = {1, 2};
    const json before = DumpFields(*e);
    struct Case {
        const char* field;
        const char* value;
        const char* error;
    };
    // Values are not bent to fit: 1.5 is not cut to 1, and 4294967296, which is 2 to the power 32,
    // does not wrap to 0. Inside lists and structs the error goes on with the index or key, so
    // numbers/2 is the third element.
    const Case cases[] = {
        {"sped", "1", "Everything.sped: expected a known field (count, speed, loud, label, offset, home, tint, "
                      "mood, target, anchor, numbers, route, rest)"},
        {"speed", "\"fast\"", "Everything.speed: expected a number"},
        {"count", "1.5", "Everything.count: expected an integer"},
        {"count", "4294967296", "Everything.count: expected an integer of 32 bits"},
        {"loud", "1", "Everything.loud: expected true or false"},
        {"label", "null", "Everything.label: expected a string"},
        {"offset", "[1]", "Everything.offset: expected [x, y]"},
        {"home", "[1,2,\"z\"]", "Everything.home: expected [x, y, z]"},
        {"tint", "[1,1]", "Everything.tint: expected [r, g, b, a]"},
        {"target", "42", "Everything.target: expected a reference ({\"ref\": path}), a path or null"},
        {"target", "\"Nowhere/Else\"", "Everything.target: expected the path of an object (\"Nowhere/Else\" names none)"},
        // The fault is in the last element: the list must not come out half-written.
        {"numbers", "[5,6,\"x\"]", "Everything.numbers/2: expected an integer"},
        {"route", R"([{"at":[1,1],"paws":2}])", "Everything.route/0/paws: expected a known field (at, pause)"},
        {"rest", "[]", "Everything.rest: expected an object"},
    };
    for (const Case& c : cases) {
        const Status set = SetField(*e, c.field, json::parse(c.value));
        EXPECT_FALSE(set) << c.field;
        EXPECT_EQ(set.error(), c.error);
    }
    // One comparison after all the cases covers the whole component, not just the fields that were
    // tried.
    EXPECT_EQ(DumpFields(*e), before);
}

TEST_F(JsonFieldsTest, AReferenceMayNameAnInactiveObjectByPath) {
    GameObject* panel = world.CreateObject("Panel");
    world.CreateObject("Inner", &panel->transform());
    // Only the panel is switched off; the lookup has to pass through it to reach Inner.
    panel->SetActive(false);
    ASSERT_TRUE(Succeeded(SetField(*e, "target", "Panel/Inner")));
    EXPECT_EQ(e->target.get(), panel->Find("Inner"));
}

TEST_F(JsonFieldsTest, NullClearsAReference) {
    // Filled first, so that there is something for null to clear.
    e->target = holder;
    ASSERT_TRUE(Succeeded(SetField(*e, "target", nullptr)));
    EXPECT_FALSE(e->target);
}

TEST(PointerEscapeTest, EscapesTildeAndSlash) {
    // In a JSON pointer "~" becomes "~0" and "/" becomes "~1". The tilde has to be escaped first:
    // otherwise the "~1" made from a slash would turn into "~01".
    EXPECT_EQ(PointerEscape("a/b~c"), "a~1b~0c");
    EXPECT_EQ(PointerEscape("plain"), "plain");
}
