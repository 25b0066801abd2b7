// Where localized labels take their texts from: a text by key and a signal when the language
// changes. The localization service provides it (wrap it with TextSourceFor); tests use their
// own. Whoever installs a source removes it (SetTextSource(nullptr)) before it goes away.
#pragma once

#include <functional>
#include <string>

namespace engine {

class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::string Text(const std::string& key) const = 0;
    virtual int AddChangeListener(std::function<void()> listener) = 0;
    virtual void RemoveChangeListener(int id) = 0;
};

void SetTextSource(TextSource* source);
TextSource* CurrentTextSource();

// A TextSource over any service with the same three calls, which it does not own.
template <class Service>
class TextSourceFor final : public TextSource {
public:
    explicit TextSourceFor(Service& service) : service_(service) {}
    std::string Text(const std::string& key) const override { return service_.Text(key); }
    int AddChangeListener(std::function<void()> listener) override {
        return service_.AddChangeListener(std::move(listener));
    }
    void RemoveChangeListener(int id) override { service_.RemoveChangeListener(id); }

private:
    Service& service_;
};

}  // namespace engine
