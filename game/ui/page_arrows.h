// The main menu's paging arrows show only where there is a page to go to: no arrow on the
// first page's left or the last page's right, where a tap would do nothing.
#pragma once

#include "engine/core/component.h"
#include "game/ui/main_menu2.h"

namespace game {

class PageArrows final : public engine::Component {
    ENGINE_COMPONENT(PageArrows)
public:
    engine::Ref<MainMenu2> menu;
    engine::Ref<engine::GameObject> left;
    engine::Ref<engine::GameObject> right;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    // The arrows follow the menu's page: nothing is timed.
    std::optional<double> SecondsUntilDue() const override { return engine::kNeverDue; }
    void Refresh();

    void Fields(engine::FieldVisitor& f) override {
        f("menu", menu);
        f("left", left);
        f("right", right);
    }
};

}  // namespace game
