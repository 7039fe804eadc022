#pragma once
// The garage's calls into the menu controller. The garage does not build against the menu: it
// reaches the scene's MenuHandler through its bound operations by name, the way a control in
// the scene file would. Without a menu in the scene the calls do nothing.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace th {

class MenuLink {
public:
    // Refreshes every coin text of the menu.
    static void CoinsText() { Call("CoinsText", OpArg{}); }
    // Asks the menu to show a rewarded video carrying this reward information.
    static void ShowRewardedVideoAd(const std::string& rewardInfo) {
        Call("ShowRewardedVideoAd", OpArg{rewardInfo});
    }

private:
    static void Call(const char* opName, const OpArg& arg) {
        if (!Engine::Exists()) return;
        const ComponentType* type = Registry::Get().Find(std::string("MenuHandler"));
        if (!type) return;
        const Operation* op = type->Op(opName);
        Component* menu = Engine::Get().FindComponent(*type, true);
        if (op && menu) op->call(*menu, arg);
    }
};

}  // namespace th
