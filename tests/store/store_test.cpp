// The key-value store backends: the shared rules run against both, then what only the file
// store does (survive a killed process, set aside damaged files, share a file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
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

// Owns one new directory for the object's life and removes the whole tree at the end. Copying is
// deleted because two owners would each delete the same tree.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string that
        // outlives the call, and path_ is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "trailhead-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload reports trouble through ec instead of throwing a
        // filesystem_error out of a destructor. What cannot be removed is left behind without
        // failing the test.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Only builds a path and creates nothing. The name may hold subfolders, and an empty name
    // gives the directory itself with a trailing slash, which some tests use.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// A file that is missing or cannot be opened reads as an empty string. Snapshot() relies on that
// for an absent log, while other callers assert that the bytes are not empty.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the next line can already read or open the file.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own; returns the first column of the first
// row (or "" when there is none).
std::string RawSql(const std::string& path, const std::string& sql) {
    // seen is kept apart from text because a first row holding NULL also leaves text empty.
    // Without the flag, a later row's value would be taken for the first one.
    struct FirstValue {
        std::string text;
        bool seen = false;
    } first;
    auto onRow = [](void* out, int, char** values, char**) {
        auto* first = static_cast<FirstValue*>(out);
        if (!first->seen && values[0]) first->text = values[0];
        first->seen = true;
        // A non-zero return would make sqlite3_exec stop and report SQLITE_ABORT, so rows after
        // the first are passed over rather than refused.
        return 0;
    };
    sqlite3* db = nullptr;
    char* error = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
    } else {
        // Waits up to five seconds for a lock held by another connection instead of failing at
        // once. Some tests run SQL here while a store has the same file open.
        sqlite3_busy_timeout(db, 5000);
        if (sqlite3_exec(db, sql.c_str(), onRow, &first, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    // Freeing a null message does nothing, so the success path needs no check. The close below
    // also runs after a failed open, since SQLite can hand out a handle even then.
    sqlite3_free(error);
    sqlite3_close(db);
    return first.text;
}

// Floats are compared by their bits: a NaN then equals the same NaN, and -0.0 differs from 0.0,
// both the reverse of what == says. Values of different kinds are never the same, even int 1 and
// float 1.0.
bool SameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Floats are shown with their bits as well, since two that differ can print alike. For example
// 1.5f gives "float 1.5 (bits 0x3fc00000)".
std::string Describe(const std::optional<StoreValue>& v) {
    if (!v) return "(absent)";
    std::ostringstream out;
    if (const auto* i = std::get_if<std::int32_t>(&*v)) out << "int " << *i;
    if (const auto* f = std::get_if<float>(&*v))
        out << "float " << *f << " (bits 0x" << std::hex << std::bit_cast<std::uint32_t>(*f) << ")";
    if (const auto* s = std::get_if<std::string>(&*v)) out << "string \"" << *s << "\"";
    return out.str();
}

// A variant holds one alternative, so just one of the three setters runs. The setter's result is
// dropped here; tests check the outcome with Holds().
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

// Checks a key through three separate routes: the untyped Get, the getter of the expected kind,
// and HasKey. A store that answers one correctly and another wrongly still fails, with the reason
// in the result.
testing::AssertionResult Holds(const KeyValueStore& store, const std::string& key,
                               const StoreValue& expected) {
    const auto got = store.Get(key);
    if (!got || !SameValue(*got, expected))
        return testing::AssertionFailure() << "Get(\"" << key << "\") is " << Describe(got)
                                           << ", expected " << Describe(expected);
    // index() picks the default of the same kind, so kDefaults has to follow the order of
    // StoreValue's alternatives. The default differs from the samples, so a getter that fell back
    // cannot pass: a stored 0 that was not found would read as 424242.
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
    // The numbers 0, 1 and 2 are the variant's kinds, the same order as kDefaults. The key's own
    // kind is skipped because there the stored value, not the default, is the right answer.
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
    // Tells Reopen() whether closing and opening again should bring the values back. A new memory
    // store would start empty, so it is not reopened.
    bool persistent;
    // A plain function pointer, which the table's lambdas can convert to because they capture
    // nothing. The memory backend ignores the path.
    std::unique_ptr<KeyValueStore> (*open)(const std::string& path);
};

const Backend kBackends[] = {
    {"Memory", false, [](const std::string&) { return MakeMemoryStore(); }},
    {"Sqlite", true, [](const std::string& path) { return OpenSqliteStore(path); }},
};

// GoogleTest finds this overload through the namespace of the type and prints the name; otherwise
// it would dump the struct's raw bytes in test listings and failures.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

// Runs each test below once per row of kBackends, each time with a store in a new directory, so no
// values carry over between tests or backends.
class KeyValueStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        store_ = GetParam().open(path_);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use store_
        // without a null check.
        ASSERT_NE(store_, nullptr);
    }

    // Closes and opens the store again; the memory store just carries on.
    void Reopen() {
        if (!GetParam().persistent) return;
        // The old store has to be gone before the new one opens. A plain assignment would open the
        // second while the first still held the file, and the test would no longer show what a
        // later run finds on disk.
        store_.reset();
        store_ = GetParam().open(path_);
        ASSERT_NE(store_, nullptr);
    }

    // The order of these members matters. path_ is built from dir_, and destruction runs
    // backwards, so store_ closes its file before dir_ deletes the folder.
    TempDir dir_;
    std::string path_ = dir_.File("store.db");
    std::unique_ptr<KeyValueStore> store_;
};

// The samples sit at the edges: integer limits, floats that == or decimal text would blur, and
// strings with quotes, line breaks and NUL bytes. The explicit lengths 12 and 7 keep what follows
// the NUL, and "key" next to "key\0nul" shows whether keys are cut there.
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
    // Everything is written before anything is read, so two keys that the store confused would
    // overwrite each other and show up in the loop below.
    for (const auto& [key, value] : samples)
        Write(*store_, key, value);
    for (const auto& [key, value] : samples)
        EXPECT_TRUE(Holds(*store_, key, value));
    Reopen();
    for (const auto& [key, value] : samples)
        EXPECT_TRUE(Holds(*store_, key, value)) << "reopened";
}

// k is both the position in these arrays and the kind's index, so the order int, float, string
// must match kDefaults.
TEST_P(KeyValueStoreTest, AbsentAndOtherKindReadsReturnTheCallersDefault) {
    const StoreValue stored[] = {std::int32_t{5}, 2.5f, std::string("text")};
    const char* keys[] = {"int", "float", "string"};
    for (std::size_t k = 0; k < 3; ++k)
        Write(*store_, keys[k], stored[k]);

    // Run once on the live store and once after reopening, so the rules are checked both for
    // values just set and for values loaded from the file.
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
    // The indices run from 0 to 2, so one digit each keeps the keys distinct: Key(0, 2) is "k02",
    // the key that held an int and then a string.
    std::string key = "k";
    key += std::to_string(from);
    key += std::to_string(to);
    return key;
}

// Covers the nine pairs of old and new kind, including a kind replaced by itself. For "k02" the
// int 11 is overwritten with "replaced"; afterwards the string must read back, and reading it as
// an int must give the caller's default, not 11.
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

// Also deletes a key that was never there, which must neither create it nor disturb its neighbour.
// The deletion has to hold after a reopen too.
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

    // A deleted key can be used again, here with a float where a string used to be.
    store_->SetFloat("gone", 1.25f);
    Reopen();
    EXPECT_TRUE(Holds(*store_, "gone", 1.25f));
}

// Calls Save() on an empty store, twice in a row, and again just after a reopen, none of which may
// lose a value.
TEST_P(KeyValueStoreTest, SaveIsSafeAtAnyTime) {
    store_->Save();
    store_->SetInt("a", 1);
    store_->Save();
    store_->Save();
    store_->SetInt("a", 2);
    // There is no Save() between the last SetInt and this reopen, so the 2 must have been kept by
    // the write itself; a store that wrote only on Save() would come back with 1.
    Reopen();
    store_->Save();
    EXPECT_TRUE(Holds(*store_, "a", std::int32_t{2}));
}

// The last argument names each run after its backend, such as Sqlite, instead of a number.
// GoogleTest accepts only letters, digits and underscores there.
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
        // Wait() sets pid_ to -1 once the child is reaped. Without this check, kill(-1, SIGKILL)
        // would go to every process the user is allowed to signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    // A copy would signal and reap the same pid a second time, when the system might already have
    // given it to another process.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Only sends the signal. The dead child keeps its pid until Wait() reaps it, so the number
    // cannot pass to another process in between.
    void Kill() { kill(pid_, SIGKILL); }
    // Returns the raw waitpid status, to be read with WIFEXITED, WIFSIGNALED and the like. It can
    // be used once, as pid_ is cleared.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

// The child reports a number through a pipe only after both of its writes have returned. Whatever
// number the parent has read must therefore be in the file later, although the child was killed
// without closing the store.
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
            // _exit leaves at once, without unwinding. Returning from the test body in the child
            // would run its copy of the fixture's destructors and delete the folder the parent is
            // still using.
            if (!store) _exit(2);
            const std::string prefix = "r" + std::to_string(round) + ".";
            // Far more writes than the parent lets through. A child that did reach the end would
            // exit normally and fail the WIFSIGNALED check below.
            for (std::int32_t i = 0; i < 1'000'000; ++i) {
                store->SetInt(prefix + std::to_string(i), i);
                store->SetInt(prefix + "last", i);
                // This is the acknowledgement. Four bytes go through a pipe in one piece, so the
                // parent never sees half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
            _exit(0);
        }
        // The parent must drop its own write end, or the read loop would never see the end of the
        // pipe after the child dies.
        close(fds[1]);
        Child child(pid);
        std::int32_t acked = -1;
        std::int32_t i = 0;
        int count = 0;
        // Reading goes on after the kill until the pipe is empty, since numbers sent before the
        // child died count as acknowledged too. acked can therefore end above the value at which
        // the kill was sent.
        while (read(fds[0], &i, sizeof i) == sizeof i) {
            acked = i;
            if (++count == killAfter[round]) child.Kill();
        }
        close(fds[0]);
        const int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, status " << status;
        // Numbers start at 0, so the 40th acknowledgement carries 39; hence the minus one.
        ASSERT_GE(acked, killAfter[round] - 1);
        lastAcked.push_back(acked);
    }

    LogCapture log;
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    // Recovering from a killed writer is ordinary and must log nothing. The streamed message is
    // evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    for (int round = 0; round < 3; ++round) {
        const std::string prefix = "r" + std::to_string(round) + ".";
        for (std::int32_t i = 0; i <= lastAcked[round]; ++i)
            ASSERT_EQ(store->GetInt(prefix + std::to_string(i), -1), i) << prefix << i;
        // At least, not equal: the child may have stored a higher number and been killed before it
        // could send it.
        EXPECT_GE(store->GetInt(prefix + "last", -1), lastAcked[round]);
    }
    store.reset();
    EXPECT_EQ(RawSql(path_, "PRAGMA integrity_check"), "ok");
    // The mode the durability rests on; a power cut cannot be simulated here.
    EXPECT_EQ(RawSql(path_, "PRAGMA journal_mode"), "wal");
    EXPECT_FALSE(fs::exists(path_ + ".broken-1"));
}

// The pipe is a starting gun. Both children block in read() until the last write end closes, then
// open the file that does not exist yet, which makes their creation of it collide.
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
                // A child that kept its own copy of the write end would hold the pipe open and
                // wait for itself forever.
                close(go[1]);
                char c;
                // End of file, a result of 0, is the signal to start; nothing is ever written to
                // this pipe, so any other result is an error.
                if (read(go[0], &c, 1) != 0) _exit(4);
                LogCapture log;
                // The lambda closes the store when it returns, so anything logged while closing is
                // also in the log when it is examined below.
                const int code = [&] {
                    auto store = OpenSqliteStore(path);
                    if (!store) return 2;
                    for (int i = 0; i < kWrites; ++i)
                        store->SetInt(name + std::to_string(i), i);
                    // Reads its own keys back while the other process may still be writing, so a
                    // store that lost its writes to the neighbour is caught here as well as in the
                    // parent.
                    for (int i = 0; i < kWrites; ++i)
                        if (store->GetInt(name + std::to_string(i), -1) != i) return 3;
                    return 0;
                }();
                for (const auto& line : log.lines())
                    std::fprintf(stderr, "child %s: %s\n", name.c_str(), line.c_str());
                // The exit code tells the parent what went wrong: 1 a logged problem, 2 no store,
                // 3 a value that did not read back, 4 a failed start. Zero needs both correct
                // values and an empty log.
                _exit(code != 0 ? code : log.lines().empty() ? 0 : 1);
            }
            // Held by pointer because Child can be neither copied nor moved, while a growing
            // vector has to move its elements.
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
    // The 300 values of 200 bytes come to 60,000 bytes, about 15 pages of 4096 before keys are
    // counted, so cutting or overwriting the middle hits stored data. The store closes on return,
    // and the damage cases need the finished file without a log beside it.
    auto store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    store->SetString("kept", "from before");
    for (int i = 0; i < 300; ++i)
        store->SetString("filler" + std::to_string(i), std::string(200, 'x'));
}

struct DamageCase {
    const char* name;
    // Creates the file at the path from nothing; it does not get an existing store to damage.
    // Cases that need one call MakeStore first.
    void (*make)(const std::string& path);
    bool withWal;  // a -wal file sits next to it and must move with it
};

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const std::string& path) {
         std::string bytes = "not a database at all\n";
         // 37 is odd, so i * 37 passes through all 256 byte values, 32 times over the 8192 steps.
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
         // A good store in everything but its version number, so only a check of that number can
         // turn it away.
         MakeStore(path);
         RawSql(path, "PRAGMA user_version = 99");
     },
     false},
    {"DamagedPage",
     [](const std::string& path) {
         MakeStore(path);
         // Integer division rounds down to the start of a page. With 21 pages, 86016 bytes, half
         // is 43008, which gives page 10 at offset 40960.
         const auto middlePage = fs::file_size(path) / 2 / 4096 * 4096;
         // Opening for both reading and writing keeps the rest of the file; an output-only stream
         // would have truncated it. The size stays the same, so the damage shows only in the
         // content.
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
    // SQLite reads the missing bytes of a short last page as zeros: the integrity check passes
    // and values change. The size must match the header's page count.
    {"CutByOneByte",
     [](const std::string& path) {
         MakeStore(path);
         fs::resize_file(path, fs::file_size(path) - 1);
     },
     false},
    {"CutByFiveBytes",
     [](const std::string& path) {
         MakeStore(path);
         fs::resize_file(path, fs::file_size(path) - 5);
     },
     false},
    {"CutByAWholePage",
     [](const std::string& path) {
         MakeStore(path);
         // The size is still a multiple of the page size after this cut, so a check for a partial
         // last page would not notice; the page count in the header does.
         fs::resize_file(path, fs::file_size(path) - 4096);
     },
     false},
    // A file that carries its own SQL: here a trigger that undoes every coin payout on disk.
    {"ForeignTrigger",
     [](const std::string& path) {
         MakeStore(path);
         RawSql(path,
                "CREATE TRIGGER eat AFTER INSERT ON kv BEGIN DELETE FROM kv WHERE key = 'Coins'; "
                "END;");
     },
     false},
    {"ForeignView",
     [](const std::string& path) {
         MakeStore(path);
         RawSql(path, "CREATE VIEW coins AS SELECT value FROM kv WHERE key = 'Coins';");
     },
     false},
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

// A store file in a folder of its own, for a table of cases.
template <class Case>
class SqliteCaseTest : public testing::TestWithParam<Case> {
protected:
    TempDir dir_;
    std::string path_ = dir_.File("store.db");
};

using SqliteDamagedFileTest = SqliteCaseTest<DamageCase>;

// The original bytes must end up unchanged under the first free .broken name, while a new, empty
// store takes over the old path and can be written at once.
TEST_P(SqliteDamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(path_);
    // Guards the table itself: a case that leaves a log but does not set withWal would have that
    // log go unchecked below.
    ASSERT_FALSE(fs::exists(path_ + "-wal") && !GetParam().withWal) << "left a log behind";
    // Has to be read before the store is opened, because opening is what moves the file away.
    const std::string original = ReadBytes(path_);
    const std::string originalWal = GetParam().withWal ? ReadBytes(path_ + "-wal") : "";
    ASSERT_FALSE(original.empty());

    {
        LogCapture log;
        auto store = OpenSqliteStore(path_);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log.Contains(path_ + ".broken-1")) << "no log line names the moved file";
        // Most of the damaged files hold a "kept" value in some form, so finding it here would
        // mean that the refused content had leaked into the new store.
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

// Number 2 counts as taken although only its log exists. Using it would put the new broken file
// next to another database's log, so the copy goes to number 3.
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
    // The second store is opened before the assignment destroys the first, so for a moment both
    // have the file open, and the value must already be visible to the second.
    store = OpenSqliteStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("volume"), 8);
}

// The parent of the wanted path is an ordinary file, so no folder can be made there, not even by
// root. The file in the way must keep its content.
TEST_F(SqliteStoreTest, GivesNothingWhenNoFileCanBeCreated) {
    WriteBytes(dir_.File("a-file"), "in the way");
    const std::string path = dir_.File("a-file/store.db");
    LogCapture log;
    EXPECT_EQ(OpenSqliteStore(path), nullptr);
    EXPECT_TRUE(log.Contains(path)) << "no log line says why";
    EXPECT_EQ(ReadBytes(dir_.File("a-file")), "in the way");
}

TEST_F(SqliteStoreTest, FailedWriteIsReportedAndTheGamePlaysOnFromMemory) {
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetInt("speed", 1));
    RawSql(path_, "DROP TABLE kv");  // another program breaks the file under us

    LogCapture log;
    // Setters and DeleteKey return whether the change reached the file. From here on they return
    // false, yet the change still applies in memory, as the last two checks show.
    EXPECT_FALSE(store->SetInt("speed", 2));
    EXPECT_FALSE(store->SetString("name", "new"));
    EXPECT_FALSE(store->DeleteKey("speed"));
    EXPECT_FALSE(store->saving());
    EXPECT_NE(store->problem().find(path_), std::string::npos) << store->problem();
    // Said once, not once a write, naming the write that failed first.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("progress is not being saved"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("\"speed\""), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(store->HasKey("speed"));
    EXPECT_EQ(store->GetString("name", "def"), "new");
}

TEST(MemoryStoreTest, AFallbackStoreReportsEveryWriteAsNotSaved) {
    auto store = MakeMemoryStore("no saved game can be written in /nowhere");
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->problem(), "no saved game can be written in /nowhere");
    EXPECT_FALSE(store->SetInt("Coins", 500));
    EXPECT_EQ(store->GetInt("Coins"), 500);  // played from memory all the same
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(MakeMemoryStore()->SetInt("Coins", 1));
}

// ---- Disks that refuse writes ----
//
// The tests run as root, where file modes do not stop writes. Each case runs in a child process
// with a mount namespace of its own: read-only bind mounts stand for a read-only file or folder,
// and a small tmpfs filled to the last byte for a full disk. Where mounts are not allowed the
// case is skipped; the injected-fault tests below cover the same paths without them.

class Checks {
public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) failures_ += what + "\n";
    }
    const std::string& failures() const { return failures_; }

private:
    std::string failures_;
};

// Runs `body` in a forked child in a private mount namespace. The body returns a skip reason
// (starting "skip: ") or records its failures in `checks`.
void RunIsolated(const std::function<std::string(Checks&)>& body) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        // unshare gives the child its own mount table, and marking the tree private, recursively
        // from the root, keeps later mounts from spreading back to the rest of the system. They
        // vanish when the child exits.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
            out = std::string("skip: no mount namespace here: ") + std::strerror(errno);
        else {
            Checks checks;
            out = body(checks);
            // A text returned by the body, such as a skip reason, wins over the collected
            // failures. If both are empty the parent reads nothing, which means success.
            if (out.empty()) out = checks.failures();
        }
        const char* p = out.data();
        std::size_t left = out.size();
        // write() may take only part of the text, so the loop sends the remainder until nothing is
        // left or the pipe fails.
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    // Reads to the end before waiting for the child. With waitpid first, a report larger than the
    // pipe's buffer would leave both processes waiting for each other.
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Catches a child that crashed or was killed, for instance by the alarm in the FIFO test,
    // which would otherwise look like one with nothing to report.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child died, status " << status;
    // The prefix "skip: " is six characters long, and the rest becomes the skip message. As the
    // macro returns from this helper, callers should do nothing after RunIsolated that depends on
    // the body having run.
    if (out.rfind("skip: ", 0) == 0) GTEST_SKIP() << out.substr(6);
    EXPECT_EQ(out, "");
}

// Binds `path` onto itself read-only.
std::string MountReadOnly(const std::string& path) {
    // Two calls are needed: Linux ignores the read-only flag on the first bind, so it takes effect
    // only through a remount of that bind.
    if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return std::string("skip: cannot bind-mount read-only: ") + std::strerror(errno);
    return "";
}

// Fills the file system holding `dir` to the last byte with `dir`/filler.
void FillDisk(const std::string& dir) {
    const int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // Once a block of 4096 no longer fits, ever smaller ones take what is left, from 2048 bytes
    // down to single bytes, so that not even a tiny write can slip through afterwards.
    for (std::size_t size = 2048; size > 0; size /= 2)
        while (::write(fd, block.data(), size) > 0) {
        }
    ::close(fd);
}

// The store file's bytes, and whether its write-ahead log holds anything. (A read-only
// connection may add SQLite's empty side files next to it where the folder allows.)
std::pair<std::string, bool> Snapshot(const std::string& file) {
    // An absent log and an empty one both give false, so a side file of zero bytes that appears
    // later does not count as a change.
    return {ReadBytes(file), !ReadBytes(file + "-wal").empty()};
}

// One way for a disk to refuse writes. The test first makes a good store, then calls refuse, and
// later calls lift while a store still has the file open; the mount cases therefore detach lazily
// instead of failing as busy.
struct RefusingDisk {
    const char* name;
    // Puts the folder (already holding a good store) into the refusing state; "skip: ..." when
    // this machine cannot. `lift` undoes it.
    std::string (*refuse)(const std::string& dir, const std::string& file);
    void (*lift)(const std::string& dir, const std::string& file);
    // Makes the test mount 512 KB of its own at the folder. Filling the disk would otherwise fill
    // the machine's real temp file system.
    bool onTmpfs;  // the folder is a small tmpfs of its own
};

const RefusingDisk kRefusingDisks[] = {
    {"ReadOnlyFile",
     [](const std::string&, const std::string& file) { return MountReadOnly(file); },
     [](const std::string&, const std::string& file) { umount2(file.c_str(), MNT_DETACH); }, false},
    {"ReadOnlyFolder",
     [](const std::string& dir, const std::string&) { return MountReadOnly(dir); },
     [](const std::string& dir, const std::string&) { umount2(dir.c_str(), MNT_DETACH); }, false},
    {"FullDisk",
     [](const std::string& dir, const std::string&) {
         FillDisk(dir);
         return std::string();
     },
     [](const std::string& dir, const std::string&) { fs::remove(dir + "/filler"); }, true},
};

void PrintTo(const RefusingDisk& disk, std::ostream* out) {
    *out << disk.name;
}

class SqliteRefusingDiskTest : public testing::TestWithParam<RefusingDisk> {
protected:
    TempDir dir_;
};

// Follows one save through three stages: written normally, opened while the disk refuses writes,
// and caught up once it accepts them. The same store object lives through the last two, so what it
// held only in memory must reach the file.
TEST_P(SqliteRefusingDiskTest, AGoodSaveIsReadKeptAndCaughtUpLater) {
    const RefusingDisk& disk = GetParam();
    RunIsolated([&](Checks& c) -> std::string {
        std::string dir = dir_.File("data");
        fs::create_directories(dir);
        if (disk.onTmpfs && mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0)
            return std::string("skip: cannot mount a tmpfs: ") + std::strerror(errno);
        const std::string file = dir + "/progress.db";
        {
            // The inner block closes this store before the disk starts to refuse, so the save on
            // it is complete and has no open connection.
            auto store = OpenSqliteStore(file);
            if (!store) return "cannot make the store";
            store->SetInt("Coins", 1500);
            store->SetString("Mode", "OffRoad");
        }
        if (std::string why = disk.refuse(dir, file); !why.empty()) return why;
        // Taken after the disk was put into its refusing state, so that the later comparison
        // covers only what the store itself does.
        const auto before = Snapshot(file);

        LogCapture log;
        auto store = OpenSqliteStore(file);
        c.Expect(store != nullptr, "no store over the refusing disk");
        if (!store) return "";
        c.Expect(store->GetInt("Coins") == 1500, "the saved coins did not load");
        c.Expect(store->GetString("Mode") == "OffRoad", "the saved mode did not load");
        c.Expect(!store->saving(), "saving() is true");
        c.Expect(log.Contains("progress is not being saved"), "no log line says so");
        // Played from memory, reported as not kept.
        c.Expect(!store->SetInt("Coins", 2000), "a refused write reported success");
        // 300,000 bytes need at least 74 pages of 4096, so this write cannot fit into space the
        // file or its log already has.
        c.Expect(!store->SetString("big", std::string(300'000, 'x')), "a big write went through");
        c.Expect(store->GetInt("Coins") == 2000, "memory does not hold the new coins");
        c.Expect(!fs::exists(file + ".broken-1"), "the good file was moved aside");
        c.Expect(Snapshot(file) == before, "the file changed while writes were refused");

        // Space (or write access) returns: the next write catches the file up.
        disk.lift(dir, file);
        // Memory now holds a short string in place of the 300,000 bytes. The reopened file must
        // show this one, the latest value, and not the refused big one.
        store->SetString("big", "small now");
        c.Expect(store->SetInt("Level", 3), "the write after the disk came back failed");
        c.Expect(store->saving(), "still not saving");
        c.Expect(log.Contains("progress is being saved again"), "no log line for the catch-up");
        store.reset();
        auto again = OpenSqliteStore(file);
        // 2000 was set while writes were refused and never set again. Reading 1500 here would mean
        // that only later writes had reached the file.
        c.Expect(again && again->GetInt("Coins") == 2000, "the coins were not caught up");
        c.Expect(again && again->GetString("big") == "small now", "the string was not caught up");
        c.Expect(again && again->GetInt("Level") == 3, "the last write is missing");
        c.Expect(RawSql(file, "PRAGMA integrity_check") == "ok", "the file is damaged");
        // The reopened store still has its file open here, and a normal unmount would fail as
        // busy; detaching lets the mount go when the store closes.
        if (disk.onTmpfs) umount2(dir.c_str(), MNT_DETACH);
        return "";
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteRefusingDiskTest, testing::ValuesIn(kRefusingDisks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, AReadOnlySaveMadeWritableAgainIsSavedAgain) {
    // File modes bind only a user other than root: the run drops to "nobody".
    RunIsolated([&](Checks& c) -> std::string {
        const std::string dir = dir_.File("data");
        fs::create_directories(dir);
        // mkdtemp makes the folder accessible to its owner alone. The execute bits let the other
        // user pass through to data without being able to list the folder.
        fs::permissions(dir_.File(""),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        // The order matters: chown and setgid need root's rights, which setuid gives up for good.
        // The child is the only process affected, so the parent stays as it was.
        if (chown(dir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            return std::string("skip: cannot run as another user: ") + std::strerror(errno);
        const std::string file = dir + "/progress.db";
        {
            auto store = OpenSqliteStore(file);
            if (!store) return "cannot make the store";
            store->SetInt("Coins", 500);
        }
        chmod(file.c_str(), 0444);
        {
            auto store = OpenSqliteStore(file);
            c.Expect(store && store->GetInt("Coins") == 500, "the read-only save did not load");
            c.Expect(store && !store->saving(), "a read-only save says it is saving");
        }
        // The player makes the save writable again: every write must get through from now on.
        chmod(file.c_str(), 0644);
        {
            // SQLite gives its side files the permissions of the database, so any made while the
            // save was 0444 can still stand in the way after the chmod. Opening and writing must
            // work in spite of them.
            auto store = OpenSqliteStore(file);
            c.Expect(store && store->saving(),
                     "the writable save is not saving: " + (store ? store->problem() : "no store"));
            const bool wrote = store && store->SetInt("Coins", 800);
            c.Expect(wrote, "a write to the writable save failed: " +
                                (store ? store->problem() : std::string()));
        }
        auto again = OpenSqliteStore(file);
        c.Expect(again && again->GetInt("Coins") == 800, "the write was not kept");
        return "";
    });
}

// Unlike the test above, the disk fills while the store is open and working. The writes refused
// then must survive in memory and reach the file through Save() alone.
TEST_F(SqliteStoreTest, AFullDiskMidRunLosesNothingAndMovesNothing) {
    RunIsolated([&](Checks& c) -> std::string {
        std::string dir = dir_.File("data");
        fs::create_directories(dir);
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0)
            return std::string("skip: cannot mount a tmpfs: ") + std::strerror(errno);
        const std::string file = dir + "/progress.db";
        LogCapture log;
        auto store = OpenSqliteStore(file);
        if (!store) return "cannot make the store";
        store->SetInt("Coins", 100);
        FillDisk(dir);
        // Values big enough to need new pages, so the log cannot reuse its space.
        int refused = 0;
        // Each value is 8000 bytes of its own letter, 'a' to 't', so a mix-up between pages would
        // show. Together they are 160,000 bytes, which fit the 512 KB once the filler is gone.
        for (int i = 0; i < 20; ++i)
            refused += !store->SetString("page" + std::to_string(i), std::string(8000, 'a' + i));
        refused += !store->SetInt("Coins", 600);
        // Only some refusal is required, not a fixed number, since how much still fits depends on
        // space SQLite already holds.
        c.Expect(refused > 0, "no write was refused on a full disk");
        c.Expect(!store->saving(), "saving() is true on a full disk");
        c.Expect(store->GetInt("Coins") == 600, "memory lost the coins");
        c.Expect(!fs::exists(file + ".broken-1"), "a file was moved aside");
        fs::remove(dir + "/filler");
        // No new value is written first, so this shows that Save() itself retries what is still
        // waiting in memory.
        c.Expect(store->Save(), "Save() after space came back failed");
        c.Expect(store->saving(), "still not saving after Save()");
        store.reset();
        auto again = OpenSqliteStore(file);
        c.Expect(again && again->GetInt("Coins") == 600, "the coins were not caught up");
        for (int i = 0; i < 20; ++i)
            c.Expect(
                again && again->GetString("page" + std::to_string(i)) == std::string(8000, 'a' + i),
                "page" + std::to_string(i) + " was not caught up");
        again.reset();
        umount2(dir.c_str(), MNT_DETACH);
        return "";
    });
}

// ---- Injected faults: an SQLite file layer that fails writes on demand ----

// Wraps the default file layer; while `failing` is set every write reports a full disk.
struct FaultyFiles {
    // A single switch for each file opened through the layer, database and log alike. It takes
    // effect at the next call, so a test can flip it while a store is open.
    static inline bool failing = false;
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs vfs{};
    // One table serves each wrapped file. That works because the wrappers keep no state in it and
    // look up the real methods through Inner(f) on each call.
    static inline sqlite3_io_methods methods{};
    static inline const sqlite3_io_methods* realMethods = nullptr;

    struct File {
        // Must stay the first member: SQLite only knows a sqlite3_file pointer, and the casts to
        // File rely on both having the same address.
        sqlite3_file base;
        sqlite3_file* inner;  // the real file follows this struct
    };

    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(f);
        // SQLite allocates szOsFile bytes for each file, which Installed sets to sizeof(File) plus
        // the real layer's own size, so the real file object fits directly behind this one.
        file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
        // By SQLite's rules a set pMethods means that xClose will be called, even when the open
        // failed, and null means it will not. Testing it rather than rc passes that on unchanged.
        if (file->inner->pMethods) {
            realMethods = file->inner->pMethods;
            // The copy brings along the version number, which tells SQLite which of the later
            // methods it may call. The function slots are then replaced one by one; a slot left as
            // copied would be handed this wrapper where it expects the real file.
            methods = *realMethods;
            methods.xClose = [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); };
            methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
                return Inner(f)->pMethods->xRead(Inner(f), p, n, at);
            };
            methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                if (failing) return SQLITE_FULL;
                return Inner(f)->pMethods->xWrite(Inner(f), p, n, at);
            };
            methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return Inner(f)->pMethods->xTruncate(Inner(f), size);
            };
            methods.xSync = [](sqlite3_file* f, int flags) {
                // Syncs fail along with writes, so a commit cannot pass as durable while the
                // switch is on. Reads, locks and the shared-memory calls go through, which keeps
                // existing values readable.
                if (failing) return SQLITE_IOERR_FSYNC;
                return Inner(f)->pMethods->xSync(Inner(f), flags);
            };
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return Inner(f)->pMethods->xFileSize(Inner(f), size);
            };
            methods.xLock = [](sqlite3_file* f, int l) {
                return Inner(f)->pMethods->xLock(Inner(f), l);
            };
            methods.xUnlock = [](sqlite3_file* f, int l) {
                return Inner(f)->pMethods->xUnlock(Inner(f), l);
            };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
            };
            methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
            };
            methods.xSectorSize = [](sqlite3_file* f) {
                return Inner(f)->pMethods->xSectorSize(Inner(f));
            };
            methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
            };
            methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend,
                                 void volatile** out) {
                return Inner(f)->pMethods->xShmMap(Inner(f), page, size, extend, out);
            };
            methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
            };
            methods.xShmBarrier = [](sqlite3_file* f) {
                Inner(f)->pMethods->xShmBarrier(Inner(f));
            };
            methods.xShmUnmap = [](sqlite3_file* f, int del) {
                return Inner(f)->pMethods->xShmUnmap(Inner(f), del);
            };
            methods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return Inner(f)->pMethods->xFetch(Inner(f), at, n, out);
            };
            methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return Inner(f)->pMethods->xUnfetch(Inner(f), at, p);
            };
            f->pMethods = &methods;
        } else {
            f->pMethods = nullptr;
        }
        return rc;
    }

    // Installs the layer as SQLite's default for the life of the object.
    struct Installed {
        Installed() {
            real = sqlite3_vfs_find(nullptr);
            // Starts from a copy so that deleting, path handling, time and the rest of the real
            // layer keep working; only the name, the file size and the open call are changed.
            vfs = *real;
            vfs.zName = "faulty";
            vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
            vfs.xOpen = Open;
            // The 1 makes this the default layer. Connections opened from now on without naming a
            // layer use it; those already open keep the real one.
            sqlite3_vfs_register(&vfs, 1);
        }
        ~Installed() {
            failing = false;
            // The real layer becomes the default again before this one is removed. Stores opened
            // through the layer must be closed by then, as their files still point into its method
            // table.
            sqlite3_vfs_register(real, 1);
            sqlite3_vfs_unregister(&vfs);
        }
    };
};

TEST_F(SqliteStoreTest, InjectedWriteFailuresAreReportedKeptInMemoryAndCaughtUp) {
    // At start (the file opens but nothing can be written) and mid-run.
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "failing from the start" : "failing mid-run");
        const std::string path = dir_.File(atStart ? "start.db" : "midrun.db");
        {
            // Written and closed through the real layer, before the faulty one is installed, so a
            // good save exists in both rounds.
            auto store = OpenSqliteStore(path);
            ASSERT_NE(store, nullptr);
            store->SetInt("Coins", 100);
        }
        // Declared before the store, so it is destroyed after it and the store can still close its
        // files through the layer.
        FaultyFiles::Installed faulty;
        FaultyFiles::failing = atStart;
        LogCapture log;
        auto store = OpenSqliteStore(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("Coins"), 100);
        FaultyFiles::failing = true;
        EXPECT_FALSE(store->SetInt("Coins", 600));
        // Deleting and setting the same key while nothing can be written checks the order of the
        // catch-up: the file must end with 700, not with the key missing or with 600.
        EXPECT_FALSE(store->DeleteKey("Coins"));
        EXPECT_FALSE(store->SetInt("Coins", 700));
        EXPECT_FALSE(store->saving());
        EXPECT_EQ(store->GetInt("Coins"), 700);
        EXPECT_FALSE(fs::exists(path + ".broken-1"));
        EXPECT_TRUE(log.Contains("progress is not being saved"));

        FaultyFiles::failing = false;
        // Writes a different key on purpose. Its success has to bring the waiting Coins value to
        // the file as well.
        EXPECT_TRUE(store->SetString("Mode", "OffRoad"));
        EXPECT_TRUE(store->saving());
        store.reset();
        auto again = OpenSqliteStore(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetInt("Coins"), 700);
        EXPECT_EQ(again->GetString("Mode"), "OffRoad");
    }
}

TEST_F(SqliteStoreTest, AnEmptyFileIsSetAsideWithItsLogAndSaid) {
    // A 0-byte file: SQLite would make a fresh database of it, and delete a log beside it.
    WriteBytes(path_, "");
    WriteBytes(path_ + "-wal", "a log left beside it");
    LogCapture log;
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Contains("(it is empty (0 bytes)); moved it to " + path_ + ".broken-1"))
        << (log.lines().empty() ? "no log line" : log.lines().front());
    EXPECT_TRUE(fs::exists(path_ + ".broken-1"));
    // The moved copy is still 0 bytes long, so the file was set aside before SQLite could write a
    // header into it.
    EXPECT_EQ(fs::file_size(path_ + ".broken-1"), 0u);
    EXPECT_EQ(ReadBytes(path_ + ".broken-1-wal"), "a log left beside it");
    EXPECT_TRUE(store->SetInt("Coins", 5));
}

// Opening a FIFO can block until something opens its other end. The store and the import must
// notice what kind of file it is and refuse, naming it, rather than wait.
TEST_F(SqliteStoreTest, AFifoBesideTheSaveIsRefusedWithoutWaiting) {
    for (const char* suffix : {"-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        const std::string path = dir_.File(std::string("fifo") + suffix + ".db");
        MakeStore(path);
        ASSERT_EQ(mkfifo((path + suffix).c_str(), 0644), 0);
        // In a child with an alarm, so that a store that waits on the FIFO fails the test.
        RunIsolated([&](Checks& c) -> std::string {
            // If the store does wait, SIGALRM kills the child after ten seconds and RunIsolated
            // reports that it died, so the test run does not hang.
            alarm(10);
            LogCapture log;
            c.Expect(OpenSqliteStore(path) == nullptr, "the store opened beside a FIFO");
            c.Expect(log.Contains(path + suffix + " is not a file"), "no log line names it");
            std::string error;
            c.Expect(!ImportSqliteStore(path, dir_.File("other.db"), &error),
                     "a save with a FIFO beside it was imported");
            return "";
        });
    }
}

// Another SQLite file's write-ahead log, with frames of its own.
void MakeOtherLog(const std::string& dir, const std::string& into) {
    const std::string other = dir + "/other.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE notes (text);", nullptr, nullptr,
                 nullptr);
    for (int i = 0; i < 20; ++i)
        sqlite3_exec(db, "INSERT INTO notes VALUES ('another program''s note')", nullptr, nullptr,
                     nullptr);
    // Copied while the connection is open, because closing the last one moves the log's content
    // into the database and deletes the log.
    fs::copy_file(other + "-wal", into, fs::copy_options::overwrite_existing);
    sqlite3_close(db);
}

struct ForeignLogCase {
    const char* name;
    void (*make)(const std::string& dir, const std::string& wal);
};

const ForeignLogCase kForeignLogs[] = {
    {"OtherDatabasesLog",
     [](const std::string& dir, const std::string& wal) { MakeOtherLog(dir, wal); }},
    {"OtherPageSize",
     [](const std::string& dir, const std::string& wal) {
         const std::string other = dir + "/big-pages.db";
         // The page size comes first, since it can no longer change once the database is in
         // write-ahead mode. That mode is stored in the file, so the connection opened below
         // writes to a log as well.
         RawSql(other, "PRAGMA page_size = 8192; PRAGMA journal_mode = WAL; CREATE TABLE t (x);");
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
         sqlite3_exec(db, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
         fs::copy_file(other + "-wal", wal, fs::copy_options::overwrite_existing);
         sqlite3_close(db);
     }},
    {"NotALog",
     [](const std::string&, const std::string& wal) { WriteBytes(wal, std::string(5000, 'x')); }},
};

void PrintTo(const ForeignLogCase& c, std::ostream* out) {
    *out << c.name;
}

using SqliteForeignLogTest = SqliteCaseTest<ForeignLogCase>;

// Here the save itself is good and only the log is foreign. The save must open with its values,
// while copies of both files as they were found are kept under .broken-1.
TEST_P(SqliteForeignLogTest, IsSetAsideAndTheSaveOpensAsItWas) {
    MakeStore(path_);
    GetParam().make(dir_.File(""), path_ + "-wal");
    // Both are read before the store opens, as opening deals with the log and may change the
    // files.
    const std::string save = ReadBytes(path_);
    const std::string wal = ReadBytes(path_ + "-wal");
    ASSERT_FALSE(wal.empty());

    LogCapture log;
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Contains("does not belong to " + path_))
        << (log.lines().empty() ? "no log line" : log.lines().front());
    EXPECT_TRUE(log.Contains(path_ + ".broken-1-wal"));
    // The save's 300 values are all there, and the copies are what was on disk.
    EXPECT_EQ(store->GetString("kept"), "from before");
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(store->GetString("filler" + std::to_string(i)), std::string(200, 'x')) << i;
    EXPECT_EQ(ReadBytes(path_ + ".broken-1"), save);
    EXPECT_EQ(ReadBytes(path_ + ".broken-1-wal"), wal);
    EXPECT_TRUE(store->saving());
    EXPECT_TRUE(store->SetInt("Coins", 700));
    store.reset();
    // The temporary store is closed at the end of the statement. The 700 proves that writes after
    // the recovery land in the real save and not in the copy.
    EXPECT_EQ(OpenSqliteStore(path_)->GetInt("Coins"), 700);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteForeignLogTest, testing::ValuesIn(kForeignLogs),
                         [](const auto& info) { return std::string(info.param.name); });

// A store whose process died after 40 acknowledged writes (k0..k39), each its own commit, all
// still in the write-ahead log, with SQLite's index of the log beside it as a crash leaves it.
void CrashAfterWrites(const std::string& path) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = OpenSqliteStore(path);
        // The check of store keeps the loop from running on a failed open; the exit code then
        // tells that apart, 2, from a refused write, 3.
        for (int i = 0; store && i < 40; ++i)
            if (!store->SetInt("k" + std::to_string(i), i)) _exit(3);
        _exit(store ? 0 : 2);  // no close: the log stays as it was
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Forty commits of at least one page each make more than 163,840 bytes. A smaller log would
    // mean that writes had already moved into the database, and the damage cases would miss them.
    ASSERT_GT(fs::file_size(path + "-wal"), 40u * 4096);
}

// A frame of the write-ahead log is a 24-byte header followed by one page, here 4096 bytes, so
// 4120 in all. The log begins with a 32-byte header of its own.
constexpr std::size_t kFrameBytes = 24 + 4096;

struct LogDamage {
    const char* name;
    void (*damage)(const std::string& wal);
    // Set for the cut log, which keeps 25 whole frames and 100 bytes of the next, 103,132 bytes in
    // all. The frames beyond are gone, so recovery cannot count them exactly.
    bool atLeast;  // the count is a lower bound: the rest was cut off
};

const LogDamage kLogDamages[] = {
    {"DamagedFrame",
     [](const std::string& wal) {
         std::fstream file(wal, std::ios::binary | std::ios::in | std::ios::out);
         // Skips the log header, 20 whole frames and the header of the 21st, then 100 bytes into
         // its page: offset 82,556. The checksums run on from frame to frame, so the frames after
         // this one cannot be accepted either.
         file.seekp(static_cast<std::streamoff>(32 + 20 * kFrameBytes + 24 + 100));
         file << "\x5a\xa5";
     },
     false},
    {"CutLog", [](const std::string& wal) { fs::resize_file(wal, 32 + 25 * kFrameBytes + 100); },
     true},
};

void PrintTo(const LogDamage& c, std::ostream* out) {
    *out << c.name;
}

using SqliteDamagedLogTest = SqliteCaseTest<LogDamage>;

TEST_P(SqliteDamagedLogTest, RecoverySaysHowManyWritesAreLostAndKeepsCopies) {
    CrashAfterWrites(path_);
    GetParam().damage(path_ + "-wal");
    const std::string save = ReadBytes(path_);
    const std::string wal = ReadBytes(path_ + "-wal");

    LogCapture log;
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    // Counts the loss independently, by asking the recovered store for each of the 40 keys, to
    // compare with the number in the log line.
    int missing = 0;
    for (int i = 0; i < 40; ++i)
        missing += !store->HasKey("k" + std::to_string(i));
    EXPECT_GT(missing, 0);
    // The first write lies before the damage, so it must have been recovered; losing the whole log
    // would not pass.
    EXPECT_EQ(store->GetInt("k0", -1), 0);
    ASSERT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "no log line" : log.lines()[1]);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find("the write-ahead log of " + path_ + " is damaged"), std::string::npos)
        << line;
    // The count of writes lost: exact when the frames after the damage are there to count.
    const std::size_t at = line.find("damaged: ");
    ASSERT_NE(at, std::string::npos);
    // Both "damaged: " and "at least " are nine characters long, hence the two cuts of 9. What is
    // left starts with the number, and stoi stops at the text after it.
    std::string count = line.substr(at + 9);
    const bool atLeast = count.rfind("at least ", 0) == 0;
    if (atLeast) count = count.substr(9);
    EXPECT_EQ(atLeast, GetParam().atLeast) << line;
    const int said = std::stoi(count);
    if (GetParam().atLeast)
        EXPECT_LE(said, missing) << line;
    else
        EXPECT_EQ(said, missing) << line;
    EXPECT_EQ(ReadBytes(path_ + ".broken-1"), save);
    EXPECT_EQ(ReadBytes(path_ + ".broken-1-wal"), wal);
    EXPECT_TRUE(store->SetInt("after", 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteDamagedLogTest, testing::ValuesIn(kLogDamages),
                         [](const auto& info) { return std::string(info.param.name); });

struct Vanishing {
    const char* name;
    // Called while the store has the file open, unlike the damage cases, which work on closed
    // files.
    void (*make)(const std::string& path);
};

const Vanishing kVanishings[] = {
    {"SaveFilesDeleted",
     [](const std::string& path) {
         for (const char* suffix : {"", "-wal", "-shm"})
             fs::remove(path + suffix);
     }},
    {"LogDeleted", [](const std::string& path) { fs::remove(path + "-wal"); }},
    {"SaveReplaced",
     [](const std::string& path) {
         // Builds a complete good store under another name and renames it over the save, so the
         // path leads to a valid file that is not the one the open store is using.
         const std::string other = path + ".other";
         MakeStore(other);
         fs::rename(other, path);
     }},
};

void PrintTo(const Vanishing& c, std::ostream* out) {
    *out << c.name;
}

using SqliteVanishingTest = SqliteCaseTest<Vanishing>;

// On POSIX systems an open file lives on after its name is removed or replaced, so writes to it
// could succeed and still be lost at exit. The store has to notice that the path no longer leads
// to its file and report the writes as not kept.
TEST_P(SqliteVanishingTest, WritesAfterwardsAreReportedAsNotKept) {
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("Coins", 100));
    GetParam().make(path_);

    LogCapture log;
    EXPECT_FALSE(store->SetInt("Coins", 600));
    EXPECT_FALSE(store->saving());
    EXPECT_NE(store->problem().find("deleted or replaced"), std::string::npos) << store->problem();
    EXPECT_TRUE(log.Contains("progress is not being saved"));
    EXPECT_EQ(store->GetInt("Coins"), 600);  // played on from memory
    EXPECT_FALSE(store->SetInt("Level", 2));
    EXPECT_FALSE(store->Save());
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteVanishingTest, testing::ValuesIn(kVanishings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Export and import ----

TEST_F(SqliteStoreTest, ExportMakesOneSelfContainedFileThatImportsElsewhere) {
    {
        auto store = OpenSqliteStore(path_);
        ASSERT_NE(store, nullptr);
        store->SetInt("Coins", 4200);
        store->SetFloat("Acceleration0", 7.5f);
        store->SetString("Mode", "TrollyMode");
        // Left in the write-ahead log: the export must still carry it.
        auto reader = OpenSqliteStore(path_);
        std::string error;
        const std::string exported = dir_.File("moved.save");
        ASSERT_TRUE(ExportSqliteStore(path_, exported, &error)) << error;
        // The exported file must stand on its own: a log beside it would mean that some values are
        // not in the one file the player carries over.
        EXPECT_FALSE(fs::exists(exported + "-wal"));
        EXPECT_FALSE(fs::exists(exported + ".part"));
    }
    const std::string exported = dir_.File("moved.save");
    // Another machine with its own progress and a stale log beside it.
    const std::string other = dir_.File("other/progress.db");
    {
        auto store = OpenSqliteStore(other);
        ASSERT_NE(store, nullptr);
        store->SetInt("Coins", 5);
        store->SetString("OnlyHere", "gone after the import");
    }
    std::string error;
    ASSERT_TRUE(ImportSqliteStore(exported, other, &error)) << error;
    auto store = OpenSqliteStore(other);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coins"), 4200);
    EXPECT_EQ(store->GetFloat("Acceleration0"), 7.5f);
    EXPECT_EQ(store->GetString("Mode"), "TrollyMode");
    // An import replaces the whole save and does not merge, so a key that only the old save had
    // must be gone.
    EXPECT_FALSE(store->HasKey("OnlyHere"));
    store.reset();
    EXPECT_EQ(RawSql(other, "PRAGMA journal_mode"), "wal");
}

// Each entry builds a source that must be turned away, from no file at all to a good store with
// one foreign trigger. The existing save is compared byte for byte after each attempt.
TEST_F(SqliteStoreTest, ImportRefusesAnythingButAGoodStoreAndChangesNothing) {
    const std::pair<const char*, void (*)(const std::string&)> bad[] = {
        {"missing", [](const std::string&) {}},
        {"empty", [](const std::string& p) { WriteBytes(p, ""); }},
        {"text", [](const std::string& p) { WriteBytes(p, "Coins=999999\n"); }},
        {"other database",
         [](const std::string& p) { RawSql(p, "CREATE TABLE t (x); INSERT INTO t VALUES (1);"); }},
        {"blank database", [](const std::string& p) { RawSql(p, "PRAGMA user_version = 0"); }},
        {"damaged store",
         [](const std::string& p) {
             MakeStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"store cut by one byte",
         [](const std::string& p) {
             MakeStore(p);
             fs::resize_file(p, fs::file_size(p) - 1);
         }},
        {"store with a trigger",
         [](const std::string& p) {
             MakeStore(p);
             RawSql(p, "CREATE TRIGGER t AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
         }},
        {"store with another file's log",
         [](const std::string& p) {
             MakeStore(p);
             // The source itself is a good store here; only the log next to it belongs to another
             // database, and that is enough for a refusal.
             MakeOtherLog(fs::path(p).parent_path().string(), p + "-wal");
         }},
    };
    {
        auto store = OpenSqliteStore(path_);
        ASSERT_NE(store, nullptr);
        store->SetInt("Coins", 321);
    }
    // Taken after the inner block closed the store, so the 321 is in the database file and not
    // only in a log that this comparison would not see.
    const std::string before = ReadBytes(path_);
    for (const auto& [name, make] : bad) {
        SCOPED_TRACE(name);
        const std::string source = dir_.File(std::string("import-") + name);
        make(source);
        std::string error;
        EXPECT_FALSE(ImportSqliteStore(source, path_, &error));
        EXPECT_NE(error.find(source), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(path_), before);
        EXPECT_FALSE(fs::exists(path_ + ".broken-1"));
    }
    auto store = OpenSqliteStore(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coins"), 321);
}

}  // namespace
}  // namespace th
