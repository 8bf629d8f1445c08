#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/sequence/Sequence.h"
#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"
#include "platform/store/StoreKit.h"

namespace engine {
class World;
}

namespace game {

// One thing a package grants: coins (NONE), a use-item or a booster.
struct BuyItemInfo {
  EUseItem item = EUseItem::NONE;
  int intValue = 0;
  std::string textValue;  // the amount as the shop shows it
};

struct PackageInfo {
  std::vector<BuyItemInfo> buyItems;
};

// What the shop is handed for one product.
struct ShopItemInfo {
  std::string PurchaserID;
  std::string PurchaserPrice;  // the store's localised price, currency included
};

// The four packages the game sells, in package index order.
std::vector<PackageInfo> DefaultPackageInfo();

// Sells the real-money products through the device's store: registers them
// at boot, hands the shop their prices, starts purchases and grants what a
// reported purchase gives. A purchase is confirmed to the store only once
// its grant is in the preference store, and a transaction already granted
// is never granted again, so a crash between the two loses nothing and
// doubles nothing.
class Purchaser : public Singleton<Purchaser> {
 public:
  using Transaction = platform::store::Transaction;
  using FailureReason = platform::store::FailureReason;

  static inline const std::string GoogleproductId0 = "com.zembrafolk.aos.paddlenova.160000coin";
  static inline const std::string GoogleproductId1 = "com.zembrafolk.aos.paddlenova.70000coin";
  static inline const std::string GoogleproductId2 = "com.zembrafolk.aos.paddlenova.33000coin";
  static inline const std::string GoogleproductId3 = "com.zembrafolk.aos.paddlenova.15000coin";
  static inline const std::string GoogleproductId4 = "com.zembrafolk.aos.paddlenova.5500coin";
  static inline const std::string GoogleproductId5 = "com.zembrafolk.aos.paddlenova.1200coin";
  static inline const std::string GoogleproductId6 = "com.zembrafolk.aos.paddlenova.noad";
  static inline const std::string GoogleproductPackageId1 = "com.zembrafolk.aos.paddlenova.package01";
  static inline const std::string GoogleproductPackageId2 = "com.zembrafolk.aos.paddlenova.package02";
  static inline const std::string GoogleproductPackageId3 = "com.zembrafolk.aos.paddlenova.package03";
  static inline const std::string GoogleproductPackageId4 = "com.zembrafolk.aos.volleyforge.championpackage";
  static inline const std::string AppleproductId0 = "com.zembrafolk.ios.paddlenova.160000coin";
  static inline const std::string AppleproductId1 = "com.zembrafolk.ios.paddlenova.70000coin";
  static inline const std::string AppleproductId2 = "com.zembrafolk.ios.paddlenova.33000coin";
  static inline const std::string AppleproductId3 = "com.zembrafolk.ios.paddlenova.15000coin";
  static inline const std::string AppleproductId4 = "com.zembrafolk.ios.paddlenova.5500coin";
  static inline const std::string AppleproductId5 = "com.zembrafolk.ios.paddlenova.1200coin";
  static inline const std::string AppleproductId6 = "com.zembrafolk.ios.paddlenova.noad";
  static inline const std::string AppleproductPackageId1 = "com.zembrafolk.ios.paddlenova.package01";
  static inline const std::string AppleproductPackageId2 = "com.zembrafolk.ios.paddlenova.package02";
  static inline const std::string AppleproductPackageId3 = "com.zembrafolk.ios.paddlenova.package03";
  static inline const std::string AppleproductPackageId4 = "com.zembrafolk.ios.volleyforge.championpackage";

  static constexpr int kCoinProducts = 7;
  static constexpr float kRetryInterval = 5.0f;
  // Marks a granted transaction in the preference store; the transaction
  // id follows.
  static constexpr const char* kGrantedKeyPrefix = "PurchaseGranted.";

  // Adds the manager, which survives scene loads, and gives the boot its
  // store step and catalogue wait.
  static Purchaser* Create(engine::World& world);

  int BuyGold_ID0() const { return 160000; }
  int BuyGold_ID1() const { return 70000; }
  int BuyGold_ID2() const { return 33000; }
  int BuyGold_ID3() const { return 15000; }
  int BuyGold_ID4() const { return 5500; }
  int BuyGold_ID5() const { return 1200; }
  std::string BuyGold_ID0_Text() const { return "160000"; }
  std::string BuyGold_ID1_Text() const { return "70000"; }
  std::string BuyGold_ID2_Text() const { return "33000"; }
  std::string BuyGold_ID3_Text() const { return "15000"; }
  std::string BuyGold_ID4_Text() const { return "5500"; }
  std::string BuyGold_ID5_Text() const { return "1200"; }
  std::string BuyGold_ID0_Bonus() const { return "40000"; }
  std::string BuyGold_ID1_Bonus() const { return "22000"; }
  std::string BuyGold_ID2_Bonus() const { return "9000"; }
  std::string BuyGold_ID3_Bonus() const { return "3000"; }
  std::string BuyGold_ID4_Bonus() const { return "700"; }
  bool BuyGold_ID6() const { return IsAdsFree(); }
  // Coin pack i's amount (0 to 5), and its bonus text ("" for none).
  static int CoinPackAmount(int i);
  static std::string CoinPackBonus(int i);

  std::vector<PackageInfo> packageInfo;

  // True on Android: the platform's own set is the "aos" one.
  static bool UsesAndroidSet();
  static const std::string& CoinProductId(int num, bool android);
  static const std::string& PackageProductId(int num, bool android);

  void Init();
  void InitializePurchasing();
  bool IsInitialized() const;
  bool PurchaserLoadCheck();
  bool IsLoad() const { return isLoad; }
  std::optional<ShopItemInfo> GetItems(int num) const;
  std::optional<ShopItemInfo> GetPackageItems(int num) const;
  std::string PackagePayment(const std::string& PurchaserID) const;
  void BuyProductID(const std::string& productId);
  void BuyProductId0() { BuyProductID(CoinProductId(0, UsesAndroidSet())); }
  void BuyProductId1() { BuyProductID(CoinProductId(1, UsesAndroidSet())); }
  void BuyProductId2() { BuyProductID(CoinProductId(2, UsesAndroidSet())); }
  void BuyProductId3() { BuyProductID(CoinProductId(3, UsesAndroidSet())); }
  void BuyProductId4() { BuyProductID(CoinProductId(4, UsesAndroidSet())); }
  void BuyProductId5() { BuyProductID(CoinProductId(5, UsesAndroidSet())); }
  void BuyProductId6() { BuyProductID(CoinProductId(6, UsesAndroidSet())); }
  void BuyPackage(int num);
  void RestorePurchases();
  bool IsAdsFree() const;

  // The store's answers (main thread).
  void OnInitialized(const std::vector<platform::store::Product>& products);
  void OnInitializeFailed(const std::string& error);
  // Grants one purchase; true when something was granted.
  bool ProcessPurchase(const Transaction& args);
  void OnPurchaseFailed(const std::string& productId, FailureReason failureReason);

  // Reports waiting for the main thread (filled from any thread).
  size_t QueuedReports() const;
  platform::store::StoreClient* Store() const { return controller_.get(); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Failure {
    std::string productId;
    FailureReason reason;
  };
  engine::Sequence RetryInit();
  const platform::store::Product* Available(const std::string& id) const;
  void TakeReports();
  void Deliver(const Transaction& t);
  void Confirm(const std::string& transactionId);

  std::unique_ptr<platform::store::StoreClient> controller_;
  bool extensions_ = false;  // the store's restore facility, once initialised
  bool isLoad = false;
  bool retryRunning_ = false;

  mutable std::mutex threadLock;
  std::vector<Transaction> arrived_;  // guarded by threadLock
  std::vector<Failure> failed_;       // guarded by threadLock
};

}  // namespace game
