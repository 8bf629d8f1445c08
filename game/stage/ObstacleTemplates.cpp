/*
 * Builds the object trees of the obstacles, the boss, the pickup icon and the stage character in
 * code. Each Make function returns a named template whose lambda sizes the root, adds children,
 * pictures and hit areas, then attaches the game component and hands it the parts it drives. Clips
 * address children by name path and call back through named events, so a renamed child, trigger or
 * event must change on both sides. The tall obstacles share BuildTall and FinishTall, while the
 * two skeletons share PartBone and a table of part boxes.
 */
#include "game/stage/ObstacleTemplates.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Graphic.h"
#include "game/stage/BigObjectSupport.h"
#include "game/stage/BlockTemplates.h"
#include "game/stage/CharacterSpine.h"
#include "game/stage/LightObstacle.h"
#include "game/stage/MissionItemRooting.h"
#include "game/stage/MobObstacle.h"
#include "game/stage/MoveBlockObstacle.h"
#include "game/stage/RelicObstacle.h"
#include "game/stage/SpawnerObstacle.h"
#include "game/stage/SummonBossObstacle.h"

namespace game {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimProperty;
using engine::Object;
using engine::Vec2;

namespace {

// Pictures are kept out of raycasts, so they don't catch pointer input meant for something else.
engine::Image* AddImage(Object& object, const std::string& picture) {
  auto* image = object.AddComponent<engine::Image>();
  image->SetPicture(picture);
  image->SetRaycastTarget(false);
  return image;
}

// The position is where the child's pivot lands in the parent's space. With the default pivot that
// is the child's centre; with {0, 1} it is its top-left corner.
Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  Object* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetLocalPosition(position);
  o->SetSize(size);
  o->SetPivot(pivot);
  return o;
}

// A box hit area over `size` from the object's top-left reference point.
void AddCellCollider(Object& object, Vec2 size) {
  auto* collider = object.AddComponent<engine::BoxCollider>();
  collider->SetSize(size);
  // Y points up, so the centre of the box lies half a width to the right and half a height below
  // the reference point.
  collider->SetOffset({size.x * 0.5f, -size.y * 0.5f});
}

// A state machine that rests in "Idle" and plays `clip` once on `trigger`,
// also when it is already playing.
Animator* AddOneShot(Object& object, const std::string& trigger, AnimationClip clip) {
  auto* animator = object.AddComponent<Animator>();
  animator->AddState("Idle", AnimationClip("Idle", 1.0f, true));
  // The name is copied first because the next line moves the clip away, and the transitions below
  // still need it.
  const std::string state = clip.Name();
  animator->AddState(state, std::move(clip));
  animator->AddAnyStateTransition(state).OnTrigger(trigger).CanTransitionToSelf(true);
  // Exit time 1.0 is the end of the clip, so the state falls back to rest only after a full play.
  animator->AddTransition(state, "Idle").AtExitTime(1.0f);
  return animator;
}

// The hit flash: a short punch of the picture's scale.
Animator* AddHitFlash(Object& body) {
  AnimationClip punch("Action", 0.16f);
  // The empty path keys the object that carries the animator, here the body itself. The scale
  // peaks at 1.1 after 0.05 s and is back at 1 when the clip ends, so no hit leaves the picture
  // enlarged.
  punch.Scale("", 0, {1, 1}).Scale("", 0.05f, {1.1f, 1.1f}).Scale("", 0.16f, {1, 1});
  return AddOneShot(body, "Action", std::move(punch));
}

// The shared frame of the 1 x 2 obstacles: the upper cell with its hit
// area, the picture over both cells and the lower cell's hit area.
struct TallParts {
  Object* body = nullptr;
  engine::Image* image = nullptr;
  Object* center = nullptr;
  BigObjectSupport* lower = nullptr;
};

// Only the upper cell belongs to the root. The parts are returned so that FinishTall can wire them
// to the component.
TallParts BuildTall(Object& root, const std::string& picture) {
  TallParts parts;
  root.SetSize({kCellWidth, kCellHeight});
  root.SetPivot({0.0f, 1.0f});
  AddCellCollider(root, {kCellWidth, kCellHeight});
  // The body's centre lies on the border between the two cells. At twice the cell height it
  // reaches from the root's top edge down to the bottom of the lower cell.
  parts.body = Child(root, "Body", {kCellWidth * 0.5f, -kCellHeight}, {kCellWidth, kCellHeight * 2});
  parts.image = AddImage(*parts.body, picture);
  parts.center = Child(root, "ImageCenter", {kCellWidth * 0.5f, -kCellHeight}, {0, 0});
  // A top-left pivot one cell down lets AddCellCollider apply the same offset here as on the root.
  Object* lower = Child(root, "Lower", {0, -kCellHeight}, {kCellWidth, kCellHeight}, {0.0f, 1.0f});
  AddCellCollider(*lower, {kCellWidth, kCellHeight});
  parts.lower = lower->AddComponent<BigObjectSupport>();
  return parts;
}

// Adds the obstacle's own component to a frame made by BuildTall and connects the two. T needs the
// setters used here and must be accepted by BigObjectSupport as its main object.
template <typename T>
T* FinishTall(Object& root, const TallParts& parts) {
  T* block = root.AddComponent<T>();
  block->SetImage(parts.image);
  block->SetImageCenter(parts.center);
  block->SetLightingAnimator(AddHitFlash(*parts.body));
  block->SetSubPart(parts.lower);
  // The link goes both ways: the block knows its lower part, and the lower part knows which block
  // it stands for.
  parts.lower->SetMainObject(block);
  return block;
}

// A part of a skeleton drawn in a shared frame (y down from its top-left
// corner): `box` is where the part's picture sits, `pivot` the point it
// turns about. The bone is placed at its pivot, relative to the frame's
// centre.
struct PartLayout {
  const char* name;
  float x, y, w, h;
  float px, py;
};

// Converts a box measured from the frame's top-left corner, y down, into a bone measured from the
// centre, y up. The boss's head has box 30, 28, 192 x 124 and pivot 126, 140 in a frame of 252, so
// it lands at {0, -14}. Its pivot becomes {96 / 192, 1 - 112 / 124}, about {0.5, 0.1}, near the
// bottom edge of the picture. The origin is subtracted for a parent that isn't at the frame's
// centre.
Object* PartBone(Object& parent, const PartLayout& part, const std::string& picture, Vec2 frame,
                 Vec2 origin = {0, 0}) {
  Object* bone =
      Child(parent, part.name, {part.px - frame.x * 0.5f - origin.x, frame.y * 0.5f - part.py - origin.y},
            {part.w, part.h}, {(part.px - part.x) / part.w, 1.0f - (part.py - part.y) / part.h});
  AddImage(*bone, picture);
  return bone;
}

// An overlay with the same box as its bone, as a child of it.
Object* OverlayBone(Object& bone, const std::string& name, const std::string& picture, bool active) {
  // With the bone's size and pivot at offset zero, the overlay covers the bone exactly and turns
  // and scales with it.
  Object* overlay = Child(bone, name, {0, 0}, bone.Size(), bone.Pivot());
  AddImage(*overlay, picture);
  overlay->SetActive(active);
  return overlay;
}

// Where a bone rests, for clips that key absolute positions.
Vec2 RestOf(const PartLayout& part, Vec2 frame) {
  // This must match the position PartBone gives with a zero origin, or a clip keyed from it would
  // make the bone jump as it starts.
  return {part.px - frame.x * 0.5f, frame.y * 0.5f - part.py};
}

// The part boxes below are measured in this frame, and the boss's root and spine take the same
// size.
constexpr Vec2 kBossFrame{252, 252};
// Back to front.
constexpr PartLayout kBossParts[] = {
    {"arm_l", 0, 116, 88, 128, 76, 134},   {"arm_r", 164, 116, 88, 128, 176, 134},
    {"body", 38, 106, 176, 146, 126, 240}, {"horn_l", 22, 0, 86, 70, 94, 52},
    {"horn_r", 144, 0, 86, 70, 158, 52},   {"head", 30, 28, 192, 124, 126, 140},
};

// An unknown name yields the first entry, arm_l, rather than an error, so a misspelt name shows up
// only as a wrong position.
const PartLayout& BossPart(const std::string& name) {
  for (const PartLayout& part : kBossParts)
    if (name == part.name) return part;
  return kBossParts[0];
}

// Clip and event names are read from the boss component, so both sides use the same strings. The
// bone paths are relative to the object that carries the skeleton.
void DefineBossAnimations(engine::SkeletonAnimation& skeleton, const SummonBossObstacle& boss) {
  // Position keys are absolute, so head movement is written as an offset from this rest height,
  // which is 126 - 140 = -14.
  const float headY = RestOf(BossPart("head"), kBossFrame).y;

  AnimationClip idle(boss.idle, 1.6f, true);
  // Each idle track ends on its starting value, so the loop closes without a jump.
  idle.Keys("body", AnimProperty::ScaleY, {{0, 1}, {0.8f, 1.035f}, {1.6f, 1}});
  idle.Keys("head", AnimProperty::PositionY, {{0, headY}, {0.8f, headY + 5}, {1.6f, headY}});
  idle.Keys("head", AnimProperty::Rotation, {{0, -3}, {0.8f, 3}, {1.6f, -3}});
  // Left and right parts get opposite signs throughout, which mirrors the movement.
  idle.Keys("arm_l", AnimProperty::Rotation, {{0, 0}, {0.8f, 7}, {1.6f, 0}});
  idle.Keys("arm_r", AnimProperty::Rotation, {{0, 0}, {0.8f, -7}, {1.6f, 0}});
  idle.Keys("horn_l", AnimProperty::Rotation, {{0, 0}, {0.8f, 4}, {1.6f, 0}});
  idle.Keys("horn_r", AnimProperty::Rotation, {{0, 0}, {0.8f, -4}, {1.6f, 0}});
  skeleton.DefineAnimation(std::move(idle));

  // Arms up, a roar, and the mobs burst out at the peak.
  AnimationClip summon(boss.summon, 1.6f);
  summon.Keys("arm_l", AnimProperty::Rotation, {{0, 0}, {0.45f, -115}, {1.0f, -105}, {1.4f, 0}});
  summon.Keys("arm_r", AnimProperty::Rotation, {{0, 0}, {0.45f, 115}, {1.0f, 105}, {1.4f, 0}});
  summon.Keys("head", AnimProperty::ScaleX, {{0, 1}, {0.5f, 1.1f}, {0.7f, 1.1f}, {1.2f, 1}});
  summon.Keys("head", AnimProperty::ScaleY, {{0, 1}, {0.5f, 1.1f}, {0.7f, 1.1f}, {1.2f, 1}});
  summon.Keys("head", AnimProperty::PositionY, {{0, headY}, {0.5f, headY + 12}, {1.2f, headY}});
  summon.Keys("body", AnimProperty::ScaleY, {{0, 1}, {0.3f, 0.92f}, {0.6f, 1.08f}, {1.2f, 1}});
  // The start event falls at 0.6 s, when the body is stretched to 1.08 and the head is held at
  // 1.1. The end event comes with the clip's last moment, after the arms are down at 1.4 s.
  summon.Event(0.6f, boss.summon_Start).Event(1.6f, boss.summon_End);
  skeleton.DefineAnimation(std::move(summon));

  // It shakes, its eyes go out, and it slumps.
  AnimationClip death(boss.death, 2.0f);
  // The overlay is built inactive under the head and switched on as the clip begins. Neither the
  // idle nor the summon clip keys it, so neither of them turns it off.
  death.Active("head/eyes_dead", 0, true);
  // The swings shrink from 9 to 6 degrees and stop at 0.9 s; the head then tips over to 16 by 1.6
  // s.
  death.Keys(
      "head", AnimProperty::Rotation,
      {{0, 0}, {0.1f, -9}, {0.2f, 9}, {0.3f, -8}, {0.4f, 8}, {0.5f, -6}, {0.6f, 6}, {0.9f, 0}, {1.6f, 16}});
  // The head holds its height while it shakes and sinks 22 units only during the slump.
  death.Keys("head", AnimProperty::PositionY, {{0, headY}, {0.9f, headY}, {1.6f, headY - 22}});
  death.Keys("arm_l", AnimProperty::Rotation, {{0, 0}, {0.3f, -30}, {1.2f, 28}});
  death.Keys("arm_r", AnimProperty::Rotation, {{0, 0}, {0.3f, 30}, {1.2f, -28}});
  death.Keys("horn_l", AnimProperty::Rotation, {{0, 0}, {1.0f, 0}, {1.5f, 25}});
  death.Keys("horn_r", AnimProperty::Rotation, {{0, 0}, {1.0f, 0}, {1.5f, -25}});
  death.Keys("body", AnimProperty::ScaleY, {{0, 1}, {0.9f, 1}, {1.6f, 0.86f}});
  // The last key is at 1.6 s, so the slumped pose is held for 0.4 s before the end is reported.
  death.Event(2.0f, boss.death_End);
  skeleton.DefineAnimation(std::move(death));
}

constexpr Vec2 kCharacterFrame{200, 240};
// Later entries are drawn over earlier ones. The head must stay at index 3, since
// MakeCharacterTemplate takes its rest height from there.
constexpr PartLayout kCharacterParts[] = {
    {"arm_l", 22, 132, 58, 78, 70, 146},
    {"arm_r", 120, 132, 58, 78, 130, 146},
    {"body", 54, 124, 92, 116, 100, 236},
    {"head", 24, 0, 152, 150, 100, 140},
};

}  // namespace

// The picture and the hit area sit on the root itself, because this block fills a single cell.
engine::Template MakeMoveBlockTemplate() {
  return {"Block_Move", [](Object& root) {
            root.SetSize({kCellWidth, kCellHeight});
            root.SetPivot({0.0f, 1.0f});
            auto* image = AddImage(root, "");
            AddCellCollider(root, {kCellWidth, kCellHeight});
            // A child without size serves as a marker for the middle of the cell, because the
            // root's own position is its corner.
            Object* center = Child(root, "ImageCenter", {kCellWidth * 0.5f, -kCellHeight * 0.5f}, {0, 0});
            auto* block = root.AddComponent<MoveBlockObstacle>();
            block->SetImage(image);
            block->SetImageCenter(center);
          }};
}

// The tree starts with the unlit picture, the one the sprite table lists for 2 hit points.
engine::Template MakeLightTemplate() {
  return {"Obstacle_Light", [](Object& root) {
            TallParts parts = BuildTall(root, "art/obstacles/lamp_off.svg");
            FinishTall<LightObstacle>(root, parts);
          }};
}

// Two animators work side by side: the wobble on the root turns and fades the body, while the hit
// flash on the body scales it. They key different properties, so they can overlap.
engine::Template MakeRelicTemplate() {
  return {"Obstacle_Relic", [](Object& root) {
            TallParts parts = BuildTall(root, "art/obstacles/relic.svg");
            auto* relic = FinishTall<RelicObstacle>(root, parts);
            // A wobble; the relic is ready again when it has settled.
            AnimationClip damage("Damage", 0.5f);
            damage.Rotation("Body", 0, 0).Rotation("Body", 0.08f, -14).Rotation("Body", 0.2f, 10);
            damage.Rotation("Body", 0.32f, -5).Rotation("Body", 0.44f, 0);
            damage.Alpha("Body", 0, 1).Alpha("Body", 0.1f, 0.55f).Alpha("Body", 0.3f, 1);
            // The event sits at the very end of the clip, 0.06 s after the last rotation key has
            // brought the body upright.
            damage.Event(0.5f, "SetDamaged");
            relic->SetAnimator(AddOneShot(root, "Damage", std::move(damage)));
          }};
}

engine::Template MakeSpawnerTemplate() {
  return {"Obstacle_Spawner", [](Object& root) {
            TallParts parts = BuildTall(root, "art/obstacles/spawner.svg");
            auto* spawner = FinishTall<SpawnerObstacle>(root, parts);
            // The nest glows and shudders; the mob comes out at the peak.
            AnimationClip summon("Summon", 0.7f);
            summon.Tint("Body", 0, engine::Color::White())
                .Tint("Body", 0.3f, engine::Color::Hex(0xe0a0ff))
                .Tint("Body", 0.7f, engine::Color::White());
            // The shudder is over at 0.4 s, while the tint takes until 0.7 s to fade back to
            // white.
            summon.Rotation("Body", 0, 0).Rotation("Body", 0.1f, -6).Rotation("Body", 0.2f, 6);
            summon.Rotation("Body", 0.3f, -4).Rotation("Body", 0.4f, 0);
            // The mob is due at 0.35 s, just after the tint peaks at 0.3 s. The event name has to
            // match what the spawner listens for.
            summon.Event(0.35f, "CreateMob");
            spawner->SetAnimator(AddOneShot(root, "Summon", std::move(summon)));
          }};
}

// The mob's size is its own and not tied to the cells. Its root still uses the top-left corner as
// reference point, so the body, the marker and the collider are shifted by half the size.
engine::Template MakeMobTemplate() {
  return {
      "Obstacle_Mob", [](Object& root) {
        constexpr float kSize = 56;
        root.SetSize({kSize, kSize});
        root.SetPivot({0.0f, 1.0f});
        auto* collider = root.AddComponent<engine::CircleCollider>();
        // The radius is 25.2 against a half size of 28, so the hit circle stays 2.8 units inside
        // the picture's box.
        collider->SetRadius(kSize * 0.45f);
        collider->SetOffset({kSize * 0.5f, -kSize * 0.5f});
        Object* body = Child(root, "Body", {kSize * 0.5f, -kSize * 0.5f}, {kSize, kSize});
        auto* image = AddImage(*body, "art/obstacles/mob.svg");
        Object* center = Child(root, "ImageCenter", {kSize * 0.5f, -kSize * 0.5f}, {0, 0});

        auto* animator = root.AddComponent<Animator>();
        AnimationClip idle("Idle", 0.8f, true);
        // The -28 is the body's rest height, half of kSize downwards. These keys are absolute and
        // must be changed together with kSize. The body rises 4 units while it narrows and
        // stretches, then settles again.
        idle.Keys("Body", AnimProperty::PositionY, {{0, -28}, {0.4f, -24}, {0.8f, -28}});
        idle.Keys("Body", AnimProperty::ScaleX, {{0, 1}, {0.4f, 0.94f}, {0.8f, 1}});
        idle.Keys("Body", AnimProperty::ScaleY, {{0, 1}, {0.4f, 1.06f}, {0.8f, 1}});
        animator->AddState("Idle", std::move(idle));
        AnimationClip appear("Appear", 0.3f);
        // The pop overshoots to 1.15 at 0.2 s and ends at exactly 1, the scale the idle clip
        // starts from.
        appear.Scale("Body", 0, {0.2f, 0.2f}).Scale("Body", 0.2f, {1.15f, 1.15f}).Scale("Body", 0.3f, {1, 1});
        animator->AddState("Appear", std::move(appear));
        animator->AddAnyStateTransition("Appear").OnTrigger("Summon");
        animator->AddTransition("Appear", "Idle").AtExitTime(1.0f);

        auto* mob = root.AddComponent<MobObstacle>();
        mob->SetImage(image);
        mob->SetImageCenter(center);
        mob->SetAnimator(animator);
        // The body slows with the rest of play.
        animator->SetSpeedSource([mob] { return mob->ItemableSpeed(); });
        // A mob has no hit flash, so nothing is handed over here.
        mob->SetLightingAnimator(nullptr);
      }};
}

// The icon passes through three stages: hidden, shown by one of three triggers, and ended. Its
// events drive MissionItemRooting, which is on the same object as the animator.
engine::Template MakeMissionRootingTemplate() {
  return {"MissionItemRooting", [](Object& root) {
            root.SetSize({64, 64});
            auto* image = AddImage(root, "");
            auto* flight = root.AddComponent<MissionItemRooting>();
            flight->SetImage(image);
            // Grows on the way up and shrinks into its slot.
            flight->SetScaleCurve(FlightCurve({{0, 0.8f, 0, 0}, {0.3f, 1.4f, 0, 0}, {1.0f, 0.75f, 0, 0}}));

            auto* animator = root.AddComponent<Animator>();
            animator->AddState("Hidden", AnimationClip("Hidden", 1.0f, true));
            // The three ways to show the icon share one clip, and each state is named after its
            // trigger. No timed exit is set, so a shown icon stays until another trigger arrives.
            for (const char* show : {"Normal", "Picture", "Oscillate"}) {
              AnimationClip clip(show, 0.1f);
              // The event is at time 0, so the flight begins together with the fade-in and doesn't
              // wait for it.
              clip.Alpha("", 0, 0).Alpha("", 0.1f, 1).Event(0, "MovingStart");
              animator->AddState(show, std::move(clip));
              animator->AddAnyStateTransition(show).OnTrigger(show);
            }
            AnimationClip end("End", 0.25f);
            // The end of the movement is reported at once, but removal waits 0.25 s until the icon
            // has faded out.
            end.Alpha("", 0, 1).Alpha("", 0.25f, 0).Event(0, "MovingEnd").Event(0.25f, "Remove");
            animator->AddState("End", std::move(end));
            animator->AddAnyStateTransition("End").OnTrigger("End");
            flight->SetAnimator(animator);
          }};
}

// Three animation players share the boss: the skeleton and the hit flash sit on the spine, and the
// final fade sits on the root. Clip paths are relative to their own player, hence "head" for the
// first two and "Spine" for the last.
engine::Template MakeBossTemplate() {
  return {"Obstacle_Boss", [](Object& root) {
            const float side = kBossFrame.x;
            root.SetSize(kBossFrame);
            root.SetPivot({0.0f, 1.0f});
            // A little inside the frame, where the monster is drawn.
            auto* collider = root.AddComponent<engine::BoxCollider>();
            collider->SetSize({side - 20, side - 12});
            // The box is 232 x 240 around {126, -132}. It leaves 10 units free on each side and 12
            // at the top, and it reaches the frame's bottom edge.
            collider->SetOffset({side * 0.5f, -side * 0.5f - 6});
            Object* center = Child(root, "ImageCenter", {side * 0.5f, -side * 0.5f}, {0, 0});

            // The spine is centred in the frame, which is the origin PartBone measures from.
            Object* spine = Child(root, "Spine", {side * 0.5f, -side * 0.5f}, kBossFrame);
            std::vector<std::string> bones;
            // The table is in drawing order, so the bones are created from back to front. Their
            // names are collected for the hit flash below.
            for (const PartLayout& part : kBossParts) {
              Object* bone =
                  PartBone(*spine, part, std::string("art/boss/boss_") + part.name + ".svg", kBossFrame);
              bones.push_back(part.name);
              // The death clip finds this overlay as "head/eyes_dead", so both names must stay as
              // they are.
              if (std::string(part.name) == "head")
                OverlayBone(*bone, "eyes_dead", "art/boss/boss_eyes_dead.svg", false);
            }

            // The health bar hangs over the boss's head.
            Object* gauge = Child(root, "HPGauge", {side * 0.5f, 16}, {200, 20});
            AddImage(*gauge, "art/boss/healthbar_frame.svg");
            Object* fillObject = Child(*gauge, "Fill", {0, 0}, {200, 20});
            engine::Image* fill = AddImage(*fillObject, "art/boss/healthbar_fill.svg");
            // A horizontal fill lets the bar shorten along its length without resizing the
            // picture.
            fill->SetFillMethod(engine::FillMethod::Horizontal);

            // The component has to exist before the skeleton's clips are defined, because they
            // take their names from it.
            auto* boss = root.AddComponent<SummonBossObstacle>();
            boss->SetSpineTransform(spine);
            boss->SetImageCenter(center);
            boss->SetHPGauge(fill);
            auto* skeleton = spine->AddComponent<engine::SkeletonAnimation>();
            DefineBossAnimations(*skeleton, *boss);

            // Hit flash: every part blushes red for a moment.
            AnimationClip flash("Action", 0.2f);
            // Looping over the collected names gives a part newly added to the table its flash
            // without a change here.
            for (const std::string& bone : bones)
              flash.Tint(bone, 0, engine::Color::White())
                  .Tint(bone, 0.04f, engine::Color::Hex(0xff7070))
                  .Tint(bone, 0.2f, engine::Color::White());
            boss->SetLightingAnimator(AddOneShot(*spine, "Action", std::move(flash)));

            // Gone in a puff once the death animation has played.
            AnimationClip gone("Death", 0.6f);
            // The fade addresses the spine only, so it leaves the health bar's own alpha
            // untouched.
            gone.Alpha("Spine", 0, 1).Alpha("Spine", 0.6f, 0);
            gone.Scale("Spine", 0, {1, 1}).Scale("Spine", 0.6f, {1.2f, 0.6f});
            // The event comes when the spine has reached zero alpha. AddOneShot returns to its
            // rest state after that, so whatever ends the boss must act on this event.
            gone.Event(0.6f, "DeathAnimationEnd");
            boss->SetAnimator(AddOneShot(root, "Death", std::move(gone)));
          }};
}

// The character is a skeleton with eight face overlays on its head. The clips move the bones and
// choose which eyes and mouth are visible.
engine::Template MakeCharacterTemplate() {
  return {"Character", [](Object& root) {
            root.SetSize(kCharacterFrame);
            Object* spine = Child(root, "Spine", {0, 0}, kCharacterFrame);
            Object* head = nullptr;
            for (const PartLayout& part : kCharacterParts) {
              Object* bone =
                  PartBone(*spine, part, std::string("art/character/") + part.name + ".svg", kCharacterFrame);
              // The table must contain a part named "head", because the overlays below are
              // attached to it.
              if (std::string(part.name) == "head") head = bone;
            }
            // All the overlays share the head's box, so only one pair of eyes and one mouth may be
            // active together. The open eyes and the idle mouth are shown at first.
            for (const char* face : {"eyes_open", "eyes_closed", "eyes_happy", "eyes_dizzy", "mouth_idle",
                                     "mouth_clear", "mouth_fail", "mouth_shock"}) {
              const std::string name = face;
              OverlayBone(*head, name, "art/character/" + name + ".svg",
                          name == "eyes_open" || name == "mouth_idle");
            }
            auto* character = root.AddComponent<CharacterSpine>();
            character->SetSpineTransform(spine);
            auto* skeleton = spine->AddComponent<engine::SkeletonAnimation>();

            // Index 3 is the head, and its rest height is 120 - 140 = -20.
            const float headY = RestOf(kCharacterParts[3], kCharacterFrame).y;
            // Sets all eight overlays at the start of a clip, so the chosen face appears whichever
            // one was showing before.
            auto face = [](AnimationClip& clip, const char* eyes, const char* mouth) {
              for (const char* e : {"eyes_open", "eyes_closed", "eyes_happy", "eyes_dizzy"})
                clip.Active(std::string("head/") + e, 0, std::string(e) == eyes);
              for (const char* m : {"mouth_idle", "mouth_clear", "mouth_fail", "mouth_shock"})
                clip.Active(std::string("head/") + m, 0, std::string(m) == mouth);
            };

            AnimationClip idle(character->idle, 2.4f, true);
            idle.Keys("body", AnimProperty::ScaleY, {{0, 1}, {1.2f, 1.03f}, {2.4f, 1}});
            idle.Keys("head", AnimProperty::Rotation, {{0, -2}, {1.2f, 2}, {2.4f, -2}});
            idle.Keys("head", AnimProperty::PositionY, {{0, headY}, {1.2f, headY + 3}, {2.4f, headY}});
            idle.Keys("arm_l", AnimProperty::Rotation, {{0, 0}, {1.2f, -6}, {2.4f, 0}});
            idle.Keys("arm_r", AnimProperty::Rotation, {{0, 0}, {1.2f, 6}, {2.4f, 0}});
            // A blink now and then.
            idle.Keys("head/eyes_open", AnimProperty::Active, {{0, 1}, {1.9f, 0}, {2.05f, 1}});
            idle.Keys("head/eyes_closed", AnimProperty::Active, {{0, 0}, {1.9f, 1}, {2.05f, 0}});
            skeleton->DefineAnimation(std::move(idle));

            AnimationClip death(character->death, 1.2f);
            face(death, "eyes_dizzy", "mouth_shock");
            death.Keys("head", AnimProperty::Rotation,
                       {{0, 0}, {0.15f, 12}, {0.3f, -12}, {0.45f, 9}, {0.6f, -6}, {0.9f, 0}});
            death.Keys("arm_l", AnimProperty::Rotation, {{0, 0}, {0.2f, -120}, {0.8f, -110}, {1.1f, 0}});
            death.Keys("arm_r", AnimProperty::Rotation, {{0, 0}, {0.2f, 120}, {0.8f, 110}, {1.1f, 0}});
            // The head is steady at 0.9 s and the arms are down at 1.1 s, so the end event finds
            // the pose at rest. The three clips below also return their bones to rest before they
            // report their end.
            death.Event(1.2f, character->death_End);
            skeleton->DefineAnimation(std::move(death));

            AnimationClip again(character->lifeContinue, 1.0f);
            face(again, "eyes_happy", "mouth_clear");
            // A single hop of 14 units; the right arm stays raised longer, until 0.75 s.
            again.Keys("head", AnimProperty::PositionY, {{0, headY}, {0.25f, headY + 14}, {0.5f, headY}});
            again.Keys("arm_r", AnimProperty::Rotation, {{0, 0}, {0.25f, 140}, {0.75f, 140}, {1.0f, 0}});
            again.Event(1.0f, character->lifeContinue_End);
            skeleton->DefineAnimation(std::move(again));

            AnimationClip clear(character->missionClear, 1.6f);
            face(clear, "eyes_happy", "mouth_clear");
            // The arms wave twice between 150 and 120 degrees while the head hops twice, at 0.3 s
            // and 0.9 s.
            clear.Keys("arm_l", AnimProperty::Rotation,
                       {{0, 0}, {0.2f, -150}, {0.5f, -120}, {0.8f, -150}, {1.1f, -120}, {1.5f, 0}});
            clear.Keys("arm_r", AnimProperty::Rotation,
                       {{0, 0}, {0.2f, 150}, {0.5f, 120}, {0.8f, 150}, {1.1f, 120}, {1.5f, 0}});
            clear.Keys("head", AnimProperty::PositionY,
                       {{0, headY}, {0.3f, headY + 16}, {0.6f, headY}, {0.9f, headY + 16}, {1.2f, headY}});
            clear.Event(1.6f, character->missionClear_End);
            skeleton->DefineAnimation(std::move(clear));

            AnimationClip fail(character->missionFail, 1.6f);
            face(fail, "eyes_closed", "mouth_fail");
            fail.Keys("head", AnimProperty::Rotation, {{0, 0}, {0.6f, 10}, {1.4f, 10}, {1.6f, 0}});
            // The head droops by 10 units, is held there from 0.6 to 1.4 s, and is raised again
            // just before the end event.
            fail.Keys("head", AnimProperty::PositionY,
                      {{0, headY}, {0.6f, headY - 10}, {1.4f, headY - 10}, {1.6f, headY}});
            fail.Keys("arm_l", AnimProperty::Rotation, {{0, 0}, {0.6f, 12}, {1.6f, 0}});
            fail.Keys("arm_r", AnimProperty::Rotation, {{0, 0}, {0.6f, -12}, {1.6f, 0}});
            fail.Event(1.6f, character->missionFail_End);
            skeleton->DefineAnimation(std::move(fail));
          }};
}

// Returns null when the template can't be instantiated, so callers should check the result.
engine::Object* CreateStageCharacter(engine::World& world, engine::Object* parent, engine::Vec2 feet,
                                     float scale) {
  Object* character = world.Instantiate(MakeCharacterTemplate(), parent);
  if (!character) return nullptr;
  // The character is placed by its centre, so it is raised by half its scaled height to put the
  // feet at the given point. At scale 0.5 that is 240 * 0.5 * 0.5 = 60 units.
  character->SetLocalPosition(feet + Vec2{0, kCharacterFrame.y * 0.5f * scale});
  character->SetLocalScale({scale, scale, 1});
  // The cues are added to the instance and not to the template, so a character made from the
  // template alone doesn't get them.
  character->AddComponent<CharacterStageCues>()->SetCharacter(character->GetComponent<CharacterSpine>());
  return character;
}

}  // namespace game
