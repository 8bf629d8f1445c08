#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/scenes/PopupSetting.h"

namespace engine {
class Animator;
class Image;
struct SceneLoad;
}  // namespace engine

namespace game {

// The loading picture over a change of scene. The covering half loads the
// next scene behind it and lets it in once the picture fully covers the
// screen ("SceneChange" from its animation); in the new scene the
// uncovering half fades it away and then asks for the mission guide.
class PopupLoadingTutorial : public PopupSetting, public engine::AnimationEventReceiver {
 public:
  std::vector<std::string> LoadingImageList;
  engine::Ref<engine::Image> TutorialImage;
  engine::Ref<engine::Animator> animator;

  void FadeIn(float Time, int ImageNum, const std::string& SceneName);
  void FadeOut(float Time, int ImageNum);
  // The animation's turning point: the screen is fully covered or uncovered.
  void SceneChange() { _isSceneChange = true; }
  bool IsSceneChange() const { return _isSceneChange; }
  bool IsValidImage(int ImageNum) const;
  const std::shared_ptr<engine::SceneLoad>& Load() const { return load_; }

  void OnPopupSetting() override {}
  void OffPopupSetting() override { DestroySelf(); }
  void PressedBackKey() override {}
  void OnButtonClick() override {}
  void OnAnimationEvent(const std::string& name) override {
    if (name == "SceneChange") SceneChange();
  }

 private:
  void Fire(const char* trigger);
  void ShowCover(bool withPicture, float alpha);
  engine::Sequence Cover(std::string sceneName);
  engine::Sequence Uncover();

  bool _isSceneChange = false;
  std::shared_ptr<engine::SceneLoad> load_;
};

}  // namespace game
