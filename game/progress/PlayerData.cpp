/*
 * Keeps the player's progress, stocks, settings and day stamps in memory and mirrors them as
 * integers in the tamper-checked preference store. One table ties stored keys to fields and
 * defaults; loading, full saving and the text dump walk it, while a setter updates its field and
 * the store together. Constructing the component installs the tamper keys, so that has to come
 * before LoadData, and until LoadData runs the fields hold only their header initializers. The
 * same fields convert to and from a JSON cloud record, whose counts, stars and language are
 * range-checked on the way in. Day stamps are compared with the world's local clock to reopen
 * once-a-day features.
 */
#include "game/progress/PlayerData.h"

#include <algorithm>
#include <ostream>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/progress/EncryptedPlayerPrefs.h"
#include "game/services/LanguageManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

// Part of the stored key names: a different prefix would leave the stars already saved unread.
const char* const kStarKeyPrefix = "Star_Level";

// Stage 12 is stored under "Star_Level12". Loading, saving and the dump all build the key here, so
// they cannot drift apart.
std::string StarKey(int level) { return kStarKeyPrefix + std::to_string(level); }

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Counts January and February as months of the year before, so a leap day falls at the end of
  // the shifted year and needs no special case.
  y -= m <= 2;
  // Rounds down for negative years too, where plain division would round toward zero; this keeps
  // the year within the era in 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from 1 March: March gives 0 + d - 1, so 1 March is 0, and January
  // gives (153 * 10 + 2) / 5 = 306, so 1 January is 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 Gregorian years, and 719468 shifts the zero to 1970-01-01.
  // For that date the year becomes 1969, era 4 and day of era 135080: 584388 + 135080 - 719468 =
  // 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Holds for real calendar dates in the years 1 to 9999. The unset stamp 0/0/0 fails on its year,
// so DaysToStamp gives no count for it.
bool IsDate(int year, int month, int day) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be proven in range here, before it indexes the table below.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // 2000 and 2024 are leap years, 1900 is not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= length;
}

// Prints one dump line. The value goes through the checked read, so a tampered entry shows the
// default the game would use and not the number found in the store.
void WriteLine(std::ostream& out, const std::string& key, int defaultValue) {
  // The raw number, read past the check, because the check has to be recomputed over the text of
  // what is really stored.
  int stored = engine::PreferenceStore::GetInt(key, 0);
  const char* state = "missing";
  // Without this test an absent key would be checked as a stored 0 and reported as tampered.
  if (EncryptedPlayerPrefs::HasKey(key))
    state = EncryptedPlayerPrefs::CheckEncryption(key, "int", std::to_string(stored)) ? "ok" : "tampered";
  out << key << ' ' << EncryptedPlayerPrefs::GetInt(key, defaultValue) << ' ' << state << '\n';
}

// A cloud record comes from another device or from the platform's slot, so
// the values whose range the game relies on are held to it; each value
// mended is said in the log. Day stamps, flags and the weekly streak need
// nothing: the game already reads a stamp that is no date as never set, a
// flag as true only when 1, and a streak outside its week as day one.
class CloudRecordBounds {
 public:
  // Works on the caller's record in place, so that record has to outlive this object. SetCloudData
  // hands in its own copy.
  explicit CloudRecordBounds(SaveDataClass& record) : r_(record) {}

  // Mends only the values that have a sensible nearest bound. Stars and language fall back to what
  // the device has, which this class does not know, so they get yes-or-no tests that SetCloudData
  // asks for itself.
  void Apply() {
    // A level beyond the last stage would unlock stages that do not exist.
    Clamp("_presentLevel", r_._presentLevel, 0, StageStatus::TotalStage);
    // Stocks and levels are never negative, and keep room below the largest
    // int for what play adds to them.
    for (auto [name, field] :
         {Named{"_gold", &r_._gold}, Named{"_itemBigBall", &r_._itemBigBall},
          Named{"_itemFireBall", &r_._itemFireBall}, Named{"_itemLightningBall", &r_._itemLightningBall},
          Named{"_itemMissile", &r_._itemMissile}, Named{"_boosterLongBar", &r_._boosterLongBar},
          Named{"_boosterLife", &r_._boosterLife}, Named{"_boosterThreeBall", &r_._boosterThreeBall},
          Named{"_starBoxOpenCount", &r_._starBoxOpenCount}, Named{"_missileReinforce", &r_._missileReinforce},
          Named{"_fireBallReinforce", &r_._fireBallReinforce},
          Named{"_lightningBallReinforce", &r_._lightningBallReinforce},
          Named{"_bigBallReinforce", &r_._bigBallReinforce}, Named{"_magnetReinforce", &r_._magnetReinforce},
          Named{"_longBarReinforce", &r_._longBarReinforce}})
      Clamp(name, *field, 0, kMaxCount);
  }

  // Stars outside 1..3 are no result: the stage keeps what the device has.
  static bool IsStarCount(int stars) { return stars >= 1 && stars <= 3; }
  // A language the game does not speak keeps the device's choice.
  static bool IsLanguage(int language) { return language >= 0 && language <= LanguageManager::kLanguageCount; }

 private:
  // The largest 32-bit int is 2147483647, so a stock at this bound can still grow by 1147483648
  // before it overflows.
  static constexpr int kMaxCount = 999999999;

  // Pairs a field with its record name so that one loop can clamp the whole group and the log can
  // still say which value was mended.
  struct Named {
    const char* name;
    int* field;
  };

  // Forces the field into low..high, both included: a gold of -5 becomes 0, one of 2000000000
  // becomes 999999999.
  static void Clamp(const char* name, int& field, int low, int high) {
    const int taken = field < low ? low : field > high ? high : field;
    // A value already in range leaves without a log line.
    if (taken == field) return;
    // Logged before the assignment, while the field still holds the rejected value.
    engine::LogWarning("the cloud record's ", name, " of ", field, " is out of range; ", taken, " is taken");
    field = taken;
  }

  // A reference, not a copy: Apply changes the caller's record through it.
  SaveDataClass& r_;
};

}  // namespace

// The member names are the JSON keys, so renaming a member changes the format of the cloud record.
std::string SaveDataClass::ToJson() const { return engine::ToJson(*this); }

// Checks only the form of the text. Numbers of the right kind but out of range pass here and are
// dealt with in SetCloudData.
std::optional<SaveDataClass> SaveDataClass::FromJson(const std::string& text, std::string* error) {
  engine::JsonError why;
  std::optional<SaveDataClass> record = engine::ReadJson<SaveDataClass>(text, &why);
  // The reason is written only on failure; after a success the caller's string keeps whatever it
  // held.
  if (!record && error) {
    switch (why.kind) {
      case engine::JsonError::Kind::Syntax:
        *error = "the cloud record is not valid JSON: " + why.text;
        break;
      case engine::JsonError::Kind::NotObject:
        *error = "the cloud record is not a JSON object";
        break;
      default:
        *error = "the cloud record has a value of the wrong kind: " + why.text;
    }
  }
  return record;
}

// The one list of stored integers, joining key, field and default. A new persistent value needs a
// row here as well as a setter, and both must spell the key alike: a value missing from the table
// is written by its setter but not read back by LoadData.
const std::vector<PlayerData::Entry>& PlayerData::SaveOrder() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Entry> order = {
      {"PresentLevel", &PlayerData::_presentLevel, 0},
      {"Gold", &PlayerData::_gold, 0},
      {"ItemBigBall", &PlayerData::_itemBigBall, 3},
      {"ItemFireBall", &PlayerData::_itemFireBall, 3},
      {"ItemLightningBall", &PlayerData::_itemLightningBall, 3},
      {"ItemMissile", &PlayerData::_itemMissile, 3},
      {"BoosterLongBar", &PlayerData::_boosterLognBar, 3},
      {"BoosterLife", &PlayerData::_boosterLife, 3},
      {"BoosterThreeBall", &PlayerData::_boosterThreeBall, 3},
      {"Language", &PlayerData::_language, 0},
      {nullptr, nullptr, 0},  // the star keys
      {"DailyYear", &PlayerData::_dailyYear, 0},
      {"DailyMonth", &PlayerData::_dailyMonth, 0},
      {"DailyDay", &PlayerData::_dailyDay, 0},
      {"RouletteYear", &PlayerData::_RouletteYear, 0},
      {"RouletteMonth", &PlayerData::_RouletteMonth, 0},
      {"RouletteDay", &PlayerData::_RouletteDay, 0},
      {"IsDailyRoulette", &PlayerData::_isDailyRoulette, 0},
      {"IsAdsRoulette", &PlayerData::_isAdsRoulette, 0},
      {"WeeklyXDay", &PlayerData::_weeklyXDay, 0},
      {"RateUsYear", &PlayerData::_rateUsYear, 0},
      {"RateUsMonth", &PlayerData::_rateUsMonth, 0},
      {"RateUsDay", &PlayerData::_rateUsDay, 0},
      {"FaceBookYear", &PlayerData::_faceBookYear, 0},
      {"FaceBookMonth", &PlayerData::_faceBookMonth, 0},
      {"FaceBookDay", &PlayerData::_faceBookDay, 0},
      {"MoreGameYear", &PlayerData::_moreGameYear, 0},
      {"MoreGameMonth", &PlayerData::_moreGameMonth, 0},
      {"MoreGameDay", &PlayerData::_moreGameDay, 0},
      {"NotificationYear", &PlayerData::_notificationYear, 0},
      {"NotificationMonth", &PlayerData::_notificationMonth, 0},
      {"NotificationDay", &PlayerData::_notificationDay, 0},
      {"NotificationHour", &PlayerData::_notificationHour, 0},
      {"IsPlayBGM", &PlayerData::_isPlayBGM, 1},
      {"IsPlaySFX", &PlayerData::_isPlaySFX, 1},
      {"IsPush", &PlayerData::_isPush, 1},
      {"IsAdsFree", &PlayerData::_isAdsFree, 0},
      {"IsTermsOfUse_KR", &PlayerData::_isTermsOfUse_KR, 0},
      {"IsTermsOfUse_EU", &PlayerData::_isTermsOfUse_EU, 0},
      {"IsRateUs", &PlayerData::_isRateUs, 0},
      {"IsGpgsLogin", &PlayerData::_isGpgsLogin, 0},
      {"StarBoxOpenCount", &PlayerData::_starBoxOpenCount, 0},
      {"IsBiginerPackage", &PlayerData::_isBuyBiginerPackage, 0},
      {"MissileReinforce", &PlayerData::_missileReinforce, 0},
      {"FireBallReinforce", &PlayerData::_fireBallReinforce, 0},
      {"LightningBallReinforce", &PlayerData::_lightningBallReinforce, 0},
      {"BigBallReinforce", &PlayerData::_bigBallReinforce, 0},
      {"MagnetReinforce", &PlayerData::_magnetReinforce, 0},
      {"LongBarReinforce", &PlayerData::_longBarReinforce, 0},
  };
  return order;
}

// A key file that cannot be used is only logged: Load then returns the default keys, so there is
// always a setting to install. It happens in the constructor because checks written or read under
// other keys would not match.
PlayerData::PlayerData() {
  std::string error;
  TamperKeys setting = TamperKeys::Load(engine::DataFolder::Get(), &error);
  if (!error.empty()) engine::LogError(error);
  EncryptedPlayerPrefs::Install(setting);
}

// The constructor has run by the time this returns, so the tamper keys are in place and the caller
// can go straight on to LoadData.
PlayerData* PlayerData::Create(engine::World& world) {
  engine::Object* holder = world.CreateObject("PlayerData");
  holder->SetDontDestroyOnLoad(true);
  return holder->AddComponent<PlayerData>();
}

// The common path of the plain setters: memory and store change together, so no separate save is
// needed. The value is taken as given, with no range check, and the key has to be the one
// SaveOrder pairs with this field.
void PlayerData::Save(const char* key, int PlayerData::*field, int v) {
  this->*field = v;
  SaveGameInt(key, v);
}

// Runs after the new stock is in its field, so a stage that reads it back sees the new number.
// With no stage manager there are no counters to tell.
void PlayerData::ItemChanged() {
  if (StageManager* stage = StageManager::GetInstance()) stage->ItemValueChange();
}

// With 12 reached, a call with 7 leaves 12 and writes 12 again. SetCloudData assigns the field
// directly, so a cloud record can still lower the level.
void PlayerData::SetPresentLevel(int v) {
  if (v > _presentLevel) _presentLevel = v;
  SaveGameInt("PresentLevel", _presentLevel);
}
// Takes the new total, not a change; AddStock turns an amount into a total.
void PlayerData::SetGold(int v) { Save("Gold", &PlayerData::_gold, v); }
// The four use-items notify the stage after saving; gold and the boosters below do not.
void PlayerData::SetItemBigBall(int v) {
  Save("ItemBigBall", &PlayerData::_itemBigBall, v);
  ItemChanged();
}
void PlayerData::SetItemFireBall(int v) {
  Save("ItemFireBall", &PlayerData::_itemFireBall, v);
  ItemChanged();
}
void PlayerData::SetItemLightningBall(int v) {
  Save("ItemLightningBall", &PlayerData::_itemLightningBall, v);
  ItemChanged();
}
void PlayerData::SetItemMissile(int v) {
  Save("ItemMissile", &PlayerData::_itemMissile, v);
  ItemChanged();
}
void PlayerData::SetBoosterLongBar(int v) { Save("BoosterLongBar", &PlayerData::_boosterLognBar, v); }
void PlayerData::SetBoosterLife(int v) { Save("BoosterLife", &PlayerData::_boosterLife, v); }
void PlayerData::SetBoosterThreeBall(int v) { Save("BoosterThreeBall", &PlayerData::_boosterThreeBall, v); }

// A stamp is three separate entries, so a date is whole only after its year, month and day have
// all been set. StampToday does that for the features with a day gate.
void PlayerData::SetDailyYear(int v) { Save("DailyYear", &PlayerData::_dailyYear, v); }
void PlayerData::SetDailyMonth(int v) { Save("DailyMonth", &PlayerData::_dailyMonth, v); }
void PlayerData::SetDailyDay(int v) { Save("DailyDay", &PlayerData::_dailyDay, v); }
void PlayerData::SetRouletteYear(int v) { Save("RouletteYear", &PlayerData::_RouletteYear, v); }
void PlayerData::SetRouletteMonth(int v) { Save("RouletteMonth", &PlayerData::_RouletteMonth, v); }
void PlayerData::SetRouletteDay(int v) { Save("RouletteDay", &PlayerData::_RouletteDay, v); }
void PlayerData::SetWeeklyXDay(int v) { Save("WeeklyXDay", &PlayerData::_weeklyXDay, v); }
void PlayerData::SetRateUsYear(int v) { Save("RateUsYear", &PlayerData::_rateUsYear, v); }
void PlayerData::SetRateUsMonth(int v) { Save("RateUsMonth", &PlayerData::_rateUsMonth, v); }
void PlayerData::SetRateUsDay(int v) { Save("RateUsDay", &PlayerData::_rateUsDay, v); }
void PlayerData::SetNotificationYear(int v) { Save("NotificationYear", &PlayerData::_notificationYear, v); }
void PlayerData::SetNotificationMonth(int v) {
  Save("NotificationMonth", &PlayerData::_notificationMonth, v);
}
void PlayerData::SetNotificationDay(int v) { Save("NotificationDay", &PlayerData::_notificationDay, v); }
void PlayerData::SetNotificationHour(int v) { Save("NotificationHour", &PlayerData::_notificationHour, v); }
void PlayerData::SetFaceBookYear(int v) { Save("FaceBookYear", &PlayerData::_faceBookYear, v); }
void PlayerData::SetFaceBookMonth(int v) { Save("FaceBookMonth", &PlayerData::_faceBookMonth, v); }
void PlayerData::SetFaceBookDay(int v) { Save("FaceBookDay", &PlayerData::_faceBookDay, v); }
void PlayerData::SetMoreGameYear(int v) { Save("MoreGameYear", &PlayerData::_moreGameYear, v); }
void PlayerData::SetMoreGameMonth(int v) { Save("MoreGameMonth", &PlayerData::_moreGameMonth, v); }
void PlayerData::SetMoreGameDay(int v) { Save("MoreGameDay", &PlayerData::_moreGameDay, v); }

// Flags are stored as exactly 1 or 0, because the getters compare with 1 and would read another
// number as false.
void PlayerData::SetIsPlayBGM(bool v) { Save("IsPlayBGM", &PlayerData::_isPlayBGM, v ? 1 : 0); }
void PlayerData::SetIsPlaySFX(bool v) { Save("IsPlaySFX", &PlayerData::_isPlaySFX, v ? 1 : 0); }
void PlayerData::SetIsPush(bool v) { Save("IsPush", &PlayerData::_isPush, v ? 1 : 0); }
void PlayerData::SetIsAdsFree(bool v) { Save("IsAdsFree", &PlayerData::_isAdsFree, v ? 1 : 0); }
void PlayerData::SetNumLanguage(int v) { Save("Language", &PlayerData::_language, v); }
void PlayerData::SetIsTermsOfUse_KR(bool v) {
  Save("IsTermsOfUse_KR", &PlayerData::_isTermsOfUse_KR, v ? 1 : 0);
}
void PlayerData::SetIsTermsOfUse_EU(bool v) {
  Save("IsTermsOfUse_EU", &PlayerData::_isTermsOfUse_EU, v ? 1 : 0);
}
void PlayerData::SetIsRateUs(bool v) { Save("IsRateUs", &PlayerData::_isRateUs, v ? 1 : 0); }
void PlayerData::SetIsDailyRoulette(bool v) {
  Save("IsDailyRoulette", &PlayerData::_isDailyRoulette, v ? 1 : 0);
}
void PlayerData::SetIsAdsRoulette(bool v) { Save("IsAdsRoulette", &PlayerData::_isAdsRoulette, v ? 1 : 0); }
void PlayerData::SetIsGpgsLogin(bool v) { Save("IsGpgsLogin", &PlayerData::_isGpgsLogin, v ? 1 : 0); }
void PlayerData::SetStarBoxOpenCount(int v) { Save("StarBoxOpenCount", &PlayerData::_starBoxOpenCount, v); }
// The stored key lacks the "Buy" of the member name. It has to match the row in SaveOrder, so
// neither can be renamed alone.
void PlayerData::SetIsBuyBiginerPackage(bool v) {
  Save("IsBiginerPackage", &PlayerData::_isBuyBiginerPackage, v ? 1 : 0);
}

void PlayerData::SetMissileReinforce(int v) { Save("MissileReinforce", &PlayerData::_missileReinforce, v); }
void PlayerData::SetFireBallReinforce(int v) {
  Save("FireBallReinforce", &PlayerData::_fireBallReinforce, v);
}
void PlayerData::SetLightningBallReinforce(int v) {
  Save("LightningBallReinforce", &PlayerData::_lightningBallReinforce, v);
}
void PlayerData::SetBigBallReinforce(int v) { Save("BigBallReinforce", &PlayerData::_bigBallReinforce, v); }
void PlayerData::SetMagnetReinforce(int v) { Save("MagnetReinforce", &PlayerData::_magnetReinforce, v); }
void PlayerData::SetLongBarReinforce(int v) { Save("LongBarReinforce", &PlayerData::_longBarReinforce, v); }

// Keeps the best result: a stage with 2 stars stays at 2 after a run with 1 and goes to 3 after a
// run with 3. Neither level nor count is checked, and LoadData reads back only stages 1 to
// TotalStage.
void PlayerData::SetLevelStartCount(int level, int count) {
  auto it = _levelStarCount.find(level);
  if (it == _levelStarCount.end())
    _levelStarCount.emplace(level, count);
  else if (count > it->second)
    it->second = count;
  // Writes all star entries again, not just the one that changed.
  SaveLevel();
}

// Looks up with find so that asking about a stage without a result does not add an entry to the
// map.
int PlayerData::GetLevelStartCount(int level) const {
  auto it = _levelStarCount.find(level);
  return it == _levelStarCount.end() ? 0 : it->second;
}

int PlayerData::GetTotalStarCount() const {
  int total = 0;
  // Stages without an entry add nothing, so a new player's total is 0.
  for (const auto& entry : _levelStarCount) total += entry.second;
  return total;
}

int PlayerData::GetStock(EUseItem item) const {
  switch (item) {
    case EUseItem::NONE:
      return _gold;
    case EUseItem::BIGBALL:
      return _itemBigBall;
    case EUseItem::FIREBALL:
      return _itemFireBall;
    case EUseItem::LIGHTNINGBALL:
      return _itemLightningBall;
    case EUseItem::MISSILE:
      return _itemMissile;
    case EUseItem::BOOSTER_LONGBAR:
      return _boosterLognBar;
    case EUseItem::BOOSTER_LIFE:
      return _boosterLife;
    case EUseItem::BOOSTER_THREEBALL:
      return _boosterThreeBall;
    // A kind without a stock, such as one added to the enum later, counts as empty and is not
    // logged; AddStock does log it.
    default:
      return 0;
  }
}

// Goes through the setters, so the new total is stored and, for use-items, the stage is told. A
// negative amount takes from the stock. The sum is not bounded here: the caller keeps it from
// going below zero or past the int range.
void PlayerData::AddStock(EUseItem item, int amount) {
  switch (item) {
    case EUseItem::NONE:
      return SetGold(_gold + amount);
    case EUseItem::BIGBALL:
      return SetItemBigBall(_itemBigBall + amount);
    case EUseItem::FIREBALL:
      return SetItemFireBall(_itemFireBall + amount);
    case EUseItem::LIGHTNINGBALL:
      return SetItemLightningBall(_itemLightningBall + amount);
    case EUseItem::MISSILE:
      return SetItemMissile(_itemMissile + amount);
    case EUseItem::BOOSTER_LONGBAR:
      return SetBoosterLongBar(_boosterLognBar + amount);
    case EUseItem::BOOSTER_LIFE:
      return SetBoosterLife(_boosterLife + amount);
    case EUseItem::BOOSTER_THREEBALL:
      return SetBoosterThreeBall(_boosterThreeBall + amount);
    default:
      engine::LogWarning("no stock of item kind ", static_cast<int>(item));
  }
}

// Takes one of each flagged booster without looking at the stock, so the caller arms only boosters
// the player has.
void PlayerData::TakeBoosters(bool life, bool longBar, bool threeBall) {
  if (life) SetBoosterLife(_boosterLife - 1);
  if (longBar) SetBoosterLongBar(_boosterLognBar - 1);
  if (threeBall) SetBoosterThreeBall(_boosterThreeBall - 1);
}

// Fills the fields directly and not through the setters, so loading writes nothing back and does
// not notify a stage. A value that is missing or fails its check arrives as the row's default, for
// example 3 for the use-items and boosters.
void PlayerData::LoadData() {
  for (const Entry& e : SaveOrder()) {
    // The row without a field marks where the star keys belong in the order; the code below the
    // branch handles it.
    if (e.field) {
      this->*e.field = LoadGameInt(e.key, e.defaultValue);
      continue;
    }
    // Without this, stars from before a second load would survive for stages the store no longer
    // has.
    _levelStarCount.clear();
    for (int n = 1; n <= StageStatus::TotalStage; ++n) {
      int stars = LoadGameInt(StarKey(n), 0);
      // Zero means missing or failed, so the loaded map holds only stages with a result.
      if (stars != 0) _levelStarCount[n] = stars;
    }
  }
}

// Stores the fields as they stand. Before LoadData that would replace the player's saved values
// with the initial ones, so load first.
void PlayerData::SaveAllData() {
  for (const Entry& e : SaveOrder()) {
    if (e.field)
      SaveGameInt(e.key, this->*e.field);
    else
      SaveLevel();
  }
}

void PlayerData::SaveLevel() {
  // Only stages in the map are written; a star key already stored for another stage is neither
  // changed nor removed.
  for (const auto& entry : _levelStarCount) SaveGameInt(StarKey(entry.first), entry.second);
}

// These four are the only way from this class's fields to the store, which keeps each value
// together with its check.
void PlayerData::SaveGameInt(const std::string& key, int value) { EncryptedPlayerPrefs::SetInt(key, value); }
int PlayerData::LoadGameInt(const std::string& key, int defaultValue) {
  return EncryptedPlayerPrefs::GetInt(key, defaultValue);
}
// The check covers the value in whole thousandths, rounded down: 1.2345 enters it as 1234, so
// digits beyond the third do not count.
void PlayerData::SaveGameFloat(const std::string& key, float value) {
  EncryptedPlayerPrefs::SetFloat(key, value);
}
float PlayerData::LoadGameFloat(const std::string& key) { return EncryptedPlayerPrefs::GetFloat(key, 0.0f); }

// Builds a snapshot and changes nothing here. The copy is written out field by field, so a new
// value has to be added here, in SetCloudData and in the record itself, or it is lost on the way
// through the cloud.
SaveDataClass PlayerData::ToSaveData() const {
  SaveDataClass d;
  d._presentLevel = _presentLevel;
  d._gold = _gold;
  d._itemBigBall = _itemBigBall;
  d._itemFireBall = _itemFireBall;
  d._itemLightningBall = _itemLightningBall;
  d._itemMissile = _itemMissile;
  d._boosterLongBar = _boosterLognBar;
  d._boosterLife = _boosterLife;
  d._boosterThreeBall = _boosterThreeBall;
  // One element per stage from 1 up to the last one with stars; a stage
  // missing in between (never in ordinary play) counts as 0 stars.
  int last = 0;
  // The map is ordered by stage, so the last match is the highest stage. Entries outside
  // 1..TotalStage have no place in the list.
  for (const auto& entry : _levelStarCount)
    if (entry.first >= 1 && entry.first <= StageStatus::TotalStage) last = entry.first;
  d._levelStarCount.reserve(static_cast<size_t>(last));
  // Stars {1: 3, 3: 2} become the list 3, 0, 2. The 0 holds the place of stage 2, since the
  // position alone tells the stage.
  for (int n = 1; n <= last; ++n) d._levelStarCount.push_back(GetLevelStartCount(n));
  d._dailyYear = _dailyYear;
  d._dailyMonth = _dailyMonth;
  d._dailyDay = _dailyDay;
  d._weeklyXDay = _weeklyXDay;
  d._rateUsYear = _rateUsYear;
  d._rateUsMonth = _rateUsMonth;
  d._rateUsDay = _rateUsDay;
  d._faceBookYear = _faceBookYear;
  d._faceBookMonth = _faceBookMonth;
  d._faceBookDay = _faceBookDay;
  d._moreGameYear = _moreGameYear;
  d._moreGameMonth = _moreGameMonth;
  d._moreGameDay = _moreGameDay;
  d._notificationYear = _notificationYear;
  d._notificationMonth = _notificationMonth;
  d._notificationDay = _notificationDay;
  d._notificationHour = _notificationHour;
  d._isPlayBGM = _isPlayBGM;
  d._isPlaySFX = _isPlaySFX;
  d._isAdsFree = _isAdsFree;
  d._language = _language;
  d._isTermsOfUse_KR = _isTermsOfUse_KR;
  d._isTermsOfUse_EU = _isTermsOfUse_EU;
  d._isRateUs = _isRateUs;
  d._RouletteYear = _RouletteYear;
  d._RouletteMonth = _RouletteMonth;
  d._RouletteDay = _RouletteDay;
  d._isDailyRoulette = _isDailyRoulette;
  d._isAdsRoulette = _isAdsRoulette;
  // Written for completeness of the record; SetCloudData does not take it over.
  d._isPush = _isPush;
  d._isGpgsLogin = 0;  // a restored save never signs in by itself
  d._starBoxOpenCount = _starBoxOpenCount;
  d._isBuyBiginerPackage = _isBuyBiginerPackage;
  d._missileReinforce = _missileReinforce;
  d._fireBallReinforce = _fireBallReinforce;
  d._lightningBallReinforce = _lightningBallReinforce;
  d._bigBallReinforce = _bigBallReinforce;
  d._magnetReinforce = _magnetReinforce;
  d._longBarReinforce = _longBarReinforce;
  return d;
}

std::string PlayerData::ToJsonData() const { return ToSaveData().ToJson(); }

// Replaces the device's values by those of the record. Fields are assigned directly, past the
// setters, so nothing is stored until the single full save at the end and no stage is notified.
void PlayerData::SetCloudData(const SaveDataClass& record) {
  // A copy, because the bounds mend the record in place and the caller's stays untouched.
  SaveDataClass d = record;
  CloudRecordBounds(d).Apply();
  _presentLevel = d._presentLevel;
  _gold = d._gold;
  _itemBigBall = d._itemBigBall;
  _itemFireBall = d._itemFireBall;
  _itemLightningBall = d._itemLightningBall;
  _itemMissile = d._itemMissile;
  _boosterLognBar = d._boosterLongBar;
  _boosterLife = d._boosterLife;
  _boosterThreeBall = d._boosterThreeBall;
  // The record's stages are overwritten, later ones kept. A 0 is a gap of the
  // record (a stage without stars), which leaves the stage as it is; so does
  // a count that no stage can have.
  const size_t stages = std::min(d._levelStarCount.size(), static_cast<size_t>(StageStatus::TotalStage));
  // Counted over the loop so that a bad record gives one log line and not one per stage.
  int ignored = 0;
  // Element i belongs to stage i + 1. With the record 3, 0, 5 and the device at 1, 1, 2 stars, the
  // result is 3, 1, 2 and one count is ignored. Unlike SetLevelStartCount, a valid lower count
  // replaces a better one. Elements past TotalStage are dropped without a log line.
  for (size_t i = 0; i < stages; ++i) {
    const int stars = d._levelStarCount[i];
    if (CloudRecordBounds::IsStarCount(stars))
      _levelStarCount[static_cast<int>(i) + 1] = stars;
    else if (stars != 0)
      ++ignored;
  }
  if (ignored > 0)
    engine::LogWarning("the cloud record has ", ignored,
                       " star counts outside 1..3; those stages keep this device's stars");
  _dailyYear = d._dailyYear;
  _dailyMonth = d._dailyMonth;
  _dailyDay = d._dailyDay;
  _weeklyXDay = d._weeklyXDay;
  _rateUsYear = d._rateUsYear;
  _rateUsMonth = d._rateUsMonth;
  _rateUsDay = d._rateUsDay;
  _faceBookYear = d._faceBookYear;
  _faceBookMonth = d._faceBookMonth;
  _faceBookDay = d._faceBookDay;
  _moreGameYear = d._moreGameYear;
  _moreGameMonth = d._moreGameMonth;
  _moreGameDay = d._moreGameDay;
  _notificationYear = d._notificationYear;
  _notificationMonth = d._notificationMonth;
  _notificationDay = d._notificationDay;
  _notificationHour = d._notificationHour;
  _isPlayBGM = d._isPlayBGM;
  _isPlaySFX = d._isPlaySFX;
  _isAdsFree = d._isAdsFree;
  // There is no nearest language to clamp to, so a bad number leaves the player's present choice
  // in force.
  if (CloudRecordBounds::IsLanguage(d._language))
    _language = d._language;
  else
    engine::LogWarning("the cloud record's language ", d._language, " is not one the game speaks; keeping ",
                       _language);
  _isTermsOfUse_KR = d._isTermsOfUse_KR;
  _isTermsOfUse_EU = d._isTermsOfUse_EU;
  _isRateUs = d._isRateUs;
  _RouletteYear = d._RouletteYear;
  _RouletteMonth = d._RouletteMonth;
  _RouletteDay = d._RouletteDay;
  _isDailyRoulette = d._isDailyRoulette;
  _isAdsRoulette = d._isAdsRoulette;
  // _isPush and _isGpgsLogin stay as this device has them.
  _starBoxOpenCount = d._starBoxOpenCount;
  _isBuyBiginerPackage = d._isBuyBiginerPackage;
  _missileReinforce = d._missileReinforce;
  _fireBallReinforce = d._fireBallReinforce;
  _lightningBallReinforce = d._lightningBallReinforce;
  _bigBallReinforce = d._bigBallReinforce;
  _magnetReinforce = d._magnetReinforce;
  _longBarReinforce = d._longBarReinforce;
  // Comes last so that what is stored is the complete merged state, including the stars and
  // switches the device kept.
  SaveAllData();
}

// The gates and stamps take the time from here, so they follow the world's clock and agree with
// each other.
engine::LocalDateTime PlayerData::Now() const { return GetWorld().GetTime().Now(); }

// Maps a feature to its three fields: the year is returned, month and day come back through the
// pointers. NONE and LAST give null and leave both pointers untouched, so test the result before
// using them.
int* PlayerData::StampFields(EDayStamp stamp, int** month, int** day) {
  switch (stamp) {
    case EDayStamp::DAILY:
      *month = &_dailyMonth, *day = &_dailyDay;
      return &_dailyYear;
    case EDayStamp::ROULETTE:
      *month = &_RouletteMonth, *day = &_RouletteDay;
      return &_RouletteYear;
    case EDayStamp::RATEUS:
      *month = &_rateUsMonth, *day = &_rateUsDay;
      return &_rateUsYear;
    case EDayStamp::FACEBOOK:
      *month = &_faceBookMonth, *day = &_faceBookDay;
      return &_faceBookYear;
    case EDayStamp::MOREGAME:
      *month = &_moreGameMonth, *day = &_moreGameDay;
      return &_moreGameYear;
    default:
      return nullptr;
  }
}

// Works on local calendar dates alone, so time zones and clock changes play no part. At 18:00 on
// 10 May, a stamp of 9 May is -86400 - 64800 = -151200 seconds away, which gives -1; 10 May gives
// 0, 11 May also 0, and 12 May gives 1.
std::optional<int> PlayerData::DaysToStamp(int year, int month, int day, const engine::LocalDateTime& now) {
  if (!IsDate(year, month, day)) return std::nullopt;
  long long seconds =
      (DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
       DaysFromCivil(now.year, static_cast<unsigned>(now.month), static_cast<unsigned>(now.day))) *
          86400LL -
      (now.hour * 3600LL + now.minute * 60LL + now.second);
  // The gates rely on this rounding: today's midnight is at most 86399 seconds back and gives 0,
  // where rounding down would give -1 and reopen the gate the same day.
  return static_cast<int>(seconds / 86400LL);  // truncates toward zero
}

// Closed for the whole stamped day, open from the next midnight. A stamp in the future, as after
// the clock was set back, keeps it closed until that day has passed.
bool PlayerData::DayGateOpen(int year, int month, int day, const engine::LocalDateTime& now) {
  if (year == 0 && month == 0 && day == 0) return true;
  // A stored stamp that is no date cannot hold the gate shut.
  std::optional<int> days = DaysToStamp(year, month, day, now);
  // The empty case is tested first, since only then may the count be read.
  return !days || *days < 0;
}

bool PlayerData::IsDayGateOpen(EDayStamp stamp) const {
  int *month = nullptr, *day = nullptr;
  // StampFields hands out writable pointers and so is not const; the cast holds because the fields
  // are only read here.
  const int* year = const_cast<PlayerData*>(this)->StampFields(stamp, &month, &day);
  // A value that names no feature has no gate to open.
  if (!year) return false;
  return DayGateOpen(*year, *month, *day, Now());
}

void PlayerData::StampToday(EDayStamp stamp) {
  // The clock is read once, so the three parts belong to the same day even if midnight passes
  // between the writes.
  engine::LocalDateTime now = Now();
  switch (stamp) {
    case EDayStamp::DAILY:
      // Through the setters, so the stamp is in the store as soon as it is set.
      SetDailyYear(now.year), SetDailyMonth(now.month), SetDailyDay(now.day);
      break;
    case EDayStamp::ROULETTE:
      SetRouletteYear(now.year), SetRouletteMonth(now.month), SetRouletteDay(now.day);
      break;
    case EDayStamp::RATEUS:
      SetRateUsYear(now.year), SetRateUsMonth(now.month), SetRateUsDay(now.day);
      break;
    case EDayStamp::FACEBOOK:
      SetFaceBookYear(now.year), SetFaceBookMonth(now.month), SetFaceBookDay(now.day);
      break;
    case EDayStamp::MOREGAME:
      SetMoreGameYear(now.year), SetMoreGameMonth(now.month), SetMoreGameDay(now.day);
      break;
    default:
      break;
  }
}

// Returns true at most once per calendar day, because showing the offer closes its own gate. The
// streak is only reset here; moving it forward is left to the caller.
bool PlayerData::CheckWeeklyBonusDay() {
  engine::LocalDateTime now = Now();
  bool stored = !(_dailyYear == 0 && _dailyMonth == 0 && _dailyDay == 0);
  if (!DayGateOpen(_dailyYear, _dailyMonth, _dailyDay, now)) return false;
  // Measured before StampToday overwrites the old date; afterwards the distance would be 0 and no
  // gap could be seen.
  std::optional<int> days = stored ? DaysToStamp(_dailyYear, _dailyMonth, _dailyDay, now) : std::nullopt;
  StampToday(EDayStamp::DAILY);
  // If the last offer was yesterday, days is -1 and the streak goes on; from the day before
  // yesterday it is -2 and the streak starts again. With no usable earlier stamp the streak is
  // left alone.
  if (days && *days < -1) SetWeeklyXDay(0);  // a whole day was skipped
  return true;
}

std::vector<std::string> PlayerData::SaveOrderKeys() {
  std::vector<std::string> keys;
  for (const Entry& e : SaveOrder())
    if (e.key) keys.push_back(e.key);
  return keys;
}

// Static, so it needs no player object, but it uses the shared store and tamper keys. It is meant
// to run apart from a game in progress: the store is closed on return, and the keys it installed
// stay in place.
bool PlayerData::WritePrefsDump(std::ostream& out, std::string* error) {
  // Closed first so that the open below starts afresh, already in read-only mode.
  engine::PreferenceStore::Close();
  engine::PreferenceStore::SetReadOnly(true);
  std::string why;
  bool opened = engine::PreferenceStore::Open(&why);
  if (opened) {
    std::string keyError;
    // The checks can only be recomputed with the data folder's own keys, so they are installed
    // before the first line is written.
    EncryptedPlayerPrefs::Install(TamperKeys::Load(engine::DataFolder::Get(), &keyError));
    if (!keyError.empty()) engine::LogWarning(keyError);
    for (const Entry& e : SaveOrder())
      if (e.key) WriteLine(out, e.key, e.defaultValue);
    // Stages without a stored entry are skipped, as an uncleared stage is normal and would only
    // fill the dump with "missing" lines.
    for (int n = 1; n <= StageStatus::TotalStage; ++n)
      if (EncryptedPlayerPrefs::HasKey(StarKey(n))) WriteLine(out, StarKey(n), 0);
  } else if (error) {
    *error = why;
  }
  // Reached after a failed open too, so read-only mode does not leak into later use of the store.
  engine::PreferenceStore::Close();
  engine::PreferenceStore::SetReadOnly(false);
  return opened;
}

}  // namespace game
