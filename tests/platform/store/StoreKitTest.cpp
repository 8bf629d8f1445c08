// The stand-in store: its price table, the product list fetched late, the
// purchase sheet and its outcomes, the ledger that reports a purchase again
// until the game confirms it, and restore.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "engine/util/Resources.h"
#include "platform/store/Catalogue.h"
#include "platform/store/StoreKit.h"

namespace platform::store {
namespace {

namespace fs = std::filesystem;
// One tick of the world in seconds. Waits in these tests are counted in such ticks and not in real
// time.
constexpr float kFrame = 1.0f / 60;
// The coin pack is a consumable and kNoAds a non-consumable, the difference that decides what can
// be restored.
const char* const kCoinPack = "com.zembrafolk.aos.paddlenova.1200coin";
const char* const kNoAds = "com.zembrafolk.aos.paddlenova.noad";

TEST(PriceListTest, FormatsAmountsTheWayEachCurrencyIsWritten) {
  struct Case {
    const char* name;
    PriceList list;
    long long amount;
    const char* text;
  };
  // Amounts are whole numbers of the currency's smallest unit, and the list says how many digits
  // follow the decimal mark. With 2 decimals 5 becomes 0.05 and 149999 becomes 1.499,99 in the
  // euro style; with none 12000 becomes 12,000. A pattern without the placeholder is dropped
  // altogether, so 250 gives 2.50 and not "price".
  const Case cases[] = {
      {"dollars", {"USD", "${amount}", 2, ".", ",", {}}, 99, "$0.99"},
      {"dollars grouped", {"USD", "${amount}", 2, ".", ",", {}}, 123456789, "$1,234,567.89"},
      {"euros", {"EUR", "{amount} €", 2, ",", ".", {}}, 149999, "1.499,99 €"},
      {"whole yen", {"JPY", "¥{amount}", 0, ".", ",", {}}, 12000, "¥12,000"},
      {"three digits, no group", {"JPY", "¥{amount}", 0, ".", ",", {}}, 160, "¥160"},
      {"cents with a leading zero", {"USD", "${amount}", 2, ".", ",", {}}, 5, "$0.05"},
      {"zero", {"KRW", "₩{amount}", 0, ".", ",", {}}, 0, "₩0"},
      {"no placeholder", {"XXX", "price", 2, ".", ",", {}}, 250, "2.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list.Format(c.amount), c.text);
  }
}

// The shipped table: what a player of each language is charged.
TEST(PriceListTest, TheContentChargesEachLanguageInItsOwnCurrency) {
  engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
  Catalogue catalogue;
  std::string error;
  ASSERT_TRUE(catalogue.Load(&error)) << error;
  // The totals are those of the shipped table, so adding or removing a product there means
  // changing them here.
  EXPECT_EQ(catalogue.Entries().size(), 22u);
  int nonConsumables = 0;
  for (const CatalogueEntry& e : catalogue.Entries())
    nonConsumables += e.type == ProductType::NonConsumable ? 1 : 0;
  EXPECT_EQ(nonConsumables, 2);
  const CatalogueEntry* big = catalogue.Find("com.zembrafolk.ios.paddlenova.160000coin");
  const CatalogueEntry* small = catalogue.Find(kCoinPack);
  const CatalogueEntry* champion = catalogue.Find("com.zembrafolk.aos.volleyforge.championpackage");
  // All three are dereferenced for every language below, so a missing product has to end the test
  // here.
  ASSERT_TRUE(big && small && champion);
  struct Case {
    const char* language;
    const char* small;
    const char* big;
    const char* champion;
  };
  // Prices are set per language and not converted from the dollar amount. The yen sign appears
  // both with two decimals (zh-Hans) and with none (ja), so the decimals have to come from the row
  // and not from the symbol.
  const Case cases[] = {
      {"en", "$0.99", "$79.99", "$19.99"},
      {"de", "1,09 €", "87,99 €", "21,99 €"},
      {"fr", "1,09 €", "87,99 €", "21,99 €"},
      {"ru", "89 ₽", "7 190 ₽", "1 790 ₽"},
      {"pt", "R$ 5,49", "R$ 439,90", "R$ 109,90"},
      {"tr", "₺39,99", "₺2.999,99", "₺749,99"},
      {"ko", "₩1,200", "₩99,000", "₩25,000"},
      {"ja", "¥160", "¥12,000", "¥3,000"},
      {"zh-Hans", "¥6.00", "¥518.00", "¥128.00"},
      {"zh-Hant", "NT$30", "NT$2,390", "NT$590"},
      {"id", "Rp 15.000", "Rp 1.199.000", "Rp 299.000"},
      {"ms", "RM4.49", "RM359.90", "RM89.90"},
      {"th", "฿35.00", "฿2,790.00", "฿699.00"},
      // A language without its own row pays in the fallback's currency.
      {"xx", "$0.99", "$79.99", "$19.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(catalogue.PriceText(*small, c.language), c.small);
    EXPECT_EQ(catalogue.PriceText(*big, c.language), c.big);
    EXPECT_EQ(catalogue.PriceText(*champion, c.language), c.champion);
  }
}

TEST(PriceListTest, BrokenStoreFilesAreRefusedWithTheReason) {
  // This pair loads without error. The bad cases replace one half of it at a time, and the last
  // check of the test loads the pair itself, so a refusal can only come from the replaced half.
  const std::string goodProducts =
      R"({"products":[{"id":"a","type":"consumable","price":"p","title":"T"}]})";
  const std::string goodPrices =
      R"({"languages":{"en":{"currency":"USD","format":"${amount}","decimals":2,"decimalMark":".","groupMark":",","prices":{"p":99}}}})";
  struct Case {
    const char* name;
    std::string products;
    std::string prices;
    const char* reasonPart;
  };
  // The fallback case names "fr" while its table holds only "en". goodPrices names no fallback at
  // all and is still accepted.
  const Case cases[] = {
      {"not json", "{", goodPrices, "not a product list"},
      {"unknown type",
       R"({"products":[{"id":"a","type":"subscription","price":"p","title":"T"}]})", goodPrices,
       "neither consumable"},
      {"an id twice",
       R"({"products":[{"id":"a","type":"consumable","price":"p","title":"T"},{"id":"a","type":"consumable","price":"p","title":"T"}]})",
       goodPrices, "listed twice"},
      {"no title", R"({"products":[{"id":"a","type":"consumable","price":"p"}]})", goodPrices,
       "\"title\" is missing"},
      {"no fallback row",
       goodProducts,
       R"({"fallback":"fr","languages":{"en":{"currency":"USD","format":"${amount}","decimals":2,"decimalMark":".","groupMark":",","prices":{}}}})",
       "fallback language"},
      {"too many decimals", goodProducts,
       R"({"languages":{"en":{"currency":"USD","format":"${amount}","decimals":9,"decimalMark":".","groupMark":",","prices":{}}}})",
       "decimals"},
      {"a price that is not whole", goodProducts,
       R"({"languages":{"en":{"currency":"USD","format":"${amount}","decimals":2,"decimalMark":".","groupMark":",","prices":{"p":0.99}}}})",
       "not a whole amount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Catalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.LoadFromText(c.products, c.prices, &error));
    // Only a part of the message is compared, so the wording around it may change as long as the
    // reason stays in it.
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
  }
  Catalogue catalogue;
  std::string error;
  EXPECT_TRUE(catalogue.LoadFromText(goodProducts, goodPrices, &error)) << error;
}

TEST(TestControlsTest, ReadsTheOutcomeAndTheSpeed) {
  struct Case {
    const char* text;
    bool ok;
    Outcome outcome;
    bool slow;
  };
  // "slow" alone gives Ask although the controls held Fail before, so a successful parse starts
  // from the defaults and does not keep the earlier outcome. Spaces around the words are ignored.
  const Case cases[] = {
      {"succeed", true, Outcome::Succeed, false}, {"cancel", true, Outcome::Cancel, false},
      {"fail", true, Outcome::Fail, false},       {"pending,slow", true, Outcome::Pending, true},
      {"slow", true, Outcome::Ask, true},         {" succeed , slow ", true, Outcome::Succeed, true},
      {"ask", true, Outcome::Ask, false},         {"win", false, Outcome::Ask, false},
      {"", false, Outcome::Ask, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestControls controls;
    // Fail differs from the default Ask, so the refused texts can show that the controls were left
    // alone and not reset.
    controls.outcome = Outcome::Fail;
    std::string error;
    EXPECT_EQ(ParseTestControls(c.text, &controls, &error), c.ok);
    if (c.ok) {
      EXPECT_EQ(controls.outcome, c.outcome);
      EXPECT_EQ(controls.slow, c.slow);
    } else {
      EXPECT_EQ(controls.outcome, Outcome::Fail) << "left alone";
      EXPECT_FALSE(error.empty());
    }
  }
}

// A started kit, an online device, a ledger in a fresh folder, and what the
// client reported.
class StoreKitTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "paddlenova-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(engine::Localization::LoadDefault(&error)) << error;
    engine::Localization::SetLanguage("en");
    StoreKit::Reset();
    StoreKit::Start();
    // Set after Reset, and inside the temporary root, so purchases of one test are not found by
    // the next.
    StoreKit::SetLedgerPath((root / "store-ledger.db").string());
    engine::Device::SetNetworkReachable(true);
    // The log is given the address of a member, so TearDown has to take it away again before the
    // fixture is destroyed.
    engine::Log::SetCapture(&log);
    world = std::make_unique<engine::World>();
  }
  void TearDown() override {
    // The client goes first and then the world it ran in. Restart and the table-driven tests keep
    // the same order.
    client.reset();
    world.reset();
    engine::Log::SetCapture(nullptr);
    engine::Device::SetNetworkReachable(true);
    StoreKit::Reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Ticks in whole frames until the time is reached, so Run(kFrame) is one tick and Run(0.5f)
  // about thirty. The clock is simulated and the call does not sleep.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  // Three products, which is where the "initialized 3" in the expected events comes from.
  static std::vector<ProductDefinition> Products() {
    return {{kCoinPack, ProductType::Consumable},
            {kNoAds, ProductType::NonConsumable},
            {"com.zembrafolk.aos.paddlenova.package01", ProductType::Consumable}};
  }
  // A client as the game would make one, its reports kept under a lock.
  StoreClient& Connect(bool initialise = true) {
    // The assignment builds the new client before it destroys an old one, so callers that connect
    // again have reset the previous client first.
    client = std::make_unique<StoreClient>();
    client->OnInitialized = [this](const std::vector<Product>& p) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back("initialized " + std::to_string(p.size()));
    };
    client->OnInitializeFailed = [this](const std::string& why) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back("init failed");
      reason = why;
    };
    // This callback can run on a thread other than the test's, so the lists are touched only under
    // the lock. The thread id is kept for the test that checks this.
    client->OnPurchased = [this](const Transaction& t) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back(std::string(t.restored ? "restored " : "purchased ") + t.productId);
      transactions.push_back(t);
      reportThreads.push_back(std::this_thread::get_id());
    };
    client->OnPurchaseFailed = [this](const std::string& id, FailureReason r) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back(std::string("failed ") + id + " " + FailureReasonName(r));
    };
    client->OnRestoreFinished = [this](bool ok, const std::string&) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back(ok ? "restore done" : "restore failed");
    };
    // Half a second is enough for the product list at normal speed but not with slow answers, so a
    // test of the timing passes false and calls Initialize itself.
    if (initialise) {
      client->Initialize(Products());
      Run(0.5f);
    }
    return *client;
  }
  // Returns a copy made under the lock, so the caller can compare it while another thread goes on
  // reporting.
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex);
    return events;
  }
  // Leaves reportThreads and reason as they are; both hold on to values from earlier clients in
  // the same test.
  void ClearEvents() {
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
    transactions.clear();
  }
  // A later run of the game: a new world and a new client on the same ledger.
  StoreClient& Restart() {
    // The old client is gone before the lists are cleared, so what they hold afterwards comes from
    // the new one. StoreKit is not reset, which keeps the ledger path and the controls. A
    // reference returned by an earlier Connect is no longer valid after this.
    client.reset();
    world = std::make_unique<engine::World>();
    ClearEvents();
    return Connect();
  }

  fs::path root;
  std::string log;
  std::unique_ptr<engine::World> world;
  // Declared before the mutex and the lists that its callbacks use, so left to the destructor it
  // would outlive them. The reset in TearDown ends it while they still exist.
  std::unique_ptr<StoreClient> client;
  // Taken by each callback set in Connect, and by Events and ClearEvents.
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<Transaction> transactions;
  std::vector<std::thread::id> reportThreads;
  std::string reason;
};

TEST_F(StoreKitTest, TheProductsArriveAfterTheDelayOnlyWhenTheStoreIsReachable) {
  struct Case {
    const char* name;
    bool started;
    bool online;
    bool slow;
    float waited;
    const char* event;
    const char* reasonPart;
  };
  // The rows bracket the delays: a normal answer comes after 0.2 but within 0.5 seconds, a slow
  // one after 2.0 but within 4.2. An empty event means that the client must still be waiting.
  const Case cases[] = {
      {"online", true, true, false, 0.5f, "initialized 3", ""},
      {"not yet", true, true, false, 0.2f, "", ""},
      {"slow answers take seconds", true, true, true, 2.0f, "", ""},
      {"slow answers come", true, true, true, 4.2f, "initialized 3", ""},
      {"offline", true, false, false, 0.5f, "init failed", "no network"},
      {"kit not started", false, true, false, 0.5f, "init failed", "not started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreKit::Reset();
    if (c.started) StoreKit::Start();
    // Reset comes first in each row, so the ledger path and the controls have to be given again
    // after it.
    StoreKit::SetLedgerPath((root / "store-ledger.db").string());
    StoreKit::SetControls({Outcome::Ask, c.slow});
    engine::Device::SetNetworkReachable(c.online);
    world = std::make_unique<engine::World>();
    ClearEvents();
    StoreClient& store = Connect(false);
    store.Initialize(Products());
    Run(c.waited);
    std::vector<std::string> got = Events();
    if (*c.event) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], c.event);
      // An empty reasonPart is found in any string, so this check has weight only in the two rows
      // that fail.
      EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    } else {
      EXPECT_TRUE(got.empty());
      EXPECT_TRUE(store.IsInitializing());
    }
    // rfind with position 0 asks whether the text starts with the word. "init failed" does not, so
    // only the rows that got their products expect true.
    EXPECT_EQ(store.IsInitialized(), std::string(c.event).rfind("initialized", 0) == 0);
    client.reset();
  }
}

TEST_F(StoreKitTest, ProductsCarryTheirTypeNameAndTheLanguagesPrice) {
  // Chosen before the client asks for its products, so the price texts are made for German.
  engine::Localization::SetLanguage("de");
  StoreClient& store = Connect();
  ASSERT_TRUE(store.IsInitialized());
  const Product* coins = store.FindProduct(kCoinPack);
  const Product* noAds = store.FindProduct(kNoAds);
  ASSERT_TRUE(coins && noAds);
  EXPECT_EQ(coins->priceText, "1,09 €");
  EXPECT_EQ(coins->currency, "EUR");
  // The amount is in cents: 109 stands behind the text "1,09 €".
  EXPECT_EQ(coins->priceAmount, 109);
  EXPECT_EQ(coins->type, ProductType::Consumable);
  EXPECT_EQ(noAds->type, ProductType::NonConsumable);
  EXPECT_EQ(noAds->priceText, "3,29 €");
  EXPECT_TRUE(coins->availableToPurchase);
  // An id that was never asked for gives null. One that was asked for but is not in the store's
  // table gives a product marked as unavailable, as the next test shows.
  EXPECT_EQ(store.FindProduct("com.example.other"), nullptr);
}

TEST_F(StoreKitTest, AnUnknownOrMistypedProductIsNotForSale) {
  client = std::make_unique<StoreClient>();
  client->Initialize({{"com.example.unknown", ProductType::Consumable},
                      {kNoAds, ProductType::Consumable},
                      {kCoinPack, ProductType::Consumable}});
  Run(0.5f);
  // Bad entries do not fail the whole list; the client still initializes and only those products
  // are withheld.
  ASSERT_TRUE(client->IsInitialized());
  EXPECT_FALSE(client->FindProduct("com.example.unknown")->availableToPurchase);
  EXPECT_FALSE(client->FindProduct(kNoAds)->availableToPurchase) << "registered with the wrong type";
  EXPECT_TRUE(client->FindProduct(kCoinPack)->availableToPurchase);
}

TEST_F(StoreKitTest, EachOutcomeEndsInOneReportAndOnlyAPaymentIsRecorded) {
  struct Case {
    const char* name;
    Outcome outcome;
    float waited;
    const char* report;  // "" = none yet
    size_t ledgerRows;
  };
  const std::string purchased = std::string("purchased ") + kCoinPack;
  // A pending payment has its ledger row before anything is reported, and approval changes no
  // count. It falls somewhere between 1.5 and 4.8 seconds. Cancelled and declined purchases leave
  // no row.
  const Case cases[] = {
      {"succeed", Outcome::Succeed, 1.5f, "purchased", 1},
      {"cancel", Outcome::Cancel, 1.5f, "failed UserCancelled", 0},
      {"fail", Outcome::Fail, 1.5f, "failed PaymentDeclined", 0},
      {"pending, still waiting", Outcome::Pending, 1.5f, "", 1},
      {"pending, approved", Outcome::Pending, 4.8f, "purchased", 1},
      {"ask waits for the player", Outcome::Ask, 5.0f, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own ledger file. None of these purchases is confirmed, so a shared file
    // would report the earlier ones again and spoil the count.
    StoreKit::SetLedgerPath((root / (std::string(c.name) + ".db")).string());
    StoreKit::SetControls({c.outcome, false});
    world = std::make_unique<engine::World>();
    ClearEvents();
    StoreClient& store = Connect();
    // Drops the "initialized 3" that Connect has just caused, so the list holds only what the
    // purchase reports.
    ClearEvents();
    store.Purchase(kCoinPack);
    ASSERT_NE(store.Sheet(), nullptr) << "the sheet shows at once";
    Run(c.waited);
    Run(kFrame);
    std::vector<std::string> got = Events();
    std::string expected = c.report;
    if (expected == "purchased") expected = purchased;
    // Puts the product id into the short form: substr(6) of "failed UserCancelled" is "
    // UserCancelled", which gives "failed", the id and then the reason.
    if (expected.rfind("failed", 0) == 0) expected = std::string("failed ") + kCoinPack + expected.substr(6);
    if (expected.empty()) {
      EXPECT_TRUE(got.empty());
    } else {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], expected);
    }
    EXPECT_EQ(store.GetLedger().All().size(), c.ledgerRows);
    // Only an unanswered sheet stays up. A pending payment closes it although the money has not
    // come yet.
    EXPECT_EQ(store.Sheet() != nullptr, c.outcome == Outcome::Ask);
    client.reset();
  }
}

TEST_F(StoreKitTest, TheSheetShowsTheProductAndThePlayersTapAnswersIt) {
  // No controls are set, so after the Reset in SetUp the sheet waits for a tap.
  StoreClient& store = Connect();
  ClearEvents();
  store.Purchase(kCoinPack);
  engine::Object* sheet = store.Sheet();
  ASSERT_NE(sheet, nullptr);
  std::vector<std::string> texts;
  for (engine::Text* t : sheet->GetComponentsInChildren<engine::Text>()) texts.push_back(t->GetText());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "$0.99"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1,200 Coins"), texts.end());

  store.Purchase(kCoinPack);  // a second request while the sheet is up
  Run(0.1f);
  // Only the second request fails. The first one keeps its sheet, and its Buy button is pressed
  // below.
  EXPECT_EQ(Events(), std::vector<std::string>{std::string("failed ") + kCoinPack + " ExistingPurchasePending"});
  ClearEvents();

  ASSERT_NE(store.BuyButton(), nullptr);
  store.BuyButton()->GetComponent<engine::Button>()->Click();
  // The button goes at the moment of the tap, so a second tap cannot buy twice. The sheet itself
  // stays until the purchase has been reported.
  EXPECT_EQ(store.BuyButton(), nullptr) << "processing";
  Run(0.6f);
  EXPECT_EQ(Events(), std::vector<std::string>{std::string("purchased ") + kCoinPack});
  EXPECT_EQ(store.Sheet(), nullptr);

  ClearEvents();
  // The first coin pack has not been confirmed, yet a consumable can be asked for again and gets a
  // new sheet.
  store.Purchase(kCoinPack);
  ASSERT_NE(store.CancelButton(), nullptr);
  store.CancelButton()->GetComponent<engine::Button>()->Click();
  Run(0.1f);
  EXPECT_EQ(Events(), std::vector<std::string>{std::string("failed ") + kCoinPack + " UserCancelled"});
}

TEST_F(StoreKitTest, RequestsTheStoreCannotServeFail) {
  struct Case {
    const char* name;
    bool initialise;
    bool online;
    std::string product;
    const char* reason;
  };
  const Case cases[] = {
      {"before the products came", false, true, kCoinPack, "NotInitialized"},
      {"an unknown product", true, true, "com.example.nothing", "ProductUnavailable"},
      {"offline", true, false, kCoinPack, "NetworkUnavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back online before Connect, because the product list needs the network as well.
    engine::Device::SetNetworkReachable(true);
    world = std::make_unique<engine::World>();
    ClearEvents();
    StoreClient& store = Connect(c.initialise);
    ClearEvents();
    // The network is cut only now, after the products have come, so the offline row reaches the
    // purchase with an initialized client.
    engine::Device::SetNetworkReachable(c.online);
    store.Purchase(c.product);
    Run(0.1f);
    EXPECT_EQ(store.Sheet(), nullptr);
    // A request refused this way still ends in exactly one report, so the game can wait for an
    // answer in every row.
    EXPECT_EQ(Events(), std::vector<std::string>{"failed " + c.product + " " + c.reason});
    client.reset();
  }
}

TEST_F(StoreKitTest, APurchaseIsReportedFromAnotherThread) {
  StoreKit::SetControls({Outcome::Succeed, false});
  StoreClient& store = Connect();
  store.Purchase(kCoinPack);
  Run(1.5f);
  Run(kFrame);
  // The report was written by another thread, so it is read under the same lock. Events must not
  // be called while this is held, since it takes the mutex too.
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(reportThreads.size(), 1u);
  // A game's OnPurchased therefore cannot assume that it runs on the thread that ticks the world.
  EXPECT_NE(reportThreads[0], std::this_thread::get_id());
}

TEST_F(StoreKitTest, APurchaseIsReportedAgainAtEachStartUntilFinished) {
  StoreKit::SetControls({Outcome::Succeed, false});
  StoreClient& first = Connect();
  first.Purchase(kCoinPack);
  Run(1.5f);
  Run(kFrame);
  ASSERT_EQ(transactions.size(), 1u);
  // Copied by value, because Restart clears the list it comes from.
  const std::string id = transactions[0].transactionId;
  EXPECT_FALSE(id.empty());

  // Not confirmed: the next two starts report it again, with the same id.
  for (int start = 0; start < 2; ++start) {
    Restart();
    Run(kFrame);
    // The list was cleared by Restart, so one entry means one report per start and not a growing
    // pile.
    ASSERT_EQ(transactions.size(), 1u) << "start " << start;
    EXPECT_EQ(transactions[0].transactionId, id);
    // A repeated report of an unconfirmed purchase is still a purchase. Only owned products handed
    // over again are marked as restored.
    EXPECT_FALSE(transactions[0].restored);
  }
  EXPECT_TRUE(client->FinishTransaction(id));
  EXPECT_TRUE(client->FinishTransaction(id)) << "finishing twice is harmless";
  // False is kept for an id the ledger does not know; a transaction that is already finished still
  // gives true.
  EXPECT_FALSE(client->FinishTransaction("PN.nothing"));
  Restart();
  Run(kFrame);
  EXPECT_TRUE(transactions.empty());
  // The confirmation was made by the previous client, so it must have reached the ledger to
  // silence this one.
  EXPECT_EQ(Events(), std::vector<std::string>{"initialized 3"});
}

TEST_F(StoreKitTest, APendingPaymentApprovedWhileTheGameWasClosedArrivesAtTheNextStart) {
  StoreKit::SetControls({Outcome::Pending, false});
  StoreClient& first = Connect();
  first.Purchase(kCoinPack);
  Run(1.5f);
  EXPECT_TRUE(transactions.empty());
  Restart();
  Run(kFrame);
  // The client that asked for the payment is gone, so the ledger row is all that links it to this
  // report. The product list is announced first and the purchase after it.
  EXPECT_EQ(Events(), (std::vector<std::string>{"initialized 3", std::string("purchased ") + kCoinPack}));
}

TEST_F(StoreKitTest, RestoreReportsOwnedNonConsumablesOnly) {
  StoreKit::SetControls({Outcome::Succeed, false});
  StoreClient& first = Connect();
  for (const char* id : {kCoinPack, kNoAds}) {
    first.Purchase(id);
    // Lets the first purchase finish and its sheet close before the second is asked for, which
    // would otherwise be refused as already pending.
    Run(1.5f);
  }
  Run(kFrame);
  ASSERT_EQ(transactions.size(), 2u);
  // With both confirmed, nothing is reported again at the next start, so what arrives there comes
  // from the restore alone.
  for (const Transaction& t : transactions) EXPECT_TRUE(first.FinishTransaction(t.transactionId));

  StoreClient& later = Restart();
  later.RestoreTransactions();
  Run(0.5f);
  Run(kFrame);
  // The coin pack was bought and confirmed as well but is not handed back. The end of the restore
  // is reported after the products it returned.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"initialized 3", std::string("restored ") + kNoAds, "restore done"}));

  // Buying an owned non-consumable hands it over again without a sheet.
  ClearEvents();
  later.Purchase(kNoAds);
  EXPECT_EQ(later.Sheet(), nullptr);
  Run(kFrame * 2);
  EXPECT_EQ(Events(), std::vector<std::string>{std::string("restored ") + kNoAds});

  ClearEvents();
  engine::Device::SetNetworkReachable(false);
  later.RestoreTransactions();
  Run(0.5f);
  // A failed restore still reports its end, and hands over nothing before it.
  EXPECT_EQ(Events(), std::vector<std::string>{"restore failed"});
}

TEST_F(StoreKitTest, ALedgerThatCannotBeOpenedKeepsPurchasesInMemory) {
  fs::create_directories(root / "blocked");
  StoreKit::SetLedgerPath((root / "blocked").string());  // a folder where the file should be
  StoreKit::SetControls({Outcome::Succeed, false});
  StoreClient& store = Connect();
  // A ledger that will not open does not fail the start; it leaves only a line in the log.
  ASSERT_TRUE(store.IsInitialized());
  EXPECT_NE(log.find("ledger"), std::string::npos) << log;
  ClearEvents();
  // In memory for this run: the purchase still goes through and is kept
  // until the game confirms it.
  store.Purchase(kCoinPack);
  Run(1.5f);
  Run(kFrame);
  EXPECT_EQ(Events(), std::vector<std::string>{std::string("purchased ") + kCoinPack});
}

}  // namespace
}  // namespace platform::store
