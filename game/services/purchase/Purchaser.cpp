/*
 * Registers the real-money products with the device's store, answers the shop's price queries, and
 * turns reported purchases into coins, items or the ads-free flag. Init starts the store client,
 * or a retry sequence when the network is down, and prices are handed out once isLoad is set.
 * Purchase reports may arrive on another thread, so they are queued under threadLock; Update
 * empties the queues on the main thread. Each queued purchase is then granted, marked in the
 * preference store and confirmed, in that order.
 */
#include "game/services/purchase/Purchaser.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/util/Log.h"
#include "game/economy/weekly/RewardItem.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/boot/LoadManager.h"
#include "game/services/ads/AdsManager.h"

namespace game {
namespace {

using platform::store::ProductType;

// CoinProductId returns a reference, so its out-of-range answer needs a string that outlives the
// call.
const std::string kNoText;

}  // namespace

// The position in this list is the package number used by PackageProductId and BuyPackage, so the
// order must not change. The NONE entry is the coin part: package 0 gives 5000 coins plus 3 each
// of BIGBALL, FIREBALL and BOOSTER_LONGBAR.
std::vector<PackageInfo> DefaultPackageInfo() {
  using E = EUseItem;
  return {
      {{{E::NONE, 5000, "5000"}, {E::BIGBALL, 3, "3"}, {E::FIREBALL, 3, "3"}, {E::BOOSTER_LONGBAR, 3, "3"}}},
      {{{E::NONE, 12000, "12000"},
        {E::BIGBALL, 5, "5"},
        {E::FIREBALL, 5, "5"},
        {E::LIGHTNINGBALL, 5, "5"},
        {E::BOOSTER_LIFE, 3, "3"}}},
      {{{E::NONE, 30000, "30000"},
        {E::BIGBALL, 10, "10"},
        {E::FIREBALL, 10, "10"},
        {E::LIGHTNINGBALL, 10, "10"},
        {E::MISSILE, 10, "10"},
        {E::BOOSTER_THREEBALL, 5, "5"}}},
      {{{E::NONE, 70000, "70000"},
        {E::BIGBALL, 20, "20"},
        {E::FIREBALL, 20, "20"},
        {E::LIGHTNINGBALL, 20, "20"},
        {E::MISSILE, 20, "20"},
        {E::BOOSTER_LONGBAR, 10, "10"},
        {E::BOOSTER_LIFE, 10, "10"},
        {E::BOOSTER_THREEBALL, 10, "10"}}},
  };
}

// Uses the same order as CoinProductId, so index 5 is the 1200 pack. Index 6, the no-ads product,
// gives 0 like other numbers outside the table.
int Purchaser::CoinPackAmount(int i) {
  static const int amounts[] = {160000, 70000, 33000, 15000, 5500, 1200};
  return i >= 0 && i < 6 ? amounts[i] : 0;
}

// Text for display only: a purchase credits CoinPackAmount and does not add this figure.
std::string Purchaser::CoinPackBonus(int i) {
  static const char* const bonuses[] = {"40000", "22000", "9000", "3000", "700", ""};
  return i >= 0 && i < 6 ? bonuses[i] : "";
}

bool Purchaser::UsesAndroidSet() { return engine::Device::PlatformName() == "Android"; }

// Numbers 0 to 5 are the coin packs and 6 is the no-ads product. The tables hold pointers to the
// class's constants, so the returned reference stays valid after the call.
const std::string& Purchaser::CoinProductId(int num, bool android) {
  static const std::string* const aos[] = {&GoogleproductId0, &GoogleproductId1, &GoogleproductId2,
                                           &GoogleproductId3, &GoogleproductId4, &GoogleproductId5,
                                           &GoogleproductId6};
  static const std::string* const ios[] = {&AppleproductId0, &AppleproductId1, &AppleproductId2,
                                           &AppleproductId3, &AppleproductId4, &AppleproductId5,
                                           &AppleproductId6};
  if (num < 0 || num >= kCoinProducts) return kNoText;
  return android ? *aos[num] : *ios[num];
}

// The constants count from 1 while num counts from 0, so num 0 gives the id ending in package01. A
// negative number also falls to the default case.
const std::string& Purchaser::PackageProductId(int num, bool android) {
  // Any number past the third package is the champion package.
  switch (num) {
    case 0:
      return android ? GoogleproductPackageId1 : AppleproductPackageId1;
    case 1:
      return android ? GoogleproductPackageId2 : AppleproductPackageId2;
    case 2:
      return android ? GoogleproductPackageId3 : AppleproductPackageId3;
    default:
      return android ? GoogleproductPackageId4 : AppleproductPackageId4;
  }
}

Purchaser* Purchaser::Create(engine::World& world) {
  engine::Object* holder = world.CreateObject("Purchaser");
  holder->SetDontDestroyOnLoad(true);
  auto* purchaser = holder->AddComponent<Purchaser>();
  purchaser->packageInfo = DefaultPackageInfo();
  platform::store::StoreKit::LoadControlsFromEnvironment();
  BootServices& boot = BootServices::Installed();
  // The boot hooks look the instance up at each call instead of capturing the pointer, so they do
  // nothing or answer false when there is no Purchaser.
  boot.PurchaserInit = [] {
    if (Purchaser* p = Purchaser::GetInstance()) p->Init();
  };
  boot.GetItems = [](int i) {
    Purchaser* p = Purchaser::GetInstance();
    return p && p->GetItems(i).has_value();
  };
  boot.GetPackageItems = [](int j) {
    Purchaser* p = Purchaser::GetInstance();
    return p && p->GetPackageItems(j).has_value();
  };
  return purchaser;
}

// The client's handlers capture this and lock threadLock, so the client must be gone while both
// still exist.
void Purchaser::OnDestroy() {
  // The store's worker is joined before the handlers' owner goes.
  controller_.reset();
}

// Without player data the answer is false, the same as for a player who has not bought the
// product.
bool Purchaser::IsAdsFree() const {
  PlayerData* data = PlayerData::GetInstance();
  return data && data->IsAdsFree();
}

// With no network, the first call starts RetryInit and later calls go straight to
// InitializePurchasing. retryRunning_ is not cleared again, so a second retry sequence cannot
// start.
void Purchaser::Init() {
  if (engine::Device::IsNetworkReachable() || retryRunning_) {
    if (IsInitialized()) return;
    InitializePurchasing();
    return;
  }
  retryRunning_ = true;
  StartSequence(RetryInit());
}

// Waits before each attempt. If the network returns 12 seconds after the start, the passes at 5
// and 10 seconds find nothing and the one at 15 calls Init. The loop ends at the first check that
// finds isLoad set, by OnInitialized or by PurchaserLoadCheck.
engine::Sequence Purchaser::RetryInit() {
  do {
    co_await engine::WaitRealSeconds(kRetryInterval);
    if (!engine::Device::IsNetworkReachable()) {
      // Keeps the loop running, and makes GetItems and GetPackageItems return nothing while
      // offline.
      isLoad = false;
    } else if (!PurchaserLoadCheck()) {
      engine::LogDebug("Init");
      Init();
    }
  } while (!isLoad);
}

void Purchaser::InitializePurchasing() {
  if (IsInitialized()) return;
  if (!platform::store::StoreKit::Started()) platform::store::StoreKit::Start();
  // The client and its handlers are made once; a repeated attempt reuses them and only sends the
  // catalogue again.
  if (!controller_) {
    controller_ = std::make_unique<platform::store::StoreClient>();
    controller_->OnInitialized = [this](const std::vector<platform::store::Product>& products) {
      OnInitialized(products);
    };
    controller_->OnInitializeFailed = [this](const std::string& error) { OnInitializeFailed(error); };
    // Any thread: only the queue, under the lock; the main thread grants.
    controller_->OnPurchased = [this](const Transaction& t) {
      std::lock_guard<std::mutex> lock(threadLock);
      arrived_.push_back(t);
    };
    // Failures take the same route as purchases, so OnPurchaseFailed also runs from Update.
    controller_->OnPurchaseFailed = [this](const std::string& id, FailureReason reason) {
      std::lock_guard<std::mutex> lock(threadLock);
      failed_.push_back({id, reason});
    };
    controller_->OnRestoreFinished = [](bool ok, const std::string& message) {
      engine::LogDebug("RestorePurchases continuing: ", ok ? "True" : "False",
                       ". If no further messages, no purchases available to restore. (", message, ")");
    };
  }
  std::vector<platform::store::ProductDefinition> products;
  // Both platforms' ids are registered: 2 x (6 coin packs + 4 packages + 1 no-ads) = 22 products.
  // Coin packs and packages are consumable so they can be bought repeatedly; no-ads is a lasting
  // purchase that can be restored.
  for (bool android : {true, false}) {
    for (int i = 0; i < 6; ++i) products.push_back({CoinProductId(i, android), ProductType::Consumable});
    for (int j = 0; j < 4; ++j) products.push_back({PackageProductId(j, android), ProductType::Consumable});
    products.push_back({CoinProductId(6, android), ProductType::NonConsumable});
  }
  controller_->Initialize(std::move(products));
}

// extensions_ is set only in OnInitialized, so this stays false until the store's success answer
// has been handled here.
bool Purchaser::IsInitialized() const { return controller_ && controller_->IsInitialized() && extensions_; }

// extensions_ must be set for IsInitialized to let purchases through, and isLoad opens the price
// queries and ends the retry loop.
void Purchaser::OnInitialized(const std::vector<platform::store::Product>&) {
  engine::LogDebug("OnInitialized: PASS");
  extensions_ = true;
  isLoad = true;
  // The shop keeps its restore button hidden, so a no-ads product bought
  // before (on another install, say) is fetched back here.
  if (!IsAdsFree() && PlayerData::GetInstance()) controller_->RestoreTransactions();
}

// Leaves the flags alone: with isLoad still false, a running RetryInit tries again on its next
// pass.
void Purchaser::OnInitializeFailed(const std::string& error) {
  engine::LogDebug("OnInitializeFailed InitializationFailureReason:", error);
}

bool Purchaser::PurchaserLoadCheck() {
  if (!IsInitialized()) return false;
  if (!engine::Device::IsNetworkReachable()) return true;
  for (int j = 0; j < 3; ++j)
    if (!Available(PackageProductId(j, true))) return false;
  for (int i = 0; i < kCoinProducts; ++i)
    if (!Available(CoinProductId(i, true))) return false;
  isLoad = true;
  return true;
}

// A product the store knows but does not offer for sale is treated like an unknown id. Null also
// covers the time before the client exists.
const platform::store::Product* Purchaser::Available(const std::string& id) const {
  if (!controller_) return nullptr;
  const platform::store::Product* p = controller_->FindProduct(id);
  return p && p->availableToPurchase ? p : nullptr;
}

// Empty until the catalogue is loaded, for a number outside 0 to 6, and for a product that cannot
// be bought now. The boot's GetItems hook tests only whether there is a value.
std::optional<ShopItemInfo> Purchaser::GetItems(int num) const {
  if (!isLoad || num < 0 || num >= kCoinProducts) return std::nullopt;
  const std::string& id = CoinProductId(num, UsesAndroidSet());
  const platform::store::Product* p = Available(id);
  if (!p) return std::nullopt;
  return ShopItemInfo{id, p->priceText};
}

// There is no range check on num, since PackageProductId maps numbers outside 0 to 2 to the fourth
// package.
std::optional<ShopItemInfo> Purchaser::GetPackageItems(int num) const {
  if (!isLoad) return std::nullopt;
  const std::string& id = PackageProductId(num, UsesAndroidSet());
  const platform::store::Product* p = Available(id);
  if (!p) return std::nullopt;
  return ShopItemInfo{id, p->priceText};
}

std::string Purchaser::PackagePayment(const std::string& PurchaserID) const {
  const platform::store::Product* p = Available(PurchaserID);
  return p ? p->priceText : std::string();
}

// Only starts the purchase. The result arrives later through the client's handlers and is granted
// from Update, so a caller must not credit anything itself.
void Purchaser::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) {
    engine::LogDebug("BuyProductID FAIL. Not initialized.");
    return;
  }
  if (!Available(productId)) {
    engine::LogDebug(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  engine::LogDebug("Purchasing product asychronously: '", productId, "'");
  controller_->Purchase(productId);
}

// Grants the contents without any payment check, so the purchase must have been established by the
// caller. A number outside packageInfo grants nothing.
void Purchaser::BuyPackage(int num) {
  PlayerData* data = PlayerData::GetInstance();
  if (!data || num < 0 || num >= static_cast<int>(packageInfo.size())) return;
  PopupManager* popups = PopupManager::GetInstance();
  for (const BuyItemInfo& entry : packageInfo[static_cast<size_t>(num)].buyItems) {
    if (!CreditReward(*data, {entry.item, entry.intValue})) continue;
    // Only the coin entry is passed to GetCoin, and only after it was credited: package 1 passes
    // 12000 while its four other entries are just credited.
    if (entry.item == EUseItem::NONE && popups) popups->GetCoin(entry.intValue);
  }
}

void Purchaser::RestorePurchases() {
  if (!IsInitialized()) {
    engine::LogDebug("RestorePurchases FAIL. Not initialized.");
    return;
  }
  engine::LogDebug("RestorePurchases started ...");
  controller_->RestoreTransactions();
}

// Compares the id with both platforms' sets, whatever the device. It does not look for earlier
// grants; Deliver checks the transaction's mark first, so calling this directly twice would add
// the coins twice.
bool Purchaser::ProcessPurchase(const Transaction& args) {
  if (!PlayerData::GetInstance()) return false;
  const std::string& id = args.productId;
  for (bool android : {true, false}) {
    for (int i = 0; i < 6; ++i) {
      if (id != CoinProductId(i, android)) continue;
      PlayerData* data = PlayerData::GetInstance();
      // Adds to the current balance: 500 gold and pack 5 give 500 + 1200 = 1700.
      data->SetGold(data->Gold() + CoinPackAmount(i));
      if (PopupManager* popups = PopupManager::GetInstance()) popups->GetCoin(CoinPackAmount(i));
      engine::LogDebug("ProcessPurchase : PASS. Product: '", id, "'");
      return true;
    }
    if (id == CoinProductId(6, android)) {
      // This sets a flag instead of adding an amount, so a restored purchase under a new
      // transaction id changes nothing more.
      PlayerData::GetInstance()->SetIsAdsFree(true);
      // Whatever is on screen goes at once, not at the next showing.
      if (AdsManager* ads = AdsManager::GetInstance()) {
        ads->HideBanner();
        ads->HideEndBanner();
      }
      engine::LogDebug("ProcessPurchase : PASS. Product: '", id, "'");
      return true;
    }
    for (int j = 0; j < 4; ++j) {
      if (id != PackageProductId(j, android)) continue;
      BuyPackage(j);
      engine::LogDebug("ProcessPurchase : PASS. Product: '", id, "'");
      return true;
    }
  }
  engine::LogDebug("ProcessPurchase: FAIL. Unrecognized product: '", id, "'");
  return false;
}

void Purchaser::OnPurchaseFailed(const std::string& productId, FailureReason failureReason) {
  engine::LogDebug("OnPurchaseFailed: FAIL. Product: '", productId,
                   "', PurchaseFailureReason: ", platform::store::FailureReasonName(failureReason));
}

// Counts purchases and failures together. The lock is needed because the handlers may be appending
// to either list.
size_t Purchaser::QueuedReports() const {
  std::lock_guard<std::mutex> lock(threadLock);
  return arrived_.size() + failed_.size();
}

void Purchaser::Update() { TakeReports(); }

void Purchaser::TakeReports() {
  std::vector<Transaction> arrived;
  std::vector<Failure> failed;
  {
    // The lists are swapped out under the lock and handled after it is released, so a store thread
    // does not wait for the grants. Reports that arrive meanwhile stay queued for the next Update.
    std::lock_guard<std::mutex> lock(threadLock);
    arrived.swap(arrived_);
    failed.swap(failed_);
  }
  for (const Failure& f : failed) OnPurchaseFailed(f.productId, f.reason);
  for (const Transaction& t : arrived) Deliver(t);
}

void Purchaser::Deliver(const Transaction& t) {
  // Kept until a player data exists to receive it: the store reports it
  // again at the next start.
  if (!PlayerData::GetInstance()) {
    engine::LogWarning("a purchase of ", t.productId, " arrived before the player's data; it is kept for later");
    return;
  }
  // Each transaction has its own key, so buying the same pack twice gives two marks and two
  // grants.
  const std::string marker = kGrantedKeyPrefix + t.transactionId;
  // A missing key reads as 0, meaning not granted yet. An already marked transaction skips the
  // grant but is still confirmed below, which covers a stop between the commit and the
  // confirmation.
  if (engine::PreferenceStore::GetInt(marker, 0) != 1) {
    ProcessPurchase(t);
    // The grant and its mark land in the file in one commit.
    engine::PreferenceStore::SetInt(marker, 1);
    engine::PreferenceStore::EndFrame();
  }
  Confirm(t.transactionId);
}

void Purchaser::Confirm(const std::string& transactionId) {
  // A grant the disk never saw must come again at the next start.
  if (engine::PreferenceStore::CurrentBacking() != engine::PreferenceStore::Backing::File) {
    engine::Log::Once(engine::LogLevel::Warning, "purchase-unsaved",
                      "progress is not saved to disk; purchases are confirmed to the store only once it is");
    return;
  }
  // The mark stays: a store that reports a finished transaction once more
  // (a restore, a retried answer) finds it granted.
  if (controller_) controller_->FinishTransaction(transactionId);
}

}  // namespace game
