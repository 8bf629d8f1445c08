/*
 * Covers the screen, loads the next scene behind the cover, and uncovers it again in the new
 * scene. Each half starts an animation and a sequence that waits for _isSceneChange. Nothing sets
 * that flag back to false, so one popup object can serve only one half.
 */
#include "game/popups/result/PopupLoadingTutorial.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Log.h"
#include "game/scenes/SceneRecords.h"
#include "game/scenes/SoundManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/stage/StageManager.h"

namespace game {

// With three pictures, 0 to 2 are valid; other numbers, such as -1, choose the plain black
// animation.
bool PopupLoadingTutorial::IsValidImage(int ImageNum) const {
  return ImageNum >= 0 && ImageNum < static_cast<int>(LoadingImageList.size());
}

void PopupLoadingTutorial::Fire(const char* trigger) {
  if (animator)
    animator->SetTrigger(trigger);
  else
    SceneChange();  // nothing to wait for
}

void PopupLoadingTutorial::ShowCover(bool withPicture, float alpha) {
  // Set at once, so the frame before the animation's first step looks right.
  for (engine::Graphic* g : GetObject().GetComponentsInChildren<engine::Graphic>(true)) g->SetAlpha(alpha);
  if (TutorialImage) TutorialImage->GetObject().SetActive(withPicture);
}

void PopupLoadingTutorial::FadeIn(float, int ImageNum, const std::string& SceneName) {
  ShowCover(IsValidImage(ImageNum), 0);
  if (IsValidImage(ImageNum)) {
    if (TutorialImage) TutorialImage->SetPicture(LoadingImageList[ImageNum]);
    Fire("ImageIn");
  } else {
    Fire("BlackIn");
  }
  StartSequence(Cover(SceneName));
}

// The name is taken by value because the sequence goes on over later frames, when the string
// passed to FadeIn may be gone.
engine::Sequence PopupLoadingTutorial::Cover(std::string sceneName) {
  if (!GetWorld().Scenes().Has(sceneName)) {
    engine::LogError("no scene named \"", sceneName, "\" to change to; staying here");
    DestroySelf();
    co_return;
  }
  load_ = GetWorld().Scenes().LoadSceneAsync(sceneName);
  // The scene may load but not appear until the cover is complete; otherwise the change would be
  // seen through a half-faded picture.
  load_->allowSceneActivation = false;
  LoadingImageManager::CallLoadingPopup = true;
  co_await engine::NextFrame();
  co_await engine::WaitUntil([this] { return _isSceneChange; });
  load_->allowSceneActivation = true;
}

void PopupLoadingTutorial::FadeOut(float, int ImageNum) {
  ShowCover(IsValidImage(ImageNum), 1);
  if (!IsValidImage(ImageNum)) {
    Fire("BlackOut");
  } else {
    if (TutorialImage) TutorialImage->SetPicture(LoadingImageList[ImageNum]);
    if (SoundManager* sound = SoundManager::GetInstance()) {
      sound->PlayBGM(1);
      sound->PauseBGM();
    }
    if (AdsManager* ads = AdsManager::GetInstance()) ads->ShowBanner();
    Fire("ImageOut");
  }
  StartSequence(Uncover());
}

// The flag is tested before waiting, so without an animator, where Fire has already set it, the
// mission guide follows with no frame of delay.
engine::Sequence PopupLoadingTutorial::Uncover() {
  LoadingImageManager::CallLoadingPopup = false;
  while (!_isSceneChange) co_await engine::NextFrame();
  if (StageManager* stage = StageManager::GetInstance()) stage->ShowMissionGuid();
  DestroySelf();
}

}  // namespace game
