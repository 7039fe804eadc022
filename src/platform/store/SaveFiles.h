#pragma once
// What a save's files say before SQLite opens them: the main file's size against its header, and
// the write-ahead log's frames against its own checksums and SQLite's index of it. SQLite reads
// both without complaint when they disagree (a cut file reads as zeros, a damaged log as its
// prefix), so these checks run first, on the bytes as they are on disk.
// Internal to platform/store.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace th {

// The write-ahead log "<db>-wal" as SQLite would recover it.
struct LogScan {
    bool present = false;   // the file holds at least one byte
    bool headerOk = false;  // a write-ahead log header with a good checksum
    std::uint32_t pageSize = 0;
    std::uint32_t committedFrames = 0;  // frames up to the last whole, checked commit
    std::uint32_t dbPages = 0;          // the database's size in pages after that commit
    std::vector<bool> pagesInLog;       // by page number: held by one of those frames
    // Acknowledged writes (commits) that recovery would drop: after a damaged frame that later
    // frames show was written whole, or past the end of a log cut shorter than SQLite's index of
    // it says. `lostAtLeast` when the count is a lower bound (the rest was cut off).
    int lostWrites = 0;
    bool lostAtLeast = false;
};

LogScan ScanLog(const std::string& dbPath);

// Why the main file cannot be a whole save given its log, or nothing when its size matches its
// header (and the log holds every page past the file's end).
std::optional<std::string> CheckMainFile(const std::string& dbPath, const LogScan& log);

// Why the log cannot belong to the save (not a log, or pages of another size), or nothing.
std::optional<std::string> ForeignLog(const std::string& dbPath, const LogScan& log);

// A byte-for-byte copy of `from` as the new file `to` (never replacing one), synced to disk.
bool CopyFileBytes(const std::string& from, const std::string& to, std::string* error);

}  // namespace th
