// Texts and voice clips per language, read from assets/i18n/<code>.json:
//
//   {"code": "mk", "description": "Macedonian",
//    "texts": {"start": "Почни", ...},
//    "voice": {"Sound.Parrot.True.1": "audio/voice/mk/parrot_true_1.ogg", ...}}
//
// The service lives for the whole run (it is not a scene object). Listeners hear every change of
// the current language; an unknown code leaves the language as it is and writes a warning.
#pragma once

#include "engine/base/status.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct LanguageInfo {
    std::string code;
    std::string description;
    bool operator==(const LanguageInfo&) const = default;
};

class LocalizationService {
public:
    // The codes the game offers; the first is the default language.
    explicit LocalizationService(std::vector<std::string> codes = {"en-US", "mk"});

    const std::string& CurrentLanguageCode() const { return current_; }
    LanguageInfo CurrentLanguage() const;
    std::vector<LanguageInfo> Languages() const;
    bool IsSupported(const std::string& code) const;

    // False (and a warning) when the code is not offered or its file cannot be read.
    bool ChangeLanguage(const std::string& code);
    bool ChangeLanguageByDescription(const std::string& description);
    // The offered language that best matches the device's locale (LC_ALL, LC_MESSAGES, LANG), if any.
    std::optional<LanguageInfo> DeviceLanguageIfSupported() const;

    // Text of the current language; falls back to the default language, then to the key itself.
    std::string Text(const std::string& key) const;
    bool HasText(const std::string& key) const;
    // Asset path of the voice clip of the current language, or "" when there is none.
    std::string VoiceClip(const std::string& key) const;
    // Voice keys of the current language that are `category` itself or begin with `category.`, sorted.
    std::vector<std::string> KeysOfCategory(const std::string& category) const;

    using Listener = std::function<void()>;
    int AddChangeListener(Listener listener);
    void RemoveChangeListener(int id);

    // Puts a language in place from its JSON text (tests, and the file loader); fails if malformed.
    Status AddLanguage(const nlohmann::json& doc);
    // Forgets loaded files so that they are read again (after the assets folder changed).
    void Reload();

private:
    struct Language {
        LanguageInfo info;
        std::map<std::string, std::string> texts;
        std::map<std::string, std::string> voice;
    };
    static Result<Language> Parse(const nlohmann::json& doc);
    const Language* Find(const std::string& code) const;
    const Language* Load(const std::string& code) const;
    void Notify();

    std::vector<std::string> codes_;
    std::string current_;
    mutable std::map<std::string, Language> loaded_;
    mutable std::set<std::string> failed_;
    mutable std::set<std::string> missingReported_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

// The offered code that matches a POSIX locale such as "mk_MK.UTF-8" or "en_GB": the exact
// language and region first, then the language alone. Empty when none matches ("C", "POSIX", "").
std::string MatchLocale(const std::string& locale, const std::vector<std::string>& codes);
// The device's locale for messages: LC_ALL, else LC_MESSAGES, else LANG (first one set).
std::string DeviceLocale();

}  // namespace engine
