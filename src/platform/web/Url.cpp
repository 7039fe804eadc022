/*
 * Splits addresses into parts and decides from them where requests may go. ParseUrl is the base:
 * IsLoopbackUrl and RequestAllowed both refuse whatever it cannot read. Hosts are judged by their
 * text alone, with no name lookup.
 */
#include "platform/web/Url.h"

#include <algorithm>
#include <cctype>

namespace th {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// False for an empty string, which together with the callers' length limits keeps std::stoi from
// throwing.
bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

bool ParseUrl(const std::string& url, UrlParts* out) {
    UrlParts p;
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    p.scheme = Lower(url.substr(0, colon));
    for (char c : p.scheme)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
    size_t start = colon + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    p.path = end == std::string::npos ? "/" : url.substr(end);
    if (authority.find('@') != std::string::npos) return false;  // no credentials in links
    std::string port;
    // An IPv6 host has colons of its own, so its port can be looked for only after the closing
    // bracket.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        p.host = authority.substr(1, close - 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            port = rest.substr(1);
        }
    } else {
        size_t c = authority.rfind(':');
        p.host = authority.substr(0, c);
        if (c != std::string::npos) port = authority.substr(c + 1);
    }
    if (p.host.empty()) return false;
    p.host = Lower(p.host);
    if (!port.empty()) {
        if (!AllDigits(port) || port.size() > 5) return false;
        p.port = std::stoi(port);
        if (p.port <= 0 || p.port > 65535) return false;
    }
    *out = std::move(p);
    return true;
}

bool IsLoopbackHost(const std::string& host) {
    std::string h = Lower(host);
    if (h == "localhost" || h == "::1") return true;
    // 127.a.b.c, each part a number up to 255.
    if (h.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t at = 0;
    // The <= lets a trailing dot be seen as an empty last part, so "127.0.0.1." is refused; with <
    // it would pass with four parts.
    while (at <= h.size()) {
        size_t dot = h.find('.', at);
        std::string part = h.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        if (!AllDigits(part) || part.size() > 3 || std::stoi(part) > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    // Short forms are refused too: "127.1" has two parts.
    return parts == 4;
}

bool IsLoopbackUrl(const std::string& url) {
    UrlParts p;
    return ParseUrl(url, &p) && p.scheme == "http" && IsLoopbackHost(p.host);
}

// Fills *why only on refusal; a null why is allowed.
bool RequestAllowed(const std::string& url, std::string* why) {
    UrlParts p;
    if (!ParseUrl(url, &p)) {
        if (why) *why = "not a web address";
        return false;
    }
    if (p.scheme == "https") return true;
    if (p.scheme == "http" && IsLoopbackHost(p.host)) return true;
    if (why)
        *why = p.scheme == "http" ? "plain http only to a loopback address"
                                  : "scheme '" + p.scheme + "' is not allowed";
    return false;
}

}  // namespace th
