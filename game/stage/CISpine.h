#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
class SkeletonAnimation;
struct SkeletonEvent;
struct TrackEntry;
}  // namespace engine

namespace game {

// The maker's logo animation shown while the game boots. The boot loader
// calls Init when the logo should play.
class CISpine : public engine::Component {
 public:
  // Names of the logo animation and of its end event.
  std::string CIAnimation = "ci";
  std::string CIAnimationEnd = "ci_End";

  // The boot loader that shows the logo.
  void SetLoadManager(engine::Component* loader) { loadManager = loader; }
  engine::Component* LoadManager() const { return loadManager.get(); }
  void SetSpineTransform(engine::Object* spine) { SpineTransform = spine; }
  engine::SkeletonAnimation* Skeleton() const { return skeletonAnimation.get(); }

  // Plays the logo once and its sound.
  void Init();
  void HandleEvent(const engine::TrackEntry& trackEntry, const engine::SkeletonEvent& e);

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::Component> loadManager;
  engine::Ref<engine::Object> SpineTransform;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  int subscription_ = 0;
};

// The logo: a ball that drops onto a paddle, bounces and lights a star,
// drawn from the game's own pictures. Its root carries the CISpine; the
// child "Spine" the skeleton with the animation "ci" and its end event.
engine::Template MakeCILogoTemplate();

}  // namespace game
