/*
 * Looks up texts and voice paths in per-language tables that are read from JSON on first use and
 * then cached. Lookups go through Find, which returns a cached table or has Load read and Parse
 * the file; a code whose file failed is not tried again until Reload. The caches are mutable, so
 * even a const lookup may read a file and log. ChangeLanguage switches only after Find has
 * succeeded, then tells the listeners. Find returns pointers into loaded_, which Reload
 * invalidates.
 */
#include "engine/services/localization_service.h"

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/json_fields.h"
#include "engine/data/json_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, and a plain char holding a UTF-8 byte may be
    // negative.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "mk_MK.UTF-8@euro" -> {"mk", "mk"}; "en_US" -> {"en", "en-us"}.
std::pair<std::string, std::string> LanguageAndRegion(const std::string& locale) {
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    std::replace(name.begin(), name.end(), '_', '-');
    name = Lower(name);
    return {name.substr(0, name.find('-')), name};
}

// An absent table is no error and leaves `out` as it was. Entries read before a bad one stay in
// `out`, so the caller must drop the result on failure, as Parse does.
Status ReadTable(const nlohmann::json& doc, const char* key, std::map<std::string, std::string>& out) {
    if (!doc.contains(key)) return Status::Ok();
    const nlohmann::json& table = doc[key];
    if (!table.is_object()) return Status::Error(std::string("/") + key + ": expected an object");
    for (auto& [k, v] : table.items()) {
        if (!v.is_string()) return Status::Error(std::string("/") + key + "/" + k + ": expected a text");
        out[k] = v.get<std::string>();
    }
    return Status::Ok();
}

// A voice clip is an asset: its path may not lead out of the assets folder.
Status VoicePathsStayInAssets(const std::map<std::string, std::string>& voice) {
    for (auto& [key, path] : voice) {
        // An empty path is allowed; VoiceClip then returns "", the same as for a key with no clip.
        if (path.empty() || Assets::StaysInside(path)) continue;
        return Status::Error("/voice/" + PointerEscape(key) + ": expected a path inside the assets folder, found \"" +
                             path + "\"");
    }
    return Status::Ok();
}

}  // namespace

// Two passes let an exact region win over a language match that stands earlier in the list. With
// codes {"en-US", "en-GB"}, "en_GB.UTF-8" becomes "en-gb" and the first pass returns "en-GB";
// "en_AU" finds nothing there, and the second pass returns "en-US", the first code whose language
// is "en". The result keeps the spelling used in `codes`.
std::string MatchLocale(const std::string& locale, const std::vector<std::string>& codes) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "";
    const auto [language, full] = LanguageAndRegion(locale);
    for (const std::string& code : codes)
        if (Lower(code) == full) return code;
    for (const std::string& code : codes)
        if (LanguageAndRegion(code).first == language) return code;
    return "";
}

std::string DeviceLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next one is asked.
        if (value && *value) return value;
    }
    return "";
}

// current_ is initialised from codes_, not from the moved-from parameter, so codes_ must stay
// declared before current_.
LocalizationService::LocalizationService(std::vector<std::string> codes)
    : codes_(std::move(codes)), current_(codes_.empty() ? std::string() : codes_.front()) {}

bool LocalizationService::IsSupported(const std::string& code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

LanguageInfo LocalizationService::CurrentLanguage() const {
    if (const Language* l = Find(current_)) return l->info;
    // With no readable table, the code doubles as the description.
    return {current_, current_};
}

// The first call may read the file of every offered language; those that cannot be read are left
// out.
std::vector<LanguageInfo> LocalizationService::Languages() const {
    std::vector<LanguageInfo> out;
    for (const std::string& code : codes_)
        if (const Language* l = Find(code)) out.push_back(l->info);
    return out;
}

// Only "code" is required. A missing description, or one that is not a text, falls back to the
// code, while a malformed table or a voice path outside the assets rejects the whole language.
Result<LocalizationService::Language> LocalizationService::Parse(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("code") || !doc["code"].is_string()) {
        return Status::Error("/code: expected a text");
    }
    Language language;
    language.info.code = doc["code"].get<std::string>();
    const auto description = doc.find("description");
    const bool described = description != doc.end() && description->is_string();
    language.info.description = described ? description->get<std::string>() : language.info.code;
    if (Status texts = ReadTable(doc, "texts", language.texts); !texts) return texts;
    if (Status voice = ReadTable(doc, "voice", language.voice); !voice) return voice;
    if (Status paths = VoicePathsStayInAssets(language.voice); !paths) return paths;
    return language;
}

// The code is not checked against codes_: a language that is not offered is stored, but
// ChangeLanguage still refuses it.
Status LocalizationService::AddLanguage(const nlohmann::json& doc) {
    Result<Language> language = Parse(doc);
    if (!language) return language.status();
    failed_.erase(language->info.code);
    // std::move is only a cast here, so the key is read before the assignment empties `language`.
    loaded_[language->info.code] = std::move(*language);
    return Status::Ok();
}

const LocalizationService::Language* LocalizationService::Load(const std::string& code) const {
    const std::string path = Assets::FullPath("i18n/" + code + ".json");
    const Result<nlohmann::json> doc = ReadJsonFile(path);
    if (!doc) {
        Log::Error("language file " + path + ": " + doc.error());
        return nullptr;
    }
    Result<Language> language = Parse(*doc);
    if (!language) {
        Log::Error(path + ": " + language.error());
        return nullptr;
    }
    // The table is cached under the requested code, so the file must carry that same code.
    if (language->info.code != code) {
        Log::Error(path + ": /code: expected \"" + code + "\"");
        return nullptr;
    }
    // Map nodes stay where they are when others are added, so this pointer survives the loading of
    // more languages.
    return &(loaded_[code] = std::move(*language));
}

const LocalizationService::Language* LocalizationService::Find(const std::string& code) const {
    auto it = loaded_.find(code);
    if (it != loaded_.end()) return &it->second;
    // A table put in place by AddLanguage is found above; only offered codes go on to become a
    // file name in Load.
    if (!IsSupported(code) || failed_.count(code)) return nullptr;
    const Language* language = Load(code);
    if (!language) failed_.insert(code);  // one error per file, not one per lookup
    return language;
}

bool LocalizationService::ChangeLanguage(const std::string& code) {
    if (!IsSupported(code) || !Find(code)) {
        Log::Warning("language \"" + code + "\" is not available; staying with \"" + current_ + "\"");
        return false;
    }
    // Choosing the current language again succeeds without telling the listeners.
    if (code == current_) return true;
    current_ = code;
    Notify();
    return true;
}

bool LocalizationService::ChangeLanguageByDescription(const std::string& description) {
    // When two languages share a description, the one earlier in codes_ wins.
    for (const LanguageInfo& info : Languages())
        if (info.description == description) return ChangeLanguage(info.code);
    Log::Warning("no language is described as \"" + description + "\"; staying with \"" + current_ + "\"");
    return false;
}

std::optional<LanguageInfo> LocalizationService::DeviceLanguageIfSupported() const {
    const std::string code = MatchLocale(DeviceLocale(), codes_);
    if (code.empty()) return std::nullopt;
    if (const Language* l = Find(code)) return l->info;
    return std::nullopt;
}

// Looks only in the current language, so it can be false for a key that Text resolves through the
// default.
bool LocalizationService::HasText(const std::string& key) const {
    const Language* l = Find(current_);
    return l && l->texts.count(key);
}

std::string LocalizationService::Text(const std::string& key) const {
    // If the current language is the default, or codes_ is empty, the same table is merely
    // searched twice.
    for (const std::string* code : {&current_, codes_.empty() ? &current_ : &codes_.front()}) {
        if (const Language* l = Find(*code)) {
            auto it = l->texts.find(key);
            if (it != l->texts.end()) return it->second;
        }
    }
    // insert reports true only for a new entry, which limits the warning to one per language and
    // key until Reload.
    if (missingReported_.insert(current_ + "/" + key).second)
        Log::Warning("no text for \"" + key + "\" in \"" + current_ + "\"");
    return key;
}

std::string LocalizationService::VoiceClip(const std::string& key) const {
    const Language* l = Find(current_);
    if (!l) return "";
    auto it = l->voice.find(key);
    return it == l->voice.end() ? std::string() : it->second;
}

std::vector<std::string> LocalizationService::KeysOfCategory(const std::string& category) const {
    std::vector<std::string> keys;
    const Language* l = Find(current_);
    if (!l || category.empty()) return keys;
    // The dot keeps a match to whole name parts: "Sound.Parrot" matches "Sound.Parrot.True.1", but
    // "Sound.Par" does not. The map's order makes the result sorted.
    const std::string prefix = category + ".";
    for (auto& [key, path] : l->voice)
        if (key == category || key.rfind(prefix, 0) == 0) keys.push_back(key);
    return keys;
}

int LocalizationService::AddChangeListener(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // Ids count up from 1 and a removed one is not handed out again, so an old id cannot remove a
    // newer listener.
    return nextListener_++;
}

void LocalizationService::RemoveChangeListener(int id) {
    std::erase_if(listeners_, [id](auto& entry) { return entry.first == id; });
}

void LocalizationService::Notify() {
    // Over a copy: a listener may add or remove listeners while it is told.
    const auto listeners = listeners_;
    for (const auto& entry : listeners) {
        const int id = entry.first;
        // A listener removed earlier in this round is skipped, and one added during it waits for
        // the next change. The call goes through the copy, so a listener may remove itself while
        // running.
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(), [id](auto& e) { return e.first == id; });
        if (stillThere && entry.second) entry.second();
    }
}

// Also drops languages put in place by AddLanguage. The current code and the listeners stay, and
// nobody is notified.
void LocalizationService::Reload() {
    loaded_.clear();
    failed_.clear();
    missingReported_.clear();
}

}  // namespace engine
