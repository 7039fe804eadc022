// A whole scene file: templates, objects, includes of the shipped content, references.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    th::fuzz::Init();
    th::Engine engine(th::fuzz::ContentConfig());
    std::string error;
    engine.LoadSceneFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json",
                             &error);
    return 0;
}
