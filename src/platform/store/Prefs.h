#pragma once
// The game's key-value store for the running process. The app installs the file-backed store at
// start; until then (and in tests that install nothing) an in-memory store serves.
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace th {

class Prefs {
public:
    static KeyValueStore& Get();
    // Replaces the store in use; the old one is closed. Passing null installs a fresh
    // in-memory store.
    static void Install(std::unique_ptr<KeyValueStore> store);
};

}  // namespace th
