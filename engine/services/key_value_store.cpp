/*
 * Keeps integers and texts in one map and turns each change into a deferred write. A setter
 * updates the map, traces the change and calls MarkPending, which queues at most one end-of-frame
 * Save at a time, or saves at once when no world is current. Save hands the whole map to the
 * virtual Write. A queued action may outlive the store, so it checks alive_ before touching it.
 */
#include "engine/services/key_value_store.h"

#include "engine/core/trace.h"
#include "engine/core/world.h"

namespace engine {
namespace {

void TraceStore(const char* op, const nlohmann::json& key, const nlohmann::json& value) {
    Trace::Emit("store", {{"op", op}, {"key", key}, {"value", value}});
}

}  // namespace

KeyValueStore::Kind KeyValueStore::KindOf(const std::string& key) const {
    if (!HasKey(key)) return Kind::Absent;
    // A text reads back the same whatever the fallback; an integer reads as the fallback.
    return GetString(key, "0") == GetString(key, "1") ? Kind::Text : Kind::Integer;
}

MemoryKeyValueStore::MemoryKeyValueStore() : alive_(std::make_shared<bool>(true)) {}
MemoryKeyValueStore::~MemoryKeyValueStore() = default;

bool MemoryKeyValueStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

int32_t MemoryKeyValueStore::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : fallback;
}

std::string MemoryKeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void MemoryKeyValueStore::SetInt(const std::string& key, int32_t value) {
    // Assigning also replaces a value of the other kind: after this, GetString on the same key
    // gives its fallback.
    values_[key] = value;
    TraceStore("set-int", key, value);
    MarkPending();
}

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    TraceStore("set-string", key, value);
    MarkPending();
}

void MemoryKeyValueStore::DeleteAll() {
    values_.clear();
    TraceStore("delete-all", nullptr, nullptr);
    MarkPending();
}

bool MemoryKeyValueStore::Save() {
    if (!pending_) return true;
    // A failed write leaves pending_ set, so a later Save tries again.
    if (!Write(values_)) return false;
    pending_ = false;
    ++saves_;
    TraceStore("write", writeTarget(), values_.size());
    return true;
}

bool MemoryKeyValueStore::Write(const std::map<std::string, Stored>&) { return true; }

namespace {
// Clears the store's "flush queued" mark when the queued action is gone, whether it ran or its
// world ended first, so that a later change queues a new flush.
struct FlushTicket {
    std::weak_ptr<bool> alive;
    bool* queued;
    ~FlushTicket() {
        // The mark lives inside the store, so it may be written only while alive_ still exists.
        if (alive.lock()) *queued = false;
    }
};
}  // namespace

void MemoryKeyValueStore::MarkPending() {
    pending_ = true;
    World* world = World::CurrentOrNull();
    if (!world) {
        Save();
        return;
    }
    if (flushQueued_) return;
    flushQueued_ = true;
    // Copies of the lambda share one ticket, so the mark clears when the last copy goes, not the
    // first.
    std::shared_ptr<FlushTicket> ticket(new FlushTicket{alive_, &flushQueued_});
    std::weak_ptr<bool> alive = alive_;
    world->AtEndOfFrame([this, alive, ticket] {
        if (alive.lock()) Save();
    });
}

}  // namespace engine
