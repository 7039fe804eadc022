#pragma once
// Floating-point numbers to and from text, as std::to_chars and std::from_chars do them: the
// shortest text that reads back to the same value, and strict reading (no leading space or
// '+', the whole of [first, last) or a stop at the first character that cannot continue the
// number). Emscripten's C++ library has only the integer overloads: there these are the
// Portable* versions, written over the C library; elsewhere they are the standard calls, which
// the tests hold the Portable* versions to.
#include <charconv>

namespace th {

std::to_chars_result FloatToChars(char* first, char* last, float value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

std::to_chars_result PortableFloatToChars(char* first, char* last, float value);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& value);

}  // namespace th
