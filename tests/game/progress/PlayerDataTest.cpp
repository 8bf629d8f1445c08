/*
 * Checks the player's saved progress: defaults, setters that write at once, loading, stars, item
 * stocks, the cloud record and the once-a-day gates. A change goes from a setter into memory and
 * through the checked preferences into the store; NextRun then reopens the store and loads a new
 * object, which shows what was really saved. One table of fields drives the tests that must cover
 * each stored value, so key, default, setter and getter stand together. The time comes from a
 * clock the tests set by hand. LoadData has to run before the defaults can be seen, since a newly
 * created object holds zeros for the item counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/EncryptedPlayerPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/stage/StageManager.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game::progress_test {
namespace {

using Prefs = EncryptedPlayerPrefs;
using Store = engine::PreferenceStore;
using testing::ElementsAre;
using testing::HasSubstr;

class PlayerDataTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    world = std::make_unique<engine::World>();
    // The lambda reads the member at each call, so a test moves the time by assigning to now.
    world->GetTime().SetClock([this] { return now; });
    data = PlayerData::Create(*world);
  }
  void TearDown() override {
    // The player data lives in this world, so the world is released before the fixture closes down
    // the store under it.
    world.reset();
    ProgressFixture::TearDown();
  }

  // The next run of the game: the store reopened and a new player data
  // loaded from it.
  PlayerData* NextRun() {
    // The store is reopened before the new data loads, so values can come only from what was
    // saved. The old world and its player data are destroyed here: pointers taken before this call
    // are no longer valid, and data is set to the new object.
    Reopen();
    world = std::make_unique<engine::World>();
    // A new world has its own time, so the test's clock has to be set again.
    world->GetTime().SetClock([this] { return now; });
    data = PlayerData::Create(*world);
    data->LoadData();
    return data;
  }

  std::unique_ptr<engine::World> world;
  // Belongs to the world and is replaced by NextRun.
  PlayerData* data = nullptr;
  // The time the world's clock reports, until a test changes it.
  engine::LocalDateTime now{2024, 3, 15, 10, 30, 0};
};

// Each stored value: its key, how to set it, how to read it back.
struct Field {
  // The name in the store, which may differ from the property: "Language" belongs to NumLanguage,
  // and "IsBiginerPackage" to IsBuyBiginerPackage.
  const char* key;
  // What LoadData gives when the key is missing or its check fails; flags count as 0 or 1.
  int defaultValue;
  std::function<void(PlayerData&, int)> set;
  std::function<int(const PlayerData&)> get;
};

// Builds the setter and getter from the property's name, so a renamed property fails to compile
// here instead of going untested.
#define INT_FIELD(key, def, prop)                                                                        \
  Field {                                                                                                \
    key, def, [](PlayerData& d, int v) { d.Set##prop(v); }, [](const PlayerData& d) { return d.prop(); } \
  }
// Wraps a bool property as 0 or 1, so that flags and numbers can run through the same loops.
#define FLAG_FIELD(key, def, prop)                               \
  Field {                                                        \
    key, def, [](PlayerData& d, int v) { d.Set##prop(v != 0); }, \
        [](const PlayerData& d) { return d.prop() ? 1 : 0; }     \
  }

// The order of the rows matters: it is compared with PlayerData::SaveOrderKeys. A new stored value
// belongs at the same place in both lists. The table is built on the first call and shared by the
// tests.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      INT_FIELD("PresentLevel", 0, PresentLevel),
      INT_FIELD("Gold", 0, Gold),
      INT_FIELD("ItemBigBall", 3, ItemBigBall),
      INT_FIELD("ItemFireBall", 3, ItemFireBall),
      INT_FIELD("ItemLightningBall", 3, ItemLightningBall),
      INT_FIELD("ItemMissile", 3, ItemMissile),
      INT_FIELD("BoosterLongBar", 3, BoosterLongBar),
      INT_FIELD("BoosterLife", 3, BoosterLife),
      INT_FIELD("BoosterThreeBall", 3, BoosterThreeBall),
      INT_FIELD("Language", 0, NumLanguage),
      INT_FIELD("DailyYear", 0, DailyYear),
      INT_FIELD("DailyMonth", 0, DailyMonth),
      INT_FIELD("DailyDay", 0, DailyDay),
      INT_FIELD("RouletteYear", 0, RouletteYear),
      INT_FIELD("RouletteMonth", 0, RouletteMonth),
      INT_FIELD("RouletteDay", 0, RouletteDay),
      FLAG_FIELD("IsDailyRoulette", 0, IsDailyRoulette),
      FLAG_FIELD("IsAdsRoulette", 0, IsAdsRoulette),
      INT_FIELD("WeeklyXDay", 0, WeeklyXDay),
      INT_FIELD("RateUsYear", 0, RateUsYear),
      INT_FIELD("RateUsMonth", 0, RateUsMonth),
      INT_FIELD("RateUsDay", 0, RateUsDay),
      INT_FIELD("FaceBookYear", 0, FaceBookYear),
      INT_FIELD("FaceBookMonth", 0, FaceBookMonth),
      INT_FIELD("FaceBookDay", 0, FaceBookDay),
      INT_FIELD("MoreGameYear", 0, MoreGameYear),
      INT_FIELD("MoreGameMonth", 0, MoreGameMonth),
      INT_FIELD("MoreGameDay", 0, MoreGameDay),
      INT_FIELD("NotificationYear", 0, NotificationYear),
      INT_FIELD("NotificationMonth", 0, NotificationMonth),
      INT_FIELD("NotificationDay", 0, NotificationDay),
      INT_FIELD("NotificationHour", 0, NotificationHour),
      FLAG_FIELD("IsPlayBGM", 1, IsPlayBGM),
      FLAG_FIELD("IsPlaySFX", 1, IsPlaySFX),
      FLAG_FIELD("IsPush", 1, IsPush),
      FLAG_FIELD("IsAdsFree", 0, IsAdsFree),
      FLAG_FIELD("IsTermsOfUse_KR", 0, IsTermsOfUse_KR),
      FLAG_FIELD("IsTermsOfUse_EU", 0, IsTermsOfUse_EU),
      FLAG_FIELD("IsRateUs", 0, IsRateUs),
      FLAG_FIELD("IsGpgsLogin", 0, IsGpgsLogin),
      INT_FIELD("StarBoxOpenCount", 0, StarBoxOpenCount),
      FLAG_FIELD("IsBiginerPackage", 0, IsBuyBiginerPackage),
      INT_FIELD("MissileReinforce", 0, MissileReinforce),
      INT_FIELD("FireBallReinforce", 0, FireBallReinforce),
      INT_FIELD("LightningBallReinforce", 0, LightningBallReinforce),
      INT_FIELD("BigBallReinforce", 0, BigBallReinforce),
      INT_FIELD("MagnetReinforce", 0, MagnetReinforce),
      INT_FIELD("LongBarReinforce", 0, LongBarReinforce),
  };
  return fields;
}

// Tells flags by the start of their key. "ItemBigBall" starts with "It" and counts as a number,
// but a number whose key started with "Is" would be tested as a flag.
bool IsFlag(const Field& f) { return std::string(f.key).rfind("Is", 0) == 0; }

// A value missing from either list fails here, so the tests that loop over the table cannot
// silently skip a stored value.
TEST_F(PlayerDataTest, TheSaveOrderOfTheKeys) {
  std::vector<std::string> expected;
  for (const Field& f : Fields()) expected.push_back(f.key);
  EXPECT_EQ(PlayerData::SaveOrderKeys(), expected);
}

TEST_F(PlayerDataTest, FirstRunGivesTheDefaults) {
  data->LoadData();
  for (const Field& f : Fields()) EXPECT_EQ(f.get(*data), f.defaultValue) << f.key;
  EXPECT_TRUE(data->LevelStarCounts().empty());
  EXPECT_EQ(data->GetTotalStarCount(), 0);
  // Loading writes nothing.
  EXPECT_FALSE(Store::HasKey("Gold"));
}

TEST_F(PlayerDataTest, EverySetterWritesThroughUnderItsKey) {
  for (const Field& f : Fields()) {
    SCOPED_TRACE(f.key);
    // The value always differs from the default: a flag is flipped, a count of 0 becomes 40 and
    // one of 3 becomes 43. A setter that wrote nothing would be noticed.
    const int v = IsFlag(f) ? 1 - f.defaultValue : 40 + f.defaultValue;
    f.set(*data, v);
    EXPECT_EQ(f.get(*data), v);
    // No field is given -99, so getting it back would mean a missing entry or a failed check.
    EXPECT_EQ(Prefs::GetInt(f.key, -99), v);
  }
  NextRun();
  for (const Field& f : Fields()) {
    const int v = IsFlag(f) ? 1 - f.defaultValue : 40 + f.defaultValue;
    EXPECT_EQ(f.get(*data), v) << f.key;
  }
  // Negative counts are not corrected.
  data->SetGold(-5);
  data->SetItemMissile(-1);
  NextRun();
  EXPECT_EQ(data->Gold(), -5);
  EXPECT_EQ(data->ItemMissile(), -1);
}

// The stored numbers carry valid checks, so the default does not step in. A flag such as IsPush,
// true by default, must therefore read false for 2, -1 and 0.
TEST_F(PlayerDataTest, FlagsReadTrueOnlyForExactlyOne) {
  for (const Field& f : Fields()) {
    if (!IsFlag(f)) continue;
    SCOPED_TRACE(f.key);
    for (int stored : {1, 2, -1, 0}) {
      Prefs::SetInt(f.key, stored);
      data->LoadData();
      EXPECT_EQ(f.get(*data), stored == 1 ? 1 : 0) << stored;
    }
  }
}

// The stored values all differ from the defaults, so the defaults seen afterwards prove that the
// edits were refused. Changing the value and deleting its digest have the same effect.
TEST_F(PlayerDataTest, ATamperedValueLoadsAsItsDefault) {
  data->SetItemFireBall(10);
  data->SetGold(1000);
  data->SetIsPlayBGM(false);
  Store::SetInt("ItemFireBall", 99);
  Store::SetInt("Gold", 99999);
  Store::DeleteKey("IsPlayBGM_encryption_check");
  NextRun();
  EXPECT_EQ(data->ItemFireBall(), 3);
  EXPECT_EQ(data->Gold(), 0);
  EXPECT_TRUE(data->IsPlayBGM());
}

// The lower level must change neither the memory nor the store, hence the second look through
// Prefs.
TEST_F(PlayerDataTest, PresentLevelOnlyGrows) {
  data->SetPresentLevel(7);
  data->SetPresentLevel(5);
  EXPECT_EQ(data->PresentLevel(), 7);
  EXPECT_EQ(Prefs::GetInt("PresentLevel", 0), 7);
  data->SetPresentLevel(8);
  EXPECT_EQ(NextRun()->PresentLevel(), 8);
}

// Replaying a stage with fewer stars costs nothing: 2, then 1, leaves 2, and 3 raises it. A stage
// without an entry reads as 0.
TEST_F(PlayerDataTest, StarsKeepTheBestCountOfEachStage) {
  data->SetLevelStartCount(4, 2);
  data->SetLevelStartCount(4, 1);
  EXPECT_EQ(data->GetLevelStartCount(4), 2);
  data->SetLevelStartCount(4, 3);
  EXPECT_EQ(data->GetLevelStartCount(4), 3);
  EXPECT_EQ(data->GetLevelStartCount(5), 0);
  EXPECT_EQ(Prefs::GetInt("Star_Level4", 0), 3);

  data->SetLevelStartCount(1, 3);
  data->SetLevelStartCount(2, 2);
  data->SetLevelStartCount(3, 1);
  // 3 + 2 + 1 + 3 = 9 for stages 1 to 4.
  EXPECT_EQ(data->GetTotalStarCount(), 9);
  NextRun();
  // Stage 4 was set first but comes last: the counts are ordered by stage number, not by the order
  // of writing.
  EXPECT_THAT(data->LevelStarCounts(),
              ElementsAre(std::pair(1, 3), std::pair(2, 2), std::pair(3, 1), std::pair(4, 3)));
}

// Stage 2 holds a valid 0 and stage 4 a count whose check fails; neither gets an entry. Stage 500
// is the last one read.
TEST_F(PlayerDataTest, LoadingTheStarsSkipsZerosAndTamperedEntries) {
  Prefs::SetInt("Star_Level1", 3);
  Prefs::SetInt("Star_Level2", 0);
  Prefs::SetInt("Star_Level3", 2);
  Prefs::SetInt("Star_Level500", 1);
  Prefs::SetInt("Star_Level501", 3);  // past the last stage: never read
  Prefs::SetInt("Star_Level4", 2);
  Store::SetInt("Star_Level4", 3);  // edited outside
  data->LoadData();
  EXPECT_THAT(data->LevelStarCounts(), ElementsAre(std::pair(1, 3), std::pair(3, 2), std::pair(500, 1)));
  EXPECT_EQ(data->GetLevelStartCount(2), 0);
  // 3 + 2 + 1 = 6, from stages 1, 3 and 500.
  EXPECT_EQ(data->GetTotalStarCount(), 6);
}

TEST_F(PlayerDataTest, SaveAllDataWritesEveryValueAndEveryStar) {
  // The numbers rise with the position in the table, 100, 101 and so on, so two values saved under
  // each other's keys would be noticed. Flags take the opposite of their default.
  auto valueOf = [](size_t i, const Field& f) {
    return IsFlag(f) ? 1 - f.defaultValue : 100 + static_cast<int>(i);
  };
  for (size_t i = 0; i < Fields().size(); ++i) Prefs::SetInt(Fields()[i].key, valueOf(i, Fields()[i]));
  // 1 + n % 3 runs through 2, 3, 1, so each stage holds a valid count that is not zero.
  for (int n = 1; n <= 500; ++n) Prefs::SetInt("Star_Level" + std::to_string(n), 1 + n % 3);
  data->LoadData();
  // The store is lost; one call writes it all again.
  Store::Close();
  // With the folder gone, the loaded object holds the last copy of the progress. Closing the store
  // first lets go of its files.
  std::filesystem::remove_all(folder);
  data->SaveAllData();
  // The setters were never used on this data, so what the next run finds was written by
  // SaveAllData.
  PlayerData* next = NextRun();
  for (size_t i = 0; i < Fields().size(); ++i)
    EXPECT_EQ(Fields()[i].get(*next), valueOf(i, Fields()[i])) << Fields()[i].key;
  ASSERT_EQ(next->LevelStarCounts().size(), 500u);
  for (int n = 1; n <= 500; ++n) ASSERT_EQ(next->GetLevelStartCount(n), 1 + n % 3) << n;
}

// Each item kind is checked against its own getter, which catches two kinds mapped to each other's
// counter. NONE stands for the gold.
TEST_F(PlayerDataTest, TheStockByItemKind) {
  data->LoadData();
  struct Case {
    EUseItem item;
    std::function<int(const PlayerData&)> get;
  } cases[] = {
      {EUseItem::NONE, [](const PlayerData& d) { return d.Gold(); }},
      {EUseItem::BIGBALL, [](const PlayerData& d) { return d.ItemBigBall(); }},
      {EUseItem::FIREBALL, [](const PlayerData& d) { return d.ItemFireBall(); }},
      {EUseItem::LIGHTNINGBALL, [](const PlayerData& d) { return d.ItemLightningBall(); }},
      {EUseItem::MISSILE, [](const PlayerData& d) { return d.ItemMissile(); }},
      {EUseItem::BOOSTER_LONGBAR, [](const PlayerData& d) { return d.BoosterLongBar(); }},
      {EUseItem::BOOSTER_LIFE, [](const PlayerData& d) { return d.BoosterLife(); }},
      {EUseItem::BOOSTER_THREEBALL, [](const PlayerData& d) { return d.BoosterThreeBall(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.item));
    // Taken from the getter and not from GetStock, so that the two are compared independently.
    int before = c.get(*data);
    EXPECT_EQ(data->GetStock(c.item), before);
    data->AddStock(c.item, 5);
    EXPECT_EQ(c.get(*data), before + 5);
    data->AddStock(c.item, -2);
    // 5 added and 2 taken leave 3 more than before; a negative amount takes from the stock.
    EXPECT_EQ(data->GetStock(c.item), before + 3);
  }
  // LAST is no item, so nothing can be added; a message in the log is expected instead.
  data->AddStock(EUseItem::LAST, 1);
  EXPECT_THAT(log, HasSubstr("no stock"));

  // The stage start takes one of each armed booster.
  data->TakeBoosters(true, false, true);
  EXPECT_EQ(data->BoosterLife(), 5);
  EXPECT_EQ(data->BoosterLongBar(), 6);
  EXPECT_EQ(data->BoosterThreeBall(), 5);
  EXPECT_EQ(NextRun()->BoosterThreeBall(), 5);
}

TEST_F(PlayerDataTest, AUseItemChangeRedrawsTheStagesCounters) {
  // The stage manager lives in the same world as the player data, and the data's setters reach it
  // without the test connecting the two.
  auto* stage = world->CreateObject("StageManager")->AddComponent<StageManager>();
  std::vector<engine::Text*> texts;
  for (int i = 0; i < 4; ++i) texts.push_back(world->CreateObject("Item")->AddComponent<engine::Text>());
  stage->SetItemTexts(texts);
  // The counters in their row: big ball, lightning ball, fire ball, missile.
  const struct {
    std::function<void()> change;
    std::vector<std::string> shown;
  } changes[] = {
      {[&] { data->SetItemBigBall(7); }, {"7", "0", "0", "0"}},
      {[&] { data->SetItemFireBall(6); }, {"7", "0", "6", "0"}},
      {[&] { data->SetItemLightningBall(5); }, {"7", "5", "6", "0"}},
      {[&] { data->SetItemMissile(4); }, {"7", "5", "6", "4"}},
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    // A counter that is not redrawn keeps "stale". One change must therefore refresh the whole row
    // and not just its own number.
    for (auto* t : texts) t->SetText("stale");
    changes[i].change();
    std::vector<std::string> shown;
    for (auto* t : texts) shown.push_back(t->GetText());
    EXPECT_EQ(shown, changes[i].shown) << i;
  }
}

// The text is compared character by character, so the order of the keys, the flags as 0 or 1 and
// the missing spaces are all fixed. Values left alone appear with their defaults, such as 3 for
// the items.
TEST_F(PlayerDataTest, ToJsonDataWritesTheRecordInItsKeyOrder) {
  data->LoadData();
  data->SetPresentLevel(3);
  data->SetGold(1250);
  data->SetLevelStartCount(1, 3);
  data->SetLevelStartCount(2, 3);
  data->SetLevelStartCount(3, 2);
  data->SetBoosterLongBar(4);
  data->SetDailyYear(2024);
  data->SetRouletteDay(9);
  data->SetNumLanguage(9);
  data->SetIsGpgsLogin(true);
  data->SetIsAdsFree(true);
  data->SetLongBarReinforce(2);
  // The sign-in flag was set to true above, yet "_isGpgsLogin" is 0: the record does not carry the
  // state of this device.
  EXPECT_EQ(
      data->ToJsonData(),
      "{\"_presentLevel\":3,\"_gold\":1250,\"_itemBigBall\":3,\"_itemFireBall\":3,\"_itemLightningBall\":3,"
      "\"_itemMissile\":3,\"_boosterLongBar\":4,\"_boosterLife\":3,\"_boosterThreeBall\":3,"
      "\"_levelStarCount\":[3,3,2],\"_dailyYear\":2024,\"_dailyMonth\":0,\"_dailyDay\":0,"
      "\"_weeklyXDay\":0,\"_rateUsYear\":0,\"_rateUsMonth\":0,\"_rateUsDay\":0,\"_faceBookYear\":0,"
      "\"_faceBookMonth\":0,\"_faceBookDay\":0,\"_moreGameYear\":0,\"_moreGameMonth\":0,"
      "\"_moreGameDay\":0,\"_notificationYear\":0,\"_notificationMonth\":0,\"_notificationDay\":0,"
      "\"_notificationHour\":0,\"_isPlayBGM\":1,\"_isPlaySFX\":1,\"_isAdsFree\":1,\"_language\":9,"
      "\"_isTermsOfUse_KR\":0,\"_isTermsOfUse_EU\":0,\"_isRateUs\":0,\"_RouletteYear\":0,"
      "\"_RouletteMonth\":0,\"_RouletteDay\":9,\"_isDailyRoulette\":0,\"_isAdsRoulette\":0,"
      "\"_isPush\":1,\"_isGpgsLogin\":0,\"_starBoxOpenCount\":0,\"_isBuyBiginerPackage\":0,"
      "\"_missileReinforce\":0,\"_fireBallReinforce\":0,\"_lightningBallReinforce\":0,"
      "\"_bigBallReinforce\":0,\"_magnetReinforce\":0,\"_longBarReinforce\":2}");
  EXPECT_TRUE(data->IsGpgsLogin());  // only the record says 0

  // A gap in the stars (never in ordinary play) becomes a 0 in its place.
  data->SetLevelStartCount(5, 1);
  // Position i belongs to stage i + 1. Without the 0 for stage 4, the star of stage 5 would be
  // read back as one of stage 4.
  EXPECT_EQ(data->ToSaveData()._levelStarCount, (std::vector<int>{3, 3, 2, 0, 1}));
}

// Unknown keys are ignored, and fields the record lacks stay 0 or empty.
TEST_F(PlayerDataTest, ReadingARecordMatchesKeysByName) {
  auto record = SaveDataClass::FromJson(R"({"_gold":40,"_presentLevel":2,"_unknown":1})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->_gold, 40);
  EXPECT_EQ(record->_presentLevel, 2);
  // A missing field gives 0 here even though push is on by default in the game: the record knows
  // nothing of the game's defaults.
  EXPECT_EQ(record->_isPush, 0);
  EXPECT_TRUE(record->_levelStarCount.empty());

  // Round trip of a full record.
  data->LoadData();
  data->SetLevelStartCount(1, 2);
  data->SetMagnetReinforce(4);
  auto again = SaveDataClass::FromJson(data->ToJsonData());
  ASSERT_TRUE(again);
  // Comparing the text again covers the fields of the record without naming them one by one.
  EXPECT_EQ(again->ToJson(), data->ToJsonData());

  // A text that must be refused, and a part of the reason. A value of the wrong kind refuses the
  // whole record, not just its field.
  struct Bad {
    const char* text;
    const char* why;
  } bad[] = {
      {"", "not valid JSON"},
      {"{\"_gold\":", "not valid JSON"},
      {"[1,2,3]", "not a JSON object"},
      {R"({"_gold":"many"})", "wrong kind"},
      {R"({"_levelStarCount":3})", "wrong kind"},
  };
  for (const Bad& b : bad) {
    std::string error;
    EXPECT_FALSE(SaveDataClass::FromJson(b.text, &error)) << b.text;
    EXPECT_THAT(error, HasSubstr(b.why)) << b.text;
  }
}

// The device starts ahead of the cloud record in level, gold and stars, so the test shows that the
// cloud wins even when it is behind.
TEST_F(PlayerDataTest, SetCloudDataReplacesAllButPushAndSignIn) {
  data->LoadData();
  data->SetPresentLevel(40);
  data->SetGold(9000);
  for (int n = 1; n <= 5; ++n) data->SetLevelStartCount(n, 3);
  data->SetIsPush(true);
  data->SetIsGpgsLogin(true);

  SaveDataClass cloud;
  cloud._presentLevel = 3;
  cloud._gold = 10;
  cloud._itemMissile = 1;
  cloud._boosterLongBar = 2;
  // The record knows two stages. These take its counts although the device had 3 stars in each;
  // stages 3 to 5 lie past the end of the list and keep theirs.
  cloud._levelStarCount = {1, 2};
  // Push and sign-in are 0 in the record but true on the device, and the device must keep them.
  cloud._isPush = 0;
  cloud._isGpgsLogin = 0;
  cloud._isPlayBGM = 0;
  cloud._RouletteMonth = 6;
  cloud._isBuyBiginerPackage = 1;
  cloud._longBarReinforce = 5;
  data->SetCloudData(cloud);

  // Used twice, on the data in memory and on that of the next run, because the loaded record must
  // be both taken over and saved.
  auto expectCloudValues = [](const PlayerData* d) {
    EXPECT_EQ(d->PresentLevel(), 3);  // lower values replace too
    EXPECT_EQ(d->Gold(), 10);
    EXPECT_EQ(d->ItemMissile(), 1);
    // The record never set this field, so its 0 replaces the device's count.
    EXPECT_EQ(d->ItemBigBall(), 0);
    EXPECT_EQ(d->BoosterLongBar(), 2);
    EXPECT_FALSE(d->IsPlayBGM());
    EXPECT_EQ(d->RouletteMonth(), 6);
    EXPECT_TRUE(d->IsBuyBiginerPackage());
    EXPECT_EQ(d->LongBarReinforce(), 5);
    EXPECT_TRUE(d->IsPush());
    EXPECT_TRUE(d->IsGpgsLogin());
    EXPECT_THAT(d->LevelStarCounts(), ElementsAre(std::pair(1, 1), std::pair(2, 2), std::pair(3, 3),
                                                  std::pair(4, 3), std::pair(5, 3)));
  };
  expectCloudValues(data);
  expectCloudValues(NextRun());
}

TEST(DayGateTest, OpensAtMidnightAfterTheStampedDay) {
  using engine::LocalDateTime;
  // A stamped day, the present time, and what is expected of both functions. In these cases the
  // gate is open exactly when the number of days is negative.
  struct Case {
    const char* name;
    int year, month, day;
    LocalDateTime now;
    bool open;
    int days;  // whole days from now to the stamp's midnight
  } cases[] = {
      {"yesterday, just after midnight", 2024, 3, 14, {2024, 3, 15, 0, 0, 0}, true, -1},
      {"yesterday, late today", 2024, 3, 14, {2024, 3, 15, 23, 59, 59}, true, -1},
      {"today, at midnight", 2024, 3, 15, {2024, 3, 15, 0, 0, 0}, false, 0},
      {"today, late", 2024, 3, 15, {2024, 3, 15, 23, 59, 59}, false, 0},
      {"tomorrow", 2024, 3, 16, {2024, 3, 15, 12, 0, 0}, false, 0},
      {"next year", 2025, 1, 1, {2024, 3, 15, 12, 0, 0}, false, 291},
      {"two days ago, late", 2024, 3, 13, {2024, 3, 15, 23, 0, 0}, true, -2},
      {"across a month", 2024, 1, 31, {2024, 2, 1, 8, 0, 0}, true, -1},
      {"across a year", 2023, 12, 31, {2024, 1, 1, 0, 0, 1}, true, -1},
      {"leap day", 2024, 2, 29, {2024, 3, 1, 0, 0, 0}, true, -1},
  };
  // The days are cut towards zero. From noon on 15 March to the midnight that starts 1 January are
  // 291.5 days, giving 291; from 23:59:59 to the midnight that began the same day is almost a
  // whole day back, giving 0, so the gate stays shut until midnight.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlayerData::DayGateOpen(c.year, c.month, c.day, c.now), c.open);
    EXPECT_EQ(PlayerData::DaysToStamp(c.year, c.month, c.day, c.now), c.days);
  }
  const LocalDateTime noon{2024, 3, 15, 12, 0, 0};
  EXPECT_TRUE(PlayerData::DayGateOpen(0, 0, 0, noon));  // never stamped
  // A stored stamp that is no date cannot keep the gate shut.
  EXPECT_TRUE(PlayerData::DayGateOpen(2024, 2, 30, noon));
  EXPECT_TRUE(PlayerData::DayGateOpen(2024, 13, 1, noon));
  // 2023 is no leap year, so 29 February names no day.
  EXPECT_FALSE(PlayerData::DaysToStamp(2023, 2, 29, noon));
}

// Runs the gates against the world's clock, with a stamp written by StampToday.
TEST_F(PlayerDataTest, StampsUseTheWorldsClock) {
  data->LoadData();
  const EDayStamp stamps[] = {EDayStamp::DAILY, EDayStamp::ROULETTE, EDayStamp::RATEUS, EDayStamp::FACEBOOK,
                              EDayStamp::MOREGAME};
  // The readers stand in the same order as the stamps above and are matched by position, so both
  // lists must change together.
  const std::vector<std::function<std::vector<int>(const PlayerData&)>> read = {
      [](const PlayerData& d) {
        return std::vector<int>{d.DailyYear(), d.DailyMonth(), d.DailyDay()};
      },
      [](const PlayerData& d) {
        return std::vector<int>{d.RouletteYear(), d.RouletteMonth(), d.RouletteDay()};
      },
      [](const PlayerData& d) {
        return std::vector<int>{d.RateUsYear(), d.RateUsMonth(), d.RateUsDay()};
      },
      [](const PlayerData& d) {
        return std::vector<int>{d.FaceBookYear(), d.FaceBookMonth(), d.FaceBookDay()};
      },
      [](const PlayerData& d) {
        return std::vector<int>{d.MoreGameYear(), d.MoreGameMonth(), d.MoreGameDay()};
      },
  };
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    // The round before ended with the clock set back to 1 March, so the time is set again.
    now = {2024, 3, 15, 10, 30, 0};
    // A stamp of zeros is no date, so the gate starts open.
    EXPECT_TRUE(data->IsDayGateOpen(stamps[i]));
    data->StampToday(stamps[i]);
    EXPECT_EQ(read[i](*data), (std::vector<int>{2024, 3, 15}));
    EXPECT_FALSE(data->IsDayGateOpen(stamps[i]));
    now = {2024, 3, 15, 23, 59, 59};
    EXPECT_FALSE(data->IsDayGateOpen(stamps[i]));
    now = {2024, 3, 16, 0, 0, 0};
    EXPECT_TRUE(data->IsDayGateOpen(stamps[i]));
    // The stamp of 15 March now lies in the future. The gate stays shut, so turning the clock back
    // wins no second reward.
    now = {2024, 3, 1, 0, 0, 0};  // the clock set back
    EXPECT_FALSE(data->IsDayGateOpen(stamps[i]));
  }
  now = {2024, 3, 15, 10, 30, 0};
  // Position 4 is MOREGAME, the last stamp written; it must have reached the store.
  EXPECT_EQ(read[4](*NextRun()), (std::vector<int>{2024, 3, 15}));
}

// CheckWeeklyBonusDay both answers and changes the data. When it offers the bonus it stamps today,
// and after a gap of two days or more it also sets the weekly count back to 0. A stamp of
// yesterday continues the count, and so does one that was never set.
TEST_F(PlayerDataTest, TheWeeklyBonusStartsAgainAfterASkippedDay) {
  struct Case {
    const char* name;
    std::vector<int> stamp;
    engine::LocalDateTime now;
    bool offered;
    int weeklyXDay;
  } cases[] = {
      {"never offered", {0, 0, 0}, {2024, 3, 15, 9, 0, 0}, true, 4},
      {"offered today", {2024, 3, 15}, {2024, 3, 15, 23, 0, 0}, false, 4},
      {"offered yesterday", {2024, 3, 14}, {2024, 3, 15, 23, 59, 59}, true, 4},
      {"two days back", {2024, 3, 13}, {2024, 3, 15, 0, 0, 0}, true, 0},
      {"a week back", {2024, 3, 8}, {2024, 3, 15, 12, 0, 0}, true, 0},
      {"stamped in the future", {2024, 3, 20}, {2024, 3, 15, 12, 0, 0}, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->SetDailyYear(c.stamp[0]);
    data->SetDailyMonth(c.stamp[1]);
    data->SetDailyDay(c.stamp[2]);
    // The count starts at 4 in each case, so a reset to 0 cannot be mistaken for an old value.
    data->SetWeeklyXDay(4);
    now = c.now;
    EXPECT_EQ(data->CheckWeeklyBonusDay(), c.offered);
    EXPECT_EQ(data->WeeklyXDay(), c.weeklyXDay);
    std::vector<int> stamped = {data->DailyYear(), data->DailyMonth(), data->DailyDay()};
    const std::vector<int> today = {c.now.year, c.now.month, c.now.day};
    // Without an offer the stamp stays as it was, even one in the future; it is not pulled back to
    // today.
    EXPECT_EQ(stamped, c.offered ? today : c.stamp);
    // Offered once a day at most.
    EXPECT_FALSE(data->CheckWeeklyBonusDay());
  }
}

// The progress must outlive the scenes, as stages come and go while the same object is used. The
// scene is loaded twice and one frame is run, so an object merely waiting to be removed would be
// noticed as well.
TEST_F(PlayerDataTest, CreatedDataSurvivesASceneLoadAndIsFoundAsTheInstance) {
  world->Scenes().Register("A", [](engine::World& w) { w.CreateObject("SceneObject"); });
  world->Scenes().LoadSceneNow("A");
  EXPECT_EQ(PlayerData::GetInstance(), data);
  world->Scenes().LoadSceneNow("A");
  world->Tick(1.0f / 60);
  EXPECT_EQ(PlayerData::GetInstance(), data);
  EXPECT_FALSE(data->GetObject().IsDestroyed());
}

TEST_F(PlayerDataTest, ADataFolderSettingChangesTheKeys) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / TamperKeys::FileName())
      << R"({"privateKey":"TestPrivateKey000001","keys":["KeyAlpha","KeyBravo","KeyChar","KeyDelt","KeyEcho"]})";
  // The setting is written before the run starts, because the keys are chosen while the store is
  // reopened and not at each read.
  NextRun()->SetGold(321);
  EXPECT_THAT(Prefs::Keys(), ElementsAre("KeyAlpha", "KeyBravo", "KeyChar", "KeyDelt", "KeyEcho"));
  // A second run with the same setting reads the gold, which shows that the digests were made with
  // these keys.
  EXPECT_EQ(NextRun()->Gold(), 321);
  // Under the built-in keys the same data does not pass.
  std::filesystem::remove(folder / TamperKeys::FileName());
  // With the setting removed, the check of the stored 321 fails and the gold falls back to its
  // default of 0.
  EXPECT_EQ(NextRun()->Gold(), 0);

  // A broken setting is said and the built-in keys are used.
  std::ofstream(folder / TamperKeys::FileName()) << "{";
  // Clears earlier messages, so that the text found below must come from this run.
  log.clear();
  NextRun();
  EXPECT_THAT(log, HasSubstr("the built-in keys are used"));
  EXPECT_EQ(Prefs::Keys(), TamperKeys::Defaults().keys);
}

}  // namespace
}  // namespace game::progress_test
