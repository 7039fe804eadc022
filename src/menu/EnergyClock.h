#pragma once
// The wall clock of the energy refill: the device's local date and time as a count of
// 100-nanosecond ticks since midnight, 1 January of the year 1 (proleptic Gregorian calendar),
// the form in which "EnergyTime" is stored.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace th {

class EnergyClock {
public:
    // 100-ns ticks between 0001-01-01 and 1970-01-01.
    static constexpr std::uint64_t kUnixEpochTicks = 621355968000000000ull;
    static constexpr std::uint64_t kTicksPerSecond = 10000000ull;

    // Now, in local time (or whatever a test installed).
    static std::uint64_t NowTicks();
    // A moment given in UTC, shifted by the local offset from UTC, as ticks.
    static std::uint64_t LocalTicks(std::chrono::system_clock::time_point utc,
                                    std::chrono::seconds utcOffset);
    // Reads a stored tick count: decimal digits only, within 64 bits; anything else is nothing.
    static std::optional<std::uint64_t> Parse(const std::string& text);

    // Replaces the device clock (tests); null restores it.
    static void SetSource(std::function<std::uint64_t()> source);

private:
    static std::function<std::uint64_t()>& Source();
};

}  // namespace th
