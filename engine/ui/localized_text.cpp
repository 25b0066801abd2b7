/*
 * Keeps a label's text matched to its key, the language and the text source. Refresh fills the
 * label and records what it used; LateUpdate compares that record with the present and refreshes
 * on a difference.
 */
#include "engine/ui/localized_text.h"

#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "engine/ui/text_source.h"

namespace engine {
namespace {

// Asks the service each time, so a replaced localization service is followed at once.
class LocalizationTextSource final : public TextSource {
public:
    std::string Text(const std::string& key) const override { return Services::Localization().Text(key); }
    std::string LanguageCode() const override { return Services::Localization().CurrentLanguageCode(); }
};

TextSource*& Installed() {
    static TextSource* source = nullptr;
    return source;
}

}  // namespace

// Only the pointer is kept, so the source must outlive its installation; nullptr brings back the
// localization service.
void SetTextSource(TextSource* source) { Installed() = source; }

TextSource& CurrentTextSource() {
    static LocalizationTextSource fallback;
    return Installed() ? *Installed() : fallback;
}

void LocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    Refresh();
}

void LocalizedText::Refresh() {
    const TextSource& source = CurrentTextSource();
    // Recorded even when there is no label or the key is empty, otherwise LateUpdate would refresh
    // every frame.
    shownKey_ = key;
    shownLanguage_ = source.LanguageCode();
    shownSource_ = &source;
    auto* label = GetComponent<Text>();
    if (label && !key.empty()) label->text = source.Text(key);
}

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::LateUpdate() {
    const TextSource& source = CurrentTextSource();
    // The old source is compared by address and not called, so it may already be gone.
    if (&source != shownSource_ || key != shownKey_ || source.LanguageCode() != shownLanguage_) Refresh();
}

void LocalizedText::Fields(FieldVisitor& f) { f("key", key); }

void LocalizedText::Operations(OperationTable<LocalizedText>& ops) { ops("SetKey", &LocalizedText::SetKey); }

}  // namespace engine
