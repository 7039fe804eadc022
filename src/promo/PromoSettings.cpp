/*
 * Holds the promotion settings and limits as single shared objects and fills the settings from
 * JSON files. Load reads the content file and then the override, so later values replace earlier
 * ones key by key. Each address and token is checked before it is stored, and a refused one leaves
 * the previous value in place.
 */
#include "promo/PromoSettings.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/web/Url.h"

namespace th {

PromoSettings& PromoSettings::Get() {
    static PromoSettings s;
    return s;
}

PromoLimits& PromoLimits::Get() {
    static PromoLimits l;
    return l;
}

void PromoSettings::Reset() {
    Get() = PromoSettings{};
}

bool PromoSettings::TokenWellFormed(const std::string& token) {
    // 42 characters with 40 after the bar leave exactly one before it, so the bar must be at
    // position 1.
    if (token.size() != 42) return false;
    size_t bar = token.find('|');
    if (bar == std::string::npos || bar == 0 || token.size() - bar - 1 != 40) return false;
    for (size_t i = 0; i < token.size(); ++i) {
        // The character tests need a non-negative value, which a plain char above 127 may not be.
        auto c = static_cast<unsigned char>(token[i]);
        if (i < bar && !std::isdigit(c)) return false;
        if (i > bar && !std::isalnum(c)) return false;
    }
    return true;
}

namespace {

void Apply(const nlohmann::json& j, const std::string& file, PromoSettings& s) {
    auto text = [&](const char* key, std::string* out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) {
            Log::Warning(file + ": \"" + key + "\" is not a text; left out");
            return;
        }
        *out = j[key].get<std::string>();
    };
    // Worked on as copies, so a missing or refused key keeps what an earlier file set. An empty
    // text is accepted and clears the value.
    std::string endpoint = s.endpoint, token = s.token;
    text("endpoint", &endpoint);
    text("token", &token);
    text("storeAppDetails", &s.storeAppDetails);
    text("packageIdentifier", &s.packageIdentifier);
    std::string why;
    if (endpoint.empty() || RequestAllowed(endpoint, &why))
        s.endpoint = endpoint;
    else
        Log::Warning(file + ": promotion endpoint refused (" + why + ")");
    if (token.empty() || PromoSettings::TokenWellFormed(token))
        s.token = token;
    else
        Log::Warning(file + ": promotion token is not of the expected form; left out");
    if (j.contains("projectAbbreviations")) {
        const auto& t = j["projectAbbreviations"];
        if (!t.is_object()) {
            Log::Warning(file + ": \"projectAbbreviations\" is not a table; left out");
            return;
        }
        // Merged by key: an override adds or replaces single entries and keeps the others.
        for (auto it = t.begin(); it != t.end(); ++it)
            if (it.value().is_string()) s.projectAbbreviations[it.key()] = it.value();
    }
}

}  // namespace

void PromoSettings::Load(const std::string& contentFile, const std::string& overrideFile) {
    PromoSettings& s = Get();
    for (const std::string& file : {contentFile, overrideFile}) {
        if (file.empty()) continue;
        std::ifstream in(file);
        if (!in) {
            // Only the content file is expected to exist; a missing override is normal and passes
            // silently.
            if (file == contentFile) Log::Warning(file + ": cannot be read; no promotion server");
            continue;
        }
        // With exceptions off, a syntax error comes back as a discarded value, tested next.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Warning(file + ": not a JSON object; left out");
            continue;
        }
        Apply(j, file, s);
    }
}

// Call it after Load, since an endpoint in either file would replace this one.
bool PromoSettings::OverrideEndpoint(const std::string& url, std::string* why) {
    if (!RequestAllowed(url, why)) return false;
    Get().endpoint = url;
    return true;
}

}  // namespace th
