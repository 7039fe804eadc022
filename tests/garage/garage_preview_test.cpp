// The garage's live preview: the chosen vehicle's own model stands on the turntable, alone; the
// turntable turns in real time; the preview camera draws only while the garage or the upgrade
// panel is open, into the picture both panels show.
#include <gtest/gtest.h>

#include <set>

#include "garage/Turntable.h"
#include "menu/MenuFixture.h"
#include "platform/render/ModelRenderer.h"

namespace th {
namespace {

using menutest::MenuSceneTest;

const std::string kTable = "Garage Stage/Turntable";

class GaragePreviewTest : public MenuSceneTest {
protected:
    // The preview cameras active now.
    std::vector<Camera*> PreviewCameras() {
        std::vector<Camera*> out;
        for (Camera* c : engine.FindObjectsOfType<Camera>())
            if (c->enabled() && c->targetTexture == "garage_preview") out.push_back(c);
        return out;
    }
};

TEST_F(GaragePreviewTest, TheChosenVehicleStandsAloneOnTheTurntable) {
    OpenMenu();
    menu->EnableRefrence(1);
    Frames(1);
    auto* shop = engine.FindObjectOfType<ShopMenu>();
    ASSERT_NE(shop, nullptr);
    GameObject& table = At(kTable);
    const int n = table.transform().childCount();
    ASSERT_EQ(n, static_cast<int>(shop->Tarvo.size()));
    std::set<std::string> models;
    for (int k : {2, 0, 4, 1, 3}) {
        shop->ShowCar(k);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(table.transform().GetChild(i)->gameObject()->activeSelf(), i == k)
                << "showing " << k << ", vehicle " << i;
        // The vehicle's own body and four wheels, from its own model file.
        GameObject& car = *table.transform().GetChild(k)->gameObject();
        auto parts = car.GetComponentsInChildren<ModelRenderer>();
        ASSERT_GE(parts.size(), 7u) << k;
        models.insert(parts.front()->model);
        for (auto* p : parts)
            EXPECT_EQ(p->model, parts.front()->model) << k;
    }
    EXPECT_EQ(models.size(), static_cast<size_t>(n));  // no two share a model
    const std::string shown = "@garage_preview";
    EXPECT_EQ(At("Menu Canvas/Panels/Garage/Stage/Preview").GetComponent<Image>()->sprite, shown);
    ASSERT_EQ(PreviewCameras().size(), 1u);
}

TEST_F(GaragePreviewTest, ThePreviewCameraLivesOnlyWithTheGarageAndUpgradePanels) {
    OpenMenu();
    const struct {
        int panel;
        size_t cameras;
    } cases[] = {{0, 0}, {1, 1}, {11, 1}, {2, 0}, {9, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        menu->EnableRefrence(c.panel);
        Frames(1);
        EXPECT_EQ(PreviewCameras().size(), c.cameras) << "panel " << c.panel;
    }
}

TEST_F(GaragePreviewTest, TheTurntableTurnsInRealTimeAndWrapsRound) {
    OpenMenu();
    auto* table = At(kTable).GetComponent<Turntable>();
    ASSERT_NE(table, nullptr);
    float speed = table->degreesPerSecond;
    ASSERT_GT(speed, 0);
    table->angle = 350;
    Time::SetTimeScale(0);  // a paused game still turns it
    Frames(60);
    Time::SetTimeScale(1);
    float want = std::fmod(350 + speed, 360.0f);
    EXPECT_NEAR(table->angle, want, 0.5f);
    EXPECT_NEAR(At(kTable).transform().localEulerAngles().y, want, 0.5f);
    // Values written from outside come back into range.
    table->angle = std::nanf("");
    table->Advance(1);
    EXPECT_NEAR(table->angle, speed, 1e-3f);
    table->angle = -30;
    table->Advance(0);
    EXPECT_NEAR(table->angle, 330, 1e-3f);
}

}  // namespace
}  // namespace th
