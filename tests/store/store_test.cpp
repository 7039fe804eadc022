// The key-value store backends: the shared rules run against both, then what only the file
// store does (survive a killed process, set aside damaged files, share a file).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

namespace th {
namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "trailhead-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own; returns the first column of the first
// row (or "" when there is none).
std::string RawSql(const std::string& path, const std::string& sql) {
    struct FirstValue {
        std::string text;
        bool seen = false;
    } first;
    auto onRow = [](void* out, int, char** values, char**) {
        auto* first = static_cast<FirstValue*>(out);
        if (!first->seen && values[0]) first->text = values[0];
        first->seen = true;
        return 0;
    };
    sqlite3* db = nullptr;
    char* error = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
    } else {
        sqlite3_busy_timeout(db, 5000);
        if (sqlite3_exec(db, sql.c_str(), onRow, &first, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return first.text;
}

bool SameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string Describe(const std::optional<StoreValue>& v) {
    if (!v) return "(absent)";
    std::ostringstream out;
    if (const auto* i = std::get_if<std::int32_t>(&*v)) out << "int " << *i;
    if (const auto* f = std::get_if<float>(&*v))
        out << "float " << *f << " (bits 0x" << std::hex << std::bit_cast<std::uint32_t>(*f) << ")";
    if (const auto* s = std::get_if<std::string>(&*v)) out << "string \"" << *s << "\"";
    return out.str();
}

void Write(KeyValueStore& store, const std::string& key, const StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Reads the key with the getter of the default's kind.
StoreValue ReadAs(const KeyValueStore& store, const std::string& key, const StoreValue& def) {
    if (const auto* i = std::get_if<std::int32_t>(&def)) return store.GetInt(key, *i);
    if (const auto* f = std::get_if<float>(&def)) return store.GetFloat(key, *f);
    return store.GetString(key, std::get<std::string>(def));
}

// Defaults no sample value uses, one per kind.
const StoreValue kDefaults[] = {std::int32_t{424242}, 4.25f, std::string("<default>")};

testing::AssertionResult Holds(const KeyValueStore& store, const std::string& key,
                               const StoreValue& expected) {
    const auto got = store.Get(key);
    if (!got || !SameValue(*got, expected))
        return testing::AssertionFailure() << "Get(\"" << key << "\") is " << Describe(got)
                                           << ", expected " << Describe(expected);
    const StoreValue typed = ReadAs(store, key, kDefaults[expected.index()]);
    if (!SameValue(typed, expected))
        return testing::AssertionFailure()
               << "typed read of \"" << key << "\" is " << Describe(typed) << ", expected "
               << Describe(expected);
    if (!store.HasKey(key))
        return testing::AssertionFailure() << "HasKey(\"" << key << "\") is false";
    return testing::AssertionSuccess();
}

// Every other-kind getter on the key returns the default it is given.
testing::AssertionResult OtherKindsReadDefaults(const KeyValueStore& store, const std::string& key,
                                                std::size_t kind) {
    for (std::size_t other = 0; other < 3; ++other) {
        if (other == kind) continue;
        const StoreValue got = ReadAs(store, key, kDefaults[other]);
        if (!SameValue(got, kDefaults[other]))
            return testing::AssertionFailure()
                   << "reading \"" << key << "\" as another kind gave " << Describe(got);
    }
    return testing::AssertionSuccess();
}

// ---- Rules both backends keep ----

struct Backend {
    const char* name;
    bool persistent;
    std::unique_ptr<KeyValueStore> (*open)(const std::string& path);
};

const Backend kBackends[] = {
    {"Memory", false, [](const std::string&) { return MakeMemoryStore(); }},
    {"Sqlite", true, [](const std::string& path) { return OpenSqliteStore(path); }},
};

void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

class KeyValueStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        store_ = GetParam().open(path_);
        ASSERT_NE(store_, nullptr);
    }

    // Closes and opens the store again; the memory store just carries on.
    void Reopen() {
        if (!GetParam().persistent) return;
        store_.reset();
        store_ = GetParam().open(path_);
        ASSERT_NE(store_, nullptr);
    }

    TempDir dir_;
    std::string path_ = dir_.File("store.db");
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreTest, ValuesRoundTripExactly) {
    const std::pair<std::string, StoreValue> samples[] = {
        {"int.zero", std::int32_t{0}},
        {"int.minus-one", std::int32_t{-1}},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"float.tenth", 0.1f},
        {"float.eight", 8.0f},
        {"float.negative-zero", -0.0f},
        {"float.max", FLT_MAX},
        {"float.lowest", -FLT_MAX},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", std::string()},
        {"string.quotes", std::string("it's \"quoted\"'); DROP TABLE kv; --")},
        {"string.lines", std::string("line one\nline two\r\n\ttabbed")},
        {"string.utf8", std::string("Grüße, 東京 🚗")},
        {"string.nul", std::string("before\0after", 12)},
        {"", std::string("the empty key")},
        {"key with 'quotes'\nand a newline", std::int32_t{7}},
        {std::string("key\0nul", 7), 1.5f},
        {"key", std::string("distinct from \"key\\0nul\"")},
    };
    for (const auto& [key, value] : samples)
        Write(*store_, key, value);
    for (const auto& [key, value] : samples)
        EXPECT_TRUE(Holds(*store_, key, value));
    Reopen();
    for (const auto& [key, value] : samples)
        EXPECT_TRUE(Holds(*store_, key, value)) << "reopened";
}

TEST_P(KeyValueStoreTest, AbsentAndOtherKindReadsReturnTheCallersDefault) {
    const StoreValue stored[] = {std::int32_t{5}, 2.5f, std::string("text")};
    const char* keys[] = {"int", "float", "string"};
    for (std::size_t k = 0; k < 3; ++k)
        Write(*store_, keys[k], stored[k]);

    auto check = [&] {
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_TRUE(OtherKindsReadDefaults(*store_, keys[k], k));
            EXPECT_TRUE(Holds(*store_, keys[k], stored[k]));
        }
        EXPECT_FALSE(store_->HasKey("absent"));
        EXPECT_FALSE(store_->Get("absent").has_value());
        // Each read gets its own default; nothing is remembered from an earlier read.
        const StoreValue defaults[] = {std::int32_t{7}, std::int32_t{-3}, 1.5f,
                                       -0.0f,           std::string("a"), std::string()};
        for (const auto& def : defaults) {
            const StoreValue got = ReadAs(*store_, "absent", def);
            EXPECT_TRUE(SameValue(got, def)) << Describe(got) << " for " << Describe(def);
        }
    };
    check();
    Reopen();
    check();
}

// "k<from><to>", built by appending (GCC 12 at -O3 warns, -Wrestrict, about `"k" + std::string`).
std::string Key(std::size_t from, std::size_t to) {
    std::string key = "k";
    key += std::to_string(from);
    key += std::to_string(to);
    return key;
}

TEST_P(KeyValueStoreTest, WritingAnotherKindReplacesTheValue) {
    const StoreValue values[] = {std::int32_t{11}, 0.5f, std::string("replaced")};
    for (std::size_t from = 0; from < 3; ++from)
        for (std::size_t to = 0; to < 3; ++to) {
            const std::string key = Key(from, to);
            Write(*store_, key, values[from]);
            Write(*store_, key, values[to]);
        }
    auto check = [&] {
        for (std::size_t from = 0; from < 3; ++from)
            for (std::size_t to = 0; to < 3; ++to) {
                const std::string key = Key(from, to);
                EXPECT_TRUE(Holds(*store_, key, values[to]));
                EXPECT_TRUE(OtherKindsReadDefaults(*store_, key, to));
            }
    };
    check();
    Reopen();
    check();
}

TEST_P(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKey) {
    store_->SetString("gone", "soon");
    store_->SetInt("kept", 3);
    store_->DeleteKey("gone");
    store_->DeleteKey("never-there");

    auto check = [&] {
        EXPECT_FALSE(store_->HasKey("gone"));
        EXPECT_FALSE(store_->Get("gone").has_value());
        EXPECT_EQ(store_->GetString("gone", "def"), "def");
        EXPECT_FALSE(store_->HasKey("never-there"));
        EXPECT_TRUE(Holds(*store_, "kept", std::int32_t{3}));
    };
    check();
    Reopen();
    check();

    store_->SetFloat("gone", 1.25f);
    Reopen();
    EXPECT_TRUE(Holds(*store_, "gone", 1.25f));
}

TEST_P(KeyValueStoreTest, SaveIsSafeAtAnyTime) {
    store_->Save();
    store_->SetInt("a", 1);
    store_->Save();
    store_->Save();
    store_->SetInt("a", 2);
    Reopen();
    store_->Save();
    EXPECT_TRUE(Holds(*store_, "a", std::int32_t{2}));
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreTest, testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- File store only ----

class SqliteStoreTest : public testing::Test {
protected:
    TempDir dir_;
    std::string path_ = dir_.File("store.db");
};

// Kills the child (if it still runs) and reaps it when the test leaves early.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Kill() { kill(pid_, SIGKILL); }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

TEST_F(SqliteStoreTest, AcknowledgedWritesSurviveAKilledProcess) {
    // Each round a child writes until it is killed, partway through, on the file the previous
    // round's child was killed writing to.
    const int killAfter[] = {1, 40, 250};
    std::vector<std::int32_t> lastAcked;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = OpenSqliteStore(path_);
            if (!store) _exit(2);
            const std::string prefix = "r" + std::to_string(round) + ".";
            for (std::int32_t i = 0; i < 1'000'000; ++i) {
                store->SetInt(prefix + std::to_string(i), i);
                store->SetInt(prefix + "last", i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
            _exit(0);
        }
        close(fds[1]);
        Child child(pid);
        std::int32_t acked = -1;
        std::int32_t i = 0;
        int count = 0;
        while (read(fds[0], &i, sizeof i) == sizeof i) {
            acked = i;
            if (++count == killAfter[round]) child.Kill();
        }
        close(fds[0]);
        const int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, status " << status;
        ASSERT_GE(acked, killAfter[round] - 1);
        lastAcked.push_back(acked);
    }

    LogCapture log;
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    for (int round = 0; round < 3; ++round) {
        const std::string prefix = "r" + std::to_string(round) + ".";
        for (std::int32_t i = 0; i <= lastAcked[round]; ++i)
            ASSERT_EQ(store->GetInt(prefix + std::to_string(i), -1), i) << prefix << i;
        EXPECT_GE(store->GetInt(prefix + "last", -1), lastAcked[round]);
    }
    store.reset();
    EXPECT_EQ(RawSql(path_, "PRAGMA integrity_check"), "ok");
    // The mode the durability rests on; a power cut cannot be simulated here.
    EXPECT_EQ(RawSql(path_, "PRAGMA journal_mode"), "wal");
    EXPECT_FALSE(fs::exists(path_ + ".broken-1"));
}

TEST_F(SqliteStoreTest, ProcessesSharingAFileKeepEachOthersWrites) {
    // Two processes open the same new file at the same moment and write different keys.
    constexpr int kWrites = 60;
    const std::string names[] = {"a", "b"};
    for (int round = 0; round < 3; ++round) {
        const std::string path = dir_.File("shared" + std::to_string(round) + ".db");
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<std::unique_ptr<Child>> children;
        for (const auto& name : names) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) != 0) _exit(4);
                LogCapture log;
                const int code = [&] {
                    auto store = OpenSqliteStore(path);
                    if (!store) return 2;
                    for (int i = 0; i < kWrites; ++i)
                        store->SetInt(name + std::to_string(i), i);
                    for (int i = 0; i < kWrites; ++i)
                        if (store->GetInt(name + std::to_string(i), -1) != i) return 3;
                    return 0;
                }();
                for (const auto& line : log.lines())
                    std::fprintf(stderr, "child %s: %s\n", name.c_str(), line.c_str());
                _exit(code != 0 ? code : log.lines().empty() ? 0 : 1);
            }
            children.push_back(std::make_unique<Child>(pid));
        }
        close(go[0]);
        close(go[1]);  // both children start
        for (auto& child : children) {
            const int status = child->Wait();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "child failed, status " << status << " (1: logged a problem)";
        }

        LogCapture log;
        auto store = OpenSqliteStore(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        for (const auto& name : names)
            for (int i = 0; i < kWrites; ++i)
                EXPECT_EQ(store->GetInt(name + std::to_string(i), -1), i) << name << i;
        store.reset();
        EXPECT_EQ(RawSql(path, "PRAGMA integrity_check"), "ok");
        EXPECT_FALSE(fs::exists(path + ".broken-1"));
    }
}

// A real store file with enough values to span many pages.
void MakeStore(const std::string& path) {
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->SetString("kept", "from before");
    for (int i = 0; i < 300; ++i)
        store->SetString("filler" + std::to_string(i), std::string(200, 'x'));
}

struct DamageCase {
    const char* name;
    void (*make)(const std::string& path);
    bool withWal;  // a -wal file sits next to it and must move with it
};

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const std::string& path) {
         std::string bytes = "not a database at all\n";
         for (int i = 0; i < 8192; ++i)
             bytes += static_cast<char>(i * 37);
         WriteBytes(path, bytes);
         WriteBytes(path + "-wal", "garbage log");
     },
     true},
    {"OtherApplication",
     [](const std::string& path) {
         RawSql(path,
                "PRAGMA application_id = 305419896;"
                "CREATE TABLE scores (name TEXT, points INTEGER);"
                "INSERT INTO scores VALUES ('ann', 10);");
     },
     false},
    {"OtherApplicationWithoutId",
     [](const std::string& path) {
         // Even a table of the same name does not make it ours.
         RawSql(path,
                "CREATE TABLE kv (key TEXT PRIMARY KEY, kind INTEGER, value);"
                "INSERT INTO kv VALUES ('kept', 2, 'theirs');");
     },
     false},
    {"UnknownVersion",
     [](const std::string& path) {
         MakeStore(path);
         RawSql(path, "PRAGMA user_version = 99");
     },
     false},
    {"DamagedPage",
     [](const std::string& path) {
         MakeStore(path);
         const auto middlePage = fs::file_size(path) / 2 / 4096 * 4096;
         std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(static_cast<std::streamoff>(middlePage));
         file << std::string(4096, '\x55');
     },
     false},
    {"Truncated",
     [](const std::string& path) {
         MakeStore(path);
         fs::resize_file(path, fs::file_size(path) / 2);
     },
     false},
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class SqliteDamagedFileTest : public testing::TestWithParam<DamageCase> {
protected:
    TempDir dir_;
    std::string path_ = dir_.File("store.db");
};

TEST_P(SqliteDamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(path_);
    ASSERT_FALSE(fs::exists(path_ + "-wal") && !GetParam().withWal) << "left a log behind";
    const std::string original = ReadBytes(path_);
    const std::string originalWal = GetParam().withWal ? ReadBytes(path_ + "-wal") : "";
    ASSERT_FALSE(original.empty());

    {
        LogCapture log;
        auto store = OpenSqliteStore(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log.Contains(path_ + ".broken-1")) << "no log line names the moved file";
        EXPECT_FALSE(store->HasKey("kept"));
        EXPECT_EQ(store->GetString("kept", "def"), "def");
        store->SetInt("fresh", 7);
    }
    EXPECT_EQ(ReadBytes(path_ + ".broken-1"), original);
    if (GetParam().withWal) {
        EXPECT_EQ(ReadBytes(path_ + ".broken-1-wal"), originalWal);
    }

    // The fresh file is a good store: it opens quietly and keeps what was written.
    LogCapture log;
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(store->GetInt("fresh", -1), 7);
    EXPECT_FALSE(fs::exists(path_ + ".broken-2"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteDamagedFileTest, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, BrokenCopiesTakeTheFirstFreeNumber) {
    WriteBytes(path_ + ".broken-1", "an earlier broken copy");
    WriteBytes(path_ + ".broken-2-wal", "the log of another one");
    WriteBytes(path_, std::string(4096, '\x7f'));

    LogCapture log;
    ASSERT_NE(OpenSqliteStore(path_), nullptr);
    EXPECT_TRUE(log.Contains(path_ + ".broken-3"));
    EXPECT_EQ(ReadBytes(path_ + ".broken-1"), "an earlier broken copy");
    EXPECT_EQ(ReadBytes(path_ + ".broken-2-wal"), "the log of another one");
    EXPECT_EQ(ReadBytes(path_ + ".broken-3"), std::string(4096, '\x7f'));
}

TEST_F(SqliteStoreTest, CreatesMissingFolders) {
    const std::string path = dir_.File("saves/profile one/settings.db");
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("volume", 8);
    store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("volume"), 8);
}

TEST_F(SqliteStoreTest, GivesNothingWhenNoFileCanBeCreated) {
    WriteBytes(dir_.File("a-file"), "in the way");
    const std::string path = dir_.File("a-file/store.db");
    LogCapture log;
    EXPECT_EQ(OpenSqliteStore(path), nullptr);
    EXPECT_TRUE(log.Contains(path)) << "no log line says why";
    EXPECT_EQ(ReadBytes(dir_.File("a-file")), "in the way");
}

TEST_F(SqliteStoreTest, FailedWriteIsLoggedAndNotReportedAsStored) {
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    store->SetInt("speed", 1);
    RawSql(path_, "DROP TABLE kv");  // another program breaks the file under us

    LogCapture log;
    store->SetInt("speed", 2);
    store->SetString("name", "new");
    store->DeleteKey("speed");
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.Contains("\"speed\""));
    EXPECT_EQ(store->GetInt("speed", -1), 1);
    EXPECT_FALSE(store->HasKey("name"));
}

}  // namespace
}  // namespace th
