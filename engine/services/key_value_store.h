// Key-value storage of integers and texts under text keys, kept between runs.
//
// Changes are held in memory and written at the end of the frame in which they were made (and
// whenever Save() is called, for instance at quit). Every change and every write is a `store`
// trace event. MemoryKeyValueStore keeps everything in memory (the test double and the null
// service); FileKeyValueStore keeps one JSON file in the data folder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    // A key that is absent, or holds a text, reads as the fallback.
    virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
    // A key that is absent, or holds an integer, reads as the fallback.
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteAll() = 0;
    // Writes pending changes now. False if they could not be written (they stay pending).
    virtual bool Save() = 0;
    virtual bool hasPendingChanges() const = 0;

    // What a key holds, so a reader can tell an absent key from one of the other kind.
    enum class Kind { Absent, Integer, Text };
    Kind KindOf(const std::string& key) const;
};

class MemoryKeyValueStore : public KeyValueStore {
public:
    using Stored = std::variant<int32_t, std::string>;

    MemoryKeyValueStore();
    ~MemoryKeyValueStore() override;

    bool HasKey(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteAll() override;
    bool Save() override;
    bool hasPendingChanges() const override { return pending_; }

    const std::map<std::string, Stored>& values() const { return values_; }
    int saveCount() const { return saves_; }

protected:
    // Puts the values where they are kept; the memory store keeps them nowhere else.
    virtual bool Write(const std::map<std::string, Stored>& values);
    virtual std::string writeTarget() const { return "memory"; }
    void ReplaceValues(std::map<std::string, Stored> values) { values_ = std::move(values); }

private:
    void MarkPending();

    std::map<std::string, Stored> values_;
    bool pending_ = false;
    bool flushQueued_ = false;
    int saves_ = 0;
    // Lets a queued end-of-frame flush notice that this store has gone.
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
