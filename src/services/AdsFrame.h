#pragma once
// The picture and caption of an ad frame. Set up while authoring (Reset takes the image of its
// own object and the text of its first child); nothing reads them at run time.
#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace th {

class AdsFrame : public Component {
public:
    Handle<Image> adsImage;
    Handle<Text> adsText;

    void Reset();

    static void Reflect(Fields<AdsFrame>& f) {
        f.field("adsImage", &AdsFrame::adsImage)
            .field("adsText", &AdsFrame::adsText)
            .op("Reset", &AdsFrame::Reset);
    }
};

}  // namespace th
