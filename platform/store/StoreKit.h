#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/util/OffThread.h"
#include "platform/store/Catalogue.h"
#include "platform/store/Ledger.h"

namespace engine {
class Object;
}

// A local stand-in for a device's in-app purchase service. The product list
// answers after a short delay while the device is online; a purchase shows
// the kit's own confirmation sheet above the game and is recorded in the
// kit's ledger before it is reported. Like a real store it reports a
// purchase again, at the next start, until the game says it has stored what
// the purchase grants. Purchase reports come from a worker thread, as they
// may on a phone; everything else runs on the main thread.
namespace platform::store {

// What the sheet does without a player's tap (test controls).
enum class Outcome {
  Ask,      // waits for Buy or Cancel
  Succeed,  // Buy is pressed for the player; the payment goes through
  Cancel,   // the player cancels
  Fail,     // Buy is pressed; the payment is declined
  Pending,  // Buy is pressed; the payment waits for approval, then goes through
};

struct TestControls {
  Outcome outcome = Outcome::Ask;
  bool slow = false;  // every answer takes kSlowAnswerDelay
};

// Reads "succeed", "cancel", "fail", "pending", "ask", optionally with
// ",slow" (or "slow" alone); false with the reason for anything else.
bool ParseTestControls(const std::string& text, TestControls* out, std::string* error);

enum class FailureReason {
  NotInitialized,
  ProductUnavailable,
  ExistingPurchasePending,
  UserCancelled,
  PaymentDeclined,
  NetworkUnavailable,
  LedgerUnavailable,
};
const char* FailureReasonName(FailureReason reason);

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
};

struct Product {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::string title;
  std::string priceText;  // localised, currency included
  std::string currency;
  long long priceAmount = 0;
  bool availableToPurchase = false;
};

struct Transaction {
  std::string transactionId;
  std::string productId;
  ProductType type = ProductType::Consumable;
  bool restored = false;
};

// Process-wide settings of the kit.
class StoreKit {
 public:
  // Sorting order of the sheet's canvas: above every popup and advertisement.
  static constexpr int kSortingOrder = 1100;
  static constexpr float kAnswerDelay = 0.4f;
  static constexpr float kSlowAnswerDelay = 4.0f;
  // How long a sheet waits before the test controls answer it.
  static constexpr float kAutoAnswerTime = 0.8f;
  static constexpr float kPendingTime = 3.0f;
  static constexpr const char* kControlsVariable = "PADDLENOVA_STORE";

  static void Start();
  static bool Started();
  // Forgets the start and the controls (tests begin from nothing).
  static void Reset();
  static const TestControls& Controls();
  static void SetControls(TestControls controls);
  // Takes the controls from PADDLENOVA_STORE; a bad value is logged and
  // changes nothing.
  static void LoadControlsFromEnvironment();
  static float AnswerDelay();
  // The ledger's file: the given path, else store-ledger.db in the data folder.
  static std::string LedgerPath();
  static void SetLedgerPath(std::string path);
  // The language of price texts and product names ("" = the game's current one).
  static void SetLanguage(std::string language);
  static std::string Language();
  // A purchase sheet is on screen: the device's back key belongs to it
  // (it cancels the purchase) and not to the game.
  static bool SheetShowing();
};

class StoreScreen;

// The game's connection to the store. Not copyable; one per run.
class StoreClient {
 public:
  // Main thread.
  std::function<void(const std::vector<Product>& products)> OnInitialized;
  std::function<void(const std::string& reason)> OnInitializeFailed;
  std::function<void(bool ok, const std::string& message)> OnRestoreFinished;
  // Any thread: keep what matters and act on the main thread.
  std::function<void(const Transaction& transaction)> OnPurchased;
  std::function<void(const std::string& productId, FailureReason reason)> OnPurchaseFailed;

  StoreClient();
  StoreClient(const StoreClient&) = delete;
  StoreClient& operator=(const StoreClient&) = delete;
  ~StoreClient();

  // Asks for the products; the answer comes in a later frame. Ignored
  // while a request runs or once initialised.
  void Initialize(std::vector<ProductDefinition> definitions);
  bool IsInitialized() const { return initialized_; }
  bool IsInitializing() const { return initializing_; }
  const std::vector<Product>& Products() const { return products_; }
  const Product* FindProduct(const std::string& id) const;

  // Opens the sheet for a product. Every request ends in one report
  // (OnPurchased or OnPurchaseFailed).
  void Purchase(const std::string& productId);
  bool IsPurchasing() const { return !purchasingId_.empty(); }
  // The game has stored what the transaction grants: it is not reported
  // again. False when there is no such transaction or the ledger refused.
  bool FinishTransaction(const std::string& transactionId);
  // Reports every bought non-consumable again (restored), then OnRestoreFinished.
  void RestoreTransactions();

  // The sheet on screen, or nullptr.
  engine::Object* Sheet() const;
  engine::Object* BuyButton() const;
  engine::Object* CancelButton() const;
  // What the sheet's buttons do; the back key presses Cancel.
  void PressBuy();
  void PressCancel();
  void PressBack();

  const Ledger& GetLedger() const { return ledger_; }

 private:
  friend class StoreScreen;
  enum class Step { None, Sheet, Charging };
  void Tick(float seconds);
  StoreScreen* Screen();
  void Forget();
  bool OpenLedger();
  void FinishInitialize();
  void Charge();
  void CloseSheet();
  void EndPurchase();
  // Reports from the worker thread, in order; joined before the next ones.
  void Report(std::vector<Transaction> purchased, std::string failedId, FailureReason reason, bool failed);
  void JoinWorker();

  Catalogue catalogue_;
  Ledger ledger_;
  bool ledgerOpened_ = false;
  std::vector<ProductDefinition> definitions_;
  std::vector<Product> products_;
  bool initialized_ = false;
  bool initializing_ = false;
  float initLeft_ = 0;
  bool restoring_ = false;
  float restoreLeft_ = 0;
  std::string purchasingId_;
  Step step_ = Step::None;
  float stepTime_ = 0;
  // Payments waiting for approval: transaction id, seconds left.
  std::vector<std::pair<std::string, float>> pending_;
  engine::Ref<engine::Object> sheet_;
  engine::Ref<engine::Object> buy_;
  engine::Ref<engine::Object> cancel_;
  StoreScreen* screen_ = nullptr;
  engine::OffThread worker_;
};

}  // namespace platform::store
