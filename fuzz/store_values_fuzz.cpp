// The store's reading of what is on disk: rows of any kind code and any SQLite value type, as
// another program (or a damaged disk) may leave them, then a write and a reopen.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/store/KeyValueStore.h"

namespace {

// Reads the input as rows: [kind byte][value type byte][length byte][payload...].
struct Reader {
    // Points into the fuzzer's buffer, which the reader does not own. It advances in step with
    // left, which counts the bytes not yet read.
    const std::uint8_t* p;
    std::size_t left;
    // At the end of the input it returns false and leaves *out untouched.
    bool Byte(std::uint8_t* out) {
        if (!left) return false;
        *out = *p++;
        --left;
        return true;
    }
    // Takes at most what is left: a length byte of 200 with 5 bytes remaining gives a payload of
    // 5. The result may be empty.
    std::string Bytes(std::size_t n) {
        n = n < left ? n : left;
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
};

}  // namespace

// Works in three stages on one file: the store creates it, a plain SQLite connection writes the
// rows, and the store opens it again and reads them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    th::fuzz::Init();
    // In memory-backed /dev/shm where there is one: the store syncs every write.
    static const std::string path =
        ((std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                    : std::filesystem::temp_directory_path()) /
         ("th-fuzz-store-" + std::to_string(getpid())))
            .string();
    std::error_code ec;
    // The first suffix names the database itself. The side files must go too, since SQLite could
    // replay a leftover log or journal into the new file. Files that are not there are no error,
    // so ec is ignored.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ec);
    {
        // Opening creates the kv table that the insert below needs, and the scope closes the store
        // before the raw connection opens.
        auto store = th::OpenSqliteStore(path);  // a fresh store file of ours
        if (!store) return 0;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return 0;
    }
    // Applies to this connection alone.
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                       &put, nullptr);
    Reader in{data, size};
    std::uint8_t kind = 0, type = 0, length = 0;
    int row = 0;
    // A null statement or an incomplete three-byte header ends the loop.
    while (put && in.Byte(&kind) && in.Byte(&type) && in.Byte(&length)) {
        const std::string payload = in.Bytes(length);
        const std::string key = "k" + std::to_string(row++);
        sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The signed cast brings in negative codes: byte 0xFF is bound as -1.
        sqlite3_bind_int(put, 2, static_cast<std::int8_t>(kind));
        std::int64_t number = 0;
        // Folds the payload in big-endian order, so bytes 01 02 give 258; beyond eight bytes only
        // the last eight remain. The shift is done unsigned to avoid signed overflow.
        for (unsigned char c : payload)
            number = static_cast<std::int64_t>(static_cast<std::uint64_t>(number) << 8 | c);
        switch (type % 5) {
            case 0:
                sqlite3_bind_int64(put, 3, number);
                break;
            case 1: {
                double real = 0;
                static_assert(sizeof real == sizeof number);
                // Reuses the same 64 bits as a double, which also reaches infinities and NaN.
                __builtin_memcpy(&real, &number, sizeof real);
                sqlite3_bind_double(put, 3, real);
                break;
            }
            case 2:
                // The explicit length keeps zero bytes inside the text, and SQLITE_TRANSIENT makes
                // SQLite copy it.
                sqlite3_bind_text(put, 3, payload.data(), static_cast<int>(payload.size()),
                                  SQLITE_TRANSIENT);
                break;
            case 3:
                sqlite3_bind_blob(put, 3, payload.data(), static_cast<int>(payload.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(put, 3);
                break;
        }
        // The result is ignored, so a row SQLite rejects is simply absent. The reset lets the
        // statement be bound again.
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    // The statement has to be finalized first, or sqlite3_close would refuse to close.
    sqlite3_finalize(put);
    sqlite3_close(db);

    auto store = th::OpenSqliteStore(path);
    if (!store) return 0;
    // Calls each getter on each key whatever type was stored, so mismatched conversions run too.
    for (int i = 0; i < row; ++i) {
        const std::string key = "k" + std::to_string(i);
        store->Get(key);
        store->GetInt(key);
        store->GetFloat(key);
        store->GetString(key);
    }
    // Replaces the first row, or adds it when the input held none.
    store->SetInt("k0", row);
    store->Save();
    return 0;
}
