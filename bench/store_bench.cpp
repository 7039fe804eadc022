// Store throughput: durable writes and cached reads of the file store, against the memory store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A temporary directory that lives as long as the object. If it cannot be created, path_ stays
// empty and the destructor removes nothing.
class BenchDir {
public:
    BenchDir() {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the pattern
        // holds the real name only after it succeeds.
        std::string pattern = (fs::temp_directory_path() / "trailhead-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still uses it.
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("settings.key" + std::to_string(i));
    return keys;
}

// Cycles through 64 keys, made before timing starts. The value is the running counter, so a key
// gets a new number each time: key 1 receives 1, then 65, then 129.
void SetInts(benchmark::State& state, th::KeyValueStore& store) {
    const auto keys = Keys(64);
    std::int32_t i = 0;
    for (auto _ : state) {
        store.SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

// Fills the 1000 keys before the timed loop, which then reads them in order and wraps from 999 to
// 0, so it asks only for keys that were written.
void GetInts(benchmark::State& state, th::KeyValueStore& store) {
    const auto keys = Keys(1000);
    for (std::size_t k = 0; k < keys.size(); ++k)
        store.SetInt(keys[k], static_cast<int>(k));
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[k], -1));
        k = (k + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Each write is its own synced transaction, so this mostly measures fsync; wall time counts.
void BM_SqliteSetInt(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first and its file is closed when the
    // directory goes.
    BenchDir dir;
    auto store = th::OpenSqliteStore(dir.File("bench.db"));
    if (!store) return state.SkipWithError("cannot open the store");
    SetInts(state, *store);
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SqliteGetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = th::OpenSqliteStore(dir.File("bench.db"));
    if (!store) return state.SkipWithError("cannot open the store");
    GetInts(state, *store);
}
BENCHMARK(BM_SqliteGetInt);

// Opening reads the whole table and runs the integrity check.
void BM_SqliteOpen(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.File("bench.db");
    {
        // The inner scope closes the filling store before the first timed open.
        auto store = th::OpenSqliteStore(path);
        if (!store) return state.SkipWithError("cannot open the store");
        const auto keys = Keys(static_cast<int>(state.range(0)));
        for (const auto& key : keys)
            store->SetString(key, "a value of some length");
    }
    // The opened store is a temporary that dies within the iteration, so closing it is timed too.
    for (auto _ : state)
        benchmark::DoNotOptimize(th::OpenSqliteStore(path));
}
BENCHMARK(BM_SqliteOpen)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Runs the same loop as the SQLite benchmark, so the two rates can be compared.
void BM_MemorySetInt(benchmark::State& state) {
    auto store = th::MakeMemoryStore();
    SetInts(state, *store);
}
BENCHMARK(BM_MemorySetInt);

void BM_MemoryGetInt(benchmark::State& state) {
    auto store = th::MakeMemoryStore();
    GetInts(state, *store);
}
BENCHMARK(BM_MemoryGetInt);

}  // namespace
