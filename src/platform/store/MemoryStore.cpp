// The in-memory store: same rules as the file store, gone when the process ends.
#include <memory>
#include <utility>

#include "platform/store/KeyValueStore.h"
#include "platform/store/ValueMap.h"

namespace th {
namespace {

// Reads and writes go straight to one in-memory map, while a single string given at construction
// decides what the writes report. With an empty reason each write returns true. With a reason, the
// write still changes the map, so later reads see the value, but it returns false.
class MemoryStore final : public KeyValueStore {
public:
    explicit MemoryStore(std::string notSavedReason) : problem_(std::move(notSavedReason)) {}

    std::int32_t GetInt(const std::string& key, std::int32_t def) const override {
        return values_.Read(key, def);
    }
    float GetFloat(const std::string& key, float def) const override {
        return values_.Read(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return values_.Read(key, def);
    }
    bool SetInt(const std::string& key, std::int32_t value) override {
        values_.Set(key, value);
        // Depends on the store's state, not on this write: the map has already been updated either
        // way.
        return saving();
    }
    bool SetFloat(const std::string& key, float value) override {
        values_.Set(key, value);
        return saving();
    }
    bool SetString(const std::string& key, const std::string& value) override {
        values_.Set(key, value);
        return saving();
    }
    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    bool DeleteKey(const std::string& key) override {
        values_.Erase(key);
        return saving();
    }
    std::optional<StoreValue> Get(const std::string& key) const override {
        return values_.Get(key);
    }
    // No write is queued for a retry, so a false result here stays false on later calls.
    bool Save() override { return saving(); }
    bool saving() const override { return problem_.empty(); }
    std::string problem() const override { return problem_; }

private:
    ValueMap values_;
    // Not changed after construction, so saving() gives one answer for the store's whole life.
    std::string problem_;
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeMemoryStore(std::string notSavedReason) {
    return std::make_unique<MemoryStore>(std::move(notSavedReason));
}

}  // namespace th
