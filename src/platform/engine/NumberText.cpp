#include "platform/engine/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace th {

#ifdef __EMSCRIPTEN__

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return PortableFloatToChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return PortableFloatFromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return PortableFloatFromChars(first, last, value);
}

#else

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#endif

namespace {

std::to_chars_result Copy(const std::string& text, char* first, char* last) {
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// strtod/strtof over a copy with a terminator, refusing what from_chars refuses: leading
// space or '+'. A "0x" is read as the number 0 followed by an 'x', as from_chars does.
template <class T, class Parse>
std::from_chars_result Read(const char* first, const char* last, T& value, Parse parse) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (p == last || *p == ' ' || *p == '+' || *p == '\t' || *p == '\n')
        return {first, std::errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = p == first ? T(0) : -T(0);
        return {p + 1, std::errc()};
    }
    std::string copy(first, last);
    char* end = nullptr;
    errno = 0;
    T v = parse(copy.c_str(), &end);
    if (end == copy.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - copy.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result PortableFloatToChars(char* first, char* last, float value) {
    if (value != value) return Copy(std::signbit(value) ? "-nan" : "nan", first, last);
    if (value == __builtin_inff()) return Copy("inf", first, last);
    if (value == -__builtin_inff()) return Copy("-inf", first, last);
    if (value == 0) return Copy(std::signbit(value) ? "-0" : "0", first, last);
    // The fewest significant digits that read back to the same float.
    char sci[32];
    int digits = 1;
    for (; digits <= 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    // sci is [-]d[.ddd]e±XX: the digits and the decimal exponent.
    std::string text = sci;
    bool negative = text[0] == '-';
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string ds;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') ds += text[i];
    // Fixed notation from the same digits.
    std::string fixed = negative ? "-" : "";
    const int n = static_cast<int>(ds.size());
    if (exponent >= n - 1) {
        // A whole number: of the texts this long, to_chars gives the one nearest the value,
        // which is the value itself.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed += whole;
    } else if (exponent >= 0) {
        fixed += ds.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                 ds.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + ds;
    }
    // Scientific as to_chars writes it: at least two exponent digits.
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    std::string scientific =
        (negative ? "-" : "") + ds.substr(0, 1) + (n > 1 ? "." + ds.substr(1) : "") + exp;
    return Copy(fixed.size() <= scientific.size() ? fixed : scientific, first, last);
}

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

}  // namespace th
