#pragma once
// The menu's promotion tiles.
//   UtmManager: shows one of its tiles at a time, drawn at random every 3 seconds (the same one
//     may come twice in a row), for as long as its object is enabled.
//   UTMRefresher: one image that alternates between a priority picture and the others in turn:
//     P0, Pk, P1, Pk, P2, ... every 3 seconds.
//   UTM_Testing_Script: switches an object on or off.
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"

namespace th {

class UtmManager : public Component {
public:
    std::vector<Handle<GameObject>> allUtms;
    int AD_NUM = 0;  // not read
    float showTime = 3;

    void OnEnable() override;
    // Opens a tile's link (bound): web links and the store's address only.
    void OpenLink(std::string link);
    // Deactivates its own object, which stops the rotation (bound).
    void Close();
    int shownIndex() const { return shown_; }

    static void Reflect(Fields<UtmManager>& f);

private:
    Routine Rotation();
    int shown_ = -1;
};

class UTMRefresher : public Component {
public:
    std::vector<std::string> utmAllAdsSprite;
    std::vector<std::string> utmLinks;  // the link of each picture, by index
    Handle<Image> utmImageSprite;
    int priorityUTM = 0;
    int counter = 0;
    bool isPriority = true;
    float changeTime = 3;

    void Start() override;
    // One change of picture.
    void Change();
    // Opens the link of the picture showing (bound).
    void OpenCurrentLink();
    int shownIndex() const { return shown_; }

    static void Reflect(Fields<UTMRefresher>& f);

private:
    Routine Refresh();
    void Show(int index);
    int shown_ = -1;
};

class UTM_Testing_Script : public Component {
public:
    // Switches the object's active state (bound with the object's path from a scene root).
    void InverseGameObect(GameObject* object);
    void InverseGameObectAt(std::string path);

    static void Reflect(Fields<UTM_Testing_Script>& f);
};

}  // namespace th
