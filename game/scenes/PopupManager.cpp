/*
 * Keeps a scene's popups as children of the manager's own object, where the last live child is the
 * top one. Openers resolve a template by name and instantiate it, and arguments that a popup reads
 * back are stored in members before it opens. Group closers walk a snapshot of the stack from the
 * top down, while Update feeds the back key to the top popup, held off by a delay and the
 * stage-clear flag. The manager also starts scene changes behind a loading picture, tracks the
 * coin counters and counts open popups for the notch shades.
 */
#include "game/scenes/PopupManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ButtonFocus.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/economy/reinforce/ReinForcePopup.h"
#include "game/popups/result/PopupLoadingTutorial.h"
#include "game/popups/result/PopupMissionGuid.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/CoinCounter.h"
#include "game/scenes/NotchHighlight.h"
#include "game/scenes/PopupSetting.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/SoundManager.h"
#include "game/services/gpgs/GpgsManager.h"
#include "game/stage/BlockManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"
#include "platform/store/StoreKit.h"

namespace game {
namespace {

// Popups that carry no popup logic of their own but must survive the
// clean-up of stray children: the coin-gain popup.
bool IsCoinGainPopup(const engine::Object* o) { return o->Name() == PopupList::SlotName(EPopup::GetCoin); }

bool IsNamed(const engine::Object* o, EPopup slot) { return o->Name() == PopupList::SlotName(slot); }

}  // namespace

// Registering a name again replaces the earlier template. A recipe without a name of its own takes
// the registered one.
void PopupManager::RegisterPopup(const std::string& name, engine::Template recipe) {
  if (recipe.name.empty()) recipe.name = name;
  popups_[name] = std::move(recipe);
}

// Looks at the registered templates first and falls back to the scene's PopupList. An empty
// registered template does not hide the list's one. The pointer refers into one of those two
// containers, so it must not be kept across a change to them.
const engine::Template* PopupManager::FindTemplate(const std::string& name) const {
  auto it = popups_.find(name);
  if (it != popups_.end() && it->second) return &it->second;
  EPopup slot = PopupList::SlotOf(name);
  if (slot == EPopup::LAST) return nullptr;
  PopupList* list = PopupList::GetInstance();
  if (!list || !list->Has(slot)) return nullptr;
  return &list->Get(slot);
}

bool PopupManager::HasPopup(const std::string& name) const { return FindTemplate(name) != nullptr; }

engine::Object* PopupManager::OpenPopup(const std::string& name) {
  const engine::Template* recipe = FindTemplate(name);
  if (!recipe) {
    engine::Log::Once(engine::LogLevel::Info, "popup." + name, "popup " + name + " is not in this scene");
    return nullptr;
  }
  // The instance is named after its slot, so the stack can tell popups apart.
  engine::Template named = *recipe;
  named.name = name;
  engine::Object* popup = GetWorld().Instantiate(named, &GetObject());
  // Tab, the arrows and Enter work the buttons of the top popup only.
  if (popup && !popup->GetComponent<engine::ButtonFocus>())
    popup->AddComponent<engine::ButtonFocus>()->SetCondition([popup] { return IsTopOf(*popup); });
  return popup;
}

// Walks the children from the last one back and skips those already destroyed, so a popup on its
// way out hands the keys to the one beneath it.
bool PopupManager::IsTopOf(const engine::Object& popup) {
  const engine::Object* parent = popup.Parent();
  if (!parent) return false;
  const auto& children = parent->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (!(*it)->IsDestroyed()) return *it == &popup;
  return false;
}

// Returns a fresh vector, so callers can close or open popups while they loop over it.
std::vector<engine::Object*> PopupManager::Popups() const {
  std::vector<engine::Object*> out;
  for (engine::Object* child : GetObject().Children())
    if (!child->IsDestroyed()) out.push_back(child);
  return out;
}

engine::Object* PopupManager::TopPopup() const {
  auto stack = Popups();
  return stack.empty() ? nullptr : stack.back();
}

void PopupManager::Start() {
  // The uncovering half of a scene change runs only where a board exists.
  if (LoadingImageManager::CallLoadingPopup && BlockManager::GetInstance()) CallLoadingTutorialPop();
  for (CoinCounter* counter : GetWorld().FindObjectsOfType<CoinCounter>()) GoldAdd(counter);
  // The scene's notch shades darken while a popup is open.
  if (notchHighlights.empty())
    for (NotchHighlight* shade : GetWorld().FindObjectsOfType<NotchHighlight>(true)) notchHighlights.emplace_back(shade);
  // GoldAdd ignores a counter it already holds, so this adds one only if the search above did not
  // find it.
  if (gold) GoldAdd(gold.get());
}

void PopupManager::Update() {
  // Unscaled time keeps the delay running while the game's time scale is zero. The delay starts at
  // half a second, so the back key is also ignored just after the manager starts.
  BackKeyDelay -= GetWorld().GetTime().UnscaledDeltaTime();
  // The store's sheet takes the back key while it is up.
  if (platform::store::StoreKit::SheetShowing()) return;
  // The desktop's Escape key is this game's back key (key repeat = held).
  int presses = GetWorld().Events().TakeBackPresses();
  // Several presses in one frame count as one step back. After an accepted press, the next one
  // works only once 0.5 seconds have run off.
  if (presses <= 0 || _isStageClear || BackKeyDelay > 0) return;
  OnBackKey();
  BackKeyDelay = kBackKeyInterval;
}

// Destroys stack children that have no PopupSetting, apart from the coin-gain popup, so that
// strays do not stand in for the top popup when the back key is handled.
void PopupManager::DeleteExceptionPopup() {
  auto stack = Popups();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    engine::Object* child = *it;
    if (!child->GetComponent<PopupSetting>() && !IsCoinGainPopup(child)) GetWorld().Destroy(child);
  }
}

// The stray clean-up runs even when the press is then refused. With an empty stack the press opens
// BackKeyPop, if there is one; otherwise it goes to the top popup alone, and a top popup without a
// PopupSetting swallows it.
void PopupManager::OnBackKey() {
  DeleteExceptionPopup();
  if (_isStageClear || isItemAnimation_) return;
  engine::Object* top = TopPopup();
  if (!top) {
    if (BackKeyPop) GetWorld().Instantiate(BackKeyPop, &GetObject());
    return;
  }
  if (PopupSetting* popup = top->GetComponent<PopupSetting>()) popup->PressedBackKey();
}

// Asks the open popups to close, top first, before the pause popup is opened, so the new one is
// not among those closed.
void PopupManager::OnGamePause() {
  if (isItemAnimation_) return;
  auto stack = Popups();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (PopupSetting* popup = (*it)->GetComponent<PopupSetting>()) popup->OffPopupSetting();
  Open(EPopup::Popup_GamePause);
}

void PopupManager::OnCongratulationClear() {
  auto stack = Popups();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    PopupSetting* popup = (*it)->GetComponent<PopupSetting>();
    // The loading picture stays, since it may still be covering or uncovering a scene change.
    if (!popup || dynamic_cast<PopupLoadingTutorial*>(popup)) continue;
    // The value has to be set before the close call below, so that the pause popup closes with it
    // in place.
    if (IsNamed(*it, EPopup::Popup_GamePause)) popup->SetIsOffValue(true);
    popup->OffPopupSetting();
  }
  Open(EPopup::Popup_CongratulationClear);
  if (SoundManager* sound = SoundManager::GetInstance()) sound->PauseBGM();
}

// Closes the clear ceremony and lowers the stage-clear flag, which otherwise blocks both the back
// key and the pause button. The flag drops even when no ceremony is open.
void PopupManager::UnLockTouch() {
  auto stack = Popups();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (!IsNamed(*it, EPopup::Popup_CongratulationClear)) continue;
    if (PopupSetting* popup = (*it)->GetComponent<PopupSetting>()) popup->OffPopupSetting();
  }
  _isStageClear = false;
}

void PopupManager::OnApplicationPause(bool) {
  // Leaving and coming back act alike: the player returns to the pause popup.
  // Not before play has begun: a window that takes its focus late reports a
  // loss while the stage is still fading in, and the mission guide comes first.
  StageManager* stage = StageManager::GetInstance();
  if (!BackKeyPop || TopPopup() || !stage || !stage->isMoveAble()) return;
  PopupList* list = PopupList::GetInstance();
  // BackKeyPop counts as the pause popup if it bears the slot's name or the name of the template
  // held in that slot. Some other back-key popup is left unopened when the application loses or
  // regains focus.
  bool isPause = BackKeyPop.name == PopupList::SlotName(EPopup::Popup_GamePause) ||
                 (list && list->Has(EPopup::Popup_GamePause) &&
                  list->Get(EPopup::Popup_GamePause).name == BackKeyPop.name);
  if (isPause) GetWorld().Instantiate(BackKeyPop, &GetObject());
}

// The number is stored before Open, so it is in place whenever the popup's own set-up reads
// StageInfoNumber. The other openers that store an argument keep the same order.
void PopupManager::OnStageInfo(int StageNumber) {
  stageInfoNumber_ = StageNumber;
  if (engine::Object* o = Open(EPopup::Popup_StageInfo))
    if (PopupSetting* popup = o->GetComponent<PopupSetting>()) popup->OnPopupSetting();
}

void PopupManager::OnClickRateUs(int valutType) {
  rateUsValueType_ = valutType;
  Open(EPopup::Popup_Rate_Us);
}

void PopupManager::OnReinForceLog(const ReinforceInformation& reinforceInfo, int defalutPayValue,
                                  const std::string& sprite) {
  engine::Object* o = Open(EPopup::Popup_ReinForceLog);
  if (o)
    if (auto* log = o->GetComponent<ReinForceLog>()) log->OnPopupSetting(reinforceInfo, defalutPayValue, sprite);
}

// The missions go to the guide directly and are also kept for GuideMissions. The result is null
// when the scene has no guide template.
engine::Object* PopupManager::OnClickMissionGuid(const std::vector<int>& missions) {
  guideMissions_ = missions;
  engine::Object* o = Open(EPopup::Popup_MissionGuid);
  if (o)
    if (auto* guide = o->GetComponent<PopupMissionGuid>()) guide->SettingMission(missions);
  return o;
}

void PopupManager::OnMoveWarring() {
  // A passing effect: under the manager's parent, so it never counts as a popup.
  const engine::Template* recipe = FindTemplate(PopupList::SlotName(EPopup::Popup_MoveWarring));
  if (recipe) GetWorld().Instantiate(*recipe, GetObject().Parent());
}

// Type 1 fires the Reward trigger and type 0 the Continue trigger; with another value the popup
// opens without either.
void PopupManager::OnClickMovePlus(int type) {
  engine::Object* o = Open(EPopup::Popup_RemainMovePlus);
  if (!o) return;
  engine::Animator* animator = o->GetComponentInChildren<engine::Animator>(true);
  if (!animator) return;
  if (type == 1) animator->SetTrigger("Reward");
  if (type == 0) animator->SetTrigger("Continue");
}

// Closes the ceremony first, so the result does not open beneath or beside it. The star argument
// is ignored: the count comes from the stage, or is 0 without one.
void PopupManager::OnMissionClear(int /*star*/, int GetCoin) {
  UnLockTouch();
  StageManager* stage = StageManager::GetInstance();
  clearStars_ = stage ? stage->GetStarCount() : 0;
  clearCoins_ = GetCoin;
  Open(EPopup::Popup_MissionClear);
}

// Combos of 5 or less are ignored, 6 and 7 have a cheer each, and 8 or more share the third. The
// cheer hangs under the manager's parent, so it never takes the back key as the top popup. The
// sound plays even when the scene lacks the cheer's template.
void PopupManager::OnComboPop(int ComboCount) {
  if (ComboCount < 6) return;
  EPopup slot = ComboCount == 6   ? EPopup::Popup_Combo_Nice
                : ComboCount == 7 ? EPopup::Popup_Combo_Perfect
                                  : EPopup::Popup_Combo_Fantastic;
  if (const engine::Template* recipe = FindTemplate(PopupList::SlotName(slot))) {
    // A new cheer replaces the one still showing, so they never pile up.
    if (engine::Object* older = lastCheer_.get()) GetWorld().Destroy(older);
    lastCheer_ = GetWorld().Instantiate(*recipe, GetObject().Parent());
  }
  SoundManager* sound = SoundManager::GetInstance();
  if (!sound) return;
  if (slot == EPopup::Popup_Combo_Nice) sound->Play(sound->Combo_Nice);
  if (slot == EPopup::Popup_Combo_Perfect) sound->Play(sound->Combo_Perfect);
  if (slot == EPopup::Popup_Combo_Fantastic) sound->Play(sound->Combo_Fantastic);
}

// Opens the item-use notice when the player holds at least one of the item, and the purchase popup
// when the count is 0. Numbers outside 0 to 3, or missing player data, do nothing.
void PopupManager::OnClickUseItem(int WhatItem) {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return;
  int held = 0;
  switch (WhatItem) {
    case 0:
      held = data->ItemBigBall();
      break;
    case 1:
      held = data->ItemFireBall();
      break;
    case 2:
      held = data->ItemLightningBall();
      break;
    case 3:
      held = data->ItemMissile();
      break;
    default:
      return;
  }
  if (held > 0) {
    useItemNumber_ = WhatItem;
    Open(EPopup::Popup_ItemUse);
  } else {
    OnClickBuyItem(WhatItem);
  }
}

void PopupManager::OnClickBuyItem(int WhatItem) {
  buyItemNumber_ = WhatItem;
  Open(EPopup::Popup_ItemBuy);
}

engine::Object* PopupManager::GetCoin(int value) {
  coinGainValue_ = value;
  return Open(EPopup::GetCoin);
}

void PopupManager::CallTextLog(int num) {
  engine::Object* o = Open(EPopup::Popup_TextLog);
  if (o)
    if (auto* log = o->GetComponent<TextLogPopup>()) log->SetString(num);
}

void PopupManager::OnClickRoulette(bool _isDailySpin) {
  rouletteDailySpin_ = _isDailySpin;
  Open(EPopup::Popup_Roulette);
}

// Null means either that no bonus is due, that there is no player data, or that the scene has no
// such popup.
engine::Object* PopupManager::CallWeeklyBonus() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data || !data->CheckWeeklyBonusDay()) return nullptr;
  return Open(EPopup::Popup_WeeklyBonus);
}

// Shown only on an empty stack, so it never covers another popup.
void PopupManager::ExceptionPopup() {
  if (TopPopup()) return;
  Open(EPopup::Pop_RewardExcption);
}

// Covering half of a scene change. The picture number is kept in static state so that the
// uncovering half in the next scene can show the same picture; a SceneImage of 0 asks for a random
// one. The change is recorded before either path loads the scene.
void PopupManager::CallLoadingTutorialPop(const std::string& SceneName, int SceneImage) {
  SceneStates::RecordChange(SceneName);
  LoadingImageManager::LoadingImageNumber = SceneImage == 0 ? engine::Random::Range(0, 10) : SceneImage;
  engine::Object* o = Open(EPopup::Popup_LoadingTutorial);
  if (!o) {
    // Without the picture popup the change still happens, uncovered.
    GetWorld().Scenes().LoadScene(SceneName);
    return;
  }
  if (auto* loading = o->GetComponent<PopupLoadingTutorial>())
    loading->FadeIn(LoadingImageManager::SceneTransTime, LoadingImageManager::LoadingImageNumber, SceneName);
}

void PopupManager::CallLoadingTutorialPop() {
  engine::Object* o = Open(EPopup::Popup_LoadingTutorial);
  if (!o) {
    // While this flag is set, GameSceneFlow leaves the mission guide to the uncovering. With no
    // popup to do that, the flag is cleared and the guide requested here, or play would not get
    // its guide.
    LoadingImageManager::CallLoadingPopup = false;
    if (StageManager* stage = StageManager::GetInstance()) stage->ShowMissionGuid();
    return;
  }
  if (auto* loading = o->GetComponent<PopupLoadingTutorial>())
    loading->FadeOut(LoadingImageManager::SceneTransTime, LoadingImageManager::LoadingImageNumber);
}

void PopupManager::OnClickStageSelectScene(const std::string& SceneName) {
  if (SceneName.empty()) return;
  CallLoadingTutorialPop(SceneName, 0);
}

void PopupManager::InputStageNumber(int num) { StageStatus::StageNumber = num; }

void PopupManager::GoldAdd(CoinCounter* counter) {
  if (!counter) return;
  for (auto& g : golds_)
    if (g.get() == counter) return;
  golds_.emplace_back(counter);
}

// Stops the counter's sequences whether or not it is in the list, then drops its entry together
// with references whose counters are gone.
void PopupManager::GoldRemove(CoinCounter* counter) {
  if (!counter) return;
  counter->StopAllSequences();
  golds_.erase(std::remove_if(golds_.begin(), golds_.end(),
                              [&](const engine::Ref<CoinCounter>& g) { return !g || g.get() == counter; }),
               golds_.end());
}

void PopupManager::GoldRefresh() {
  // Loops over a copy, so a counter that adds or removes itself during the call cannot invalidate
  // the iteration. GoldFix does the same.
  auto snapshot = golds_;
  for (auto& g : snapshot)
    if (g) g->Goldsynchronization();
}

void PopupManager::GoldFix() {
  auto snapshot = golds_;
  for (auto& g : snapshot)
    if (g) g->GoldFixed();
}

// Picks the highest active counter other than the one passed in, and falls back to that one, which
// may be null. With counters at y 300 and 500, asking from the one at 500 gives the one at 300. On
// equal heights the earlier entry wins.
CoinCounter* PopupManager::GetGold(CoinCounter* counter) const {
  CoinCounter* best = nullptr;
  float bestY = 0;
  for (auto& g : golds_) {
    CoinCounter* c = g.get();
    if (!c || c == counter || !c->GetObject().ActiveInHierarchy()) continue;
    float y = c->GetObject().WorldPosition().y;
    if (!best || y > bestY) {
      best = c;
      bestY = y;
    }
  }
  return best ? best : counter;
}

// Counts nested requests: after two opens and one close the count is 1 and the shades stay dark.
// The floor at 0 keeps a surplus close from cancelling the next open.
void PopupManager::SetNotchHighlight(bool value) {
  notchCount += value ? 1 : -1;
  if (notchCount < 0) notchCount = 0;
  for (auto& shade : notchHighlights)
    if (shade) shade->SetPopupActive(notchCount > 0);
}

// Escapes one URL component byte by byte. A literal plus becomes %2B in the first pass, so each
// plus left for the second pass stands for a space: "a b+c" turns into "a+b%2Bc" and then
// "a%20b%2Bc".
std::string PopupManager::EscapeURL(const std::string& url) {
  // Form encoding (a space is "+"), then every "+" as %20.
  std::string out;
  for (unsigned char c : url) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '*';
    if (plain) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      // Room for the percent sign, two hex digits and the terminator. The unsigned loop variable
      // keeps bytes above 127 at two digits.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  std::string result;
  for (char c : out) result += c == '+' ? std::string("%20") : std::string(1, c);
  return result;
}

// Subject and body are escaped separately, because escaping the whole link would also encode the
// separators between its fields. The line breaks in the body become %0A.
std::string PopupManager::ServiceCenterURL() {
  std::string body = "_____\n\nDevice Model : " + engine::Device::DeviceModel() +
                     "\n\nDevice OS : " + engine::Device::OperatingSystem() + "\n\n_____";
  return "mailto:" + OutsideLinks::SupportMail + "?subject=" + EscapeURL("Paddlenova Cs Report") +
         "&body=" + EscapeURL(body);
}

// A link that cannot be opened leaves a warning in the log and nothing on screen.
void PopupManager::OpenLink(const std::string& url) {
  if (!engine::Device::OpenURL(url)) engine::LogWarning("could not open the link ", url);
}

void PopupManager::OnClickServiceCenter() { OpenLink(ServiceCenterURL()); }
void PopupManager::OnClickMoreGame() { OpenLink(OutsideLinks::DeveloperPage); }
void PopupManager::OnClickPrivacyPolicy() { OpenLink(OutsideLinks::PrivacyPolicy); }
void PopupManager::FaceBookLike() { OpenLink(OutsideLinks::SocialPage); }
void PopupManager::ZembrafolkYoutubeCannel() { OpenLink(OutsideLinks::VideoChannel); }

void PopupManager::OpenAchievement() {
  if (GpgsManager* gpgs = GpgsManager::GetInstance()) gpgs->ShowAchievementUI();
}

}  // namespace game
