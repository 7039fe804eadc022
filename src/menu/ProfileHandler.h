#pragma once
// The menu profile: an avatar picked from a row of pictures ("MainProfile", its index) and a
// display name ("Username"). On the first start of an install it makes up a default name,
// "Username" followed by a number from 1000 to 9998 ("OtherName"), which also stands in when the
// player confirms an empty name.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace th {

class ProfileHandler : public Component {
public:
    Handle<Image> MainProfilePhoto;
    Handle<Image> ProfilePhoto;
    Handle<Text> MainProfileText;
    Handle<Text> ProfileText;
    Handle<InputField> inputfield;
    std::vector<Handle<Image>> Avatars;  // each one's sprite is an avatar

    void Start() override;
    void SetProfileImage(int index);
    void SetUsername();

    static void Reflect(Fields<ProfileHandler>& f) {
        f.field("MainProfilePhoto", &ProfileHandler::MainProfilePhoto)
            .field("ProfilePhoto", &ProfileHandler::ProfilePhoto)
            .field("MainProfileText", &ProfileHandler::MainProfileText)
            .field("ProfileText", &ProfileHandler::ProfileText)
            .field("inputfield", &ProfileHandler::inputfield)
            .field("Avatars", &ProfileHandler::Avatars)
            .op("SetProfileImage", &ProfileHandler::SetProfileImage)
            .op("SetUsername", &ProfileHandler::SetUsername);
    }

private:
    // Gives both photos the sprite of avatar `index`; false (and nothing changes) when there is
    // no such avatar.
    bool ShowAvatar(int index);
    void ShowName(const std::string& name);
};

}  // namespace th
