/*
 * Enters the promotion components in the engine's registry, each under its class name.
 */
#include "promo/PromoTypes.h"

#include "platform/media/VideoPlayer.h"
#include "promo/CrossPromition.h"
#include "promo/UTM_Class.h"
#include "promo/UTM_Handler.h"
#include "promo/UtmManager.h"

namespace th {

void RegisterPromoTypes() {
    // The video slot adds a VideoPlayer when its object has none, so the media types are
    // registered along with it.
    RegisterMediaTypes();
    Registry& r = Registry::Get();
    r.Add<UtmManager>("UtmManager");
    r.Add<UTMRefresher>("UTMRefresher");
    r.Add<UTM_Testing_Script>("UTM_Testing_Script");
    r.Add<UTM_Class>("UTM_Class");
    r.Add<UTM_Handler>("UTM_Handler");
    r.Add<CrossPromitionAD>("CrossPromitionAD");
    r.Add<CrossPromitionGeneric>("CrossPromitionGeneric");
    r.Add<CrossPromitionVideoAD>("CrossPromitionVideoAD");
}

}  // namespace th
