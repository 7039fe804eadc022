// The file store: one SQLite database per store file.
//
// Every write is its own transaction in WAL mode with synchronous=FULL, so a write is on disk
// when the call returns. Reads come from a write-through copy of the table loaded at open; a
// store does not see writes another process makes to the same file until it is reopened.
// A file we cannot use is never deleted: it is renamed to "<path>.broken-<n>" first, and only
// when it is damaged or not ours. A good file that cannot be written (read-only, full disk) is
// read as it is; writes then wait in memory and go to the file with the next write that gets
// through.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SaveFolder.h"
#include "platform/store/ValueMap.h"

namespace th {

namespace {

// std::bit_cast, which Emscripten's C++ library lacks.
template <class To, class From>
To BitCast(const From& from) {
#ifdef __EMSCRIPTEN__
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#else
    return std::bit_cast<To>(from);
#endif
}

}  // namespace
namespace {

namespace fs = std::filesystem;

// Marks the file as a Trailhead store ("THKV"). Any other id means the file is not ours.
constexpr std::int64_t kApplicationId = 0x54484B56;
// The table layout below. A file with another version is not read.
constexpr std::int64_t kSchemaVersion = 1;
// How long a write waits for another process that holds the file.
constexpr int kBusyTimeoutMs = 5000;

// Values of the kind column. They are on disk: never renumber.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// `value` has no declared type, so SQLite keeps each value exactly as it was bound (no type
// affinity conversions). A float is kept as its 32-bit pattern in an integer: SQLite turns a
// NaN real into NULL, and a REAL column drops the sign of -0.0.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS kv (
    key TEXT PRIMARY KEY NOT NULL,
    kind INTEGER NOT NULL,
    value
) WITHOUT ROWID;
PRAGMA application_id = 1414024022;
PRAGMA user_version = 1;
)sql";
static_assert(kApplicationId == 1414024022 && kSchemaVersion == 1,
              "keep kCreateSchema in step with the constants");

// Read in one statement so it is one consistent snapshot of the file.
constexpr const char* kReadHeader =
    "SELECT (SELECT application_id FROM pragma_application_id),"
    " (SELECT user_version FROM pragma_user_version),"
    " (SELECT count(*) FROM sqlite_master)";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct Result {
    int rc = SQLITE_OK;
    std::string message;
    bool ok() const { return rc == SQLITE_OK; }
};

// Errors that say the file itself is unusable. Every other error (another process holds it, no
// memory, a full disk, no permission, a read-only file system, an I/O or shared-memory error)
// says nothing about what the file holds, and a file is never moved aside for one of these.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
}

Result Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    Result result{rc, error ? error : (rc == SQLITE_OK ? "" : sqlite3_errstr(rc))};
    sqlite3_free(error);
    return result;
}

template <class OnRow>
Result QueryRows(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement st(raw);
    if (rc != SQLITE_OK) return {rc, sqlite3_errmsg(db)};
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        onRow(st.get());
    if (rc != SQLITE_DONE) return {rc, sqlite3_errmsg(db)};
    return {};
}

Result Prepare(sqlite3* db, const char* sql, Statement* out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out->reset(raw);
    if (rc != SQLITE_OK) return {rc, sqlite3_errmsg(db)};
    return {};
}

struct Header {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;  // tables, indexes, ...
};

Result ReadHeader(sqlite3* db, Header* header) {
    return QueryRows(db, kReadHeader, [&](sqlite3_stmt* st) {
        header->applicationId = sqlite3_column_int64(st, 0);
        header->version = sqlite3_column_int64(st, 1);
        header->objects = sqlite3_column_int64(st, 2);
    });
}

// A new file, or one SQLite has created but nobody has written to yet.
bool IsEmpty(const Header& h) {
    return h.applicationId == 0 && h.version == 0 && h.objects == 0;
}

// Why the file is not a store we can read, or nothing when it is.
std::optional<std::string> NotOurs(const Header& h) {
    if (h.applicationId == 0) return "it is a database of another application (no application id)";
    if (h.applicationId != kApplicationId)
        return "it is a database of another application (application id " +
               std::to_string(h.applicationId) + ")";
    if (h.version != kSchemaVersion)
        return "it is a store of unknown version " + std::to_string(h.version);
    return std::nullopt;
}

// Creates the table in an empty file. Another process may be doing the same: the check is
// repeated under the write lock, and `header` is what the file holds once we have it.
Result CreateSchema(sqlite3* db, Header* header) {
    Result r = Exec(db, "BEGIN IMMEDIATE");
    if (!r.ok()) return r;
    r = ReadHeader(db, header);
    if (r.ok() && IsEmpty(*header)) {
        r = Exec(db, kCreateSchema);
        if (r.ok()) r = ReadHeader(db, header);
    }
    if (r.ok()) return Exec(db, "COMMIT");
    Exec(db, "ROLLBACK");
    return r;
}

// A row we cannot read (only another program writes such rows) gives nothing.
std::optional<StoreValue> ReadValue(sqlite3_stmt* st) {
    const bool isInteger = sqlite3_column_type(st, 2) == SQLITE_INTEGER;
    const std::int64_t number = sqlite3_column_int64(st, 2);
    switch (sqlite3_column_int(st, 1)) {
        case kKindInt:
            if (!isInteger || number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return StoreValue(static_cast<std::int32_t>(number));
        case kKindFloat:
            if (!isInteger || number < 0 || number > std::numeric_limits<std::uint32_t>::max())
                return std::nullopt;
            return StoreValue(BitCast<float>(static_cast<std::uint32_t>(number)));
        case kKindString:
            if (sqlite3_column_type(st, 2) != SQLITE_TEXT) return std::nullopt;
            return StoreValue(ColumnText(st, 2));
        default:
            return std::nullopt;
    }
}

// How a store file is opened. Read-only is the fallback for a good file that cannot be written;
// immutable is the last resort when not even SQLite's shared-memory file can be made beside it.
enum class Access { ReadWrite, ReadOnly, Immutable };

// An open, checked store file, or why the file cannot be used.
struct Opened {
    Db db;          // declared first so the statements are finalized before it closes
    Statement put;  // null when opened read-only
    Statement erase;
    ValueMap values;
    std::size_t unreadableRows = 0;
    bool created = false;
    bool readOnly = false;
    bool blank = false;  // read-only open of a file with no store in it yet
    // Set when db is null.
    bool damaged = false;  // the file itself is unusable (damaged, or not a store of ours)
    std::string reason;
};

Result ReadRows(sqlite3* db, Opened* out) {
    return QueryRows(db, "SELECT key, kind, value FROM kv", [&](sqlite3_stmt* st) {
        if (auto value = ReadValue(st))
            out->values.Set(ColumnText(st, 0), std::move(*value));
        else
            ++out->unreadableRows;
    });
}

Opened Unusable(int rc, std::string reason) {
    Opened out;
    out.damaged = IsDamage(rc);
    out.reason = std::move(reason);
    return out;
}

// "file:" URI for the path, for SQLite's URI parameters.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

bool HasData(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

// Whether the file starts like a SQLite database. An empty or missing file does too: SQLite
// makes a database of it (and a new store in WAL mode may have all its data in the log yet).
bool StartsLikeSqlite(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating zero
    char head[sizeof kMagic] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == 0 || std::equal(std::begin(head), std::end(head), std::begin(kMagic));
}

Opened TryOpen(const std::string& path, Access access = Access::ReadWrite) {
    // Checked before SQLite sees the file: given a file that is not a database, SQLite would
    // still open (and may clear) a -wal file next to it, which is kept with the broken copy.
    if (!StartsLikeSqlite(path)) return Unusable(SQLITE_NOTADB, "it is not a SQLite database");
    // An immutable open does not read the write-ahead log: refuse rather than show old values.
    if (access == Access::Immutable && HasData(path + "-wal"))
        return Unusable(SQLITE_CANTOPEN, "its write-ahead log cannot be read in this folder");
    sqlite3* raw = nullptr;
    const int rc = access == Access::ReadWrite
                       ? sqlite3_open_v2(path.c_str(), &raw,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                   : access == Access::ReadOnly
                       ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr)
                       : sqlite3_open_v2(FileUri(path).c_str(), &raw,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK)
        return Unusable(rc, std::string("it cannot be opened: ") +
                                (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // Identity first, so a file of another application is not modified before it is moved.
    Header header;
    Result r = ReadHeader(db.get(), &header);
    if (!r.ok()) return Unusable(r.rc, "it is not a readable database: " + r.message);
    const bool empty = IsEmpty(header);
    if (!empty) {
        if (auto why = NotOurs(header)) return Unusable(SQLITE_NOTADB, *why);
        std::string check;
        r = QueryRows(db.get(), "PRAGMA quick_check", [&](sqlite3_stmt* st) {
            if (check.empty()) check = ColumnText(st, 0);
        });
        if (!r.ok()) return Unusable(r.rc, "its integrity check failed: " + r.message);
        if (check != "ok") return Unusable(SQLITE_CORRUPT, "its integrity check failed: " + check);
    }

    Opened out;
    if (access != Access::ReadWrite) {
        // A good file we only read: its values as they are, nothing written, no statements.
        out.blank = empty;
        if (!empty) {
            r = ReadRows(db.get(), &out);
            if ((r.rc & 0xff) == SQLITE_ERROR) r.rc = SQLITE_CORRUPT;
            if (!r.ok()) return Unusable(r.rc, "its values cannot be read: " + r.message);
        }
        out.readOnly = true;
        out.db = std::move(db);
        return out;
    }
    // SQLite silently falls back to read-only when the file cannot be written; checked after
    // the file has shown it is good, so a damaged read-only file still counts as damaged.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return Unusable(SQLITE_READONLY, "it cannot be opened for writing");

    // Switching the journal mode needs the file to itself, and SQLite reports a busy file here
    // at once instead of waiting in the busy handler: wait for it ourselves.
    std::string mode;
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    do {
        r = QueryRows(db.get(), "PRAGMA journal_mode = WAL",
                      [&](sqlite3_stmt* st) { mode = ColumnText(st, 0); });
        if ((r.rc & 0xff) != SQLITE_BUSY) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < giveUp);
    if (!r.ok()) return Unusable(r.rc, "it cannot be set up for writing: " + r.message);
    if (mode != "wal")
        Log::Warning("store: " + path + " cannot use a write-ahead log (journal mode " + mode +
                     "); writes are still synced");
    r = Exec(db.get(), "PRAGMA synchronous = FULL");
    if (!r.ok()) return Unusable(r.rc, "it cannot be set up for writing: " + r.message);

    if (empty) {
        r = CreateSchema(db.get(), &header);
        if (!r.ok()) return Unusable(r.rc, "the store cannot be created in it: " + r.message);
        if (auto why = NotOurs(header)) return Unusable(SQLITE_NOTADB, *why);
        out.created = true;
    }

    r = ReadRows(db.get(), &out);
    // Our id but no readable table: another program changed the layout.
    if ((r.rc & 0xff) == SQLITE_ERROR) r.rc = SQLITE_CORRUPT;
    if (!r.ok()) return Unusable(r.rc, "its values cannot be read: " + r.message);
    r = Prepare(db.get(), "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)",
                &out.put);
    if (r.ok()) r = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1", &out.erase);
    if (!r.ok()) return Unusable(r.rc, "its table cannot be written: " + r.message);
    out.db = std::move(db);
    return out;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Makes a new or renamed directory entry survive a power cut. SQLite syncs the directory for
// its journal files but not for a newly created database file.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames the file and its SQLite side files to the first free "<path>.broken-<n>". The side
// files keep their suffixes so the moved copy still opens with all its data. They go first: a
// leftover write-ahead log next to a fresh file would be replayed into it.
std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".broken-" + std::to_string(n);
        if (!Exists(target) && !Exists(target + "-wal") && !Exists(target + "-shm") &&
            !Exists(target + "-journal"))
            break;
    }
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            *error = "cannot rename " + path + suffix + ": " + ec.message();
            return std::nullopt;
        }
    }
    fs::rename(path, target, ec);
    if (ec) {
        *error = "cannot rename " + path + ": " + ec.message();
        return std::nullopt;
    }
    SyncDirectory(fs::path(path).parent_path());
    return target;
}

class SqliteStore final : public KeyValueStore {
public:
    // `problem` is why the file cannot be written (empty when it can).
    SqliteStore(std::string path, Opened opened, std::string problem)
        : path_(std::move(path)), values_(std::move(opened.values)) {
        Adopt(std::move(opened));
        if (!problem.empty()) NotSaving(problem);
    }

    ~SqliteStore() override {
        if (!unsaved_.empty()) Flush();
        Close();
    }

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t def) const override {
        return values_.Read(key, def);
    }
    float GetFloat(const std::string& key, float def) const override {
        return values_.Read(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return values_.Read(key, def);
    }
    bool SetInt(const std::string& key, std::int32_t value) override { return Write(key, value); }
    bool SetFloat(const std::string& key, float value) override { return Write(key, value); }
    bool SetString(const std::string& key, const std::string& value) override {
        return Write(key, value);
    }
    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    std::optional<StoreValue> Get(const std::string& key) const override {
        return values_.Get(key);
    }
    bool DeleteKey(const std::string& key) override { return Write(key, std::nullopt); }

    bool Save() override {
        if (!Flush()) return false;
        // PASSIVE never waits for readers or writers; every write is already durable in the log.
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                 nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
            Log::Warning("store: cannot checkpoint " + path_ + ": " + sqlite3_errmsg(db_.get()));
        SaveFolderWritten();
        return true;
    }

    bool saving() const override { return problem_.empty(); }
    std::string problem() const override { return problem_; }

private:
    void Adopt(Opened opened) {
        db_ = std::move(opened.db);
        put_ = std::move(opened.put);
        erase_ = std::move(opened.erase);
        readOnly_ = opened.readOnly;
    }

    void Close() {
        put_.reset();
        erase_.reset();
        sqlite3* db = db_.release();
        if (sqlite3_close(db) != SQLITE_OK) {
            Log::Error("store: cannot close " + path_ + ": " + sqlite3_errmsg(db));
            sqlite3_close_v2(db);  // closes once whatever still holds it is done
        }
    }

    static int BindText(sqlite3_stmt* st, int index, const std::string& text) {
        return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    // The game plays on from memory whatever the disk does: the value (or its absence) holds at
    // once, and stays queued for the file until a write gets through. Nothing for a delete.
    bool Write(const std::string& key, std::optional<StoreValue> value) {
        if (value)
            values_.Set(key, *value);
        else
            values_.Erase(key);
        unsaved_.insert_or_assign(key, std::move(value));
        return Flush();
    }

    // Writes every queued value, all in one transaction. True once the file holds them all.
    bool Flush() {
        if (unsaved_.empty() && problem_.empty()) return true;
        if (readOnly_) {
            // The file (or its folder, or the disk) may have become writable since.
            Opened again = TryOpen(path_, Access::ReadWrite);
            if (!again.db) {
                NotSaving(path_ + " cannot be written: " + again.reason);
                return false;
            }
            Close();
            Adopt(std::move(again));
        }
        std::string error;
        const std::size_t count = unsaved_.size();
        if (!WriteQueued(&error)) {
            NotSaving(error);
            return false;
        }
        unsaved_.clear();
        SaveFolderWritten();
        if (!problem_.empty()) {
            Log::Info("store: progress is being saved again in " + path_ + " (" +
                      std::to_string(count) + " values caught up)");
            problem_.clear();
        }
        return true;
    }

    bool WriteQueued(std::string* error) {
        const bool batch = unsaved_.size() > 1;
        if (batch) {
            Result r = Exec(db_.get(), "BEGIN IMMEDIATE");
            if (!r.ok()) {
                *error = "cannot write to " + path_ + ": " + r.message;
                return false;
            }
        }
        bool ok = true;
        for (const auto& [key, value] : unsaved_) {
            if (!WriteOne(key, value, error)) {
                ok = false;
                break;
            }
        }
        if (batch && ok) {
            Result r = Exec(db_.get(), "COMMIT");
            if (!r.ok()) {
                *error = "cannot write to " + path_ + ": " + r.message;
                ok = false;
            }
        }
        if (batch && !ok && !sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
        return ok;
    }

    bool WriteOne(const std::string& key, const std::optional<StoreValue>& value,
                  std::string* error) {
        sqlite3_stmt* st = value ? put_.get() : erase_.get();
        int rc = BindText(st, 1, key);
        if (!value) {
        } else if (const auto* i = std::get_if<std::int32_t>(&*value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kKindInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *i);
        } else if (const auto* f = std::get_if<float>(&*value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kKindFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, BitCast<std::uint32_t>(*f));
        } else {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kKindString);
            if (rc == SQLITE_OK) rc = BindText(st, 3, std::get<std::string>(*value));
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        const bool ok = rc == SQLITE_DONE;
        if (!ok)
            *error = std::string("cannot ") + (value ? "save" : "delete") + " \"" + key + "\" in " +
                     path_ + ": " + sqlite3_errmsg(db_.get());
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return ok;
    }

    // Said once, when saving stops; the callers get each failure as a false return.
    void NotSaving(const std::string& why) {
        if (problem_.empty()) Log::Error("store: progress is not being saved: " + why);
        problem_ = why;
    }

    std::string path_;
    Db db_;
    Statement put_;
    Statement erase_;
    bool readOnly_ = false;
    ValueMap values_;
    // Values the file does not hold yet, in key order; nothing for a delete.
    std::map<std::string, std::optional<StoreValue>> unsaved_;
    std::string problem_;
};

// Opens a good file we cannot write for reading only.
Opened OpenForReading(const std::string& path) {
    Opened opened = TryOpen(path, Access::ReadOnly);
    if (!opened.db && !opened.damaged) {
        // Read-only connections still need a shared-memory file beside the database; where
        // none can be made, reading the file as unchanging is all that is left.
        Opened immutable = TryOpen(path, Access::Immutable);
        if (immutable.db || immutable.damaged) return immutable;
    }
    return opened;
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path) {
    if (path.empty()) {
        Log::Error("store: no file name given");
        return nullptr;
    }
    const fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec && !fs::is_directory(file.parent_path())) {
            Log::Error("store: cannot create the folder for " + path + ": " + ec.message());
            return nullptr;
        }
    }
    if (Exists(file) && !fs::is_regular_file(file, ec)) {
        Log::Error("store: " + path + " is not a file");
        return nullptr;
    }

    Opened opened = TryOpen(path);
    std::string cannotWrite;
    if (!opened.db && !opened.damaged && Exists(file)) {
        Opened readable = OpenForReading(path);
        if (readable.db || readable.damaged) {
            cannotWrite = path + " cannot be written (" + opened.reason +
                          "); it is read as it is and left untouched";
            opened = std::move(readable);
        }
    }
    if (!opened.db && opened.damaged) {
        std::string error;
        const auto moved = MoveAside(path, &error);
        if (!moved) {
            Log::Error("store: " + path + " cannot be used (" + opened.reason +
                       ") and cannot be moved aside: " + error);
            return nullptr;
        }
        Log::Warning("store: " + path + " cannot be used (" + opened.reason + "); moved it to " +
                     *moved + " and started a fresh store");
        cannotWrite.clear();
        opened = TryOpen(path);
    }
    if (!opened.db) {
        Log::Error("store: cannot open " + path + ": " + opened.reason);
        return nullptr;
    }
    if (opened.created) SyncDirectory(file.parent_path());
    if (opened.unreadableRows > 0)
        Log::Warning("store: " + path + " has " + std::to_string(opened.unreadableRows) +
                     " values this version cannot read; they read as defaults");
    return std::make_unique<SqliteStore>(path, std::move(opened), cannotWrite);
}

namespace {

// Copies every page of `from` into `to` in one step: a consistent snapshot of the source, and
// one transaction on the destination (through its own connection, so its log stays in step).
Result CopyDatabase(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return {sqlite3_errcode(to), sqlite3_errmsg(to)};
    int rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE) rc = finish;
    if (rc != SQLITE_OK) return {rc, sqlite3_errmsg(to)};
    return {};
}

// Opens `file` as a store to copy from; fails unless it is a complete, undamaged store of ours.
Opened OpenSource(const std::string& file, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || !HasData(file)) {
        *error = file + " is not a saved game (no such file, or it is empty)";
        return {};
    }
    Opened source = OpenForReading(file);
    if (!source.db) {
        *error = file + " is not a saved game: " + source.reason;
    } else if (source.blank) {
        *error = file + " is not a saved game: it holds no store";
        source.db.reset();
    } else if (source.unreadableRows > 0) {
        *error = file + " holds " + std::to_string(source.unreadableRows) +
                 " values this version cannot read";
        source.db.reset();
    }
    return source;
}

bool FsyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool ExportSqliteStore(const std::string& storePath, const std::string& file, std::string* error) {
    Opened source = OpenSource(storePath, error);
    if (!source.db) return false;
    // Built beside the target and renamed over it, so a failed export leaves no half file.
    const std::string part = file + ".part";
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(part + suffix, ec);
    bool ok = false;
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(part.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Db target(raw);
        Result r = rc == SQLITE_OK ? CopyDatabase(source.db.get(), target.get())
                                   : Result{rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
        // One self-contained file: no write-ahead log belongs with the copy.
        if (r.ok()) r = Exec(target.get(), "PRAGMA journal_mode = DELETE");
        if (!r.ok())
            *error = "cannot write " + part + ": " + r.message;
        else
            ok = true;
    }
    if (ok && !FsyncFile(part)) {
        *error = "cannot sync " + part;
        ok = false;
    }
    if (ok) {
        fs::rename(part, file, ec);
        if (ec) {
            *error = "cannot rename " + part + " to " + file + ": " + ec.message();
            ok = false;
        }
    }
    if (!ok) {
        for (const char* suffix : {"", "-journal"})
            fs::remove(part + suffix, ec);
        return false;
    }
    SyncDirectory(fs::path(file).parent_path());
    return true;
}

bool ImportSqliteStore(const std::string& file, const std::string& storePath, std::string* error) {
    Opened source = OpenSource(file, error);
    if (!source.db) return false;
    std::error_code ec;
    if (fs::equivalent(file, storePath, ec)) {
        *error = file + " is the saved game itself";
        return false;
    }
    // The store as the game opens it: a damaged one is moved aside first, a good one is kept
    // until the copy has gone through.
    auto store = OpenSqliteStore(storePath);
    if (!store || !store->saving()) {
        *error = storePath + " cannot be written" + (store ? ": " + store->problem() : "");
        return false;
    }
    store.reset();
    Opened target = TryOpen(storePath);
    if (!target.db) {
        *error = "cannot open " + storePath + ": " + target.reason;
        return false;
    }
    target.put.reset();
    target.erase.reset();
    Result r = CopyDatabase(source.db.get(), target.db.get());
    if (!r.ok()) {
        *error = "cannot write " + storePath + ": " + r.message;
        return false;
    }
    // The copy carries the source's journal mode; the store keeps its write-ahead log.
    Exec(target.db.get(), "PRAGMA journal_mode = WAL");
    SaveFolderWritten();
    return true;
}

}  // namespace th
