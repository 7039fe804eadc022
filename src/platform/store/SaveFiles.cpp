#include "platform/store/SaveFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/engine/Files.h"

namespace th {
namespace {

// Layout of SQLite's files (sqlite.org/fileformat.html, "The Write-Ahead Log").
constexpr std::size_t kDbHeaderBytes = 100;
constexpr std::size_t kLogHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kLogMagic = 0x377f0682;  // the low bit says big-endian checksums
constexpr std::uint32_t kLogVersion = 3007000;
constexpr std::size_t kIndexHeaderBytes = 48;  // in "-shm", stored twice

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t Native32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// SQLite's log checksum: a running pair over 32-bit words, big- or little-endian.
struct Checksum {
    std::uint32_t s1 = 0, s2 = 0;
    void Add(const unsigned char* p, std::size_t n, bool bigEndian) {
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            const std::uint32_t x0 = bigEndian ? BigEndian32(p + i) : LittleEndian32(p + i);
            const std::uint32_t x1 = bigEndian ? BigEndian32(p + i + 4) : LittleEndian32(p + i + 4);
            s1 += x0 + s2;
            s2 += x1 + s1;
        }
    }
    bool Matches(const unsigned char* stored) const {
        return s1 == BigEndian32(stored) && s2 == BigEndian32(stored + 4);
    }
    static std::uint32_t LittleEndian32(const unsigned char* p) {
        return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 |
               p[0];
    }
};

bool PowerOfTwoPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// How many frames SQLite's index ("-shm") says the log holds, when the index is whole and is
// of this log (same salts); nothing otherwise. A crash leaves the index as it was at the last
// commit; a clean close removes it.
std::optional<std::uint32_t> IndexedFrames(const std::string& shmPath, const unsigned char* salts) {
    std::string bytes, error;
    if (!ReadRegularFile(shmPath, &bytes, &error) || bytes.size() < 2 * kIndexHeaderBytes)
        return std::nullopt;
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(h, h + kIndexHeaderBytes, kIndexHeaderBytes) != 0) return std::nullopt;
    if (Native32(h) != kLogVersion || h[12] == 0) return std::nullopt;  // version, isInit
    Checksum sum;
    const bool bigEndianHost = std::endian::native == std::endian::big;
    sum.Add(h, 40, bigEndianHost);  // the index's own checksum is in native byte order
    if (sum.s1 != Native32(h + 40) || sum.s2 != Native32(h + 44)) return std::nullopt;
    if (std::memcmp(h + 32, salts, 8) != 0) return std::nullopt;
    return Native32(h + 16);  // mxFrame
}

}  // namespace

LogScan ScanLog(const std::string& dbPath) {
    LogScan scan;
    std::string bytes, error;
    if (!ReadRegularFile(dbPath + "-wal", &bytes, &error) || bytes.empty()) return scan;
    scan.present = true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < kLogHeaderBytes) return scan;
    const std::uint32_t magic = BigEndian32(p);
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = BigEndian32(p + 8);
    if ((magic & ~1u) != kLogMagic || BigEndian32(p + 4) != kLogVersion ||
        !PowerOfTwoPageSize(pageSize))
        return scan;
    Checksum running;
    running.Add(p, 24, bigEndian);
    if (!running.Matches(p + 24)) return scan;
    scan.headerOk = true;
    scan.pageSize = pageSize;

    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    const std::size_t frames = (bytes.size() - kLogHeaderBytes) / frameBytes;
    auto frameAt = [&](std::size_t i) { return p + kLogHeaderBytes + i * frameBytes; };
    auto ofThisLog = [&](const unsigned char* f) { return std::memcmp(f + 8, p + 16, 8) == 0; };

    // Frames as recovery takes them: while each checks, up to the last commit among them.
    std::vector<std::uint32_t> pending;
    std::size_t firstBad = frames;
    for (std::size_t i = 0; i < frames; ++i) {
        const unsigned char* f = frameAt(i);
        const std::uint32_t page = BigEndian32(f);
        Checksum next = running;
        next.Add(f, 8, bigEndian);
        next.Add(f + kFrameHeaderBytes, pageSize, bigEndian);
        if (page == 0 || !ofThisLog(f) || !next.Matches(f + 16)) {
            firstBad = i;
            break;
        }
        running = next;
        pending.push_back(page);
        if (const std::uint32_t size = BigEndian32(f + 4); size != 0) {
            scan.committedFrames = static_cast<std::uint32_t>(i + 1);
            scan.dbPages = size;
            for (std::uint32_t pg : pending) {
                if (pg >= scan.pagesInLog.size()) scan.pagesInLog.resize(pg + 1);
                scan.pagesInLog[pg] = true;
            }
            pending.clear();
        }
    }

    // What recovery would drop. A bad frame at the very end is a write cut short by a crash,
    // never acknowledged; frames of this log after a bad one mean it was written whole before.
    auto commitsFrom = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from; i < to && i < frames; ++i)
            n += ofThisLog(frameAt(i)) && BigEndian32(frameAt(i) + 4) != 0;
        return n;
    };
    bool laterFrames = false;
    for (std::size_t i = firstBad + 1; i < frames; ++i)
        laterFrames = laterFrames || ofThisLog(frameAt(i));
    if (firstBad < frames && laterFrames) scan.lostWrites = commitsFrom(firstBad, frames);
    // The index counts the frames of every acknowledged commit: those past what recovery keeps
    // were lost, and a count past the end of the file says the log was cut.
    if (auto indexed = IndexedFrames(dbPath + "-shm", p + 16);
        indexed && *indexed > scan.committedFrames) {
        const int counted = commitsFrom(scan.committedFrames, *indexed);
        if (counted > scan.lostWrites) scan.lostWrites = counted;
        if (*indexed > frames || scan.lostWrites == 0) {
            scan.lostAtLeast = true;
            if (scan.lostWrites == 0) scan.lostWrites = 1;
        }
    }
    return scan;
}

std::optional<std::string> CheckMainFile(const std::string& dbPath, const LogScan& log) {
    std::string error;
    const int fd = OpenRegularFile(dbPath, O_RDONLY, &error);
    if (fd < 0) return error;
    unsigned char h[kDbHeaderBytes] = {};
    const ssize_t got = ::pread(fd, h, sizeof h, 0);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    if (size == 0) return std::string("it is empty (0 bytes)");
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating zero
    if (got < static_cast<ssize_t>(sizeof h) || std::memcmp(h, kMagic, sizeof kMagic) != 0)
        return std::string("it is not a SQLite database");
    const std::uint32_t rawPageSize = std::uint32_t{h[16]} << 8 | h[17];
    const std::uint32_t pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    if (!PowerOfTwoPageSize(pageSize)) return std::string("its header gives no valid page size");
    const auto bytes = static_cast<std::uint64_t>(size);
    if (bytes % pageSize != 0)
        return "it is cut short: " + std::to_string(bytes) + " bytes is no whole number of " +
               std::to_string(pageSize) + "-byte pages";
    const std::uint64_t pages = bytes / pageSize;
    // The header's page count holds when its two change counters agree (as SQLite writes it).
    const bool countValid = BigEndian32(h + 24) == BigEndian32(h + 92) && BigEndian32(h + 28) != 0;
    const std::uint64_t headerPages = countValid ? BigEndian32(h + 28) : pages;
    if (log.committedFrames == 0) {
        if (pages != headerPages)
            return "it is " + std::to_string(bytes) + " bytes, but its header gives " +
                   std::to_string(headerPages) + " pages of " + std::to_string(pageSize) + " bytes";
        return std::nullopt;
    }
    // Pages the log holds need not be in the file yet (a checkpoint may have been cut short).
    for (std::uint64_t page = pages + 1; page <= log.dbPages; ++page)
        if (page >= log.pagesInLog.size() || !log.pagesInLog[page])
            return "it is cut short: page " + std::to_string(page) + " of " +
                   std::to_string(log.dbPages) + " is neither in it nor in its log";
    return std::nullopt;
}

std::optional<std::string> ForeignLog(const std::string& dbPath, const LogScan& log) {
    if (!log.present) return std::nullopt;
    if (!log.headerOk) return std::string("it is not a write-ahead log");
    std::string error;
    const int fd = OpenRegularFile(dbPath, O_RDONLY, &error);
    if (fd < 0) return std::nullopt;
    unsigned char h[18] = {};
    const ssize_t got = ::pread(fd, h, sizeof h, 0);
    ::close(fd);
    if (got < static_cast<ssize_t>(sizeof h)) return std::nullopt;
    const std::uint32_t raw = std::uint32_t{h[16]} << 8 | h[17];
    const std::uint32_t pageSize = raw == 1 ? 65536 : raw;
    if (pageSize != log.pageSize)
        return "its pages are " + std::to_string(log.pageSize) + " bytes, the save's " +
               std::to_string(pageSize);
    return std::nullopt;
}

bool CopyFileBytes(const std::string& from, const std::string& to, std::string* error) {
    std::string bytes;
    if (!ReadRegularFile(from, &bytes, error)) return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = to + ": " + std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok) *error = to + ": " + std::strerror(errno);
    ::close(fd);
    return ok;
}

}  // namespace th
