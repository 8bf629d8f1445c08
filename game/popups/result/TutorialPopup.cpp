/*
 * Looks up the page for the current stage, then either lays a demonstration over the board or
 * fills the entry slots of the panel. Opening tells the stage manager and pauses the music; Finish
 * undoes both. A close request counts only once the close delay has set isDestroy. On stage 1 the
 * first accepted close merely sets isNext, which lets the running Demonstration move on to its
 * second page, and the next accepted one finishes. A stage without a page goes straight through to
 * Finish.
 */
#include "game/popups/result/TutorialPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "game/play/Ball.h"
#include "game/play/BallManager.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"
#include "game/scenes/ShowObject.h"
#include "game/scenes/SoundManager.h"
#include "game/stage/BlockManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageStatus.h"

namespace game {
// The values are kind, entries, first number, height reduction and note term. The item pages
// follow on from each other: stage 4 shows five entries from 8, so 8 to 12, and stage 5 starts at
// 13. A new page has to keep these ranges inside the sprite lists, or its entries get no picture
// of their own.
TutorialPage TutorialPopup::PageOf(int stage) {
  using K = TutorialPage::Kind;
  switch (stage) {
    case 1:
      return {K::Controls, 0, 0, 0, "Tutorial_Game_0"};
    case 2:
      return {K::Items, 4, 0, 150, ""};
    case 3:
      return {K::Items, 4, 4, 150, ""};
    case 4:
      return {K::Items, 5, 8, 0, ""};
    case 5:
      return {K::Items, 3, 13, 300, "Tutorial_Game_2"};
    case 6:
      return {K::Items, 4, 16, 150, "Tutorial_Game_3"};
    // On obstacle pages the third value picks both the texts and the picture, and it does not
    // follow stage order: stage 35 uses 2 and stage 49 uses 1.
    case 16:
      return {K::Obstacle, 1, 0, 600, ""};
    case 35:
      return {K::Obstacle, 1, 2, 600, ""};
    case 49:
      return {K::Obstacle, 1, 1, 600, ""};
    default:
      return {};
  }
}

// The angle is taken from the hand to the ball, measured from the upward axis, and then turned by
// half a circle so that the arrow points at the hand. With the ball at (0, 0) and the hand at (1,
// 1), atan2(-1, -1) gives -135, adding 180 gives 45, and the result is -45. A hand at (10, 1)
// would give about 84, which is cut to 75. An angle of exactly 0, with the hand straight below,
// keeps the current rotation.
float TutorialPopup::ArrowRotation(engine::Vec2 ball, engine::Vec2 hand, float current) {
  float dx = ball.x - hand.x;
  float dy = ball.y - hand.y;
  float a = std::atan2(dx, dy) * 180.0f / 3.14159265358979f;
  if (a < 0) return -std::min(a + 180.0f, kAimLimit);
  if (a > 0) return -std::max(a - 180.0f, -kAimLimit);
  return current;
}

void TutorialPopup::Trigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}

void TutorialPopup::OnPopupSetting() {
  StageManager* stage = StageManager::GetInstance();
  if (stage) stage->OnPopup();
  SoundManager* sound = SoundManager::GetInstance();
  if (sound) sound->PauseBGM();

  TutorialPage page = PageOf(StageStatus::StageNumber);
  if (page.kind == TutorialPage::Kind::None) {
    // No delay has been started here, so the flag is set by hand; otherwise OffPopupSetting would
    // ignore the call and the stage would stay on hold. Stage 1 has a page, so its two-step close
    // cannot step in.
    isDestroy = true;
    if (sound) sound->ResumeRGM();
    OffPopupSetting();
    return;
  }
  if (page.kind == TutorialPage::Kind::Controls) {
    Show(Tutorial_Title, true);
    Show(notFirstStageTutorial, false);
    if (specialText) specialText->SetTerm(page.specialText);
    ShowAsCard();
    Show(HandImage, true);
    Show(playerBarObject, true);
    Show(ballObject, true);
    float scale = 1;
    if (BlockManager* board = BlockManager::GetInstance()) scale = board->GetMapScale();
    PlayerManager* paddle = PlayerManager::GetInstance();
    if (paddle && playerBarObject) {
      playerBarObject->SetWorldPosition(paddle->GetObject().WorldPosition());
      playerBarObject->SetLocalScale({scale, scale, 1});
    }
    BallManager* balls = BallManager::GetInstance();
    // The ball list may be empty, and front() on an empty list is undefined, hence the test before
    // it.
    Ball* first = balls && !balls->Balls().empty() ? balls->Balls().front() : nullptr;
    if (first && ballObject) {
      ballObject->SetWorldPosition(first->GetObject().WorldPosition());
      ballObject->SetLocalScale({scale, scale, 1});
    }
    StartSequence(Demonstration());
    Trigger("Tuto_0");
  } else {
    FillPage(page);
  }
  StartCloseDelay();
}

void TutorialPopup::ShowAsCard() {
  // The controls are shown on the board itself: the panel shrinks to a card
  // at the top for the words, and the board, the hand and the demonstration
  // stay in sight below it.
  engine::Object* panel = popupRect.get();
  if (!panel) return;
  panel->SetSize({panel->Size().x, kControlsCardHeight});
  panel->ApplyLayout();
  if (!specialText) return;
  // The top edge follows from the pivot: with a pivot of 0.5 at local y 0 it lies at 150, which
  // puts the label's centre at -20. The label is 200 high and 80 narrower than the panel.
  const float top = panel->LocalPosition().y + (1.0f - panel->Pivot().y) * kControlsCardHeight;
  engine::Object& label = specialText->GetObject();
  label.SetLocalPosition(engine::Vec2{0, top - kControlsCardHeight * 0.5f - 20});
  label.SetSize({panel->Size().x - 80, kControlsCardHeight - 100});
}

void TutorialPopup::FillPage(const TutorialPage& page) {
  Show(Tutorial_Title, true);
  Show(HandImage, false);
  Show(playerBarObject, false);
  Show(ballObject, false);
  // Slots past the page's entry count are hidden, so a short page shows no leftover template
  // entries.
  for (size_t i = 0; i < tutorialItems.size(); ++i)
    Show(tutorialItems[i], static_cast<int>(i) < page.entries);
  for (int i = 0; i < page.entries; ++i) {
    std::string name, info, picture;
    if (page.kind == TutorialPage::Kind::Items) {
      // Item entries count up from the first number: on stage 5, slots 0 to 2 show items 13, 14
      // and 15. An obstacle page has a single entry and uses the first number as it is.
      int k = page.first + i;
      name = "Tutorial_Item_N_" + std::to_string(k);
      info = "Tutorial_Item_I_" + std::to_string(k);
      // A number past the end of the list leaves the picture name empty, and the slot's image is
      // then not touched.
      if (k < static_cast<int>(itemTutorialSprites.size())) picture = itemTutorialSprites[k];
    } else {
      name = "Tutorial_N_" + std::to_string(page.first);
      info = "Tutorial_I_" + std::to_string(page.first);
      if (page.first < static_cast<int>(tutorialSprites.size())) picture = tutorialSprites[page.first];
    }
    size_t slot = static_cast<size_t>(i);
    if (slot < obstacle_Name.size() && obstacle_Name[slot]) obstacle_Name[slot]->SetTerm(name);
    if (slot < obstacle_Info.size() && obstacle_Info[slot]) obstacle_Info[slot]->SetTerm(info);
    if (slot < tutorialImage.size() && tutorialImage[slot] && !picture.empty())
      tutorialImage[slot]->SetPicture(picture);
  }
  if (specialText) {
    specialText->GetObject().SetActive(!page.specialText.empty());
    if (!page.specialText.empty()) specialText->SetTerm(page.specialText);
  }
  if (popupRect) {
    // The page keeps the entries and the note under them inside the panel:
    // never shorter than that, whatever the page's own reduction asks.
    const engine::Vec2 size = popupRect->Size();
    const float top = popupRect->LocalPosition().y + (1.0f - popupRect->Pivot().y) * size.y;
    const float entriesBottom = top - kFirstEntryDepth - kEntryPitch * static_cast<float>(page.entries - 1) -
                                kEntryHalfHeight;
    // Stage 5 as an example: three entries end 120 + 300 + 73 = 493 below the top, the margin
    // makes that 523, and the note adds 146 for 669. A panel 900 high would shrink by 300 to 600,
    // so 669 wins.
    float needed = top - entriesBottom + kPanelMargin;
    const bool note = specialText && !page.specialText.empty();
    if (note) needed += kNoteGap + kNoteHeight;
    const float height = std::max(size.y - static_cast<float>(page.heightReduction), needed);
    popupRect->SetSize({size.x, height});
    popupRect->ApplyLayout();
    if (note) {
      engine::Object& label = specialText->GetObject();
      label.SetSize({size.x - 80, kNoteHeight});
      label.SetLocalPosition(engine::Vec2{0, entriesBottom - kNoteGap - kNoteHeight * 0.5f});
    }
  }
}

void TutorialPopup::StartCloseDelay() {
  // A delay still running is stopped first, so that it cannot set isDestroy early for the page
  // that follows.
  if (closeDelay_) StopSequence(closeDelay_);
  closeDelay_ = StartSequence(CloseDelay());
}

engine::Sequence TutorialPopup::CloseDelay() {
  co_await engine::WaitSeconds(kCloseDelay);
  isDestroy = true;
}

void TutorialPopup::OffPopupSetting() {
  // Taps during the delay are dropped, and finished_ keeps a repeated close from running Finish
  // twice.
  if (!isDestroy || finished_) return;
  if (StageStatus::StageNumber == 1 && !isNext) {
    isNext = true;
    // Clearing the flag makes the second close wait for a full new delay.
    isDestroy = false;
    StartCloseDelay();
    return;
  }
  Finish();
}

void TutorialPopup::Finish() {
  // Set before anything else, since it also ends the steering loop of Demonstration and blocks
  // further closes.
  finished_ = true;
  if (StageManager* stage = StageManager::GetInstance()) {
    stage->OffPopup();
    stage->BoosterLifeCheck();
  }
  if (SoundManager* sound = SoundManager::GetInstance()) sound->ResumeRGM();
  DestroySelf();
}

// Runs beside the popup's own calls and is steered only through isNext and finished_. The
// references are tested again on every frame, because objects can go away while it waits.
engine::Sequence TutorialPopup::Demonstration() {
  // First page: the arrow follows the hand as a finger would aim.
  while (!isNext) {
    if (ballVectorView && ballObject && HandImage) {
      float z = ArrowRotation(ballObject->WorldPosition().xy(), HandImage->WorldPosition().xy(),
                              ballVectorView->LocalRotation());
      ballVectorView->SetLocalRotation(z);
    }
    co_await engine::NextFrame();
  }
  // Between the pages the player launches the real ball.
  if (StageManager* stage = StageManager::GetInstance()) stage->OffPopup();
  Trigger("Idle");
  Show(Tutorial_Title, false);
  Show(ballObject, false);
  Show(playerBarObject, false);
  Show(HandImage, false);
  if (specialText) specialText->GetObject().SetActive(false);
  Show(blackImage, false);
  // As long as there is no touch board, or it has not reported a start, the second page does not
  // appear.
  co_await engine::WaitUntil([] {
    TouchBoard* touch = TouchBoard::GetInstance();
    return touch && touch->IsStart();
  });
  co_await engine::WaitSeconds(kSecondPageDelay);
  // Second page: steering.
  Show(blackImage, true);
  Trigger("Tuto_1");
  if (StageManager* stage = StageManager::GetInstance()) stage->OnPopup();
  if (specialText) {
    specialText->GetObject().SetActive(true);
    specialText->SetTerm("Tutorial_Game_1");
  }
  Show(Tutorial_Title, true);
  Show(playerBarObject, true);
  Show(HandImage, true);
  while (!finished_) {
    if (playerBarObject && HandImage) {
      engine::Vec3 p = playerBarObject->WorldPosition();
      p.x = HandImage->WorldPosition().x;
      playerBarObject->SetWorldPosition(p);
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
