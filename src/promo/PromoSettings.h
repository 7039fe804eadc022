#pragma once
// The promotion module's configuration: the server's address, the access token, the store's
// app-details address, this game's package identifier and the project-abbreviation table
// (package identifiers of the publisher's games to their short codes). Read from
// content/promo/promotion.json, with any key replaced by the same key in "promotion.json" in the
// data folder (where a token belongs: it is never part of the content, nor written to the log).
// `--promo-url URL` replaces the address for development and tests.
#include <map>
#include <string>

#include "platform/web/WebRequest.h"

namespace th {

// What the module lets a server send: sizes and times of each kind of request, and the largest
// picture side. Tests shorten the times.
struct PromoLimits {
    WebLimits list{256 * 1024, 10000, 30000, 10, 3};
    WebLimits picture{4 * 1024 * 1024, 10000, 60000, 10, 3};
    WebLimits video{32 * 1024 * 1024, 10000, 300000, 10, 3};
    int maxPictureSide = 2048;
    size_t maxPicturesPerFormat = 8;
    size_t maxSlotVideos = 3;  // of each slot video format (icon, banner, native)

    static PromoLimits& Get();
};

struct PromoSettings {
    std::string endpoint;         // "" : no server, the module stays idle
    std::string token;            // "" unless configured and of the right form
    std::string storeAppDetails;  // the store's app-details address, a package identifier follows
    std::string packageIdentifier;
    std::map<std::string, std::string> projectAbbreviations;

    // The settings in use.
    static PromoSettings& Get();
    // Reads `contentFile`, then the keys of `overrideFile` when it exists. Unreadable files, keys
    // of the wrong type, an endpoint that is not allowed (Url.h) or a token of the wrong form are
    // each reported in one log line and left out; the rest stays.
    static void Load(const std::string& contentFile, const std::string& overrideFile);
    // --promo-url: false (settings unchanged) with the reason when the address is refused.
    static bool OverrideEndpoint(const std::string& url, std::string* why);
    static void Reset();  // empty settings (tests)

    // A token is 42 characters: a number, a vertical bar and 40 letters and digits (so the
    // number is one digit).
    static bool TokenWellFormed(const std::string& token);
};

}  // namespace th
