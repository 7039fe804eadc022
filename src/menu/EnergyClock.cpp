/*
 * Turns local time into 100 ns ticks and reads such counts back from text. NowTicks asks an
 * installed source first; otherwise it shifts the system clock by the local UTC offset through
 * LocalTicks. Parse turns down text that is not wholly a number.
 */
#include "menu/EnergyClock.h"

#include <charconv>
#include <ctime>

namespace th {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

constexpr std::int64_t EpochTicks() {
    using namespace std::chrono;
    return duration_cast<Ticks>(sys_days{year{1970} / January / 1} -
                                sys_days{year{1} / January / 1})
        .count();
}
// Stops the build if the header's constant and the calendar calculation ever disagree.
static_assert(EpochTicks() == static_cast<std::int64_t>(EnergyClock::kUnixEpochTicks));

// The local offset from UTC at that moment, daylight saving included.
std::chrono::seconds LocalOffset(std::chrono::system_clock::time_point at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    // If the conversion fails, the time is treated as UTC.
    if (!localtime_r(&t, &local)) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace

std::uint64_t EnergyClock::LocalTicks(std::chrono::system_clock::time_point utc,
                                      std::chrono::seconds utcOffset) {
    std::int64_t sinceUnix =
        std::chrono::duration_cast<Ticks>(utc.time_since_epoch() + utcOffset).count();
    std::int64_t total = EpochTicks() + sinceUnix;
    // A moment before year 1 becomes 0, since a negative count would wrap to a huge unsigned one.
    return total < 0 ? 0 : static_cast<std::uint64_t>(total);
}

std::function<std::uint64_t()>& EnergyClock::Source() {
    static std::function<std::uint64_t()> source;
    return source;
}

std::uint64_t EnergyClock::NowTicks() {
    // An installed source is used as it is, with no offset added.
    if (auto& s = Source()) return s();
    auto now = std::chrono::system_clock::now();
    return LocalTicks(now, LocalOffset(now));
}

std::optional<std::uint64_t> EnergyClock::Parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (*b < '0' || *b > '9') return std::nullopt;
    auto r = std::from_chars(b, e, v);
    // "12a" stops at the letter, and a number above 64 bits sets an error; both give nothing.
    if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
    return v;
}

void EnergyClock::SetSource(std::function<std::uint64_t()> source) {
    Source() = std::move(source);
}

}  // namespace th
