#pragma once
// Which addresses the game may talk to or hand to the system. Requests go over HTTPS (with
// certificate checks); plain HTTP only to a loopback address (127.0.0.0/8, localhost, [::1]),
// for development and tests.
#include <string>

namespace th {

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // lower case, without brackets
    int port = 0;        // 0 when not given
    std::string path;    // from the first '/' on (query included), "/" when empty
};

// Splits an absolute http(s)-style address; false for anything it cannot read.
bool ParseUrl(const std::string& url, UrlParts* out);
// 127.x.x.x, localhost or ::1.
bool IsLoopbackHost(const std::string& host);
// An http address of a loopback host.
bool IsLoopbackUrl(const std::string& url);
// Whether a request may go to `url`: https anywhere, http to a loopback host only. Otherwise
// false with the reason in *why.
bool RequestAllowed(const std::string& url, std::string* why);

}  // namespace th
