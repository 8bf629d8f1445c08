/*
 * Runs purchases against a local ledger: process-wide settings sit in one KitState, and each
 * StoreClient carries its own requests through timed steps. Requests only set flags and
 * countdowns; Tick counts them down on the main thread and then finishes the initialisation, the
 * restore or the payment. A purchase goes from the sheet to charging to a ledger row, and only
 * then to a report. Purchase reports leave through one worker thread that is joined before the
 * next report starts, which keeps them in order. Initialisation must succeed before a purchase or
 * a restore can.
 */
#include "platform/store/StoreKit.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <utility>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/ui/Button.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "engine/util/OffThread.h"
#include "platform/store/PurchaseSheet.h"
#include "platform/store/StoreScreen.h"

namespace platform::store {
namespace {

// Shared by every client in the process and read without a lock, so it belongs to the main thread.
struct KitState {
  bool started = false;
  TestControls controls;
  std::string ledgerPath;
  std::string language;
  int sheets = 0;  // sheets on screen
};

KitState& Kit() {
  static KitState state;
  return state;
}

// Transaction ids are random, not from the game's seeded sequence: buying
// must not change how a stage plays.
std::string NewTransactionId() {
  // Seeded once per process; each id then takes two 64-bit draws, written in hex without padding,
  // so ids differ in length.
  static std::mt19937_64 random{std::random_device{}()};
  std::ostringstream id;
  id << "PN." << std::hex << random() << random();
  return id.str();
}

}  // namespace

// Fills a local copy and writes *out only on success, so a bad word leaves the caller's controls
// as they were. Words are case-sensitive and a later outcome replaces an earlier one: "fail, slow,
// pending" gives Pending with slow set, while "slow" alone keeps Ask.
bool ParseTestControls(const std::string& text, TestControls* out, std::string* error) {
  TestControls controls;
  std::stringstream in(text);
  bool any = false;
  for (std::string word; std::getline(in, word, ',');) {
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    while (!word.empty() && word.back() == ' ') word.pop_back();
    // Stray commas are harmless, but text of nothing else, such as " , ", leaves any false and is
    // refused below.
    if (word.empty()) continue;
    any = true;
    if (word == "ask") {
      controls.outcome = Outcome::Ask;
    } else if (word == "succeed") {
      controls.outcome = Outcome::Succeed;
    } else if (word == "cancel") {
      controls.outcome = Outcome::Cancel;
    } else if (word == "fail") {
      controls.outcome = Outcome::Fail;
    } else if (word == "pending") {
      controls.outcome = Outcome::Pending;
    } else if (word == "slow") {
      controls.slow = true;
    } else {
      *error = "unknown store control \"" + word + "\" (use ask, succeed, cancel, fail or pending, and slow)";
      return false;
    }
  }
  if (!any) {
    *error = "no store control given";
    return false;
  }
  *out = controls;
  return true;
}

const char* FailureReasonName(FailureReason reason) {
  switch (reason) {
    case FailureReason::NotInitialized:
      return "NotInitialized";
    case FailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case FailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case FailureReason::UserCancelled:
      return "UserCancelled";
    case FailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case FailureReason::NetworkUnavailable:
      return "NetworkUnavailable";
    case FailureReason::LedgerUnavailable:
      return "LedgerUnavailable";
  }
  // Reached only by a value outside the enum. With no default label above, compilers can warn when
  // a new reason has no case.
  return "Unknown";
}

void StoreKit::Start() {
  Kit().started = true;
  engine::LogDebug("store: kit started");
}
bool StoreKit::Started() { return Kit().started; }
// Replaces the whole state, so the ledger path, the language and the count of open sheets go back
// to their defaults too.
void StoreKit::Reset() { Kit() = KitState{}; }
const TestControls& StoreKit::Controls() { return Kit().controls; }
void StoreKit::SetControls(TestControls controls) { Kit().controls = controls; }
float StoreKit::AnswerDelay() { return Kit().controls.slow ? kSlowAnswerDelay : kAnswerDelay; }

void StoreKit::LoadControlsFromEnvironment() {
  const char* value = std::getenv(kControlsVariable);
  if (!value || !*value) return;
  TestControls controls;
  std::string error;
  if (!ParseTestControls(value, &controls, &error)) {
    engine::LogWarning(kControlsVariable, ": ", error, "; the store asks the player");
    return;
  }
  Kit().controls = controls;
  engine::LogInfo("store: test controls \"", value, "\"");
}

// An empty result means there is no data folder either; Ledger::Open takes that as a ledger in
// memory.
std::string StoreKit::LedgerPath() {
  if (!Kit().ledgerPath.empty()) return Kit().ledgerPath;
  const std::string& folder = engine::DataFolder::Get();
  return folder.empty() ? std::string() : (std::filesystem::path(folder) / Ledger::kFileName).string();
}
void StoreKit::SetLedgerPath(std::string path) { Kit().ledgerPath = std::move(path); }
void StoreKit::SetLanguage(std::string language) { Kit().language = std::move(language); }
bool StoreKit::SheetShowing() { return Kit().sheets > 0; }

std::string StoreKit::Language() {
  return Kit().language.empty() ? engine::Localization::CurrentLanguage() : Kit().language;
}

// The client.

StoreClient::StoreClient() = default;

// The worker is joined first, so no purchase callback is still running once the client is gone.
StoreClient::~StoreClient() {
  JoinWorker();
  CloseSheet();
  if (screen_) screen_->Remove(this);
}

// Joins the current world's StoreScreen on first need and keeps it until Forget; the next request
// then joins the screen of the new world.
StoreScreen* StoreClient::Screen() {
  if (screen_) return screen_;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  screen_ = StoreScreen::Of(*world);
  screen_->Add(this);
  return screen_;
}

void StoreClient::Forget() {
  screen_ = nullptr;
  // With sheet_ cleared, CloseSheet has no object left to destroy, but step_ is still set, so it
  // still takes the sheet off the count.
  sheet_ = buy_ = cancel_ = nullptr;
  // The world went with the sheet: an open sheet counts as cancelled, a
  // payment under way goes through.
  if (step_ == Step::Sheet) {
    std::string id = purchasingId_;
    CloseSheet();
    EndPurchase();
    Report({}, id, FailureReason::UserCancelled, true);
  } else if (step_ == Step::Charging) {
    Charge();
  }
}

void StoreClient::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

// Waits for the previous report's callbacks before starting the next, so the calling thread can
// block here. A callback must therefore not call a method that reports: the worker would be
// waiting for itself. The reason matters only when failed is true; successful reports pass
// NotInitialized as a filler.
void StoreClient::Report(std::vector<Transaction> purchased, std::string failedId, FailureReason reason,
                         bool failed) {
  JoinWorker();
  // Copied on the calling thread, so the worker does not read members that the main thread may
  // replace meanwhile.
  auto onPurchased = OnPurchased;
  auto onFailed = OnPurchaseFailed;
  // A phone's store answers from its own thread; so does this one.
  worker_ = engine::OffThread([onPurchased, onFailed, purchased = std::move(purchased), failedId, reason, failed] {
    for (const Transaction& t : purchased)
      if (onPurchased) onPurchased(t);
    if (failed && onFailed) onFailed(failedId, reason);
  });
}

// Tries once per client; later calls only tell whether the ledger is open.
bool StoreClient::OpenLedger() {
  if (ledgerOpened_) return ledger_.IsOpen();
  ledgerOpened_ = true;
  std::string error;
  std::string path = StoreKit::LedgerPath();
  if (path.empty()) engine::LogWarning("store: no data folder; purchases are kept in memory for this run");
  if (!ledger_.Open(path, &error)) engine::LogWarning("store: ", error, "; purchases are kept in memory");
  return ledger_.IsOpen();
}

// Also finds products that are not for sale, so Purchase checks availableToPurchase itself. The
// pointer leads into products_ and holds only as long as that list is unchanged.
const Product* StoreClient::FindProduct(const std::string& id) const {
  for (const Product& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

void StoreClient::Initialize(std::vector<ProductDefinition> definitions) {
  // After a failure both flags are false again, so the game may ask once more.
  if (initialized_ || initializing_) return;
  definitions_ = std::move(definitions);
  initializing_ = true;
  initLeft_ = StoreKit::AnswerDelay();
  if (!Screen()) {
    initializing_ = false;
    if (auto failed = OnInitializeFailed) failed("no screen to keep the store's time on");
  }
}

void StoreClient::FinishInitialize() {
  // Cleared before any callback, so a failure handler can call Initialize again.
  initializing_ = false;
  auto fail = [this](const std::string& reason) {
    if (auto failed = OnInitializeFailed) failed(reason);
  };
  if (!StoreKit::Started()) return fail("PurchasingUnavailable: the store kit was not started");
  if (!engine::Device::IsNetworkReachable())
    return fail("PurchasingUnavailable: no network connection, the store could not be reached");
  std::string error;
  // A catalogue loaded by an earlier attempt is used again.
  if (catalogue_.Entries().empty() && !catalogue_.Load(&error)) return fail("PurchasingUnavailable: " + error);
  OpenLedger();

  const std::string language = StoreKit::Language();
  std::vector<Product> products;
  int available = 0;
  // Every definition gives one product in the same order. One with no catalogue entry, another
  // type or no price in this language stays in the list, marked as not available.
  for (const ProductDefinition& d : definitions_) {
    Product p;
    p.id = d.id;
    p.type = d.type;
    const CatalogueEntry* entry = catalogue_.Find(d.id);
    if (entry && entry->type == d.type) {
      std::string title = engine::Localization::GetTerm(entry->titleTerm, language);
      // Puts the entry's value in place of the first "{0}": a term "{0} coins" with the value
      // "500" becomes "500 coins".
      if (size_t at = title.find("{0}"); at != std::string::npos) title.replace(at, 3, entry->titleValue);
      p.title = title;
      if (std::optional<long long> amount = catalogue_.PriceAmount(*entry, language)) {
        p.priceAmount = *amount;
        p.priceText = catalogue_.PriceText(*entry, language);
        p.currency = catalogue_.PricesFor(language)->currency;
        p.availableToPurchase = true;
        ++available;
      }
    }
    if (!p.availableToPurchase)
      engine::LogDebug("store: ", d.id, " (", ProductTypeName(d.type), ") is not for sale");
    products.push_back(std::move(p));
  }
  // One product for sale is enough to succeed; with none, products_ is left as it was.
  if (available == 0) return fail("NoProductsAvailable");
  products_ = std::move(products);
  // Set before the callback, so its handler can already call Purchase.
  initialized_ = true;
  if (auto initialized = OnInitialized) initialized(products_);

  // Approvals that came while the game was closed, then everything the game
  // has not confirmed yet.
  for (const Ledger::Row& row : ledger_.Pending()) ledger_.SetState(row.transactionId, Ledger::State::Purchased, nullptr);
  // Read after the pending rows were moved on, so the newly approved ones are in the same batch.
  std::vector<Transaction> again;
  for (const Ledger::Row& row : ledger_.Unfinished()) {
    const Product* p = FindProduct(row.productId);
    // A purchase of a product the game did not ask for stays unfinished in the ledger, and is
    // reported by a later start that lists the product.
    if (!p) continue;
    again.push_back({row.transactionId, row.productId, p->type, false});
  }
  if (!again.empty()) {
    engine::LogDebug("store: ", again.size(), " purchase(s) not confirmed by the game are reported again");
    Report(std::move(again), {}, FailureReason::NotInitialized, false);
  }
}

// Each refusal is reported through the worker like any other answer, with no sheet shown. The
// checks run in order and the first that fails gives the reason.
void StoreClient::Purchase(const std::string& productId) {
  auto refuse = [&](FailureReason reason) { Report({}, productId, reason, true); };
  if (!Screen() || !initialized_) return refuse(FailureReason::NotInitialized);
  // Covers only the time from the sheet to the charge; a payment waiting for approval no longer
  // counts as purchasing.
  if (IsPurchasing()) return refuse(FailureReason::ExistingPurchasePending);
  const Product* product = FindProduct(productId);
  if (!product || !product->availableToPurchase) return refuse(FailureReason::ProductUnavailable);
  if (!engine::Device::IsNetworkReachable()) return refuse(FailureReason::NetworkUnavailable);
  if (product->type == ProductType::NonConsumable) {
    // Bought once, owned for good: the store hands it over again.
    for (const Ledger::Row& row : ledger_.OwnedNonConsumables())
      if (row.productId == productId) {
        // Answers with the old transaction id and restored set, so there is no sheet and no second
        // ledger row.
        Report({{row.transactionId, productId, product->type, true}}, {}, FailureReason::NotInitialized, false);
        return;
      }
  }
  purchasingId_ = productId;
  step_ = Step::Sheet;
  stepTime_ = 0;
  SheetParts parts = BuildPurchaseSheet(screen_->GetObject(), *product, StoreKit::Language());
  sheet_ = parts.sheet;
  ++Kit().sheets;
  buy_ = parts.buy;
  cancel_ = parts.cancel;
  // Each handler remembers its own sheet, so a late click on an old one cannot answer for the
  // purchase that followed.
  engine::Ref<engine::Object> view(parts.sheet);
  if (parts.buyButton)
    parts.buyButton->AddOnClick([this, view] {
      if (view && view == sheet_) PressBuy();
    });
  if (parts.cancelButton)
    parts.cancelButton->AddOnClick([this, view] {
      if (view && view == sheet_) PressCancel();
    });
}

engine::Object* StoreClient::Sheet() const { return sheet_.get(); }
engine::Object* StoreClient::BuyButton() const {
  engine::Object* b = buy_.get();
  return b && b->ActiveInHierarchy() ? b : nullptr;
}
engine::Object* StoreClient::CancelButton() const {
  engine::Object* b = cancel_.get();
  return b && b->ActiveInHierarchy() ? b : nullptr;
}

// The step check makes a second press harmless. The charge itself comes from Tick, once the answer
// delay has passed.
void StoreClient::PressBuy() {
  if (step_ != Step::Sheet) return;
  step_ = Step::Charging;
  stepTime_ = 0;
  if (engine::Object* sheet = sheet_.get()) ShowSheetProcessing(*sheet, StoreKit::Language());
}

void StoreClient::PressCancel() {
  if (step_ != Step::Sheet) return;
  // Copied because EndPurchase clears purchasingId_ before the report needs it.
  std::string id = purchasingId_;
  CloseSheet();
  EndPurchase();
  Report({}, id, FailureReason::UserCancelled, true);
}

// Must run before EndPurchase: step_ tells whether this client has a sheet in the count, and
// EndPurchase resets it.
void StoreClient::CloseSheet() {
  if (engine::Object* sheet = sheet_.get()) sheet->GetWorld().Destroy(sheet);
  // The test against zero keeps the count from going negative when StoreKit::Reset cleared it
  // while a sheet was open.
  if (step_ != Step::None && Kit().sheets > 0) --Kit().sheets;
  sheet_ = buy_ = cancel_ = nullptr;
}

void StoreClient::PressBack() {
  // While the payment runs the key does nothing, as on a phone.
  if (step_ == Step::Sheet) PressCancel();
}

void StoreClient::EndPurchase() {
  purchasingId_.clear();
  step_ = Step::None;
  stepTime_ = 0;
}

// The purchase is closed first, so each way out below leaves the client ready for the next one.
// Ask and Succeed both end in a Purchased row here.
void StoreClient::Charge() {
  std::string id = purchasingId_;
  const Product* product = FindProduct(id);
  CloseSheet();
  EndPurchase();
  if (!product) return Report({}, id, FailureReason::ProductUnavailable, true);
  const Outcome outcome = StoreKit::Controls().outcome;
  if (outcome == Outcome::Fail) return Report({}, id, FailureReason::PaymentDeclined, true);
  if (!engine::Device::IsNetworkReachable()) return Report({}, id, FailureReason::NetworkUnavailable, true);
  Ledger::Row row;
  row.transactionId = NewTransactionId();
  row.productId = id;
  row.nonConsumable = product->type == ProductType::NonConsumable;
  row.state = outcome == Outcome::Pending ? Ledger::State::Pending : Ledger::State::Purchased;
  std::string error;
  // The row must be written before the report; if that fails, the game hears LedgerUnavailable and
  // no purchase.
  if (!ledger_.Add(row, &error)) {
    engine::LogWarning("store: the purchase of ", id, " could not be recorded (", error, "); nothing was charged");
    return Report({}, id, FailureReason::LedgerUnavailable, true);
  }
  if (row.state == Ledger::State::Pending) {
    engine::LogDebug("store: ", id, " waits for approval");
    // No report yet: Tick counts the three seconds down and reports the purchase then.
    pending_.push_back({row.transactionId, StoreKit::kPendingTime});
    return;
  }
  Report({{row.transactionId, id, product->type, false}}, {}, FailureReason::NotInitialized, false);
}

// Can be repeated: a finished transaction answers true again. A pending one answers false, as it
// has not been paid for yet.
bool StoreClient::FinishTransaction(const std::string& transactionId) {
  Ledger::Row row;
  if (!ledger_.Find(transactionId, &row)) return false;
  if (row.state == Ledger::State::Finished) return true;
  if (row.state != Ledger::State::Purchased) return false;
  std::string error;
  if (ledger_.SetState(transactionId, Ledger::State::Finished, &error)) return true;
  engine::LogWarning("store: transaction ", transactionId, " could not be finished (", error, ")");
  return false;
}

void StoreClient::RestoreTransactions() {
  if (restoring_) return;
  restoring_ = true;
  restoreLeft_ = StoreKit::AnswerDelay();
  if (!Screen()) {
    restoring_ = false;
    if (auto done = OnRestoreFinished) done(false, "no screen to keep the store's time on");
  }
}

// Each countdown runs only while its request is open. With frames of 0.25 s, the 0.4 s delay goes
// to 0.15 and then to -0.1, so the answer comes in the second frame.
void StoreClient::Tick(float seconds) {
  // The reports of the frame before have landed by now.
  JoinWorker();
  if (initializing_ && (initLeft_ -= seconds) <= 0) FinishInitialize();
  if (restoring_ && (restoreLeft_ -= seconds) <= 0) {
    // Cleared before the callback, so the handler may start another restore.
    restoring_ = false;
    auto done = OnRestoreFinished;
    if (!initialized_) {
      if (done) done(false, "the store is not initialised");
    } else if (!engine::Device::IsNetworkReachable()) {
      if (done) done(false, "no network connection");
    } else {
      std::vector<Transaction> owned;
      for (const Ledger::Row& row : ledger_.OwnedNonConsumables())
        owned.push_back({row.transactionId, row.productId, ProductType::NonConsumable, true});
      // Taken before the move below, which gives the list away.
      size_t count = owned.size();
      if (!owned.empty()) Report(std::move(owned), {}, FailureReason::NotInitialized, false);
      // The restored purchases are reported before the end of the restore.
      JoinWorker();
      if (done) done(true, std::to_string(count) + " purchase(s) restored");
    }
  }
  // The index advances only past entries that stay, because erasing moves the next entry into the
  // same place.
  for (size_t i = 0; i < pending_.size();) {
    if ((pending_[i].second -= seconds) > 0) {
      ++i;
      continue;
    }
    std::string id = pending_[i].first;
    pending_.erase(pending_.begin() + static_cast<long>(i));
    Ledger::Row row;
    if (!ledger_.Find(id, &row) || row.state != Ledger::State::Pending) continue;
    // If the write fails, the row stays pending in the ledger without a report, and
    // FinishInitialize moves it on at a later start.
    if (!ledger_.SetState(id, Ledger::State::Purchased, nullptr)) continue;
    const Product* p = FindProduct(row.productId);
    Report({{id, row.productId, p ? p->type : ProductType::Consumable, false}}, {}, FailureReason::NotInitialized,
           false);
  }
  if (step_ == Step::Sheet) {
    stepTime_ += seconds;
    Outcome outcome = StoreKit::Controls().outcome;
    // Every outcome but Cancel presses Buy; Charge then tells them apart. Buy sets stepTime_ back
    // to zero, so an automatic purchase takes about 0.8 + 0.4 = 1.2 s, or 4.8 s when slow.
    if (outcome != Outcome::Ask && stepTime_ >= StoreKit::kAutoAnswerTime) {
      if (outcome == Outcome::Cancel)
        PressCancel();
      else
        PressBuy();
    }
  } else if (step_ == Step::Charging) {
    stepTime_ += seconds;
    if (stepTime_ >= StoreKit::AnswerDelay()) Charge();
  }
}

}  // namespace platform::store
