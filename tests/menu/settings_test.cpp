// Settings, profile and rating: the control scheme buttons, the sound switch, both rating
// panels, the generated profile name, avatars, links and quitting.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menu/ProfileHandler.h"
#include "menu/RateUsHandler.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/Device.h"
#include "platform/engine/Random.h"
#include "platform/ui/InputField.h"

namespace th {
namespace {

using menutest::MenuSceneTest;

// Works the settings, rating and profile screens by calling handlers or pressing scene buttons,
// then reads back tints, stars, texts, stored keys and the audio pause. Calling OpenMenu again
// over the same Prefs stands for a restart, so a value stored before it shows what the menu
// restores. The fixture collects opened links through its own device handler. The link handler,
// the audio pause and the quit request outlive a fixture, so the destructor resets them for the
// next test.
class MenuSettingsTest : public MenuSceneTest {
protected:
    MenuSettingsTest() {
        // The lambda captures this, so the destructor must take the handler away before links is
        // destroyed.
        Device::SetLinkHandler([this](const std::string& url) { links.push_back(url); });
        AudioListener::SetPause(false);
    }
    ~MenuSettingsTest() override {
        Device::SetLinkHandler(nullptr);
        AudioListener::SetPause(false);
        Device::ResetQuit();
    }
    // Which scheme buttons are tinted with the highlight, as "100" for the first.
    std::string Tints() {
        std::string s;
        for (auto& b : menu->ControlButtons) {
            // The tinted image sits on the third child of each button, so the order of children in
            // the scene matters. A colour that is neither of the menu's two becomes '?' and fails
            // the comparison.
            Color c = b->transform().GetChild(2)->gameObject()->GetComponent<Image>()->color;
            s += c == menu->highlighted ? '1' : c == menu->basic ? '0' : '?';
        }
        return s;
    }
    // One character per star in list order, so "***.." means that the first three are lit.
    std::string StarsShown(const std::vector<Handle<GameObject>>& stars) {
        std::string s;
        for (auto& st : stars)
            s += st->activeSelf() ? '*' : '.';
        return s;
    }
    std::vector<std::string> links;
};

TEST_F(MenuSettingsTest, ControlSchemeButtons) {
    LogCapture log;
    OpenMenu();
    EXPECT_EQ(Tints(), "100");
    EXPECT_TRUE(log.Contains("I am in control 0. Player data value is: 0"));
    menu->Controls(2);
    EXPECT_EQ(Tints(), "001");
    EXPECT_EQ(PlayerData::Control(), 2);
    menu->Controls(3);  // no such scheme: every button white, nothing stored
    EXPECT_EQ(Tints(), "000");
    EXPECT_EQ(PlayerData::Control(), 2);
    menu->EnableRefrence(2);
    ASSERT_TRUE(Click("Menu Canvas/Panels/Settings/Tilt"));
    EXPECT_EQ(PlayerData::Control(), 1);

    OpenMenu();
    EXPECT_EQ(Tints(), "010");
    // Written straight to the store, since Controls(3) above refuses to store it. A menu that
    // starts with such a value highlights no button.
    PlayerData::SetControl(3);
    OpenMenu();
    EXPECT_EQ(Tints(), "000");
}

TEST_F(MenuSettingsTest, SoundSwitch) {
    OpenMenu();
    EXPECT_TRUE(menu->CheckMark->activeSelf());
    menu->SoundToggle();
    EXPECT_FALSE(menu->CheckMark->activeSelf());
    // The key holds the opposite of the mark: 1 means sound off, with the mark hidden and the
    // listener paused. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::Get().GetInt("SoundToggle", -1), 1);
    EXPECT_TRUE(AudioListener::pause());
    menu->SoundToggle();
    EXPECT_TRUE(menu->CheckMark->activeSelf());
    EXPECT_EQ(Prefs::Get().GetInt("SoundToggle", -1), 0);
    EXPECT_FALSE(AudioListener::pause());

    // After a restart with the sound off the mark is hidden and one press turns it on.
    Prefs::Get().SetInt("SoundToggle", 1);
    OpenMenu();
    EXPECT_FALSE(menu->CheckMark->activeSelf());
    menu->SoundToggle();
    EXPECT_EQ(Prefs::Get().GetInt("SoundToggle", -1), 0);
    EXPECT_TRUE(menu->CheckMark->activeSelf());
}

TEST_F(MenuSettingsTest, RatingOffersFeedbackOrTheStorePage) {
    OpenMenu();
    menu->RateUsPanel->SetActive(true);
    Button& button = *menu->RateUsButton;
    EXPECT_FALSE(button.interactable);  // until a star is chosen

    // The argument counts from 0, so 2 lights three stars. That is the highest choice that leads
    // to feedback; from 3, four stars, the button leads to the store page.
    menu->RateUsStars(2);
    EXPECT_EQ(StarsShown(menu->Stars), "***..");
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(menu->RateUsText->text, "Thanks For Your Feedback.");
    EXPECT_EQ(menu->RateUsButtonText->text, "OK");
    ASSERT_TRUE(button.Click());
    EXPECT_FALSE(menu->RateUsPanel->activeSelf());
    EXPECT_TRUE(links.empty());

    menu->RateUsPanel->SetActive(true);
    menu->RateUsStars(3);
    EXPECT_EQ(StarsShown(menu->Stars), "****.");
    EXPECT_EQ(menu->RateUsText->text, "Rate Us on PlayStore?");
    EXPECT_EQ(menu->RateUsButtonText->text, "Rate Us");
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(links, std::vector<std::string>{menu->storePageUrl});
    // Unlike OK, which closes the panel, the store choice leaves it open.
    EXPECT_TRUE(menu->RateUsPanel->activeSelf());

    // Five, then two: only the last choice counts.
    links.clear();
    menu->RateUsStars(4);
    menu->RateUsStars(1);
    EXPECT_EQ(menu->RateUsButtonText->text, "OK");
    ASSERT_TRUE(button.Click());
    EXPECT_TRUE(links.empty());
    EXPECT_FALSE(menu->RateUsPanel->activeSelf());
}

TEST_F(MenuSettingsTest, SelfContainedRatePanel) {
    OpenMenu();
    GameObject& panel = At("Menu Canvas/Rate Prompt");
    auto* rate = panel.GetComponent<RateUsHandler>();
    ASSERT_NE(rate, nullptr);
    panel.SetActive(true);
    // Also counted from 0: two stars swap the rate button for the back button and keep the panel
    // open.
    rate->ClickedStarIndex(1);
    EXPECT_EQ(StarsShown(rate->StarsArray), "**...");
    EXPECT_TRUE(rate->BackButton->activeSelf());
    EXPECT_FALSE(rate->RateUsButton->activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(links.empty());

    // Four stars need no second press: the click itself opens the link, closes the panel and puts
    // the two buttons back.
    rate->ClickedStarIndex(3);
    EXPECT_EQ(links, std::vector<std::string>{rate->storeLinkPrefix + "trailhead"});
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(rate->BackButton->activeSelf());
    EXPECT_TRUE(rate->RateUsButton->activeSelf());

    panel.SetActive(true);
    // Closing also clears the stars, so the four lit by the last choice are gone.
    rate->Close();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(StarsShown(rate->StarsArray), ".....");
}

TEST_F(MenuSettingsTest, ProfileNameIsMadeOnceAndStandsInForAnEmptyName) {
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        Prefs::Install(nullptr);
        // Seeded before OpenMenu, because the name is drawn while the menu starts; the empty store
        // makes each round draw a new one.
        Random::InitState(seed);
        OpenMenu();
        std::string name = Prefs::Get().GetString("OtherName", "");
        // "Username" has 8 characters and the number 4, which makes 12. The check that only digits
        // follow comes before stoi, which throws when it finds no number.
        ASSERT_EQ(name.size(), 12u) << name;
        ASSERT_EQ(name.rfind("Username", 0), 0u) << name;
        ASSERT_EQ(name.find_first_not_of("0123456789", 8), std::string::npos) << name;
        int n = std::stoi(name.substr(8));
        EXPECT_GE(n, 1000);
        EXPECT_LE(n, 9998);
        EXPECT_EQ(Prefs::Get().GetString("Username", ""), name);
        EXPECT_EQ(Prefs::Get().GetInt("FirstProfile", 0), 5);
        auto* profile = engine.FindObjectOfType<ProfileHandler>();
        EXPECT_EQ(profile->MainProfileText->text, name);
        EXPECT_EQ(profile->ProfileText->text, name);
    }
    // The store of the last round is still installed, so this is the name made with seed 99.
    std::string generated = Prefs::Get().GetString("OtherName", "");
    OpenMenu();  // a second start keeps it
    EXPECT_EQ(Prefs::Get().GetString("OtherName", ""), generated);

    auto* profile = engine.FindObjectOfType<ProfileHandler>();
    profile->inputfield->SetText("Rook");
    profile->SetUsername();
    EXPECT_EQ(Prefs::Get().GetString("Username", ""), "Rook");
    EXPECT_EQ(profile->MainProfileText->text, "Rook");
    // An empty entry is not stored as such: the generated name kept under OtherName takes its
    // place and is shown again.
    profile->inputfield->SetText("");
    profile->SetUsername();
    EXPECT_EQ(Prefs::Get().GetString("Username", ""), generated);
    EXPECT_EQ(profile->ProfileText->text, generated);
}

TEST_F(MenuSettingsTest, AvatarChoice) {
    Prefs::Get().SetInt("MainProfile", 4);
    OpenMenu();
    auto* profile = engine.FindObjectOfType<ProfileHandler>();
    EXPECT_EQ(profile->MainProfilePhoto->sprite, "avatar_4");
    EXPECT_EQ(profile->ProfilePhoto->sprite, "avatar_4");
    profile->SetProfileImage(2);
    EXPECT_EQ(profile->ProfilePhoto->sprite, "avatar_2");
    EXPECT_EQ(Prefs::Get().GetInt("MainProfile", -1), 2);
    // An index outside the list changes neither the picture nor the key, so both keep the 2 from
    // the call before.
    profile->SetProfileImage(9);  // no such avatar
    EXPECT_EQ(profile->ProfilePhoto->sprite, "avatar_2");
    EXPECT_EQ(Prefs::Get().GetInt("MainProfile", -1), 2);
    // A stored avatar outside the list leaves the authored picture.
    Prefs::Get().SetInt("MainProfile", 40);
    OpenMenu();
    EXPECT_EQ(engine.FindObjectOfType<ProfileHandler>()->ProfilePhoto->sprite, "avatar_0");
}

TEST_F(MenuSettingsTest, ProfileEditorShowsTheMediumRectangle) {
    OpenMenu();
    menu->ActiveProfile();
    EXPECT_TRUE(menu->Refrence[10]->activeSelf());
    EXPECT_FALSE(menu->profilePanel->activeSelf());
    EXPECT_FALSE(menu->loadingAdScreen->activeSelf());
    EXPECT_TRUE(env.Traced("ad: ShowMediumRect"));
}

TEST_F(MenuSettingsTest, LinksAndExit) {
    OpenMenu();
    menu->OpenURL("https://trailhead.example/privacy");
    menu->openUrl("http://trailhead.example/news");
    menu->OpenURL("file:///etc/passwd");
    menu->OpenURL("javascript:alert(1)");
    // Only the http and https addresses reach the handler, in the order they were opened; the file
    // and javascript ones are dropped.
    EXPECT_EQ(links, (std::vector<std::string>{"https://trailhead.example/privacy",
                                               "http://trailhead.example/news"}));
    menu->ExitButton();
    EXPECT_TRUE(menu->Refrence[6]->activeSelf());
    // The exit button only opens the question; the quit request comes from the Yes button.
    EXPECT_FALSE(Device::quitRequested());
    ASSERT_TRUE(Click("Menu Canvas/Panels/Exit/Box/Yes"));
    EXPECT_TRUE(Device::quitRequested());
}

}  // namespace
}  // namespace th
