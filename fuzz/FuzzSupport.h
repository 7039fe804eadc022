#pragma once
// What every fuzz target shares: the game's types registered once, quiet logs, an engine over
// the shipped content.
#include <string>

#include "app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace th::fuzz {

// Registers the types and silences the log (a sink that drops every line) on first use.
inline void Init() {
    static const bool done = [] {
        RegisterAllTypes();
        Log::AddSink([](const std::string&) {});
        return true;
    }();
    (void)done;
}

inline EngineConfig ContentConfig() {
    EngineConfig cfg;
    cfg.contentDir = TRAILHEAD_FUZZ_CONTENT;
    return cfg;
}

}  // namespace th::fuzz
