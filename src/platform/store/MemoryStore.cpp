// The in-memory store: same rules as the file store, gone when the process ends.
#include <memory>

#include "platform/store/KeyValueStore.h"
#include "platform/store/ValueMap.h"

namespace th {
namespace {

class MemoryStore final : public KeyValueStore {
public:
    std::int32_t GetInt(const std::string& key, std::int32_t def) const override {
        return values_.Read(key, def);
    }
    float GetFloat(const std::string& key, float def) const override {
        return values_.Read(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return values_.Read(key, def);
    }
    void SetInt(const std::string& key, std::int32_t value) override { values_.Set(key, value); }
    void SetFloat(const std::string& key, float value) override { values_.Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        values_.Set(key, value);
    }
    bool HasKey(const std::string& key) const override { return values_.Has(key); }
    void DeleteKey(const std::string& key) override { values_.Erase(key); }
    std::optional<StoreValue> Get(const std::string& key) const override {
        return values_.Get(key);
    }
    void Save() override {}

private:
    ValueMap values_;
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace th
