#pragma once
// The city's level-complete panel: the first time it shows, it pays 500 coins plus the bonus
// total (never below 0) and lights one, two or three stars.
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace th {

class CompletePannel : public Component {
public:
    Handle<Text> rewardText;
    Handle<GameObject> star1;
    Handle<GameObject> star2;
    Handle<GameObject> star3;

    void OnEnable() override;

    static void Reflect(Fields<CompletePannel>& f) {
        f.field("rewardText", &CompletePannel::rewardText)
            .field("star1", &CompletePannel::star1)
            .field("star2", &CompletePannel::star2)
            .field("star3", &CompletePannel::star3);
    }

private:
    bool paid_ = false;
};

}  // namespace th
