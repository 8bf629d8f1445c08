/*
 * Counts stars towards a chest, pays an opened chest out and plays its reward animation.
 * StarChestStatus works out the chest's fill from the star total and the number of chests opened
 * in PlayerData, and asks the popup manager for the popup when the button is pressed.
 * StarChestPopup credits the coins and items first and only then animates them, so the figures on
 * screen catch up with a balance that is already stored. Animation events drive the popup from
 * reveal to flight, and each StarChestMoveObject reports its landing, which ends in another chest
 * or in closing.
 */
#include "game/economy/starchest/StarChest.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/economy/UserGold.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"

namespace game {
namespace {

// Takes a pointer to member, so the clip is read only once a sound manager has been found.
void Play(AudioClip SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->*clip);
}

void Show(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}

// Relies on the order of the enum: BOOSTER_LONGBAR and each value above it count as boosters.
bool IsBooster(EUseItem kind) {
  return static_cast<int>(kind) >= static_cast<int>(EUseItem::BOOSTER_LONGBAR);
}

}  // namespace

// Testing the larger kind is enough, since boosters have the highest values. Kinds 1 and 2 come
// out as 1, 2 when neither is a booster.
ChestItems OrderChestItems(EUseItem a, EUseItem b) {
  EUseItem lo = std::min(a, b);
  EUseItem hi = std::max(a, b);
  if (IsBooster(hi)) return {hi, lo};
  return {lo, hi};
}

ChestItems DrawChestItems() {
  // The upper bound is exclusive, as the list index drawn in ItemSetting also needs, so this gives
  // 1 to 7. A draw of 3 or more takes its partner from 1 and 2 and can't repeat itself; a draw of
  // 1 or 2 redraws the partner from 1 to 7 until it differs.
  const int a = engine::Random::Range(1, 8);
  int b = 0;
  if (a >= 3) {
    b = engine::Random::Range(1, 3);
  } else {
    do b = engine::Random::Range(1, 8);
    while (b == a);
  }
  return OrderChestItems(static_cast<EUseItem>(a), static_cast<EUseItem>(b));
}

// ---- the chest on the main screen ----

void StarChestStatus::Start() {
  // GetStar or Update may have done the first read already, and a second one would overwrite stars
  // that GetStar has counted since.
  if (!read_) Read();
}

void StarChestStatus::Read() {
  read_ = true;
  PlayerData* data = PlayerData::GetInstance();
  _totalStar = data ? data->GetTotalStarCount() : 0;
  _boxColumnCount = data ? data->StarBoxOpenCount() : 0;
  Evaluate();
}

void StarChestStatus::Update() {
  if (!read_) Read();
  PlayerData* data = PlayerData::GetInstance();
  // An opening elsewhere spends stars; the total is read again too, since
  // stars that arrived meanwhile are already in it.
  if (data && data->StarBoxOpenCount() != _boxColumnCount) Read();
}

bool StarChestStatus::CanOpen() const { return showStarCount >= showRemainStarCount; }

void StarChestStatus::ShowCount() {
  if (StarText)
    StarText->SetText(std::to_string(showStarCount) + " / " + std::to_string(showRemainStarCount));
}

void StarChestStatus::Evaluate() {
  // Opened chests are paid for out of the running total. With 20 stars a chest, 47 stars and 2
  // opened chests leave 47 - 40 = 7, shown as "7 / 20"; 65 stars leave 25, shown as "25 / 20", and
  // the chest is full.
  const int towards = _totalStar - showRemainStarCount * _boxColumnCount;
  showStarCount = std::max(towards, 0);
  ShowCount();
  if (StarGauge) StarGauge->SetFillAmount(static_cast<float>(towards) / showRemainStarCount);
  const bool full = towards >= showRemainStarCount;
  if (chestButton) chestButton->SetInteractable(full);
  if (chestAnimator) {
    if (full)
      chestAnimator->SetBool("isMove", true);
    else if (showStarCount < showRemainStarCount)
      chestAnimator->SetBool("isMove", false);
  }
}

// Raises the shown count only and leaves PlayerData alone; the next Read replaces the count with
// the stored figures.
void StarChestStatus::GetStar() {
  if (!read_) Read();
  ++showStarCount;
  ShowCount();
  if (StarGauge) StarGauge->SetFillAmount(static_cast<float>(showStarCount) / showRemainStarCount);
  if (boxParticle) GetWorld().Instantiate(boxParticle, &GetObject());
  if (animator) animator->SetTrigger("InStar");
  // The 20th star opens the button at once, with the same settings Evaluate makes for a full
  // chest, because no new Read follows an arrival.
  if (showStarCount >= showRemainStarCount) {
    if (chestAnimator) chestAnimator->SetBool("isMove", true);
    if (chestButton) chestButton->SetInteractable(true);
  }
}

PopupManager* StarChestStatus::FindManager() {
  if (!popupManager) {
    engine::Object* holder = GetWorld().FindObject("PopupManager");
    popupManager = holder ? holder->GetComponent<PopupManager>() : nullptr;
  }
  return popupManager.get();
}

void StarChestStatus::OpenStarChest() {
  // An uninteractable button marks a chest that isn't full. A status without a button skips this
  // check.
  if (chestButton && !chestButton->Interactable()) return;
  if (PopupManager* manager = FindManager())
    manager->OnClickStarChest();
  else
    engine::LogWarning("star chest: no popup manager in this scene");
}

// ---- a flying reward ----

void StarChestMoveObject::StartMove(const std::string& sprite, int type) {
  if (image) image->SetPicture(sprite);
  if (type == 1) GetObject().SetLocalRotation(-45);
  // A flight that can't run still reports a landing. Otherwise moveAnimations would never reach
  // zero and the popup would neither offer another chest nor close by itself.
  if (!startTransform || !endTransform) {
    engine::LogWarning("star chest: a flight without its start or end");
    if (starchestPopup) starchestPopup->EndMoveAnimation();
    return;
  }
  GetObject().SetActive(true);
  moving_ = true;
  StartSequence(Move());
}

engine::Sequence StarChestMoveObject::Move() {
  const engine::Vec3 from = startTransform->WorldPosition();
  const engine::Vec3 to = endTransform->WorldPosition();
  // The path is fixed on the first flight and reused when another chest is opened in the same
  // popup.
  if (!curvesBuilt_) {
    curvesBuilt_ = true;
    xPositionCurved_0.SetKeys({{0, from.x, 0, 0}, {moveTime, to.x, 0, 0}});
    yPositionCurved_0.SetKeys({{0, from.y, 0, 0}, {moveTime, to.y, 0, 0}});
  }
  if (scaleCurve_0.Keys().empty()) scaleCurve_0.SetKeys({{0, 1, 0, 0}});
  // Unscaled time keeps the flight moving while game time is slowed or stopped.
  for (float t = 0; t < moveTime; t += GetWorld().GetTime().UnscaledDeltaTime()) {
    GetObject().SetWorldPosition({xPositionCurved_0.Evaluate(t), yPositionCurved_0.Evaluate(t), from.z});
    const float s = scaleCurve_0.Evaluate(t);
    GetObject().SetLocalScale({s, s, 1});
    co_await engine::NextFrame();
  }
  // The loop stops before it samples moveTime itself, so the exact end position and final scale
  // are set here. The depth stays that of the start.
  GetObject().SetWorldPosition({to.x, to.y, from.z});
  const float s = scaleCurve_0.Evaluate(moveTime);
  GetObject().SetLocalScale({s, s, 1});
  moving_ = false;
  if (starchestPopup) starchestPopup->EndMoveAnimation();
  Play(&SoundManager::GetCoin);
}

// ---- the popup ----

void StarChestPopup::Start() { OnPopupSetting(); }

// Start calls this too, and the guard makes the setup run once; a second pass would draw and
// credit another chest.
void StarChestPopup::OnPopupSetting() {
  if (set_) return;
  set_ = true;
  if (!animator) animator = GetComponent<engine::Animator>();
  moveAnimations = static_cast<int>(moveObjects.size());
  if (!popupManager) popupManager = Manager();
  UsualOpen(userGold.get());
  ItemSetting();
}

StarChestStatus* StarChestPopup::Status() {
  if (!starChestStatus) starChestStatus = StarChestStatus::GetInstance();
  return starChestStatus.get();
}

std::string StarChestPopup::SpriteOf(EUseItem kind) const {
  for (const ItemAndSprite& entry : itemAndSprites)
    if (entry.eUseitem == kind) return entry.eUseSprite;
  return {};
}

// Without player data it returns before drawing, so no chest is counted as opened. With data,
// coins, items and the new open count are all stored here, and leaving the animation early costs
// the player nothing.
void StarChestPopup::ItemSetting() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) {
    engine::LogWarning("star chest: no player data, nothing credited");
    return;
  }
  ++opened_;
  moveAnimations = static_cast<int>(moveObjects.size());

  goldValue = 0;
  if (!getGoldList.empty())
    goldValue = getGoldList[engine::Random::Range(0, static_cast<int>(getGoldList.size()))];
  else
    engine::LogWarning("star chest: no coin amounts, the chest pays no coins");
  data->SetGold(data->Gold() + goldValue);
  if (rewardGoldText) rewardGoldText->SetText("+" + std::to_string(goldValue));

  const ChestItems items = DrawChestItems();
  rewarditem_1 = items.first;
  rewarditem_2 = items.second;
  const EUseItem kinds[2] = {items.first, items.second};
  engine::Image* shown[2] = {showItemSprite_0.get(), showItemSprite_1.get()};
  engine::Text* values[2] = {showItemValue_0.get(), showItemValue_1.get()};
  for (int slot = 0; slot < 2; ++slot) {
    const std::string sprite = SpriteOf(kinds[slot]);
    if (sprite.empty()) engine::LogWarning("star chest: no picture for item ", static_cast<int>(kinds[slot]));
    // Picture 0 belongs to the coins, so item slots 0 and 1 use pictures 1 and 2.
    if (static_cast<int>(rewardImages.size()) > slot + 1 && rewardImages[slot + 1])
      rewardImages[slot + 1]->SetPicture(sprite);
    if (shown[slot]) shown[slot]->SetPicture(sprite);
    // The text is set before the item is added. A stock of 3 reads "3" until the flight lands,
    // when EndMoveAnimation writes "4".
    if (values[slot]) values[slot]->SetText(std::to_string(data->GetStock(kinds[slot])));
    data->AddStock(kinds[slot], 1);
  }

  // Everything starts hidden because rewardItemActive looks for the first inactive entry to
  // reveal.
  for (auto& image : rewardImages)
    if (image) Show(&image->GetObject(), false);
  for (auto& text : rewardTexts)
    if (text) Show(&text->GetObject(), false);
  for (auto& effect : showParticles) Show(effect.get(), false);
  Show(closeButton.get(), false);
  // StarChestStatus::Update notices the changed count and reads again, which is how the stars get
  // spent: 65 stars go from 25 towards the next chest to 5.
  data->SetStarBoxOpenCount(data->StarBoxOpenCount() + 1);
}

void StarChestPopup::Fire(const std::string& trigger) {
  if (animator) animator->SetTrigger(trigger);
}

void StarChestPopup::AnimationStart() {
  Fire("Open");
  if (userGold) userGold->GetRewardGold(goldValue);
}

// Reveals one picture and one caption a call, in list order. The three events of the Open clip
// thus show the coins, the first item and the second item.
void StarChestPopup::rewardItemActive() {
  for (auto& image : rewardImages)
    if (image && !image->GetObject().ActiveSelf()) {
      Show(&image->GetObject(), true);
      break;
    }
  for (auto& text : rewardTexts)
    if (text && !text->GetObject().ActiveSelf()) {
      Show(&text->GetObject(), true);
      break;
    }
}

void StarChestPopup::ObjectsMove() {
  Fire("Clame");
  StartSequence(Flights());
}

// Launches come 0.2 seconds apart. EndMoveAnimation tells rewards apart by landing order alone, so
// flights need equal durations, or at least must land in the order they left.
engine::Sequence StarChestPopup::Flights() {
  co_await engine::NextFrame();
  for (size_t i = 0; i < moveObjects.size(); ++i) {
    if (i > 0) co_await engine::WaitRealSeconds(kFlightGap);
    std::string sprite;
    if (i < rewardImages.size() && rewardImages[i]) sprite = rewardImages[i]->Picture();
    if (moveObjects[i])
      moveObjects[i]->StartMove(sprite, 0);
    else
      EndMoveAnimation();
  }
}

// The open button is hidden here and brought back by the OneMore clip, so this event has to come
// before the last landing.
void StarChestPopup::ButtonActive() {
  Show(closeButton.get(), true);
  Show(openButton.get(), false);
}

void StarChestPopup::EndMoveAnimation() {
  if (moveAnimations <= 0) return;
  // With three flights the counter drops from 3 to 2 on the first landing, giving 3 - 2 = 1; the
  // next two give 2 and 3, for the first and second item.
  const int landed = static_cast<int>(moveObjects.size()) - --moveAnimations;
  PlayerData* data = PlayerData::GetInstance();
  auto effect = [this](size_t i) {
    if (i < showParticles.size()) Show(showParticles[i].get(), true);
  };
  if (landed == 1) {
    if (popupManager) popupManager->GoldRefresh();
    effect(0);
  } else if (landed == 2) {
    if (showItemValue_0 && data) showItemValue_0->SetText(std::to_string(data->GetStock(rewarditem_1)));
    effect(1);
  } else if (landed == 3) {
    if (showItemValue_1 && data) showItemValue_1->SetText(std::to_string(data->GetStock(rewarditem_2)));
    effect(2);
  }
  if (moveAnimations == 0) {
    // CanOpen sees the stars left after this chest, provided the status has updated since
    // ItemSetting raised the open count.
    StarChestStatus* status = Status();
    if (status && status->CanOpen())
      Fire("OneMore");
    else
      OffPopupSetting();  // fires "Close"
  }
}

// ItemSetting must run before the trigger: it restores the flight count and hides the old rewards
// and the close button, which also blocks the back key until ButtonActive.
void StarChestPopup::OneMoreOpen() {
  OnButtonClick();
  ItemSetting();
  Show(openButton.get(), false);
  Fire("Open");
}

void StarChestPopup::OneMoreClose() {
  OnButtonClick();
  OffPopupSetting();
}

// The last landing, the close button and the back key can all lead here, so the flag keeps the
// sound and the coin counter's removal from happening twice. With an animator, the Close state
// carries the DestroyThis behaviour; without one, the popup destroys itself directly.
void StarChestPopup::OffPopupSetting() {
  if (closing_) return;
  closing_ = true;
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->Popup_Off);
  if (popupManager) {
    popupManager->SetNotchHighlight(false);
    if (userGold) popupManager->GoldRemove(userGold.get());
  }
  if (animator)
    animator->SetTrigger("Close");
  else
    DestroySelf();
}

void StarChestPopup::PressedBackKey() {
  if (closeButton && closeButton->ActiveSelf()) OffPopupSetting();
}

// These names must match the events set on the clips in AddPopupAnimator; an unknown name is
// ignored.
void StarChestPopup::OnAnimationEvent(const std::string& name) {
  if (name == "AnimationStart") AnimationStart();
  if (name == "rewardItemActive") rewardItemActive();
  if (name == "ObjectsMove") ObjectsMove();
  if (name == "ButtonActive") ButtonActive();
}

}  // namespace game
