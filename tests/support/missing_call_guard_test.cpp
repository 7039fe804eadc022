// For the whole test binary: the game's wiring is in place, as in the app, and a call by
// operation name that finds no such operation fails the test that made it.
#include <gtest/gtest.h>

#include "app/Wiring.h"
#include "platform/engine/Registry.h"

namespace th::test {
namespace {

class GameWiring : public ::testing::Environment {
public:
    void SetUp() override {
        WireGame();
        Registry::SetMissingCallHandler([](const std::string& what) {
            ADD_FAILURE() << "call by name found nothing: " << what;
        });
    }
    void TearDown() override { Registry::SetMissingCallHandler(nullptr); }
};

const auto* const kGameWiring = ::testing::AddGlobalTestEnvironment(new GameWiring);

}  // namespace
}  // namespace th::test
