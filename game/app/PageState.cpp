/*
 * Gives a web page two JSON entry points into the running game. The state callback gathers a
 * snapshot of scene, stage, balls, score and popup from whichever managers exist at that moment.
 * The command callback either turns a name into window pixels, so that the page can point at the
 * object, or switches the language. Name lookup goes through Named, which prefers the popup on top
 * to the scene beneath it. Failures come back as an "error" key in the answer.
 */
#include "game/app/PageState.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/app/PageQuery.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "game/app/AutoPlayer.h"
#include "engine/scene/SceneManager.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/boot/IntroController.h"
#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/SectionMap.h"
#include "game/scenes/map/StageButton.h"
#include "game/services/LanguageManager.h"
#include "game/stage/GameBlock.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace game {
namespace {

engine::Object* TopPopup() {
  PopupManager* popups = PopupManager::GetInstance();
  return popups ? popups->TopPopup() : nullptr;
}

// What a name stands for on screen: "play" (the title's Play), "stage:N"
// (stage N's button on the map), "choice" (the way on of the popup on
// top), else an object of that name in the popup on top or anywhere.
engine::Object* Named(engine::World& world, const std::string& name) {
  if (name == "play") {
    IntroController* intro = world.FindObjectOfType<IntroController>();
    return intro ? intro->GetObject().Find("Play") : nullptr;
  }
  // The prefix is six characters long, so "stage:12" leaves "12" and n is 12. Text that does not
  // start with a number gives 0.
  if (name.rfind("stage:", 0) == 0) {
    int n = std::atoi(name.c_str() + 6);
    StageButton* button = nullptr;
    if (auto* map = world.FindObjectOfType<DynamicScrollList>()) button = map->ButtonOfStage(n);
    // The second list is searched only when the first gave no button.
    if (auto* sections = button ? nullptr : world.FindObjectOfType<DynamicScrollList_Wobbleton>())
      button = sections->ButtonOfStage(n);
    return button ? &button->GetObject() : nullptr;
  }
  engine::Object* top = TopPopup();
  if (name == "choice") return top ? AutoPlayer::ChoiceOn(*top) : nullptr;
  // The popup comes first, so a name used both there and in the scene means the one in the popup.
  if (top)
    if (engine::Object* found = top->FindDescendant(name)) return found;
  for (engine::Object* root : world.Roots()) {
    if (root->Name() == name) return root;
    if (engine::Object* found = root->FindDescendant(name)) return found;
  }
  return nullptr;
}

}  // namespace

// Both callbacks hold the world by reference, so it must outlive their use.
void InstallPageQueries(engine::World& world) {
  engine::PageQuery::SetState([&world] {
    nlohmann::json s;
    s["scene"] = world.Scenes().ActiveSceneName();
    s["stage"] = StageStatus::StageNumber;
    s["time"] = world.GetTime().GameTime();
    int balls = 0, moving = 0;
    if (BallManager* manager = BallManager::GetInstance()) {
      for (Ball* ball : manager->Balls()) {
        ++balls;
        if (ball->IsMove()) ++moving;
      }
    }
    s["balls"] = balls;
    s["ballsMoving"] = moving;
    s["blocks"] = world.FindObjectsOfType<GameBlock>().size();
    // Without a stage manager "score" and "cleared" are left out, whereas the ball counts above
    // are still sent as 0.
    if (StageManager* stage = StageManager::GetInstance()) {
      s["score"] = stage->Score();
      s["cleared"] = stage->IsClear();
    }
    if (LanguageManager* languages = LanguageManager::GetInstance()) s["language"] = languages->GetLanguages();
    engine::Object* top = TopPopup();
    s["popup"] = top ? top->Name() : "";
    s["title"] = world.FindObjectOfType<IntroController>() != nullptr;
    return s.dump();
  });
  engine::PageQuery::SetCommand([&world](const std::string& name, const std::string& arg) {
    nlohmann::json answer;
    if (name == "where") {
      // Window pixels of the object's centre: the viewport sits centred.
      engine::Object* target = Named(world, arg);
      // An object that exists but is inactive is answered like a missing one.
      if (!target || !target->ActiveInHierarchy()) {
        answer["error"] = "nothing called \"" + arg + "\" on screen";
      } else {
        const engine::EventSystem& events = world.Events();
        engine::Vec2 at = events.WorldToViewport(target->WorldPosition().xy());
        engine::Vec2 screen = engine::Device::ScreenSize();
        // The margins are split evenly: a 1000 wide screen with a 450 wide viewport gives a left
        // of 275.
        float left = (screen.x - events.ViewportWidth()) * 0.5f, top = (screen.y - events.ViewportHeight()) * 0.5f;
        answer["x"] = left + at.x;
        // Viewport y grows upwards and window y downwards, hence the flip: with no top margin and
        // a height of 800, 200 becomes 600.
        answer["y"] = top + events.ViewportHeight() - at.y;
      }
    } else if (name == "language") {
      LanguageManager* languages = LanguageManager::GetInstance();
      int n = 0;
      // Ids start at 1, which leaves n = 0 to mean that neither form of a language's name matched.
      for (int i = 1; i <= LanguageManager::kLanguageCount; ++i)
        if (LanguageManager::NameOf(i, false) == arg || LanguageManager::NameOf(i, true) == arg) n = i;
      if (!languages || n == 0) {
        answer["error"] = "no language \"" + arg + "\"";
      } else {
        languages->SetLanguage(n);
        answer["language"] = languages->GetLanguages();
      }
    } else {
      answer["error"] = "unknown command \"" + name + "\"";
    }
    return answer.dump();
  });
}

}  // namespace game
