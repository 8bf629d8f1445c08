/*
 * Reacts to animation state changes on the object that owns the animator, and turns numbered
 * animation events into sounds. Leaving a state destroys or hides that object or its parent, or
 * first ends a coin-gain popup found on it; entering one can make an item shine. The destroying
 * exits share one helper that tolerates a missing or already destroyed object, and the popup and
 * shining lookups share one component search.
 */
#include "game/scenes/AnimationBehaviours.h"

#include "engine/core/World.h"
#include "game/scenes/SoundManager.h"

namespace game {
namespace {

// Accepts null because a root object has no parent to pass, and skips an object already destroyed
// so that a second exit does not ask the world again.
void DestroyObject(engine::Object* o) {
  if (o && !o->IsDestroyed()) o->GetWorld().Destroy(o);
}

// T may be a plain interface such as Shining that is no component itself, so each component is
// cast at run time; the first match in component order wins.
template <typename T>
T* FindOn(engine::Object& o) {
  for (auto& c : o.Components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

}  // namespace

void DestroyThis::OnStateExit(engine::Animator& a, const std::string&) { DestroyObject(&a.GetObject()); }
void EventAnim::OnStateExit(engine::Animator& a, const std::string&) { DestroyObject(&a.GetObject()); }
void DestroyParent::OnStateExit(engine::Animator& a, const std::string&) {
  DestroyObject(a.GetObject().Parent());
}
void SetActiveThis::OnStateExit(engine::Animator& a, const std::string&) { a.GetObject().SetActive(false); }
void SetActiveParent::OnStateExit(engine::Animator& a, const std::string&) {
  if (engine::Object* parent = a.GetObject().Parent()) parent->SetActive(false);
}

void DailyBonusEvent::OnStateExit(engine::Animator& a, const std::string&) {
  engine::Object& o = a.GetObject();
  // Taken before End(), which may destroy the object: afterwards the token, not o, tells whether
  // it is still there to destroy.
  auto token = o.Token();
  if (CoinGainEnd* popup = FindOn<CoinGainEnd>(o)) popup->End();
  if (!token->gone) DestroyObject(&o);
}

void CallShining::OnStateEnter(engine::Animator& a, const std::string&) {
  engine::Object& o = a.GetObject();
  Shining* item = FindOn<Shining>(o);
  // The object's own component wins; otherwise direct children are tried in order, without going
  // deeper.
  if (!item)
    for (engine::Object* child : o.Children())
      if ((item = FindOn<Shining>(*child))) break;
  if (item) item->Shine();
}

bool AnimationListener::Play(int num) {
  SoundManager* s = SoundManager::GetInstance();
  if (!s) return false;
  // The switch picks a member, not a clip, so the clip is read from the live manager only at the
  // end: 27 selects GetStarInPlay, while 10 has no case and returns false.
  AudioClip SoundManager::*clip = nullptr;
  switch (num) {
    case 0:
      clip = &SoundManager::DailyBonus;
      break;
    case 1:
      clip = &SoundManager::GetCoin;
      break;
    case 2:
      clip = &SoundManager::StarBoxComing;
      break;
    case 3:
      clip = &SoundManager::StarBoxClose;
      break;
    case 4:
      clip = &SoundManager::StarBoxGetItem;
      break;
    case 5:
      clip = &SoundManager::Popup;
      break;
    case 6:
      clip = &SoundManager::PopupShop;
      break;
    case 7:
      clip = &SoundManager::ButtonPush;
      break;
    case 8:
      clip = &SoundManager::MissionPopupOpen;
      break;
    case 9:
      clip = &SoundManager::MissionPopupClose;
      break;
    case 13:
      clip = &SoundManager::BlockDestroy;
      break;
    case 27:
      clip = &SoundManager::GetStarInPlay;
      break;
    case 28:
      clip = &SoundManager::UseHammer;
      break;
    case 30:
      clip = &SoundManager::ClearFirework;
      break;
    case 31:
      clip = &SoundManager::ClearBravo;
      break;
    case 32:
      clip = &SoundManager::ClearStar;
      break;
    case 33:
      clip = &SoundManager::ClearPopup;
      break;
    case 34:
      clip = &SoundManager::FailPopup;
      break;
    case 64:
      clip = &SoundManager::RouletteSpin;
      break;
    case 65:
      clip = &SoundManager::RouletteItem;
      break;
    case 69:
      clip = &SoundManager::PlayButtonPush;
      break;
    case 70:
      clip = &SoundManager::StageButtonPush;
      break;
    case 72:
      clip = &SoundManager::Item_0;
      break;
    case 73:
      clip = &SoundManager::Item_1;
      break;
    case 74:
      clip = &SoundManager::Item_2;
      break;
    case 75:
      clip = &SoundManager::ClearStar;
      break;
    case 76:
      clip = &SoundManager::ShowStar;
      break;
    case 77:
      clip = &SoundManager::Snap;
      break;
    case 78:
      clip = &SoundManager::Popup;
      break;
    case 79:
      clip = &SoundManager::Popup_Off;
      break;
    default:
      return false;
  }
  s->Play(s->*clip);
  return true;
}

}  // namespace game
