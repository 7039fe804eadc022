#include "app/Commands.h"

namespace th {

void AddAppCommands(Console& /*console*/, Engine& /*engine*/) {}

}  // namespace th
