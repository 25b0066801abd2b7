// Fills the Text on its object with the current language's text for `key`, and again whenever
// the language changes (or the text source is replaced). An empty key leaves the text alone.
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
    void OnDisable() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<LocalizedText>& ops);

private:
    void Subscribe();
    void Unsubscribe();

    TextSource* subscribed_ = nullptr;
    int listener_ = 0;
    std::string shownKey_;
};

}  // namespace engine
