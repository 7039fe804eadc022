#pragma once
// An object template: an object tree described in a scene file that is made into live objects
// at run time with Engine::Instantiate. Copying a Template copies a reference to the same
// description.
#include <memory>
#include <string>

namespace th {

struct TemplateData;  // the parsed description (SceneLoader.cpp)

class Template {
public:
    Template() = default;
    explicit Template(std::shared_ptr<const TemplateData> d) : data_(std::move(d)) {}
    bool valid() const { return static_cast<bool>(data_); }
    const std::string& name() const;
    const TemplateData* data() const { return data_.get(); }

private:
    std::shared_ptr<const TemplateData> data_;
};

}  // namespace th
