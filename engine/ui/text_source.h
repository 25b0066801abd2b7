// Where localized labels take their texts from: a text by key, and the code of the language the
// texts are in (labels refresh when it changes). By default the engine's localization service;
// tests and tools may install their own (and remove it, SetTextSource(nullptr), before it goes).
#pragma once

#include <string>

namespace engine {

class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::string Text(const std::string& key) const = 0;
    virtual std::string LanguageCode() const = 0;
};

// nullptr goes back to the localization service.
void SetTextSource(TextSource* source);
TextSource& CurrentTextSource();

}  // namespace engine
