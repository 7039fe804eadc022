// The file store: one SQLite database per store file.
//
// Every write is its own transaction in WAL mode with synchronous=FULL, so a write is on disk
// when the call returns. Reads come from a write-through copy of the table loaded at open; a
// store does not see writes another process makes to the same file until it is reopened.
// Before SQLite opens a file, its bytes are checked (SaveFiles.h): SQLite would read a cut file
// as zeros and a damaged log as its prefix without a word. A file we cannot use is never
// deleted: it is renamed to "<path>.broken-<n>" first, and only when it is damaged or not ours;
// a log that is not the file's own, or that lost writes, is set aside or copied first. A good
// file that cannot be written (read-only, full disk) is read as it is; writes then wait in
// memory and go to the file with the next write that gets through.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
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
#include "platform/store/SaveFiles.h"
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
// A file is ours only when this table, exactly as written here, is all its schema holds: no
// trigger, view or index of anyone else's runs on it.
constexpr const char* kTableSql = R"sql(CREATE TABLE kv (
    key TEXT PRIMARY KEY NOT NULL,
    kind INTEGER NOT NULL,
    value
) WITHOUT ROWID)sql";
constexpr const char* kSetIdentity = R"sql(
PRAGMA application_id = 1414024022;
PRAGMA user_version = 1;
)sql";
static_assert(kApplicationId == 1414024022 && kSchemaVersion == 1,
              "keep kSetIdentity in step with the constants");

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

// Why the schema is not exactly the game's one table, or nothing when it is.
std::optional<std::string> ForeignSchema(sqlite3* db, Result* r) {
    bool table = false;
    std::string other;
    *r = QueryRows(db, "SELECT type, name, sql FROM sqlite_master", [&](sqlite3_stmt* st) {
        if (ColumnText(st, 0) == "table" && ColumnText(st, 1) == "kv" &&
            ColumnText(st, 2) == kTableSql)
            table = true;
        else if (other.empty())
            other = ColumnText(st, 0) + " \"" + ColumnText(st, 1) + "\"";
    });
    if (!r->ok()) return std::nullopt;
    if (!other.empty()) return "it holds more than the game's table (" + other + ")";
    if (!table) return std::string("it holds no table of the game");
    return std::nullopt;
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
    bool readOnly = false;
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

// A read-only run makes SQLite's side files ("-wal", "-shm") with the save's read-only mode.
// Once the save is writable again they must be too, or every write fails as a read-only
// database: they get the save's mode back (where the player may change them; file modes do not
// bind root).
void MatchSideFileModes(const std::string& path) {
    struct stat db {};
    if (::access(path.c_str(), W_OK) != 0 || ::stat(path.c_str(), &db) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (::access(side.c_str(), F_OK) != 0 || ::access(side.c_str(), W_OK) == 0) continue;
        if (::chmod(side.c_str(), db.st_mode & 0666) == 0)
            Log::Info("store: " + side + " was left read-only; it has the save's mode again");
    }
}

// Settings of every connection: nothing stored in a file runs code on it, and a file that has
// not yet shown it is good is never written back, not even by the checkpoint SQLite makes when
// the last connection closes (which would fold a foreign log into the save).
void GuardConnection(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Opens an existing file that has passed the checks of SaveFiles.h. An immutable open reads
// the main file alone, without its log.
Opened TryOpen(const std::string& path, Access access = Access::ReadWrite) {
    if (access == Access::ReadWrite) MatchSideFileModes(path);
    sqlite3* raw = nullptr;
    const int rc = access == Access::ReadWrite
                       ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr)
                   : access == Access::ReadOnly
                       ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr)
                       : sqlite3_open_v2(FileUri(path).c_str(), &raw,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK)
        return Unusable(rc, std::string("it cannot be opened: ") +
                                (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    GuardConnection(db.get());
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // Identity first, so a file of another application is not modified before it is moved.
    Header header;
    Result r = ReadHeader(db.get(), &header);
    if (!r.ok()) return Unusable(r.rc, "it is not a readable database: " + r.message);
    if (IsEmpty(header)) return Unusable(SQLITE_NOTADB, "it holds no store");
    if (auto why = NotOurs(header)) return Unusable(SQLITE_NOTADB, *why);
    if (auto why = ForeignSchema(db.get(), &r)) return Unusable(SQLITE_NOTADB, *why);
    if (!r.ok()) return Unusable(r.rc, "its schema cannot be read: " + r.message);
    std::string check;
    r = QueryRows(db.get(), "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        if (check.empty()) check = ColumnText(st, 0);
    });
    if (!r.ok()) return Unusable(r.rc, "its integrity check failed: " + r.message);
    if (check != "ok") return Unusable(SQLITE_CORRUPT, "its integrity check failed: " + check);

    Opened out;
    if (access != Access::ReadWrite) {
        // A good file we only read: its values as they are, nothing written, no statements.
        r = ReadRows(db.get(), &out);
        if ((r.rc & 0xff) == SQLITE_ERROR) r.rc = SQLITE_CORRUPT;
        if (!r.ok()) return Unusable(r.rc, "its values cannot be read: " + r.message);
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

    r = ReadRows(db.get(), &out);
    // Our id but no readable table: another program changed the layout.
    if ((r.rc & 0xff) == SQLITE_ERROR) r.rc = SQLITE_CORRUPT;
    if (!r.ok()) return Unusable(r.rc, "its values cannot be read: " + r.message);
    r = Prepare(db.get(), "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)",
                &out.put);
    if (r.ok()) r = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1", &out.erase);
    if (!r.ok()) return Unusable(r.rc, "its table cannot be written: " + r.message);
    // Shown good: from now on the last close folds the log into the file, as usual.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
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

// The first "<path>.broken-<n>" that names no file, with none of its side files either.
std::string FreeBrokenName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string target = path + ".broken-" + std::to_string(n);
        if (!Exists(target) && !Exists(target + "-wal") && !Exists(target + "-shm") &&
            !Exists(target + "-journal"))
            return target;
    }
}

// Renames the file and its SQLite side files to the first free "<path>.broken-<n>". The side
// files keep their suffixes so the moved copy still opens with all its data. They go first: a
// leftover write-ahead log next to a fresh file would be replayed into it.
std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
    const std::string target = FreeBrokenName(path);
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

// A log beside the save that cannot be its own ("-wal" or "-journal"): moved to
// "<path>.broken-<n><suffix>" beside a byte-for-byte copy of the save as "<path>.broken-<n>",
// before SQLite could replay it into the save. The save then opens as it was without it.
bool SetLogAside(const std::string& path, const char* suffix, const std::string& why) {
    const std::string target = FreeBrokenName(path);
    std::string error;
    std::error_code ec;
    if (CopyFileBytes(path, target, &error)) fs::rename(path + suffix, target + suffix, ec);
    if (!error.empty() || ec) {
        if (ec) error = "cannot rename " + path + suffix + ": " + ec.message();
        fs::remove(target, ec);
        Log::Error("store: " + path + suffix + " does not belong to " + path + " (" + why +
                   ") and cannot be set aside: " + error);
        return false;
    }
    SyncDirectory(fs::path(path).parent_path());
    Log::Warning("store: " + path + suffix + " does not belong to " + path + " (" + why +
                 "); moved it to " + target + suffix + ", with a copy of the save as " + target +
                 ", and opened the save without it");
    return true;
}

// Recovery keeps a damaged log's prefix and drops the rest: say how many acknowledged writes
// that loses, and keep both files as they were, first.
void KeepDamagedLog(const std::string& path, const LogScan& log) {
    const std::string target = FreeBrokenName(path);
    std::string error;
    const bool kept = CopyFileBytes(path, target, &error) &&
                      CopyFileBytes(path + "-wal", target + "-wal", &error);
    if (!kept) {
        std::error_code ec;
        fs::remove(target, ec);
    } else {
        SyncDirectory(fs::path(path).parent_path());
    }
    const std::string count =
        (log.lostAtLeast ? "at least " : "") + std::to_string(log.lostWrites) +
        (log.lostWrites == 1 ? " acknowledged write" : " acknowledged writes");
    Log::Warning("store: the write-ahead log of " + path + " is damaged: " + count +
                 " after the damage " + (log.lostWrites == 1 ? "is" : "are") + " lost; " +
                 (kept ? "both files as they were are kept as " + target + " and " + target + "-wal"
                       : "no copy could be kept (" + error + ")"));
}

bool FsyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Makes a new store at `path`: built whole in a file of its own, then given its name only if
// no file has it yet (another process may be doing the same), so a store file never exists
// half made. False only when no store is there afterwards.
bool CreateFresh(const std::string& path, std::string* error) {
    const std::string temp = path + ".new-" + std::to_string(::getpid());
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(temp + suffix, ec);
    Result r;
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(temp.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Db db(raw);
        r = rc == SQLITE_OK ? Exec(db.get(), "PRAGMA journal_mode = WAL")
                            : Result{rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
        if (r.ok()) r = Exec(db.get(), "BEGIN IMMEDIATE");
        if (r.ok()) r = Exec(db.get(), kTableSql);
        if (r.ok()) r = Exec(db.get(), kSetIdentity);
        if (r.ok()) r = Exec(db.get(), "COMMIT");
        // Closing folds the log into the file: the new store is one file.
    }
    bool ok = r.ok() && FsyncFile(temp);
    if (!ok && error) *error = "cannot make " + temp + ": " + (r.ok() ? "sync failed" : r.message);
    if (ok && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        // A file system without hard links: a rename, unless a store appeared meanwhile.
        if (!Exists(path)) fs::rename(temp, path, ec);
        if (ec && error) *error = "cannot name " + path + ": " + ec.message();
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(temp + suffix, ec);
    SyncDirectory(fs::path(path).parent_path());
    return Exists(path);
}

// Who a path names, to notice the file being deleted or replaced under an open store.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool known = false;
    static FileId Of(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return {};
        return {st.st_dev, st.st_ino, true};
    }
    bool operator==(const FileId& o) const {
        return known == o.known && dev == o.dev && ino == o.ino;
    }
};

// Which opener of a store file may check it byte by byte: a lock (flock, apart from SQLite's
// own fcntl locks) on the file itself. An opener that holds it alone reads the file, its log and
// sets them aside as it must; one that finds the file held by a live store waits for any check
// to end and opens it as it is, since that store's log is being written and is no damaged one.
// Every open store keeps a shared hold for its lifetime.
class OpenerLock {
public:
    OpenerLock() = default;
    OpenerLock(const OpenerLock&) = delete;
    OpenerLock& operator=(const OpenerLock&) = delete;
    OpenerLock(OpenerLock&& o) noexcept : fd_(o.fd_), alone_(o.alone_) { o.fd_ = -1; }
    ~OpenerLock() { Release(); }

    // Takes the lock on the file at `path` (which exists); false when it cannot be opened, and
    // then no other store is told apart (a folder we cannot read from is not ours to check).
    bool Take(const std::string& path) {
        for (int tries = 0; tries < 8; ++tries) {
            Release();
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd_ < 0) return false;
            alone_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
            if (!alone_) ::flock(fd_, LOCK_SH);  // waits while another opener checks
            struct stat held {
            }, named{};
            if (::fstat(fd_, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return true;
            // The file was replaced while we waited (set aside, made anew): take the new one.
        }
        Release();
        return false;
    }
    // Alone with the file: no other store has it open.
    bool alone() const { return fd_ < 0 || alone_; }
    // From checking to using: other openers may now open the file too.
    void Share() {
        if (fd_ >= 0) ::flock(fd_, LOCK_SH);
        alone_ = false;
    }
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool alone_ = true;
};

class SqliteStore final : public KeyValueStore {
public:
    // `problem` is why the file cannot be written (empty when it can).
    SqliteStore(std::string path, Opened opened, std::string problem, OpenerLock lock)
        : path_(std::move(path)), values_(std::move(opened.values)), lock_(std::move(lock)) {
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

    // Replaces every value with `values`, in one transaction (an import).
    bool ReplaceAll(const ValueMap& values, std::string* error) {
        if (readOnly_ || !saving()) {
            *error = path_ + " cannot be written: " + problem_;
            return false;
        }
        Result r = Exec(db_.get(), "BEGIN IMMEDIATE");
        if (r.ok()) r = Exec(db_.get(), "DELETE FROM kv");
        bool ok = r.ok();
        if (!ok) *error = "cannot write to " + path_ + ": " + r.message;
        values.ForEach([&](const std::string& key, const StoreValue& value) {
            ok = ok && WriteOne(key, value, error);
        });
        if (ok) {
            r = Exec(db_.get(), "COMMIT");
            ok = r.ok();
            if (!ok) *error = "cannot write to " + path_ + ": " + r.message;
        }
        if (!ok) {
            if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
            return false;
        }
        values_ = values;
        return true;
    }

private:
    void Adopt(Opened opened) {
        db_ = std::move(opened.db);
        put_ = std::move(opened.put);
        erase_ = std::move(opened.erase);
        readOnly_ = opened.readOnly;
        fileId_ = FileId::Of(path_);
        logId_ = FileId::Of(path_ + "-wal");
    }

    // Why the files this store writes are no longer the ones its path names (deleted, or
    // replaced by another file), or nothing. Writes to them would be acknowledged and lost.
    std::optional<std::string> Vanished() const {
        if (!(FileId::Of(path_) == fileId_))
            return path_ + " was deleted or replaced while the game ran";
        if (logId_.known && !(FileId::Of(path_ + "-wal") == logId_))
            return path_ + "-wal was deleted or replaced while the game ran";
        return std::nullopt;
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
        if (!vanished_.empty()) return false;
        if (auto why = Vanished()) {
            // The game plays on from memory; nothing is written to files no one will read.
            vanished_ = *why;
            NotSaving(vanished_ + "; what is played from now on is not saved");
            return false;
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
    FileId fileId_, logId_;
    std::string vanished_;  // set once the files are gone: no write is kept after that
    ValueMap values_;
    OpenerLock lock_;
    // Values the file does not hold yet, in key order; nothing for a delete.
    std::map<std::string, std::optional<StoreValue>> unsaved_;
    std::string problem_;
};

// Opens a good file we cannot write for reading only.
Opened OpenForReading(const std::string& path) {
    Opened opened = TryOpen(path, Access::ReadOnly);
    if (!opened.db && !opened.damaged) {
        // Read-only connections still need a shared-memory file beside the database; where
        // none can be made, reading the file as unchanging is all that is left. That reads no
        // write-ahead log: refuse rather than show old values.
        if (HasData(path + "-wal"))
            return Unusable(SQLITE_CANTOPEN, "its write-ahead log cannot be read in this folder");
        Opened immutable = TryOpen(path, Access::Immutable);
        if (immutable.db || immutable.damaged) return immutable;
    }
    return opened;
}

}  // namespace

namespace {

// The first of the store file and its side files that is there but is no regular file (SQLite
// would wait on a FIFO), or nothing.
std::optional<std::string> NotAFile(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (Exists(path + suffix) && !fs::is_regular_file(path + suffix, ec)) return path + suffix;
    return std::nullopt;
}

// The checks of SaveFiles.h and SQLite's own, in order, for the store file at `path` that the
// game is about to open; logs are set aside or kept on the way. The result is TryOpen's.
Opened CheckAndOpen(const std::string& path) {
    LogScan log = ScanLog(path);
    const std::optional<std::string> foreign = ForeignLog(path, log);
    if (foreign) log = {};
    // A main file that is no whole save goes aside with everything beside it.
    if (auto why = CheckMainFile(path, log)) return Unusable(SQLITE_CORRUPT, *why);
    if (foreign && !SetLogAside(path, "-wal", *foreign)) return Unusable(SQLITE_CANTOPEN, *foreign);
    // The game's stores keep a write-ahead log; a rollback journal is another program's.
    if (HasData(path + "-journal") &&
        !SetLogAside(path, "-journal", "a store of the game keeps no rollback journal"))
        return Unusable(SQLITE_CANTOPEN,
                        "a rollback journal that is not the game's lies beside it");
    if (log.lostWrites > 0) KeepDamagedLog(path, log);
    Opened opened = TryOpen(path);
    // Not a store with its log, but a good one without: the log is another file's.
    if (!opened.db && opened.damaged && log.committedFrames > 0 && !CheckMainFile(path, {}) &&
        TryOpen(path, Access::Immutable).db) {
        if (!SetLogAside(path, "-wal", "the save does not read with it: " + opened.reason))
            return opened;
        opened = TryOpen(path);
    }
    return opened;
}

std::unique_ptr<SqliteStore> OpenStore(const std::string& path) {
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
    if (auto odd = NotAFile(path)) {
        Log::Error("store: " + *odd + " is not a file");
        return nullptr;
    }
    std::string error;
    if (!Exists(file) && !CreateFresh(path, &error)) {
        Log::Error("store: cannot open " + path + ": " + error);
        return nullptr;
    }

    OpenerLock lock;
    lock.Take(path);
    if (!lock.alone()) {
        // Another store has the file open and may be writing its log: open it as it is.
        Opened shared = TryOpen(path);
        if (!shared.db) {
            Log::Error("store: cannot open " + path +
                       ", which another process has open: " + shared.reason);
            return nullptr;
        }
        return std::make_unique<SqliteStore>(path, std::move(shared), "", std::move(lock));
    }
    Opened opened = CheckAndOpen(path);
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
        const auto moved = MoveAside(path, &error);
        if (!moved) {
            Log::Error("store: " + path + " cannot be used (" + opened.reason +
                       ") and cannot be moved aside: " + error);
            return nullptr;
        }
        Log::Warning("store: " + path + " cannot be used (" + opened.reason + "); moved it to " +
                     *moved + " and started a fresh store");
        cannotWrite.clear();
        // The lock went aside with the old file: hold the new one.
        opened = CreateFresh(path, &error) ? TryOpen(path) : Unusable(SQLITE_CANTOPEN, error);
        lock.Take(path);
    }
    if (!opened.db) {
        Log::Error("store: cannot open " + path + ": " + opened.reason);
        return nullptr;
    }
    if (opened.unreadableRows > 0)
        Log::Warning("store: " + path + " has " + std::to_string(opened.unreadableRows) +
                     " values this version cannot read; they read as defaults");
    lock.Share();
    return std::make_unique<SqliteStore>(path, std::move(opened), cannotWrite, std::move(lock));
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path) {
    return OpenStore(path);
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

// Opens `file` as a store to copy from; fails unless it is a complete, undamaged store of ours,
// with a log (if any) that is its own and whole.
Opened OpenSource(const std::string& file, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || !HasData(file)) {
        *error = file + " is not a saved game (no such file, or it is empty)";
        return {};
    }
    if (auto odd = NotAFile(file)) {
        *error = file + " is not a saved game: " + *odd + " is not a file";
        return {};
    }
    const LogScan log = ScanLog(file);
    std::optional<std::string> why = ForeignLog(file, log);
    if (why)
        why = "the write-ahead log beside it does not belong to it (" + *why + ")";
    else if (log.lostWrites > 0)
        why = "the write-ahead log beside it is damaged";
    else if (HasData(file + "-journal"))
        why = "a rollback journal lies beside it";
    else
        why = CheckMainFile(file, log);
    if (why) {
        *error = file + " is not a saved game: " + *why;
        return {};
    }
    Opened source = OpenForReading(file);
    if (!source.db) {
        *error = file + " is not a saved game: " + source.reason;
    } else if (source.unreadableRows > 0) {
        *error = file + " holds " + std::to_string(source.unreadableRows) +
                 " values this version cannot read";
        source.db.reset();
    }
    return source;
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
    // The store as the game opens it (a damaged one is moved aside first); the values, and only
    // the values, are copied into it: nothing else of the imported file is ever adopted.
    auto store = OpenStore(storePath);
    if (!store || !store->saving()) {
        *error = storePath + " cannot be written" + (store ? ": " + store->problem() : "");
        return false;
    }
    if (!store->ReplaceAll(source.values, error)) return false;
    SaveFolderWritten();
    return true;
}

}  // namespace th
