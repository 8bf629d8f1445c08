#include "game/app/AutoPlayer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/util/Random.h"
#include "game/economy/shop/ShopPopup.h"
#include "game/economy/weekly/WeeklyBonusPop.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/BoardFrame.h"
#include "game/play/DropGold.h"
#include "game/play/DropItem.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"
#include "game/play/UseItemButton.h"
#include "game/popups/result/ClearPopups.h"
#include "game/popups/result/FailPopups.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupSetting.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/boot/IntroController.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/SectionMap.h"
#include "game/scenes/map/StageButton.h"
#include "game/scenes/map/StageInfoPop.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/purchase/Purchaser.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageManager.h"
#include "game/editor/EditorManager.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/AdUnit.h"
#include "platform/store/StoreKit.h"

namespace game {
namespace {
// The board holder's bottom edge sits on the canvas's bottom edge, and the
// touch area spans the canvas's width: canvas x = board x + 375.
constexpr float kHalfWidth = 375.0f;
constexpr float kSteerY = 60.0f;     // where the finger rests, in the control strip
constexpr float kThinkTime = 0.6f;   // a pause before each launch, like a person's
constexpr float kReadTime = 1.0f;    // how long a page is looked at before the tap
constexpr float kItemEvery = 14.0f;  // seconds of play between two use-items
constexpr float kSafeSteps = 90.0f;  // a ball this many steps away leaves time for other things
}  // namespace

AutoPlayer* AutoPlayer::Create(engine::World& world) {
  engine::Object* o = world.CreateObject("AutoPlayer");
  o->SetDontDestroyOnLoad(true);
  return o->AddComponent<AutoPlayer>();
}

float AutoPlayer::PredictCrossingX(engine::Vec2 position, engine::Vec2 direction, float lineY, float radius) {
  if (direction.y >= 0) return position.x;
  float x = position.x + direction.x / -direction.y * (position.y - lineY);
  // Fold the straight path back into the corridor between the walls.
  float lo = board::kLeftWall + radius, hi = board::kRightWall - radius, span = hi - lo;
  if (span <= 0) return 0;
  float t = std::fmod(x - lo, 2 * span);
  if (t < 0) t += 2 * span;
  return t <= span ? lo + t : hi - (t - span);
}

void AutoPlayer::Press(engine::Vec2 p) {
  GetWorld().Events().QueueCanvasPointer(engine::PointerAction::Down, p);
  pressed_ = true;
  last_ = p;
}
void AutoPlayer::Drag(engine::Vec2 p) {
  GetWorld().Events().QueueCanvasPointer(engine::PointerAction::Move, p);
  last_ = p;
}
void AutoPlayer::Release(engine::Vec2 p) {
  GetWorld().Events().QueueCanvasPointer(engine::PointerAction::Up, p);
  pressed_ = false;
}

engine::Vec2 AutoPlayer::BlocksCentre(engine::Vec2 fallback) {
  BallManager* balls = BallManager::GetInstance();
  engine::Object* holder = balls && balls->GetBall() ? balls->GetBall()->GetObject().Parent() : nullptr;
  if (!holder) return fallback;
  const std::vector<GameBlock*>& blocks = blocks_.Of(GetWorld());
  if (spotsHolder_ != holder || spotsHolderStamp_ != holder->TransformStamp()) {
    spots_.clear();
    spotBlocks_.clear();
    spotsHolder_ = holder;
    spotsHolderStamp_ = holder->TransformStamp();
  }
  if (spotsVersion_ != blocks_.Version() || spots_.size() != blocks.size()) {
    // Blocks come and go (mobs, breaks) while the rest keep their order:
    // carry their spots over. A new block at a freed one's address has a
    // stamp of its own, so its spot is worked out afresh all the same.
    constexpr size_t kLookAhead = 32;
    std::vector<BlockSpot> spots(blocks.size());
    size_t j = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
      for (size_t k = j; k < spotBlocks_.size() && k < j + kLookAhead; ++k)
        if (spotBlocks_[k] == blocks[i]) {
          spots[i] = spots_[k];
          j = k + 1;
          break;
        }
    spots_ = std::move(spots);
    spotBlocks_.assign(blocks.begin(), blocks.end());
    spotsVersion_ = blocks_.Version();
  }
  engine::Vec2 sum;
  int n = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    GameBlock* block = blocks[i];
    if (block->Property().color == EColor::BARRICADE) continue;
    BlockSpot& spot = spots_[i];
    // Stamps are never 0, so a fresh spot is always worked out.
    if (spot.stamp != block->GetObject().TransformStamp()) {
      spot.local = holder->WorldToLocal(block->GetObject().WorldPosition().xy());
      spot.stamp = block->GetObject().TransformStamp();
    }
    sum += spot.local;
    ++n;
  }
  return n ? sum / static_cast<float>(n) : fallback;
}

float AutoPlayer::SteeringTarget(float paddleHalfWidth) {
  BallManager* balls = BallManager::GetInstance();
  if (!balls) return 0;
  engine::Object* paddle =
      PlayerManager::GetInstance() ? &PlayerManager::GetInstance()->GetObject() : nullptr;
  float lineY = paddle ? paddle->LocalPosition().y : 250.0f;
  const Ball* chosen = nullptr;
  float soonest = 1e9f;
  for (const Ball* ball : balls->Balls()) {
    if (!ball->IsMove()) continue;
    engine::Vec2 p = ball->GetObject().LocalPosition().xy();
    engine::Vec2 v = ball->MoveForce();
    // Steps until it reaches the paddle; rising balls count as later.
    float steps = v.y < 0 ? (p.y - lineY) / -v.y : 1e6f + (1040.0f - p.y);
    if (steps < soonest) {
      soonest = steps;
      chosen = ball;
    }
  }
  if (!chosen) return paddle ? paddle->LocalPosition().x : 0;
  engine::Vec2 p = chosen->GetObject().LocalPosition().xy();
  engine::Vec2 v = chosen->MoveForce();
  float radius = chosen->GetObject().Size().x * 0.5f * chosen->GetObject().LocalScale().x;
  float hitX = PredictCrossingX(p, v, lineY, radius);
  // Choose the bounce: the paddle's offset from the ball sets the angle.
  engine::Vec2 centre = BlocksCentre({0, 900});
  float wanted = std::atan2(centre.x - hitX, centre.y - lineY) * engine::kRadToDeg;
  wanted = engine::Clamp(wanted + engine::Random::Range(-8.0f, 8.0f), -50.0f, 50.0f);
  return hitX - wanted / 60.0f * paddleHalfWidth;
}

namespace {

// The continue offer the player went shopping for, and whether the coins
// are still to be bought.
struct ShopVisitState {
  engine::Ref<engine::Object> offer;
  bool buy = false;
};

ShopVisitState& ShopVisit() {
  static ShopVisitState state;
  return state;
}

// Only a store set to answer by itself is used: the built-in player never
// presses Buy on a real sheet.
bool StoreAnswersItself() {
  Purchaser* purchaser = Purchaser::GetInstance();
  return purchaser && purchaser->IsInitialized() &&
         platform::store::StoreKit::Controls().outcome != platform::store::Outcome::Ask;
}

}  // namespace

engine::Object* AutoPlayer::ChoiceOn(engine::Object& popup) {
  // The way on a person takes: start the stage, the next one after a clear,
  // a continue while the coins last, then a replay.
  if (popup.GetComponent<StageInfoPop>()) return popup.FindDescendant("Start");
  if (popup.GetComponent<MissionClearPopup>()) {
    engine::Object* next = popup.FindDescendant("Next");
    return next && next->ActiveInHierarchy() ? next : popup.FindDescendant("Map");
  }
  if (popup.GetComponent<MissionFailPopup>()) return popup.FindDescendant("Replay");
  // The calendar waits for Collect; once it is paid it closes by itself.
  if (auto* weekly = popup.GetComponent<WeeklyBonusPop>()) {
    engine::Object* collect = weekly->ConfirmButton.get();
    return collect && collect->ActiveInHierarchy() && !weekly->RevealStarted() ? collect : nullptr;
  }
  if (auto* terms = popup.GetComponent<PrivacyPolicyPopup>()) {
    // Every box ticked, one press at a time, then Agree.
    for (const auto& box : terms->_toggleList)
      if (box && !box->IsOn()) return &box->GetObject();
    return popup.FindDescendant("Agree");
  }
  if (popup.GetComponent<BuyToRemainMovePopup>()) {
    engine::Object* coins = popup.FindDescendant("GoldContinue");
    PlayerData* data = PlayerData::GetInstance();
    bool affordable = data && data->Gold() >= BuyToRemainMovePopup::kContinuePrice;
    if (coins && coins->ActiveInHierarchy() && affordable) return coins;
    // Short of coins, with a store that answers for the player: the coin
    // continue opens the shop, once per offer.
    if (coins && coins->ActiveInHierarchy() && StoreAnswersItself() && ShopVisit().offer != &popup) return coins;
    // Without the coins, the video continue while it is on offer.
    engine::Object* video = popup.FindDescendant("VideoContinue");
    AdsManager* ads = AdsManager::GetInstance();
    if (video && video->ActiveInHierarchy() && ads && ads->IsNewVideoLoaded(ERewardType::CONTINUE))
      return video;
    return popup.FindDescendant("Close");
  }
  if (auto* shop = popup.GetComponent<ShopPopup>()) {
    Purchaser* purchaser = Purchaser::GetInstance();
    platform::store::StoreClient* store = purchaser ? purchaser->Store() : nullptr;
    // The store's sheet is up: it answers by itself.
    if (store && store->IsPurchasing()) return nullptr;
    PlayerData* data = PlayerData::GetInstance();
    bool shortOfCoins = data && data->Gold() < BuyToRemainMovePopup::kContinuePrice;
    if (shortOfCoins && ShopVisit().buy) {
      if (shop->ShownList() != EShopKind::COIN) return popup.FindDescendant("CoinTab");
      // The smallest pack is enough for a continue.
      engine::Object* row = popup.FindDescendant("Coins_5");
      engine::Object* price = row ? row->Find("Price") : nullptr;
      if (price && price->ActiveInHierarchy()) return price;
    }
    if (shortOfCoins && purchaser && purchaser->QueuedReports() > 0) return nullptr;
    return popup.FindDescendant("Close");
  }
  if (platform::ads::FullScreenAd* ad = platform::ads::AdScreen::InFront(); ad && ad->View() == &popup) {
    // An interstitial is closed as soon as it lets; a video is watched to
    // its end first.
    auto* video = dynamic_cast<platform::ads::RewardedVideo*>(ad);
    engine::Object* close = ad->CloseButton();
    return close && (!video || video->Earned()) ? close : nullptr;
  }
  return nullptr;
}

void AutoPlayer::Tap(engine::Object& target) {
  engine::Vec2 at = GetWorld().Events().WorldToViewport(target.WorldPosition().xy());
  GetWorld().Events().QueueViewportPointer(engine::PointerAction::Down, at, kPopupPointer);
  GetWorld().Events().QueueViewportPointer(engine::PointerAction::Up, at, kPopupPointer);
}

bool AutoPlayer::AnswerPopup() {
  PopupManager* popups = PopupManager::GetInstance();
  engine::Object* top = popups ? popups->TopPopup() : nullptr;
  // An advertisement in front holds everything else until it is closed.
  platform::ads::FullScreenAd* ad = platform::ads::AdScreen::InFront();
  if (ad && ad->View()) {
    top = ad->View();
    if (!ChoiceOn(*top)) {
      if (pressed_) Release(last_);
      menuWait_ = 0;
      return true;
    }
  }
  if (!top || !ChoiceOn(*top)) return false;
  if (pressed_) Release(last_);
  // Looked at a moment, then pressed; a press that lands while the buttons
  // are still coming in or touch is locked is simply made again.
  menuWait_ += GetWorld().GetTime().UnscaledDeltaTime();
  if (menuWait_ < kMenuLookTime) return true;
  menuWait_ = 0;
  if (engine::Object* choice = ChoiceOn(*top)) {
    // A button scrolled out of sight is scrolled to first, as a finger would.
    if (ScrollIntoView(*choice)) return true;
    NoteShopping(*top, *choice);
    Tap(*choice);
  }
  return true;
}

bool AutoPlayer::ScrollIntoView(engine::Object& target) {
  engine::ScrollView* scroll = nullptr;
  for (engine::Object* o = target.Parent(); o && !scroll; o = o->Parent()) scroll = o->GetComponent<engine::ScrollView>();
  if (!scroll || !scroll->Content()) return false;
  engine::Object& view = scroll->GetObject();
  const float y = view.WorldToLocal(target.WorldPosition().xy()).y;
  const float half = view.Size().y / 2 - target.Size().y / 2;
  if (y >= -half && y <= half) return false;
  scroll->SetOffset(scroll->Offset() - y);
  return true;
}

void AutoPlayer::NoteShopping(engine::Object& popup, engine::Object& choice) {
  PlayerData* data = PlayerData::GetInstance();
  bool shortOfCoins = data && data->Gold() < BuyToRemainMovePopup::kContinuePrice;
  if (popup.GetComponent<BuyToRemainMovePopup>() && choice.Name() == "GoldContinue" && shortOfCoins)
    ShopVisit() = {engine::Ref<engine::Object>(&popup), true};
  else if (popup.GetComponent<ShopPopup>() && choice.Name() == "Price")
    ShopVisit().buy = false;
}

void AutoPlayer::TapMenus() {
  // Outside a stage: press Play on the title and the next stage on the map,
  // each after a moment's look and only while no popup is in the way.
  if (AnswerPopup()) return;
  PopupManager* popups = PopupManager::GetInstance();
  if (popups && popups->TopPopup()) {
    menuWait_ = 0;
    return;
  }
  menuWait_ += GetWorld().GetTime().UnscaledDeltaTime();
  if (menuWait_ < kMenuLookTime) return;
  menuWait_ = 0;
  engine::Object* target = nullptr;
  IntroController* intro = intro_.FirstOf(GetWorld());
  if (intro && intro->IsOpenStart() && !intro->IsClickButton()) {
    target = intro->GetObject().Find("Play");
  } else if (!intro) {
    // The map: the button of the next stage, or the last one once every
    // stage is cleared.
    DynamicScrollList* map = map_.FirstOf(GetWorld());
    StageButton* next = map ? map->NextStageButton() : nullptr;
    if (map && !next) next = map->ButtonOfStage(map->totalStage);
    if (auto* sections = map ? nullptr : GetWorld().FindObjectOfType<DynamicScrollList_Wobbleton>()) {
      next = sections->NextStageButton();
      if (!next) next = sections->ButtonOfStage(sections->totalStage);
    }
    if (next) target = &next->GetObject();
  }
  if (target) Tap(*target);
}

float AutoPlayer::StepsToNextCatch(float lineY) const {
  BallManager* balls = BallManager::GetInstance();
  float soonest = 1e9f;
  if (!balls) return soonest;
  for (const Ball* ball : balls->Balls()) {
    if (!ball->IsMove()) continue;
    engine::Vec2 p = ball->GetObject().LocalPosition().xy();
    engine::Vec2 v = ball->MoveForce() / engine::kCanvasScale;  // board units per step
    float steps = v.y < 0 ? (p.y - lineY) / -v.y : (1040.0f - p.y) / std::fmax(v.y, 1e-3f) + 1040.0f / 10.0f;
    soonest = std::fmin(soonest, steps);
  }
  return soonest;
}

bool AutoPlayer::DropWorthCatching(float lineY, float* x) {
  if (StepsToNextCatch(lineY) < kSafeSteps) return false;
  float lowest = 1e9f;
  bool found = false;
  auto consider = [&](const engine::Object& o) {
    engine::Vec2 p = o.LocalPosition().xy();
    if (p.y < lineY || p.y > lowest) return;
    lowest = p.y;
    *x = p.x;
    found = true;
  };
  for (DropItem* drop : drops_.Of(GetWorld()))
    if (drop->Item() != EDropItem::SHORTBAR) consider(drop->GetObject());
  for (DropGold* coin : coins_.Of(GetWorld())) consider(coin->GetObject());
  return found;
}

bool AutoPlayer::TapOwnedItem() {
  PlayerData* data = PlayerData::GetInstance();
  if (!data) return false;
  for (UseItemButton* button : itemButtons_.Of(GetWorld())) {
    int owned = 0;
    switch (button->Item()) {
      case EUseItem::BIGBALL:
        owned = data->ItemBigBall();
        break;
      case EUseItem::FIREBALL:
        owned = data->ItemFireBall();
        break;
      case EUseItem::LIGHTNINGBALL:
        owned = data->ItemLightningBall();
        break;
      case EUseItem::MISSILE:
        owned = data->ItemMissile();
        break;
      default:
        break;
    }
    if (owned <= 0) continue;
    // The button's centre in canvas units, where a finger would land.
    engine::Vec2 world = button->GetObject().WorldPosition().xy();
    engine::Vec2 canvas{world.x / engine::kCanvasScale + kHalfWidth, world.y / engine::kCanvasScale + 667.0f};
    Press(canvas);
    Release(canvas);
    return true;
  }
  return false;
}

void AutoPlayer::Update() {
  StageManager* stage = StageManager::GetInstance();
  TouchBoard* touch = TouchBoard::GetInstance();
  BallManager* balls = BallManager::GetInstance();
  PlayerManager* paddle = PlayerManager::GetInstance();
  if (!stage) {
    if (EditorManager* editor = EditorManager::GetInstance()) {
      PlayEditor(*editor);
      return;
    }
    TapMenus();
    return;
  }
  if (stage != stage_.get()) {
    // A new stage (the next one, or a replay): start from the aim again.
    stage_ = stage;
    if (pressed_) Release(last_);
    phase_ = Phase::Waiting;
    waited_ = sinceItem_ = readingTime_ = popupWait_ = 0;
  }
  if (!touch || !balls || !paddle) return;
  if (AnswerPopup()) return;
  if (!stage->IsClear() && !stage->IsLost() && !stage->MoveAble()) {
    // A page over the stage (mission guide, tutorial): read it, then tap.
    PopupManager* popups = PopupManager::GetInstance();
    engine::Object* top = popups ? popups->TopPopup() : nullptr;
    if (top && top->GetComponent<PopupSetting>()) {
      popupWait_ += GetWorld().GetTime().UnscaledDeltaTime();
      if (popupWait_ >= kPopupReadTime) {
        popupWait_ = 0;
        engine::Vec2 centre{engine::kCanvasWidth * 0.5f, engine::kCanvasHeight * 0.5f};
        GetWorld().Events().QueueCanvasPointer(engine::PointerAction::Down, centre, kPopupPointer);
        GetWorld().Events().QueueCanvasPointer(engine::PointerAction::Up, centre, kPopupPointer);
      }
      return;
    }
  }
  popupWait_ = 0;
  if (stage->IsClear() || stage->IsLost()) {
    if (pressed_) Release(last_);
    return;
  }
  if (!stage->MoveAble()) {
    // A guide or tutorial page is showing: read it a moment, then tap the
    // middle of the screen to go on, as a person would.
    if (pressed_) Release(last_);
    readingTime_ += GetWorld().GetTime().UnscaledDeltaTime();
    if (readingTime_ >= kReadTime) {
      readingTime_ = 0;
      engine::Vec2 middle{kHalfWidth, 667};
      Press(middle);
      Release(middle);
    }
    return;
  }
  readingTime_ = 0;
  PlayBoard(touch, balls, paddle);
}

void AutoPlayer::PlayEditor(EditorManager& editor) {
  if (editorDone_) return;
  if (!editor.IsTesting()) {
    if (pressed_) Release(last_);
    phase_ = Phase::Waiting;
    waited_ = 0;
    editor.TestGame();
    return;
  }
  if (editor.TestCleared()) {
    if (pressed_) Release(last_);
    editor.EndTest();
    editor.SaveNow();
    editorDone_ = true;
    return;
  }
  TouchBoard* touch = TouchBoard::GetInstance();
  BallManager* balls = BallManager::GetInstance();
  PlayerManager* paddle = PlayerManager::GetInstance();
  if (touch && balls && paddle) PlayBoard(touch, balls, paddle);
}

void AutoPlayer::PlayBoard(TouchBoard* touch, BallManager* balls, PlayerManager* paddle) {
  float dt = GetWorld().GetTime().DeltaTime();

  if (!touch->IsStart()) {
    switch (phase_) {
      case Phase::Playing:
      case Phase::ItemBarOpen:
      case Phase::ItemChosen:
        // The life ended with the finger down; lift it before aiming again.
        if (pressed_) Release(last_);
        phase_ = Phase::Waiting;
        waited_ = 0;
        return;
      case Phase::Waiting:
        waited_ += dt;
        if (waited_ < kThinkTime) return;
        // Aim above the ball, a little to one side.
        aim_ = {kHalfWidth + engine::Random::Range(-220.0f, 220.0f), 760.0f};
        Press(aim_);
        phase_ = Phase::Aiming;
        return;
      case Phase::Aiming:
        Drag(aim_);
        phase_ = Phase::Launching;
        return;
      case Phase::Launching:
        Release(aim_);
        phase_ = Phase::Playing;
        return;
    }
  }

  switch (phase_) {
    case Phase::ItemBarOpen:
      // The finger is up and the bar is open: choose an item.
      phase_ = TapOwnedItem() ? Phase::ItemChosen : Phase::Playing;
      if (phase_ == Phase::ItemChosen) return;
      break;
    case Phase::ItemChosen:
      phase_ = Phase::Playing;  // touching again resumes full speed below
      break;
    default:
      phase_ = Phase::Playing;
  }
  if (balls->GetBallCount() == 0) {
    // Between lives: lift the finger so the next touch aims again.
    if (pressed_) Release(last_);
    return;
  }
  engine::Object& p = paddle->GetObject();
  float lineY = p.LocalPosition().y;
  sinceItem_ += dt;
  if (sinceItem_ >= kItemEvery && pressed_ && StepsToNextCatch(lineY) >= kSafeSteps) {
    sinceItem_ = 0;
    Release(last_);  // lifting the finger opens the item bar
    phase_ = Phase::ItemBarOpen;
    return;
  }
  float half = p.Size().x * 0.5f * std::fabs(p.LocalScale().x);
  float dropX = 0;
  float wanted = DropWorthCatching(lineY, &dropX) ? dropX : SteeringTarget(half);
  float target = engine::Clamp(wanted, -kHalfWidth + 1, kHalfWidth - 1);
  // A board shrunk to fit the screen has a narrower strip under it.
  float strip = 2 * kHalfWidth;
  if (TouchBoard* touch = TouchBoard::GetInstance())
    if (touch->AreaWidth() > 0) strip = touch->AreaWidth();
  engine::Vec2 point{kHalfWidth + target * strip / (2 * kHalfWidth), kSteerY};
  if (!pressed_)
    Press(point);
  else
    Drag(point);
}

}  // namespace game
