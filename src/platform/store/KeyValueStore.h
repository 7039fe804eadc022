#pragma once
// The persistent key-value store: text keys holding a 32-bit int, a 32-bit float or a string.
//
// Rules every backend keeps:
//  - Each key holds exactly one kind of value; writing a key with another kind replaces it.
//  - A read of an absent key, or of a key holding another kind, returns the caller's default.
//  - Every write is durable when the call returns (no separate save step is needed);
//    Save() is an explicit flush that is always safe to call.
//  - All calls happen on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace th {

enum class StoreKind { Int, Float, String };

// A stored value of one of the three kinds.
using StoreValue = std::variant<std::int32_t, float, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(const std::string& key, std::int32_t def = 0) const = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // The raw value with its kind, or nothing when the key is absent.
    virtual std::optional<StoreValue> Get(const std::string& key) const = 0;
    // Flush: a no-op where every write is already durable.
    virtual void Save() = 0;
};

// A store that lives in memory only (tests, and the fallback when no file can be opened).
std::unique_ptr<KeyValueStore> MakeMemoryStore();

// Opens (or creates) the SQLite-backed store at `path`. A file that is damaged or is not a
// store of ours is moved aside to "<path>.broken-<n>" (and a log line names it), and a fresh
// store is created in its place. Returns nothing only when no file can be created at all.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);

}  // namespace th
