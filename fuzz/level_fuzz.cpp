// A level (or vehicle) file: one object tree, as a scene includes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    th::fuzz::Init();
    th::Engine engine(th::fuzz::ContentConfig());
    const std::string object(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine.LoadSceneFromText("{\"objects\": [" + object + "]}", "level.json", &error);
    return 0;
}
