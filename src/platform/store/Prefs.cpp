/*
 * Keeps the process's current store in a function-local static, built on first use.
 */
#include "platform/store/Prefs.h"

namespace th {
namespace {
std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> store = MakeMemoryStore();
    return store;
}
}  // namespace

KeyValueStore& Prefs::Get() {
    return *Slot();
}

void Prefs::Install(std::unique_ptr<KeyValueStore> store) {
    // References obtained earlier from Get() dangle after this.
    Slot() = store ? std::move(store) : MakeMemoryStore();
}

}  // namespace th
