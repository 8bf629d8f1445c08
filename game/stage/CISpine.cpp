/*
 * Builds the boot logo and plays it. MakeCILogoTemplate creates the picture bones, defines one
 * clip that moves them by name, and links the skeleton's object to a CISpine. Init later finds the
 * skeleton through that link, starts the clip and the sound, and subscribes to the clip's events.
 */
#include "game/stage/CISpine.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/scenes/SoundManager.h"

namespace game {

void CISpine::Init() {
  if (engine::Object* spine = SpineTransform.get())
    skeletonAnimation = spine->GetComponent<engine::SkeletonAnimation>();
  if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get()) {
    skeleton->SetAnimation(0, CIAnimation, false);
    // Drops the subscription of an earlier Init, so that repeated calls leave a single handler.
    skeleton->UnsubscribeEvent(subscription_);
    subscription_ = skeleton->SubscribeEvent(
        [this](const engine::TrackEntry& entry, const engine::SkeletonEvent& e) { HandleEvent(entry, e); });
  }
  if (SoundManager* sound = SoundManager::GetInstance()) sound->Play(sound->CI);
}

void CISpine::HandleEvent(const engine::TrackEntry& /*trackEntry*/, const engine::SkeletonEvent& e) {
  // The boot loader moves on by its own clock; the end is only noted.
  if (e.name == CIAnimationEnd) return;
}

// The handler captures this, so it must not outlive the component.
void CISpine::OnDestroy() {
  if (engine::SkeletonAnimation* skeleton = skeletonAnimation.get())
    skeleton->UnsubscribeEvent(subscription_);
}

namespace {

// The name matters: the clip's tracks find their bone by it.
engine::Object* Bone(engine::Object& parent, const std::string& name, const std::string& picture,
                     engine::Vec2 position, engine::Vec2 size) {
  engine::Object* bone = parent.GetWorld().CreateObject(name, &parent);
  bone->SetLocalPosition(position);
  bone->SetSize(size);
  auto* image = bone->AddComponent<engine::Image>();
  image->SetPicture(picture);
  image->SetRaycastTarget(false);
  return bone;
}

}  // namespace

engine::Template MakeCILogoTemplate() {
  return {"CILogo", [](engine::Object& root) {
            engine::World& world = root.GetWorld();
            root.SetSize({400, 320});
            engine::Object* spine = world.CreateObject("Spine", &root);
            spine->SetSize({400, 320});
            Bone(*spine, "paddle", "art/paddle.svg", {0, -90}, {180, 36});
            Bone(*spine, "ball", "art/ball.svg", {0, 220}, {40, 40});
            engine::Object* star = Bone(*spine, "star", "art/star_on.svg", {0, 70}, {96, 96});
            // Starts at zero scale, so the star is not seen until the clip enlarges it.
            star->SetLocalScale({0, 0, 1});

            engine::AnimationClip ci("ci", 2.4f);
            // The ball drops onto the paddle, bounces once and settles on it.
            ci.Keys("ball", engine::AnimProperty::PositionY,
                    {{0, 220}, {0.45f, -52}, {0.7f, 40}, {0.95f, -52}, {2.4f, -52}});
            // The paddle is squashed just after each landing: to 0.7 after the one at 0.45 s and,
            // more gently, to 0.8 after the one at 0.95 s.
            ci.Keys("paddle", engine::AnimProperty::ScaleY,
                    {{0, 1}, {0.45f, 1}, {0.52f, 0.7f}, {0.62f, 1}, {0.95f, 1}, {1.0f, 0.8f}, {1.1f, 1}});
            // Then the star pops up over it and turns once.
            ci.Scale("star", 0, {0, 0}).Scale("star", 1.0f, {0, 0}).Scale("star", 1.25f, {1.3f, 1.3f});
            ci.Scale("star", 1.45f, {1, 1});
            ci.Keys("star", engine::AnimProperty::Rotation, {{1.0f, -90}, {1.45f, 0}});
            // Fades in over 0.2 s and out from 2.0 s to the clip's end at 2.4 s, where the event
            // fires.
            ci.Alpha("", 0, 0).Alpha("", 0.2f, 1).Alpha("", 2.0f, 1).Alpha("", 2.4f, 0);
            ci.Event(2.4f, "ci_End");

            auto* skeleton = spine->AddComponent<engine::SkeletonAnimation>();
            skeleton->DefineAnimation(std::move(ci));
            root.AddComponent<CISpine>()->SetSpineTransform(spine);
          }};
}

}  // namespace game
