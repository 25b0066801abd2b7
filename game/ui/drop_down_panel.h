// The content of a drop-down panel (the main menu's settings): its animator's clips slide it down
// into view and back up, and their events say when a move starts and when it ends. While it moves
// the whole interface is locked; at the end every panel and button reads the interface flag again.
// The entries are shown only from the start of the way down to the end of the way up, so a closed
// drop-down has nothing that a tap can reach.
#pragma once

#include "engine/core/component.h"

namespace game {

class DropDownPanel final : public engine::Component {
    ENGINE_COMPONENT(DropDownPanel)
public:
    // What the panel holds (its card and buttons).
    engine::Ref<engine::GameObject> entries;

    bool isMoving() const { return moving_; }
    // Down and still: what Escape closes.
    bool isOpen() const;

    // Animation events at the start and at the end of either move.
    void MoveStarted();
    void MoveEnded(bool down);
    // Closes an open drop-down, as Escape does; while it moves the interface is locked and this
    // does nothing.
    void Close();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override { f("entries", entries); }
    static void Operations(engine::OperationTable<DropDownPanel>& ops) {
        ops("MoveStarted", &DropDownPanel::MoveStarted);
        ops("MoveEnded", &DropDownPanel::MoveEnded);
        ops("Close", &DropDownPanel::Close);
    }

private:
    bool moving_ = false;
};

}  // namespace game
