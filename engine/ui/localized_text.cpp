#include "engine/ui/localized_text.h"

#include "engine/ui/text.h"
#include "engine/ui/text_source.h"

namespace engine {
namespace {
TextSource*& Source() {
    static TextSource* source = nullptr;
    return source;
}
}  // namespace

void SetTextSource(TextSource* source) { Source() = source; }
TextSource* CurrentTextSource() { return Source(); }

void LocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    Refresh();
}

void LocalizedText::Refresh() {
    shownKey_ = key;
    TextSource* source = CurrentTextSource();
    auto* label = GetComponent<Text>();
    if (!source || !label || key.empty()) return;
    label->text = source->Text(key);
}

void LocalizedText::OnEnable() {
    Subscribe();
    Refresh();
}

void LocalizedText::OnDisable() { Unsubscribe(); }

// A source installed or replaced after this label started, or a key set through its field.
void LocalizedText::LateUpdate() {
    if (subscribed_ != CurrentTextSource()) {
        Unsubscribe();
        Subscribe();
        Refresh();
    } else if (shownKey_ != key) {
        Refresh();
    }
}

void LocalizedText::Subscribe() {
    subscribed_ = CurrentTextSource();
    if (!subscribed_) return;
    Ref<LocalizedText> self(this);
    listener_ = subscribed_->AddChangeListener([self] {
        if (LocalizedText* label = self.get()) label->Refresh();
    });
}

void LocalizedText::Unsubscribe() {
    // A source that is no longer installed may be gone: only the current one is told.
    if (subscribed_ && subscribed_ == CurrentTextSource()) subscribed_->RemoveChangeListener(listener_);
    subscribed_ = nullptr;
    listener_ = 0;
}

void LocalizedText::Fields(FieldVisitor& f) { f("key", key); }

void LocalizedText::Operations(OperationTable<LocalizedText>& ops) { ops("SetKey", &LocalizedText::SetKey); }

}  // namespace engine
