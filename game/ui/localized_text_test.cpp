/*
 * Looks the object's name up as a localization key and puts the text found into its label.
 */
#include "game/ui/localized_text_test.h"

#include "engine/core/game_object.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"

namespace game {

void LocalizedText_test::start() {
    engine::LocalizationService& language = engine::Services::Localization();
    const std::string& key = gameObject()->name();
    if (!language.HasText(key)) return;
    const std::string text = language.Text(key);
    // A key that exists with an empty text also leaves the label as it was.
    if (text.empty()) return;
    if (auto* label = gameObject()->GetComponent<engine::Text>()) label->text = text;
}

}  // namespace game
