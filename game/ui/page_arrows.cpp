/*
 * Refresh compares each arrow's active flag with the menu's answer and calls SetActive only when
 * the two differ.
 */
#include "game/ui/page_arrows.h"

#include "engine/core/game_object.h"

namespace game {

void PageArrows::Refresh() {
    if (!menu) return;
    if (left && left->activeSelf() != menu->CanMoveLeft()) left->SetActive(menu->CanMoveLeft());
    if (right && right->activeSelf() != menu->CanMoveRight()) right->SetActive(menu->CanMoveRight());
}

}  // namespace game
