#pragma once
// The key -> value map both store backends keep in memory, with the read rules in one place:
// an absent key, or a key holding another kind, reads as the caller's default.
// Internal to platform/store; other code uses KeyValueStore.
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace th {

class ValueMap {
public:
    // T is std::int32_t, float or std::string.
    template <class T>
    T Read(const std::string& key, const T& def) const {
        auto it = values_.find(key);
        if (it == values_.end()) return def;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : def;
    }

    std::optional<StoreValue> Get(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    bool Has(const std::string& key) const { return values_.contains(key); }
    // Replaces whatever the key held, whatever its kind.
    void Set(const std::string& key, StoreValue value) {
        values_.insert_or_assign(key, std::move(value));
    }
    void Erase(const std::string& key) { values_.erase(key); }
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [key, value] : values_)
            f(key, value);
    }

private:
    std::unordered_map<std::string, StoreValue> values_;
};

}  // namespace th
