// Every name a real scene configures reaches something: each message a button posts has an
// observer once the scene runs, and each operation a control binding calls exists on its target.
// A name misspelt in a scene generator, or a handler that stopped registering, fails here
// instead of leaving a button that does nothing.
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/json_fields.h"
#include "engine/messages/notification_bus.h"
#include "engine/messages/object_lookup.h"

#include <gtest/gtest.h>

#include <functional>

using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

namespace {

struct SceneCase {
    const char* screenMessage;  // how the game gets there from its first menu
    const char* scene;
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

class SceneBindings : public ::testing::TestWithParam<SceneCase> {};

// Calls `visit` on every component of the scene, switched-off objects included.
void EachComponent(engine::World& world, const std::function<void(engine::Component&)>& visit) {
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& o) {
        for (auto& c : o.components()) visit(*c);
        for (engine::Transform* child : o.transform().children()) walk(*child->gameObject());
    };
    for (engine::GameObject* root : world.roots()) walk(*root);
}

// Every {"target": path, "operation": name} inside a component's dumped fields.
void EachBinding(const nlohmann::json& j, const std::function<void(const nlohmann::json&)>& visit) {
    if (j.is_object() && j.contains("operation") && j.contains("target")) visit(j);
    if (j.is_object() || j.is_array())
        for (const auto& item : j) EachBinding(item, visit);
}

TEST_P(SceneBindings, EveryConfiguredNameReachesSomething) {
    LevelRunSettings s;
    s.screenMessage = GetParam().screenMessage;
    s.levelScene = GetParam().scene;
    s.player = false;
    LevelSession session(s);
    ASSERT_TRUE(session.RunUntilLevel());
    engine::World& world = session.world();
    int messages = 0, bindings = 0;
    EachComponent(world, [&](engine::Component& c) {
        const nlohmann::json fields = engine::DumpFields(c);
        const std::string where = c.gameObject()->path() + " (" + c.typeName() + ")";
        if (fields.contains("EventNamesOnClick")) {
            for (const auto& name : fields["EventNamesOnClick"]) {
                ++messages;
                const auto* observers = world.bus().Observers(name.get<std::string>());
                bool live = false;
                if (observers)
                    for (const auto& o : *observers) live = live || static_cast<bool>(o);
                EXPECT_TRUE(live) << where << " posts " << name << ", which nothing observes";
            }
        }
        EachBinding(fields, [&](const nlohmann::json& b) {
            ++bindings;
            const std::string op = b["operation"];
            if (!b["target"].is_string()) {
                ADD_FAILURE() << where << " calls " << op << " on no target";
                return;
            }
            engine::GameObject* target = engine::FindObjectForCommand(world, b["target"], true);
            ASSERT_NE(target, nullptr) << where << ": no target " << b["target"];
            bool found = false;
            for (auto& tc : target->components()) found = found || tc->GetType().FindOperation(op) != nullptr;
            EXPECT_TRUE(found) << where << " calls " << op << ", which no component of " << target->path() << " has";
        });
    });
    EXPECT_GT(messages + bindings, 0) << "the scene configures no names at all";
}

INSTANTIATE_TEST_SUITE_P(RealScenes, SceneBindings,
                         ::testing::Values(SceneCase{"SaveGameState", "MenuMain1"},
                                           SceneCase{"ScreenToMenuAdd", "MenuLevelAdd"},
                                           SceneCase{"ScreenToMenuSub", "MenuLevelSub"},
                                           SceneCase{"ScreenToTaskAdd20", "LevelTaskAdd"},
                                           SceneCase{"ScreenToTaskSub50", "LevelTaskSub"}));

}  // namespace
