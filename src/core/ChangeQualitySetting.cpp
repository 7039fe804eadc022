#include "core/ChangeQualitySetting.h"

#include "platform/device/Device.h"

namespace th {

void ChangeQualitySetting::Start() {
    int mb = Device::SystemMemoryMB();
    int level = mb <= 1500 ? 0 : mb <= 2200 ? 1 : 2;
    // The device applies a level without re-initialising what a level change would not need.
    Device::SetQualityLevel(level);
}

}  // namespace th
