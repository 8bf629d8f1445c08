// The purchaser over the local store kit: registration, prices for the
// shop, what each product grants, reports from another thread granted on
// the main thread, restore, and a grant that survives a kill at any moment
// exactly once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Resources.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/purchase/Purchaser.h"
#include "platform/store/Ledger.h"
#include "platform/store/StoreKit.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using platform::store::Outcome;
using platform::store::StoreKit;
constexpr float kFrame = 1.0f / 60;

// Runs the purchaser in a world that holds just it and the player data. Popups, ads and the boot
// loader are added by the tests that need them, so the other tests also show that a grant works
// without them.
class PurchaserTest : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(engine::Localization::LoadDefault(&error)) << error;
    engine::Localization::SetLanguage("en");
    engine::Device::SetNetworkReachable(true);
    StoreKit::Reset();
    // The kit answers purchases by itself with success. The second value switches slow answers on,
    // as the boot test does.
    StoreKit::SetControls({Outcome::Succeed, false});
    Start();
  }
  void TearDown() override {
    // The world goes before the kit is reset, so the purchaser is gone when the store's static
    // state is cleared.
    world.reset();
    StoreKit::Reset();
    engine::Device::SetNetworkReachable(true);
    ProgressFixture::TearDown();
  }
  // A run of the game: a world with the player's data and the purchaser.
  void Start(bool init = false) {
    world.reset();
    world = std::make_unique<engine::World>();
    data = PlayerData::Create(*world);
    data->LoadData();
    purchaser = Purchaser::Create(*world);
    if (init) Initialise();
  }
  void Initialise() {
    purchaser->Init();
    // Init only starts the request. The catalogue is still absent after 0.2 seconds, as the price
    // test shows, and 0.6 is enough when answers are not slow.
    Run(0.6f);
    ASSERT_TRUE(purchaser->IsInitialized());
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  // Buys with the kit answering for the player; the grant lands a frame
  // after the report.
  void Buy(const std::string& id) {
    purchaser->BuyProductID(id);
    // Waits for the kit's automatic answer and then its reply delay, with 0.2 seconds on top for
    // the tick that grants.
    Run(StoreKit::kAutoAnswerTime + StoreKit::kAnswerDelay + 0.2f);
  }
  // Coin-gain popups the purchases opened.
  PopupManager* MakeCoinPopups() {
    engine::Object* layer = world->CreateObject("PopupManager");
    auto* list = layer->AddComponent<PopupList>();
    list->Set(EPopup::GetCoin, engine::Template{"GetCoin", [](engine::Object&) {}});
    return layer->AddComponent<PopupManager>();
  }
  int CoinPopups(PopupManager& popups) {
    int n = 0;
    for (engine::Object* o : popups.Popups()) n += o->Name() == "GetCoin" ? 1 : 0;
    return n;
  }
  // Reads the ledger through the purchaser's store client, so call it only once the purchaser is
  // initialised.
  std::vector<platform::store::Ledger::Row> LedgerRows() {
    return purchaser->Store()->GetLedger().All();
  }

  std::unique_ptr<engine::World> world;
  PlayerData* data = nullptr;
  Purchaser* purchaser = nullptr;
};

TEST_F(PurchaserTest, EveryProductGrantsExactlyWhatItSells) {
  struct Case {
    std::string id;
    int gold;
    bool adsFree;
    int bigBall, fireBall, lightning, missile, longBar, life, threeBall;
  };
  // The columns follow the order of the struct: package01 gives 5000 coins, three big balls, three
  // fire balls and three long bars, and zeros elsewhere. The zeros are checked too, so a grant
  // that adds too much also fails.
  const Case cases[] = {
      {"com.zembrafolk.aos.paddlenova.160000coin", 160000, false, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.aos.paddlenova.70000coin", 70000, false, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.aos.paddlenova.33000coin", 33000, false, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.aos.paddlenova.15000coin", 15000, false, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.aos.paddlenova.5500coin", 5500, false, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.aos.paddlenova.1200coin", 1200, false, 0, 0, 0, 0, 0, 0, 0},
      // The other platform's id of a product grants the same.
      {"com.zembrafolk.ios.paddlenova.160000coin", 160000, false, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.ios.paddlenova.1200coin", 1200, false, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.aos.paddlenova.noad", 0, true, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.ios.paddlenova.noad", 0, true, 0, 0, 0, 0, 0, 0, 0},
      {"com.zembrafolk.aos.paddlenova.package01", 5000, false, 3, 3, 0, 0, 3, 0, 0},
      {"com.zembrafolk.ios.paddlenova.package02", 12000, false, 5, 5, 5, 0, 0, 3, 0},
      {"com.zembrafolk.aos.paddlenova.package03", 30000, false, 10, 10, 10, 10, 0, 0, 5},
      {"com.zembrafolk.ios.volleyforge.championpackage", 70000, false, 20, 20, 20, 20, 10, 10, 10},
      {"com.example.something.else", 0, false, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The preference store is closed before its folder is deleted, and Start then opens an empty
    // one. Otherwise the coins and the ads-free flag of one product would carry over into the next
    // case.
    engine::PreferenceStore::Close();
    std::error_code ec;
    fs::remove_all(folder, ec);
    Start();
    // A player who has used up the starting stock.
    data->SetItemBigBall(0);
    data->SetItemFireBall(0);
    data->SetItemLightningBall(0);
    data->SetItemMissile(0);
    data->SetBoosterLongBar(0);
    data->SetBoosterLife(0);
    data->SetBoosterThreeBall(0);
    log.clear();
    // The grant is called directly, without Init or the kit, so this covers only what each id pays
    // out.
    purchaser->ProcessPurchase({"PN.1", c.id, platform::store::ProductType::Consumable, false});
    EXPECT_EQ(data->Gold(), c.gold);
    EXPECT_EQ(data->IsAdsFree(), c.adsFree);
    EXPECT_EQ(data->ItemBigBall(), c.bigBall);
    EXPECT_EQ(data->ItemFireBall(), c.fireBall);
    EXPECT_EQ(data->ItemLightningBall(), c.lightning);
    EXPECT_EQ(data->ItemMissile(), c.missile);
    EXPECT_EQ(data->BoosterLongBar(), c.longBar);
    EXPECT_EQ(data->BoosterLife(), c.life);
    EXPECT_EQ(data->BoosterThreeBall(), c.threeBall);
    if (c.id == "com.example.something.else") {
      EXPECT_NE(log.find("ProcessPurchase: FAIL. Unrecognized product: 'com.example.something.else'"),
                std::string::npos)
          << log;
    }
  }
}

TEST_F(PurchaserTest, APackageAddsEachOfItsEntriesAndShowsItsCoins) {
  PopupManager* popups = MakeCoinPopups();
  // An entry of kind NONE is paid as coins, and the others add to the stock: one life plus three
  // makes four.
  purchaser->packageInfo = {{{{EUseItem::NONE, 5000, "5000"}, {EUseItem::BOOSTER_LIFE, 3, "3"}}}};
  data->SetBoosterLife(1);
  purchaser->BuyPackage(0);
  EXPECT_EQ(data->Gold(), 5000);
  EXPECT_EQ(data->BoosterLife(), 4);
  EXPECT_EQ(CoinPopups(*popups), 1);
  // The list has one package, so 1 and -1 both fall outside it and must leave the coins alone.
  purchaser->BuyPackage(1);  // no such package
  purchaser->BuyPackage(-1);
  EXPECT_EQ(data->Gold(), 5000);
}

TEST_F(PurchaserTest, ACoinPackShowsTheCoinFeedbackOnce) {
  PopupManager* popups = MakeCoinPopups();
  Initialise();
  Buy(Purchaser::AppleproductId0);
  EXPECT_EQ(data->Gold(), 160000);
  // The coins and the popup belong to one purchase, so a second popup would mean that the feedback
  // ran twice.
  EXPECT_EQ(CoinPopups(*popups), 1);
}

TEST_F(PurchaserTest, PricesComeOnlyOnceTheCatalogueHasArrived) {
  EXPECT_FALSE(purchaser->GetItems(0).has_value()) << "before initialisation";
  EXPECT_FALSE(purchaser->GetPackageItems(0).has_value());
  purchaser->Init();
  // Stops while the request is still open, so the check below sees a purchaser that has started
  // but has no catalogue yet.
  Run(0.2f);
  EXPECT_FALSE(purchaser->GetItems(5).has_value()) << "while the store answers";
  Run(0.4f);
  struct Case {
    bool package;
    int num;
    const char* id;
    const char* price;
  };
  // Packages and items treat large numbers differently: package 7 gives the last package, the same
  // as 3, while item 7 is refused further down. Item 6 is the ad-free product.
  const Case cases[] = {
      {false, 0, "com.zembrafolk.ios.paddlenova.160000coin", "$79.99"},
      {false, 5, "com.zembrafolk.ios.paddlenova.1200coin", "$0.99"},
      {false, 6, "com.zembrafolk.ios.paddlenova.noad", "$2.99"},
      {true, 0, "com.zembrafolk.ios.paddlenova.package01", "$1.99"},
      {true, 2, "com.zembrafolk.ios.paddlenova.package03", "$9.99"},
      {true, 3, "com.zembrafolk.ios.volleyforge.championpackage", "$19.99"},
      {true, 7, "com.zembrafolk.ios.volleyforge.championpackage", "$19.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::optional<ShopItemInfo> info = c.package ? purchaser->GetPackageItems(c.num) : purchaser->GetItems(c.num);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->PurchaserID, c.id);
    EXPECT_EQ(info->PurchaserPrice, c.price);
  }
  EXPECT_FALSE(purchaser->GetItems(7).has_value());
  EXPECT_FALSE(purchaser->GetItems(-1).has_value());
  // Asked with the other platform's id, it still finds the price, and an unknown id gives an empty
  // string.
  EXPECT_EQ(purchaser->PackagePayment("com.zembrafolk.aos.paddlenova.package02"), "$4.99");
  EXPECT_EQ(purchaser->PackagePayment("com.example.nothing"), "");
  EXPECT_TRUE(purchaser->PurchaserLoadCheck());
}

TEST_F(PurchaserTest, OfflineThereAreNoPricesAndTheRetryStartsTheStoreOnceOnline) {
  engine::Device::SetNetworkReachable(false);
  purchaser->Init();
  // Six seconds offline leave time for the purchaser to retry and still find no network.
  Run(6.0f);
  EXPECT_FALSE(purchaser->IsInitialized());
  EXPECT_FALSE(purchaser->GetItems(0).has_value());
  purchaser->BuyProductID(Purchaser::AppleproductId5);
  EXPECT_NE(log.find("BuyProductID FAIL. Not initialized."), std::string::npos);
  engine::Device::SetNetworkReachable(true);
  // Init is not called again: within these 5.5 seconds the purchaser's own retry has to start the
  // store and receive the catalogue.
  Run(5.5f);
  EXPECT_TRUE(purchaser->IsInitialized());
  EXPECT_EQ(purchaser->GetItems(5)->PurchaserPrice, "$0.99");
}

TEST_F(PurchaserTest, ACancelledOrFailedPurchaseChangesNothing) {
  for (Outcome outcome : {Outcome::Cancel, Outcome::Fail}) {
    // The outcome is set before the world starts, so the purchases below meet the new answer.
    StoreKit::SetControls({outcome, false});
    Start(true);
    // Both rounds share one data folder, so the coins are set again to a known amount that a stray
    // grant would change.
    data->SetGold(700);
    log.clear();
    // A coin pack and the ad-free product are both tried, covering the two kinds of grant.
    Buy(Purchaser::AppleproductId5);
    Buy(Purchaser::AppleproductId6);
    EXPECT_EQ(data->Gold(), 700);
    EXPECT_FALSE(data->IsAdsFree());
    // Neither outcome may leave a row in the ledger, or a later start could report it as a
    // purchase.
    EXPECT_TRUE(LedgerRows().empty());
    EXPECT_NE(log.find(outcome == Outcome::Cancel ? "PurchaseFailureReason: UserCancelled"
                                                  : "PurchaseFailureReason: PaymentDeclined"),
              std::string::npos)
        << log;
  }
}

TEST_F(PurchaserTest, AReportFromAnotherThreadIsGrantedOnTheMainThread) {
  Initialise();
  platform::store::StoreClient* store = purchaser->Store();
  std::thread worker([store] {
    store->OnPurchased({"PN.far", Purchaser::AppleproductId5, platform::store::ProductType::Consumable, false});
  });
  // Joining first means that the report has been handed over and that no other thread runs while
  // the checks read the data.
  worker.join();
  EXPECT_EQ(data->Gold(), 0) << "nothing granted off the main thread";
  EXPECT_EQ(purchaser->QueuedReports(), 1u);
  // A single tick on the main thread has to empty the queue and pay the coins.
  world->Tick(kFrame);
  EXPECT_EQ(data->Gold(), 1200);
  EXPECT_EQ(purchaser->QueuedReports(), 0u);
}

TEST_F(PurchaserTest, AReportThatComesTwiceIsGrantedOnce) {
  Initialise();
  Buy(Purchaser::AppleproductId5);
  ASSERT_EQ(data->Gold(), 1200);
  std::vector<platform::store::Ledger::Row> rows = LedgerRows();
  // The one row supplies the transaction id that the repeated report below reuses; with a new id
  // it would be another purchase.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].state, platform::store::Ledger::State::Finished) << "confirmed once stored";
  // The same transaction again, as a store may send it.
  purchaser->Store()->OnPurchased(
      {rows[0].transactionId, Purchaser::AppleproductId5, platform::store::ProductType::Consumable, false});
  // A second grant would land in this tick and bring the coins to 2400.
  world->Tick(kFrame);
  EXPECT_EQ(data->Gold(), 1200);
}

TEST_F(PurchaserTest, AGrantStoredButNotConfirmedIsNotGrantedAgain) {
  Initialise();
  const std::string id = "PN.stored";
  // As if the game was killed right after storing the grant: the mark is
  // in the file, the store was never told.
  purchaser->ProcessPurchase({id, Purchaser::AppleproductId5, platform::store::ProductType::Consumable, false});
  // The key is a prefix followed by the transaction id, so the mark covers this one transaction.
  // Buying the same product again under another id still pays.
  engine::PreferenceStore::SetInt(std::string(Purchaser::kGrantedKeyPrefix) + id, 1);
  Reopen();
  Start(true);
  // Reading 1200 after the restart shows that the coins reached the file, so the report below
  // meets a grant already stored.
  ASSERT_EQ(data->Gold(), 1200);
  purchaser->Store()->OnPurchased({id, Purchaser::AppleproductId5, platform::store::ProductType::Consumable, false});
  world->Tick(kFrame);
  EXPECT_EQ(data->Gold(), 1200);
}

TEST_F(PurchaserTest, TheNoAdsProductIsRestoredOnAFreshDataFolder) {
  Initialise();
  Buy(Purchaser::AppleproductId6);
  ASSERT_TRUE(data->IsAdsFree());
  // The ledger lies in the data folder, so its path is noted before the game moves to another one.
  const std::string ledger = (folder / platform::store::Ledger::kFileName).string();
  world.reset();
  // A new install: nothing of the game's data is left; the store keeps the
  // player's account.
  engine::PreferenceStore::Close();
  fs::path fresh = root / "fresh";
  engine::DataFolder::Set(fresh.string());
  // Set before the store is initialised, so that it opens the old account's ledger and not an
  // empty one in the fresh folder.
  StoreKit::SetLedgerPath(ledger);
  Start();
  // The flag must be off first, or the check after initialisation would not show that the restore
  // set it.
  EXPECT_FALSE(data->IsAdsFree());
  Initialise();
  // The owned product is reported once the store has started and is granted on a later tick, so a
  // little more time passes.
  Run(0.6f);
  EXPECT_TRUE(data->IsAdsFree());
  EXPECT_TRUE(purchaser->BuyGold_ID6());

  // And restoring by hand gives nothing more than the flag.
  data->SetGold(10);
  purchaser->RestorePurchases();
  Run(0.6f);
  EXPECT_TRUE(data->IsAdsFree());
  EXPECT_EQ(data->Gold(), 10);
  EXPECT_NE(log.find("RestorePurchases continuing: True"), std::string::npos) << log;
}

TEST_F(PurchaserTest, BuyingNoAdsHidesTheBannerAtOnce) {
  // The ad kit is static and this fixture's SetUp does not touch it, so the test resets it at both
  // ends.
  platform::ads::AdKit::Reset();
  AdsManager* ads = AdsManager::Create(*world);
  ads->InitAds();
  Run(0.7f);
  ads->ShowBanner();
  // The banner has to be visible now, or finding it hidden later would say nothing about the
  // purchase.
  ASSERT_TRUE(ads->_admobBanner && ads->_admobBanner->IsVisible());
  Initialise();
  Buy(Purchaser::AppleproductId6);
  EXPECT_TRUE(data->IsAdsFree());
  // The test makes no call to the ads manager after buying, so the grant itself has to hide the
  // banner.
  EXPECT_FALSE(ads->_admobBanner->IsVisible());
  ads->ShowBanner();
  EXPECT_FALSE(ads->_admobBanner->IsVisible()) << "for good";
  platform::ads::AdKit::Reset();
}

TEST_F(PurchaserTest, TheBootStartsTheStoreAndWaitsForItsCatalogueOnlyOnline) {
  struct Case {
    const char* name;
    bool online;
    bool slow;
    const char* storeStep;
  };
  const Case cases[] = {
      {"online", true, false, "store catalogue"},
      {"slow answers are waited for", true, true, "store catalogue"},
      {"offline", false, false, "skip store catalogue: no network"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreKit::Reset();
    // Nothing is bought here; only the second value matters, as it delays the store's answers.
    StoreKit::SetControls({Outcome::Ask, c.slow});
    engine::Device::SetNetworkReachable(c.online);
    Start();
    // An empty main scene is enough: the loader only needs somewhere to go when it has finished.
    world->Scenes().Register(kMainSceneName, [](engine::World&) {});
    engine::Object* o = world->CreateObject("Loader");
    // The loader's log is read after the scene change, so its object must outlive the scene it was
    // created in.
    o->SetDontDestroyOnLoad(true);
    auto* loader = o->AddComponent<LoadManager>();
    // The limit is 480 frames, or eight seconds of game time, so a boot that never finishes fails
    // the assertion below instead of looping for ever.
    for (int f = 0; f < 60 * 8 && world->Scenes().ActiveSceneName() != kMainSceneName; ++f) world->Tick(kFrame);
    ASSERT_EQ(world->Scenes().ActiveSceneName(), kMainSceneName);
    const std::vector<std::string>& steps = loader->BootLog();
    ASSERT_FALSE(steps.empty());
    // The store is started first in each case, offline too; only the wait for its catalogue is
    // skipped.
    EXPECT_EQ(steps.front(), "Purchaser.Init");
    EXPECT_NE(std::find(steps.begin(), steps.end(), c.storeStep), steps.end());
    // Prices are there exactly in the online cases. With slow answers this shows that the boot did
    // wait for them.
    EXPECT_EQ(purchaser->GetItems(0).has_value(), c.online);
  }
}

// A child buys 1200-coin packs one after another with the store answering
// at once; it is killed at random moments. Every next start must end with
// exactly 1200 coins per purchase in the store's ledger: none lost in the
// gap between the store's report and the saved grant, none granted twice
// in the gap between the saved grant and the confirmation.
TEST_F(PurchaserTest, KillingTheGameAtAnyMomentLosesNoPurchaseAndDoublesNone) {
  // The seed differs from run to run and goes into the trace, so a failing run's delays can be
  // drawn again, though the exact moment of each kill still depends on the machine.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(20000, 150000);
  // World and preference store are closed before the fork, so the child opens the files itself and
  // parent and child never hold them together.
  world.reset();
  engine::PreferenceStore::Close();
  size_t bought = 0;
  for (int kill = 0; kill < 12; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Start(false);
      purchaser->Init();
      // Five seconds is far beyond the longest delay of 150 milliseconds. It only keeps a child
      // from running on if the kill does not come.
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (std::chrono::steady_clock::now() < end) {
        platform::store::StoreClient* store = purchaser->Store();
        // Buys again as soon as no purchase is open, so a kill may land at any step from the
        // request to the confirmation.
        if (purchaser->IsInitialized() && store && !store->IsPurchasing()) purchaser->BuyProductId5();
        // The loop does not sleep: each tick counts as a sixtieth of a second but takes only as
        // long as its work, so purchases can fit into the short real time before the kill.
        world->Tick(kFrame);
        // No application loop runs here, so the child ends the preference store's frame itself
        // after each tick.
        engine::PreferenceStore::EndFrame();
      }
      // Leaves without exit handlers or destructors, so the child does not go on as a second copy
      // of the test program.
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before the parent opens the same data folder, and
    // leaves no zombie process behind.
    waitpid(child, &status, 0);

    // The next start: the store reports what was not confirmed.
    Start(true);
    // Gives purchases that were reported but not confirmed some further ticks to be granted and
    // finished.
    Run(0.2f);
    std::vector<platform::store::Ledger::Row> rows = LedgerRows();
    for (const auto& row : rows) ASSERT_EQ(row.state, platform::store::Ledger::State::Finished);
    // The data folder is kept between kills, so coins and ledger grow together: five rows must
    // mean 6000 coins. Fewer coins mean a lost purchase, more a doubled one.
    ASSERT_EQ(data->Gold(), static_cast<int>(1200 * rows.size()));
    // The ledger carries on from kill to kill, so the latest row count is already the total and is
    // not added up.
    bought = rows.size();
    world.reset();
    engine::PreferenceStore::Close();
  }
  // With no purchase at all, each round would compare zero with zero and pass, so at least one is
  // demanded.
  EXPECT_GT(bought, 0u) << "the child did buy something";
}

}  // namespace
}  // namespace game
