#pragma once
// The persistent key-value store: text keys holding a 32-bit int, a 32-bit float or a string.
//
// Rules every backend keeps:
//  - Each key holds exactly one kind of value; writing a key with another kind replaces it.
//  - A read of an absent key, or of a key holding another kind, returns the caller's default.
//  - A write that returns true is durable when the call returns (no separate save step is
//    needed). A write that returns false could not be kept (read-only file, full disk): the
//    value still holds in memory for this run, saving() turns false, and the next write or
//    Save() that gets through writes every value held only in memory as well.
//  - Save() is an explicit flush that is always safe to call.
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
    // True when the write is kept (see above).
    virtual bool SetInt(const std::string& key, std::int32_t value) = 0;
    virtual bool SetFloat(const std::string& key, float value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    // The raw value with its kind, or nothing when the key is absent.
    virtual std::optional<StoreValue> Get(const std::string& key) const = 0;
    // Flush, and a retry of values held only in memory; returns saving().
    virtual bool Save() = 0;
    // False while progress is not being saved (writes are held in memory only).
    virtual bool saving() const = 0;
    // Why progress is not being saved; empty while it is.
    virtual std::string problem() const = 0;
};

// A store that lives in memory only. Tests use it as a store that always saves; the app falls
// back to it when no file can be opened, passing `notSavedReason`: then every write reports that
// it was not kept and problem() gives that reason.
std::unique_ptr<KeyValueStore> MakeMemoryStore(std::string notSavedReason = {});

// Opens (or creates) the SQLite-backed store at `path`. A file is read as a store only when its
// size matches its header's page count and its schema is the game's one table. A file that is
// damaged or is not a store of ours is moved aside to "<path>.broken-<n>" (and a log line names
// it), and a fresh store is created in its place. A write-ahead log that is not the file's own
// is moved aside beside a copy of the file; a damaged one is copied with the file before
// recovery, and the log line says how many acknowledged writes it loses. A good file that
// cannot be written (read-only file or folder, full disk) is never moved: it is read as it is
// and the store starts with saving() false. Returns nothing only when no file can be created or
// read at all.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path);

// Writes a consistent copy of the store at `storePath` to `file` as one self-contained SQLite
// file (safe while the game runs). An existing `file` is replaced only once the copy is complete.
bool ExportSqliteStore(const std::string& storePath, const std::string& file, std::string* error);
// Replaces the values of the store at `storePath` with those of the store in `file`, in one
// transaction, after checking that `file` passes every check OpenSqliteStore makes; nothing else
// of `file` is adopted. On any error the store at `storePath` is left as it was. The caller holds
// the data folder's lock (FolderLock.h).
bool ImportSqliteStore(const std::string& file, const std::string& storePath, std::string* error);

}  // namespace th
