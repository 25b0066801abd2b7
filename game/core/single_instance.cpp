/*
 * Keeps one process-wide table of managers, one slot per kind, which Get and Set index by the
 * kind's enum value.
 */
#include "game/core/single_instance.h"

#include <array>

namespace game {
namespace {

// Built on the first call, so it is ready even for code that runs during static initialisation.
// The enum values must stay 0 to kManagerKinds - 1, since nothing checks the index.
std::array<engine::Ref<engine::Component>, kManagerKinds>& Records() {
    static std::array<engine::Ref<engine::Component>, kManagerKinds> records;
    return records;
}

}  // namespace

engine::Component* ManagerRecords::Get(ManagerKind kind) { return Records()[static_cast<size_t>(kind)].get(); }

void ManagerRecords::Set(ManagerKind kind, engine::Component* manager) {
    Records()[static_cast<size_t>(kind)] = manager;
}

const char* ManagerName(ManagerKind kind) {
    switch (kind) {
        case ManagerKind::GameState: return "GameState";
        case ManagerKind::SoundManager: return "SoundManager";
        case ManagerKind::ScreenController: return "ScreenController";
        case ManagerKind::SpecialEffectsHelper: return "SpecialEffectsHelper";
        case ManagerKind::AddController: return "AddController";
    }
    return "?";
}

}  // namespace game
