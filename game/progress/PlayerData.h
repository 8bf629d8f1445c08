#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/util/JsonRecord.h"
#include "game/scenes/Singleton.h"
#include "game/stage/Enums.h"

namespace engine {
class World;
}

namespace game {

// The cloud-save record: the player's values under the names of the player
// data's fields, written in this order.
struct SaveDataClass {
  int _presentLevel = 0;
  int _gold = 0;
  int _itemBigBall = 0;
  int _itemFireBall = 0;
  int _itemLightningBall = 0;
  int _itemMissile = 0;
  int _boosterLongBar = 0;
  int _boosterLife = 0;
  int _boosterThreeBall = 0;
  std::vector<int> _levelStarCount;  // element i: the stars of stage i + 1
  int _dailyYear = 0;
  int _dailyMonth = 0;
  int _dailyDay = 0;
  int _weeklyXDay = 0;
  int _rateUsYear = 0;
  int _rateUsMonth = 0;
  int _rateUsDay = 0;
  int _faceBookYear = 0;
  int _faceBookMonth = 0;
  int _faceBookDay = 0;
  int _moreGameYear = 0;
  int _moreGameMonth = 0;
  int _moreGameDay = 0;
  int _notificationYear = 0;
  int _notificationMonth = 0;
  int _notificationDay = 0;
  int _notificationHour = 0;
  int _isPlayBGM = 0;
  int _isPlaySFX = 0;
  int _isAdsFree = 0;
  int _language = 0;
  int _isTermsOfUse_KR = 0;
  int _isTermsOfUse_EU = 0;
  int _isRateUs = 0;
  int _RouletteYear = 0;
  int _RouletteMonth = 0;
  int _RouletteDay = 0;
  int _isDailyRoulette = 0;
  int _isAdsRoulette = 0;
  int _isPush = 0;
  int _isGpgsLogin = 0;
  int _starBoxOpenCount = 0;
  int _isBuyBiginerPackage = 0;
  int _missileReinforce = 0;
  int _fireBallReinforce = 0;
  int _lightningBallReinforce = 0;
  int _bigBallReinforce = 0;
  int _magnetReinforce = 0;
  int _longBarReinforce = 0;

  // Compact JSON, keys in field order.
  std::string ToJson() const;
  // Keys are matched by name; a missing one leaves its field at 0. Empty on
  // text that is not such a record, with the reason in `error`.
  static std::optional<SaveDataClass> FromJson(const std::string& text, std::string* error = nullptr);
};

PADDLENOVA_JSON_RECORD(SaveDataClass, _presentLevel, _gold, _itemBigBall, _itemFireBall, _itemLightningBall,
                       _itemMissile, _boosterLongBar, _boosterLife, _boosterThreeBall, _levelStarCount,
                       _dailyYear, _dailyMonth, _dailyDay, _weeklyXDay, _rateUsYear, _rateUsMonth, _rateUsDay,
                       _faceBookYear, _faceBookMonth, _faceBookDay, _moreGameYear, _moreGameMonth,
                       _moreGameDay, _notificationYear, _notificationMonth, _notificationDay,
                       _notificationHour, _isPlayBGM, _isPlaySFX, _isAdsFree, _language, _isTermsOfUse_KR,
                       _isTermsOfUse_EU, _isRateUs, _RouletteYear, _RouletteMonth, _RouletteDay,
                       _isDailyRoulette, _isAdsRoulette, _isPush, _isGpgsLogin, _starBoxOpenCount,
                       _isBuyBiginerPackage, _missileReinforce, _fireBallReinforce, _lightningBallReinforce,
                       _bigBallReinforce, _magnetReinforce, _longBarReinforce)

// The features that come back once per calendar day, each with its stamp.
enum class EDayStamp { NONE = 0, DAILY = 1, ROULETTE = 2, RATEUS = 3, FACEBOOK = 4, MOREGAME = 5, LAST = 6 };

// Everything the player keeps between runs. Every value is written through
// the tamper check at the moment it changes; LoadData reads them all back
// once per run. Flags are stored as 1 and 0 and read true only when 1.
class PlayerData : public Singleton<PlayerData> {
 public:
  // Installs the tamper-check keys (the data folder's setting).
  PlayerData();

  // A "PlayerData" root object that survives scene loads. Not loaded yet.
  static PlayerData* Create(engine::World& world);

  // Highest stage cleared; only ever grows (saved on every call).
  int PresentLevel() const { return _presentLevel; }
  void SetPresentLevel(int v);
  int Gold() const { return _gold; }
  void SetGold(int v);
  // Use-items; a change redraws the stage's item counters.
  int ItemBigBall() const { return _itemBigBall; }
  void SetItemBigBall(int v);
  int ItemFireBall() const { return _itemFireBall; }
  void SetItemFireBall(int v);
  int ItemLightningBall() const { return _itemLightningBall; }
  void SetItemLightningBall(int v);
  int ItemMissile() const { return _itemMissile; }
  void SetItemMissile(int v);
  int BoosterLongBar() const { return _boosterLognBar; }
  void SetBoosterLongBar(int v);
  int BoosterLife() const { return _boosterLife; }
  void SetBoosterLife(int v);
  int BoosterThreeBall() const { return _boosterThreeBall; }
  void SetBoosterThreeBall(int v);

  int DailyYear() const { return _dailyYear; }
  void SetDailyYear(int v);
  int DailyMonth() const { return _dailyMonth; }
  void SetDailyMonth(int v);
  int DailyDay() const { return _dailyDay; }
  void SetDailyDay(int v);
  int RouletteYear() const { return _RouletteYear; }
  void SetRouletteYear(int v);
  int RouletteMonth() const { return _RouletteMonth; }
  void SetRouletteMonth(int v);
  int RouletteDay() const { return _RouletteDay; }
  void SetRouletteDay(int v);
  int WeeklyXDay() const { return _weeklyXDay; }
  void SetWeeklyXDay(int v);
  int RateUsYear() const { return _rateUsYear; }
  void SetRateUsYear(int v);
  int RateUsMonth() const { return _rateUsMonth; }
  void SetRateUsMonth(int v);
  int RateUsDay() const { return _rateUsDay; }
  void SetRateUsDay(int v);
  int NotificationYear() const { return _notificationYear; }
  void SetNotificationYear(int v);
  int NotificationMonth() const { return _notificationMonth; }
  void SetNotificationMonth(int v);
  int NotificationDay() const { return _notificationDay; }
  void SetNotificationDay(int v);
  int NotificationHour() const { return _notificationHour; }
  void SetNotificationHour(int v);
  int FaceBookYear() const { return _faceBookYear; }
  void SetFaceBookYear(int v);
  int FaceBookMonth() const { return _faceBookMonth; }
  void SetFaceBookMonth(int v);
  int FaceBookDay() const { return _faceBookDay; }
  void SetFaceBookDay(int v);
  int MoreGameYear() const { return _moreGameYear; }
  void SetMoreGameYear(int v);
  int MoreGameMonth() const { return _moreGameMonth; }
  void SetMoreGameMonth(int v);
  int MoreGameDay() const { return _moreGameDay; }
  void SetMoreGameDay(int v);

  bool IsPlayBGM() const { return _isPlayBGM == 1; }
  void SetIsPlayBGM(bool v);
  bool IsPlaySFX() const { return _isPlaySFX == 1; }
  void SetIsPlaySFX(bool v);
  bool IsPush() const { return _isPush == 1; }
  void SetIsPush(bool v);
  bool IsAdsFree() const { return _isAdsFree == 1; }
  void SetIsAdsFree(bool v);
  int NumLanguage() const { return _language; }
  void SetNumLanguage(int v);
  bool IsTermsOfUse_KR() const { return _isTermsOfUse_KR == 1; }
  void SetIsTermsOfUse_KR(bool v);
  bool IsTermsOfUse_EU() const { return _isTermsOfUse_EU == 1; }
  void SetIsTermsOfUse_EU(bool v);
  bool IsRateUs() const { return _isRateUs == 1; }
  void SetIsRateUs(bool v);
  bool IsDailyRoulette() const { return _isDailyRoulette == 1; }
  void SetIsDailyRoulette(bool v);
  bool IsAdsRoulette() const { return _isAdsRoulette == 1; }
  void SetIsAdsRoulette(bool v);
  bool IsGpgsLogin() const { return _isGpgsLogin == 1; }
  void SetIsGpgsLogin(bool v);
  int StarBoxOpenCount() const { return _starBoxOpenCount; }
  void SetStarBoxOpenCount(int v);
  bool IsBuyBiginerPackage() const { return _isBuyBiginerPackage == 1; }
  void SetIsBuyBiginerPackage(bool v);

  int MissileReinforce() const { return _missileReinforce; }
  void SetMissileReinforce(int v);
  int FireBallReinforce() const { return _fireBallReinforce; }
  void SetFireBallReinforce(int v);
  int LightningBallReinforce() const { return _lightningBallReinforce; }
  void SetLightningBallReinforce(int v);
  int BigBallReinforce() const { return _bigBallReinforce; }
  void SetBigBallReinforce(int v);
  int MagnetReinforce() const { return _magnetReinforce; }
  void SetMagnetReinforce(int v);
  int LongBarReinforce() const { return _longBarReinforce; }
  void SetLongBarReinforce(int v);

  // Stars: the best count of each cleared stage.
  void SetLevelStartCount(int level, int count);
  int GetLevelStartCount(int level) const;
  int GetTotalStarCount() const;
  const std::map<int, int>& LevelStarCounts() const { return _levelStarCount; }

  // The stock by item kind, NONE meaning coins (as reward lists count it).
  int GetStock(EUseItem item) const;
  void AddStock(EUseItem item, int amount);
  // The stage start: one of each armed booster leaves the stock.
  void TakeBoosters(bool life, bool longBar, bool threeBall);

  void LoadData();
  void SaveAllData();
  void SaveLevel();
  void SaveData(const std::string& key, int value) { SaveGameInt(key, value); }
  void SaveGameInt(const std::string& key, int value);
  int LoadGameInt(const std::string& key, int defaultValue);
  void SaveGameFloat(const std::string& key, float value);
  float LoadGameFloat(const std::string& key);

  SaveDataClass ToSaveData() const;
  std::string ToJsonData() const;
  // Takes every value of the record except the push switch and the sign-in
  // flag, the stars of the record's stages, and saves everything. The record
  // is outside input: the level is held to 0..TotalStage, stocks and levels
  // to 0..999999999; a star count outside 1..3 and a language the game does
  // not speak leave the device's own.
  void SetCloudData(const SaveDataClass& data);

  // Day stamps. The gate is open when the stamp was never set or lies on an
  // earlier calendar day than the world's local clock shows.
  bool IsDayGateOpen(EDayStamp stamp) const;
  // Writes today's local date into the stamp.
  void StampToday(EDayStamp stamp);
  // The weekly-bonus offer: when its gate is open, stamps today, starts the
  // week again when a whole day was skipped, and returns true (show it).
  bool CheckWeeklyBonusDay();

  // Whole days from now to 00:00 of the stamped date, truncated toward zero
  // (negative: an earlier day). Empty for a stamp never set or not a date.
  static std::optional<int> DaysToStamp(int year, int month, int day, const engine::LocalDateTime& now);
  static bool DayGateOpen(int year, int month, int day, const engine::LocalDateTime& now);

  // The player's keys in save order (stars excluded).
  static std::vector<std::string> SaveOrderKeys();
  // One line per key in save order and then one per stored star entry: the
  // key, the value the game reads and "ok", "missing" or "tampered". Reads
  // the store of the data folder as a snapshot and changes nothing.
  static bool WritePrefsDump(std::ostream& out, std::string* error);

 private:
  struct Entry {
    const char* key;
    int PlayerData::*field;  // null: the place of the star keys
    int defaultValue;
  };
  static const std::vector<Entry>& SaveOrder();
  void Save(const char* key, int PlayerData::*field, int v);
  void ItemChanged();
  engine::LocalDateTime Now() const;
  int* StampFields(EDayStamp stamp, int** month, int** day);

  int _presentLevel = 0;
  int _gold = 0;
  int _itemBigBall = 0;
  int _itemFireBall = 0;
  int _itemLightningBall = 0;
  int _itemMissile = 0;
  int _boosterLognBar = 0;
  int _boosterLife = 0;
  int _boosterThreeBall = 0;
  std::map<int, int> _levelStarCount;
  int _dailyYear = 0, _dailyMonth = 0, _dailyDay = 0;
  int _RouletteYear = 0, _RouletteMonth = 0, _RouletteDay = 0;
  int _weeklyXDay = 0;
  int _rateUsYear = 0, _rateUsMonth = 0, _rateUsDay = 0;
  int _notificationYear = 0, _notificationMonth = 0, _notificationDay = 0, _notificationHour = 0;
  int _faceBookYear = 0, _faceBookMonth = 0, _faceBookDay = 0;
  int _moreGameYear = 0, _moreGameMonth = 0, _moreGameDay = 0;
  int _isPlayBGM = 1;
  int _isPlaySFX = 1;
  int _isPush = 1;
  int _isAdsFree = 0;
  int _language = 0;
  int _isTermsOfUse_KR = 0;
  int _isTermsOfUse_EU = 0;
  int _isRateUs = 0;
  int _isDailyRoulette = 0;
  int _isAdsRoulette = 0;
  int _isGpgsLogin = 0;
  int _starBoxOpenCount = 0;
  int _isBuyBiginerPackage = 0;
  int _missileReinforce = 0;
  int _fireBallReinforce = 0;
  int _lightningBallReinforce = 0;
  int _bigBallReinforce = 0;
  int _magnetReinforce = 0;
  int _longBarReinforce = 0;
};

}  // namespace game
