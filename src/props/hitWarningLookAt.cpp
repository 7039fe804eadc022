/*
 * Turns the sign towards the follow camera each frame, and leaves it alone while either is absent.
 */
#include "props/hitWarningLookAt.h"

#include "level/UIManager.h"
#include "platform/vehicle/FollowCamera.h"

namespace th {

void hitWarningLookAt::Update() {
    UIManager* ui = UIManager::instance.get();
    FollowCamera* cam = ui ? ui->FollowCam.get() : nullptr;
    if (cam) transform().LookAt(cam->transform().position());
}

}  // namespace th
