// Draws the shop on both tabs, the package popup and the store's purchase
// sheet in two languages through the headless back end. The pictures are
// kept for a look (paddlenova-shop-<language>-<name>.png in the temp folder).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/economy/shop/ShopPopup.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/services/purchase/Purchaser.h"
#include "platform/store/StoreKit.h"
#include "game/scenes/boot/LoadManager.h"
#include "tests/game/economy/LobbyShot.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

class ShopScreenshotTest : public progress_test::ProgressFixture {};

// One picture to take. `open` runs once the lobby has settled, one frame passes, then `then` runs
// if it is set, and 45 more frames pass before the picture is saved.
struct Shot {
  const char* name;
  std::function<void(PopupManager&)> open;
  // Holds a key, not a price: "coin" selects the language's coinPrice and any other value selects
  // packagePrice.
  const char* shownPrice;  // a price text the picture must hold, per language below
  // Run once the popup has set itself up.
  std::function<void(PopupManager&)> then = nullptr;
};

// Searches the whole world, not only the top popup, so a match shows that the text exists
// somewhere in the scene.
std::vector<std::string> Texts(engine::World& world) {
  std::vector<std::string> texts;
  for (engine::Text* t : world.FindObjectsOfType<engine::Text>()) texts.push_back(t->GetText());
  return texts;
}

TEST_F(ShopScreenshotTest, TheShopThePackagesAndThePurchaseSheetDraw) {
  // SDL picks its video driver when video starts, so this must be set before an Application opens.
  // The last argument replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  struct Language {
    const char* code;
    const char* coinPrice;     // the 160000 pack
    const char* packagePrice;  // the starter package
  };
  const Language languages[] = {{"en", "$79.99", "$1.99"}, {"ja", "¥12,000", "¥300"}};
  const Shot shots[] = {
      // The map's package frame with the starter package's price.
      {"lobby", [](PopupManager&) {}, "package"},
      {"packages-tab", [](PopupManager& p) { p.OnClickShopMainButton(); }, "package"},
      {"coins-tab", [](PopupManager& p) { p.OnClickShopMainButton(); }, "coin",
       [](PopupManager& p) {
         // The tab changes in `then`, a frame after the popup was opened. Without a ShopPopup on
         // the top popup nothing changes, and the picture is taken as it stands.
         if (auto* shop = p.TopPopup()->GetComponent<ShopPopup>()) shop->ChangeShopList(EShopKind::COIN);
       }},
      {"package-popup", [](PopupManager& p) { p.OnPackagePopup(); }, "package"},
      // The in-play template, as the stage's popups open it.
      {"play-shop", [](PopupManager& p) { p.OnClickShopPlayButton(); }, "package"},
      {"sheet",
       [](PopupManager& p) {
         p.OnClickShopMainButton();
         // Goes through the shared instance, which the loop below has created and initialised
         // before `open` runs. If there were none, no sheet would come up and the check on Sheet()
         // would stop the test.
         if (Purchaser* purchaser = Purchaser::GetInstance()) purchaser->BuyProductId0();
       },
       "coin"},
  };
  for (const Language& language : languages) {
    for (const Shot& shot : shots) {
      SCOPED_TRACE(std::string(language.code) + " " + shot.name);
      // Every picture starts from the same seed, so random choices don't depend on which shots ran
      // before it.
      engine::Random::Seed(3);
      // This flag and the store are static and outlive each Application, so both are put back
      // before the next one is built.
      LoadingImageManager::CallLoadingPopup = false;
      platform::store::StoreKit::Reset();
      engine::Application app(test_support::HeadlessPhone());
      ASSERT_TRUE(app.Open());
      engine::Localization::SetLanguage(language.code);
      engine::World& world = app.GetWorld();
      PlayerData* data = PlayerData::Create(world);
      data->SetGold(1250);
      data->SetPresentLevel(6);
      Purchaser* purchaser = Purchaser::Create(world);
      purchaser->Init();
      PopupManager* popups = economy_test::OpenLobby(app);
      ASSERT_NE(popups, nullptr);
      // Gives the store start-up begun by Init() 40 frames, about 0.67 s, to finish. The sheet
      // shot buys straight afterwards, hence the check that follows.
      for (int i = 0; i < 40; ++i) app.Frame(1.0f / 60, false);
      ASSERT_TRUE(purchaser->IsInitialized());
      shot.open(*popups);
      app.Frame(1.0f / 60, false);
      if (shot.then) shot.then(*popups);
      // 45 frames are 0.75 s for the popup to settle. Only the last, i == 44, is drawn, and that
      // is the one saved.
      for (int i = 0; i < 45; ++i) app.Frame(1.0f / 60, i == 44);
      std::string path = (std::filesystem::temp_directory_path() /
                          ("paddlenova-shop-" + std::string(language.code) + "-" + shot.name + ".png"))
                             .string();
      ASSERT_TRUE(app.Backend().SaveScreenshot(path));
      std::vector<std::string> texts = Texts(world);
      // Compared as std::string because == on the two char pointers would compare addresses. For
      // example, "coin" in "en" gives "$79.99" and "package" in "ja" gives "¥300".
      const std::string price = std::string(shot.shownPrice) == "coin" ? language.coinPrice : language.packagePrice;
      // A text must equal the price exactly; a label with the price inside a longer string doesn't
      // count.
      EXPECT_NE(std::find(texts.begin(), texts.end(), price), texts.end()) << price;
      if (std::string(shot.name) == "sheet") {
        platform::store::StoreClient* store = purchaser->Store();
        ASSERT_NE(store->Sheet(), nullptr);
        EXPECT_EQ(data->Gold(), 1250) << "nothing bought while the sheet waits";
        // Answers the waiting sheet, so no purchase is left open when this Application goes away
        // at the end of the pass.
        store->PressCancel();
      }
    }
  }
  LoadingImageManager::CallLoadingPopup = false;
  platform::store::StoreKit::Reset();
}

}  // namespace
}  // namespace game
