/*
 * Passes a click on to the reader's ReadAgain; without a reader it is dropped.
 */
#include "game/task/task_text_tap.h"

#include "game/task/task_reader.h"

namespace game {

void TaskTextTap::OnPointerClick(const engine::PointerEvent&) {
    if (reader) reader->ReadAgain();
}

void TaskTextTap::Fields(engine::FieldVisitor& f) { f("reader", reader); }

}  // namespace game
