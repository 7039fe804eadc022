// The file store: one SQLite database per store file.
//
// Every write is its own transaction in WAL mode with synchronous=FULL, so a write is on disk
// when the call returns. Reads come from a write-through copy of the table loaded at open; a
// store does not see writes another process makes to the same file until it is reopened.
// A file we cannot use is never deleted: it is renamed to "<path>.broken-<n>" first.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ValueMap.h"

namespace th {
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

// Errors that say nothing about the file itself (another process holds it, no memory, disk
// full). A file is never moved aside for one of these.
bool IsTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_INTERRUPT || primary == SQLITE_FULL;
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
            return StoreValue(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
        case kKindString:
            if (sqlite3_column_type(st, 2) != SQLITE_TEXT) return std::nullopt;
            return StoreValue(ColumnText(st, 2));
        default:
            return std::nullopt;
    }
}

// An open, checked store file, or why the file cannot be used.
struct Opened {
    Db db;  // declared first so the statements are finalized before it closes
    Statement put;
    Statement erase;
    ValueMap values;
    std::size_t unreadableRows = 0;
    bool created = false;
    // Set when db is null.
    bool damaged = false;  // the file itself is unusable (not a transient error)
    std::string reason;
};

Opened Unusable(int rc, std::string reason) {
    Opened out;
    out.damaged = !IsTransient(rc);
    out.reason = std::move(reason);
    return out;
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

Opened TryOpen(const std::string& path) {
    // Checked before SQLite sees the file: given a file that is not a database, SQLite would
    // still open (and may clear) a -wal file next to it, which is kept with the broken copy.
    if (!StartsLikeSqlite(path)) return Unusable(SQLITE_NOTADB, "it is not a SQLite database");
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK)
        return Unusable(rc, std::string("it cannot be opened: ") +
                                (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    // SQLite silently falls back to read-only when the file cannot be written.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        return Unusable(SQLITE_READONLY, "it cannot be opened for writing");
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

    Opened out;
    if (empty) {
        r = CreateSchema(db.get(), &header);
        if (!r.ok()) return Unusable(r.rc, "the store cannot be created in it: " + r.message);
        if (auto why = NotOurs(header)) return Unusable(SQLITE_NOTADB, *why);
        out.created = true;
    }

    r = QueryRows(db.get(), "SELECT key, kind, value FROM kv", [&](sqlite3_stmt* st) {
        if (auto value = ReadValue(st))
            out.values.Set(ColumnText(st, 0), std::move(*value));
        else
            ++out.unreadableRows;
    });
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
    SqliteStore(std::string path, Opened opened)
        : path_(std::move(path)),
          db_(std::move(opened.db)),
          put_(std::move(opened.put)),
          erase_(std::move(opened.erase)),
          values_(std::move(opened.values)) {}

    ~SqliteStore() override {
        put_.reset();
        erase_.reset();
        sqlite3* db = db_.release();
        if (sqlite3_close(db) != SQLITE_OK) {
            Log::Error("store: cannot close " + path_ + ": " + sqlite3_errmsg(db));
            sqlite3_close_v2(db);  // closes once whatever still holds it is done
        }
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
    void SetInt(const std::string& key, std::int32_t value) override { Put(key, value); }
    void SetFloat(const std::string& key, float value) override { Put(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    std::optional<StoreValue> Get(const std::string& key) const override {
        return values_.Get(key);
    }

    void DeleteKey(const std::string& key) override {
        sqlite3_stmt* st = erase_.get();
        if (Run(st, BindText(st, 1, key), "delete", key)) values_.Erase(key);
    }

    void Save() override {
        // PASSIVE never waits for readers or writers; every write is already durable in the log.
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                 nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
            Log::Warning("store: cannot checkpoint " + path_ + ": " + sqlite3_errmsg(db_.get()));
    }

private:
    static int BindText(sqlite3_stmt* st, int index, const std::string& text) {
        return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    // The cache only changes once the value is on disk, so reads never show a lost write.
    void Put(const std::string& key, StoreValue value) {
        sqlite3_stmt* st = put_.get();
        int rc = BindText(st, 1, key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kKindInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kKindFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, kKindString);
            if (rc == SQLITE_OK) rc = BindText(st, 3, std::get<std::string>(value));
        }
        if (Run(st, rc, "save", key)) values_.Set(key, std::move(value));
    }

    // Runs one bound statement as its own transaction; logs and returns false on failure.
    bool Run(sqlite3_stmt* st, int bindRc, const char* what, const std::string& key) {
        int rc = bindRc;
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        const bool ok = rc == SQLITE_DONE;
        if (!ok)
            Log::Error(std::string("store: cannot ") + what + " \"" + key + "\" in " + path_ +
                       ": " + sqlite3_errmsg(db_.get()));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return ok;
    }

    std::string path_;
    Db db_;
    Statement put_;
    Statement erase_;
    ValueMap values_;
};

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
        if (ec) {
            Log::Error("store: cannot create the folder for " + path + ": " + ec.message());
            return nullptr;
        }
    }
    if (Exists(file) && !fs::is_regular_file(file, ec)) {
        Log::Error("store: " + path + " is not a file");
        return nullptr;
    }

    Opened opened = TryOpen(path);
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
    return std::make_unique<SqliteStore>(path, std::move(opened));
}

}  // namespace th
