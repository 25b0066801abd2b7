// Fills the Text on its object with the current language's text for `key`: when it is switched
// on, and again whenever the language, the key or the text source changes (checked every frame
// before drawing, so a label never shows the old language on screen). An empty key leaves the
// text alone.
#pragma once

#include "engine/core/component.h"

#include <string>

namespace engine {

class TextSource;

class LocalizedText final : public Component {
    ENGINE_COMPONENT(LocalizedText)
public:
    std::string key;

    void SetKey(std::string newKey);
    void Refresh();

    void OnEnable() override;
    void LateUpdate() override;
    // It follows the language and its key, which only callers change: nothing is timed.
    std::optional<double> SecondsUntilDue() const override { return kNeverDue; }
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<LocalizedText>& ops);

private:
    std::string shownKey_;
    std::string shownLanguage_;
    const TextSource* shownSource_ = nullptr;
};

}  // namespace engine
