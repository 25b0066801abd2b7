/*
 * Copies a component's fields in two passes over Fields(): one visitor writes the source's values
 * into a flat list, the other reads that list back into the target. The list holds no names, so
 * the order of visits alone pairs a value with its field. The source is read in full before the
 * target is written.
 */
#include "engine/data/field_copy.h"

#include "engine/core/component.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

namespace {

// The loaded asset travels with its path, so the target can share it without loading it again.
struct AssetValue {
    std::string path;
    std::shared_ptr<void> asset;
};
struct ListSize {
    size_t n;
};
using Entry = std::variant<int32_t, float, bool, std::string, Vec2, Vec3, Color, GameObject*, AssetValue, ListSize>;

// Both sides are the same type, so their Fields() visit the same fields in the same order (a
// list's length is recorded before its elements, and the other side is resized to match).
class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<Entry>& out) : out_(out) {}
    void Field(const char*, int32_t& v) override { out_.emplace_back(v); }
    void Field(const char*, float& v) override { out_.emplace_back(v); }
    void Field(const char*, bool& v) override { out_.emplace_back(v); }
    void Field(const char*, std::string& v) override { out_.emplace_back(v); }
    void Field(const char*, Vec2& v) override { out_.emplace_back(v); }
    void Field(const char*, Vec3& v) override { out_.emplace_back(v); }
    void Field(const char*, Color& v) override { out_.emplace_back(v); }
    void Field(const char*, RefField& v) override { out_.emplace_back(v.target()); }
    void Field(const char*, AssetField& v) override { out_.emplace_back(AssetValue{v.path(), v.asset()}); }
    // A list of three ints becomes four entries: the size 3, then the values. A struct adds no
    // entry of its own, only those of its fields.
    void Field(const char*, ListField& v) override {
        out_.emplace_back(ListSize{v.size()});
        for (size_t i = 0; i < v.size(); ++i) v.VisitElement(*this, i);
    }
    void Field(const char*, StructField& v) override { v.VisitFields(*this); }

private:
    std::vector<Entry>& out_;
};

class Player final : public FieldVisitor {
public:
    Player(const std::vector<Entry>& in, const RefRemap& remap) : in_(in), remap_(remap) {}
    void Field(const char*, int32_t& v) override { Take(v); }
    void Field(const char*, float& v) override { Take(v); }
    void Field(const char*, bool& v) override { Take(v); }
    void Field(const char*, std::string& v) override { Take(v); }
    void Field(const char*, Vec2& v) override { Take(v); }
    void Field(const char*, Vec3& v) override { Take(v); }
    void Field(const char*, Color& v) override { Take(v); }
    void Field(const char*, RefField& v) override {
        // A null reference skips the remap, which is called only with real objects.
        if (auto* e = Next<GameObject*>()) v.SetTarget(*e ? remap_(*e) : nullptr);
    }
    void Field(const char*, AssetField& v) override {
        if (auto* e = Next<AssetValue>()) v.SetAsset(e->asset, e->path);
    }
    void Field(const char*, ListField& v) override {
        auto* e = Next<ListSize>();
        if (!e) return;
        // Comes before the visits so that the elements to write to exist.
        v.resize(e->n);
        for (size_t i = 0; i < e->n; ++i) v.VisitElement(*this, i);
    }
    void Field(const char*, StructField& v) override { v.VisitFields(*this); }

private:
    // Returns the next entry if it has type T. The position moves on even when the type differs,
    // so one mismatched plain value costs one field and the later ones stay aligned. On a
    // mismatch, or at the end of the list, the result is null and callers leave the field as it
    // is.
    template <class T>
    const T* Next() {
        if (next_ >= in_.size()) return nullptr;
        return std::get_if<T>(&in_[next_++]);
    }
    template <class T>
    void Take(T& v) {
        if (const T* e = Next<T>()) v = *e;
    }
    // Both are references: the list and the remap must outlive this visitor, as they do in
    // CopyFields.
    const std::vector<Entry>& in_;
    const RefRemap& remap_;
    size_t next_ = 0;
};

}  // namespace

void CopyFields(Component& from, Component& to, const RefRemap& remap) {
    std::vector<Entry> entries;
    Recorder recorder(entries);
    from.Fields(recorder);
    Player player(entries, remap);
    to.Fields(player);
}

}  // namespace engine
