// The ad network's adverts in the window: a full-screen advert covers the game and takes every
// press (its close control and its "Watch to the end" button act, the game's buttons underneath
// do not); banners draw in their corner and take clicks on themselves only.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/AdOverlay.h"
#include "platform/ui/Button.h"

namespace th {
namespace {

using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::RenderTest;

class AdTestRecorder : public Component {
public:
    std::vector<std::string> calls;
    void Say(std::string s) { calls.push_back(std::move(s)); }
    static void Reflect(Fields<AdTestRecorder>& f) { f.op("Say", &AdTestRecorder::Say); }
};

// Shows whatever the test puts in it and counts what the window asks of it.
struct FakeAds : AdPresenter {
    std::optional<FullScreenAdView> screen;
    std::vector<BannerAdView> banners;
    int watched = 0, closed = 0, clicked = 0;
    std::vector<AdKind> bannerClicks;

    std::optional<FullScreenAdView> fullScreenAd() const override { return screen; }
    std::vector<BannerAdView> visibleBanners() const override { return banners; }
    void WatchToEnd() override { ++watched; }
    bool Close() override {
        ++closed;
        return true;
    }
    void Click() override { ++clicked; }
    void ClickBanner(AdKind kind) override { bannerClicks.push_back(kind); }
};

class RenderAdsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Registry::Get().Add<AdTestRecorder>("AdTestRecorder");
        // One game button over the whole window, so every advert control has it underneath.
        Load(R"({"objects": [{"name": "Logic", "components": [{"type": "AdTestRecorder"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [800, 600]}],
           "children": [{"name": "Play", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
             {"type": "Image", "color": [0.9, 0.9, 0.9]},
             {"type": "Button", "onClick": [{"call": "AdTestRecorder.Say", "arg": "Play",
                                             "target": "Logic"}]}]}]}]})");
        recorder = engine->FindObjectOfType<AdTestRecorder>();
        ASSERT_NE(recorder, nullptr);
        module->SetAdPresenter(&ads);
    }
    void TearDown() override {
        if (module) module->SetAdPresenter(nullptr);
        RenderTest::TearDown();
    }
    AdOverlay::Layout Layout() const {
        return AdOverlay::LayoutFor(ads.screen, ads.banners,
                                    {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }
    void ClickAt(Vec2 p) {
        events->Click(p);
        Frames(1);
    }

    FakeAds ads;
    AdTestRecorder* recorder = nullptr;
};

bool Near(const std::uint8_t* px, int r, int g, int b) {
    return std::abs(px[0] - r) <= 3 && std::abs(px[1] - g) <= 3 && std::abs(px[2] - b) <= 3;
}

TEST_F(RenderAdsTest, RewardedAdvertCoversTheGameAndTakesThePresses) {
    FullScreenAdView view;
    view.kind = AdKind::Rewarded;
    view.adUnitId = "rewarded-test";
    view.secondsLeft = 12;
    view.canClose = true;
    ads.screen = view;
    Frames(1);

    PixelImage img = Shot("rewarded-advert.png");
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    const unsigned char* cover = AdOverlay::kCoverRgb;
    int covered = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            covered += Near(img.at(x, y), cover[0], cover[1], cover[2]);
    EXPECT_GT(covered, img.width * img.height * 8 / 10);
    // The corners are cover too (the light game button is not showing through anywhere).
    EXPECT_TRUE(Near(img.at(2, img.height - 3), cover[0], cover[1], cover[2]));

    AdOverlay::Layout l = Layout();
    ASSERT_GT(l.close.width, 0);
    ASSERT_GT(l.watch.width, 0);
    // The close control sits in the top-right corner, clear of the "Watch" button.
    EXPECT_GT(l.close.x, kWidth / 2.0f);
    EXPECT_LT(l.close.y, kHeight / 4.0f);
    // The close control is drawn where it is clicked.
    EXPECT_FALSE(Near(img.at(static_cast<int>(l.close.x + l.close.width * 0.2f),
                             static_cast<int>(l.close.center().y)),
                      cover[0], cover[1], cover[2]));

    ClickAt(l.close.center());
    EXPECT_EQ(ads.closed, 1);
    EXPECT_EQ(ads.watched, 0);
    EXPECT_TRUE(recorder->calls.empty());

    ClickAt(l.watch.center());
    EXPECT_EQ(ads.watched, 1);
    EXPECT_EQ(ads.closed, 1);
    EXPECT_TRUE(recorder->calls.empty());

    // Anywhere else on the advert is a press on the advert, still not on the game.
    ClickAt({40, static_cast<float>(kHeight) - 40});
    EXPECT_EQ(ads.clicked, 1);
    EXPECT_TRUE(recorder->calls.empty());

    // Once the advert has gone the same place is the game's button again.
    ads.screen.reset();
    Frames(1);
    ClickAt(l.close.center());
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Play"});
    EXPECT_EQ(ads.closed, 1);
}

TEST_F(RenderAdsTest, AdvertWithoutCloseControlIgnoresPressesInItsCorner) {
    FullScreenAdView view;
    view.kind = AdKind::Interstitial;
    view.secondsLeft = 3;
    view.canClose = false;
    ads.screen = view;
    Frames(1);
    ClickAt({kWidth - 30.0f, 30});
    EXPECT_EQ(ads.closed, 0);
    EXPECT_EQ(ads.clicked, 1);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(RenderAdsTest, BannerDrawsTopRightAndTakesOnlyItsOwnClicks) {
    BannerAdView banner;
    banner.kind = AdKind::Banner;
    banner.position = AdPosition::TopRight;
    banner.width = 320;
    banner.height = 50;
    ads.banners.push_back(banner);
    Frames(1);

    AdOverlay::Layout l = Layout();
    ASSERT_EQ(l.banners.size(), 1u);
    Rect r = l.banners[0];
    EXPECT_FLOAT_EQ(r.xMax(), static_cast<float>(kWidth));
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_NEAR(r.width / r.height, 320.0f / 50.0f, 0.01f);

    PixelImage img = Shot("banner.png");
    ASSERT_EQ(img.width, kWidth);
    // Inside the banner's edge, left of its label: the banner's own colour, not the game's.
    const std::uint8_t* inside = img.at(static_cast<int>(r.x + 6), static_cast<int>(r.center().y));
    const std::uint8_t* game = img.at(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(Near(inside, game[0], game[1], game[2]));

    ClickAt(r.center());
    EXPECT_EQ(ads.bannerClicks, std::vector<AdKind>{AdKind::Banner});
    EXPECT_TRUE(recorder->calls.empty());

    ClickAt({kWidth / 2.0f, kHeight / 2.0f});
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Play"});
    EXPECT_EQ(ads.bannerClicks.size(), 1u);
}

}  // namespace
}  // namespace th
