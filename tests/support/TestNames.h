#pragma once
// Names of parameterised test cases made from their descriptions.
#include <cctype>
#include <string>

namespace th::test {

// The letters and digits of `what` ("city payout" gives "citypayout"), as gtest wants a name.
inline std::string CaseName(const std::string& what) {
    std::string n;
    for (char ch : what)
        if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
    return n;
}

}  // namespace th::test
