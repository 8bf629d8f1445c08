/*
 * Builds the play objects in code: the ball and the paddle as templates, the control strip and the
 * touch area directly under a given parent. A template's function fills the root it receives with
 * pictures, children and colliders, then adds the main component and hands it its links. Several
 * children are named by constants of the component that uses them, such as
 * PlayerController::kBarName, so the builder and the lookup agree.
 */
#include "game/play/PlayTemplates.h"

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Trail.h"
#include "engine/util/Log.h"
#include "game/play/Ball.h"
#include "game/play/DesktopControls.h"
#include "game/play/ItemTemplates.h"
#include "game/play/LightningBallSupport.h"
#include "game/play/PlayerController.h"
#include "game/play/PlayerManager.h"
#include "game/play/TouchBoard.h"

namespace game {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::World;

namespace {

constexpr Vec2 kBallSize{32, 32};
constexpr Vec2 kPaddleSize{180, 36};
constexpr Vec2 kStripSize{750, 110};
// The lightning range, in the ball's own units.
constexpr float kLightningRange = 250.0f;

}  // namespace

engine::Template MakeBallTemplate() {
  return {"Ball", [](Object& root) {
            World& world = root.GetWorld();
            root.SetSize(kBallSize);
            // The trails first, so that they draw under the ball.
            auto* trail = root.AddComponent<engine::Trail>();
            trail->SetTime(0.18f);
            trail->SetStartWidth(26);
            trail->SetStartColor(Color::Hex(0x9fe8ff, 0.55f));
            trail->SetEndColor(Color::Hex(0x4fd8ff, 0));
            // The second trail is wider, lasts longer and starts disabled, so a new ball shows
            // only the first one.
            auto* bigTrail = root.AddComponent<engine::Trail>();
            bigTrail->SetTime(0.3f);
            bigTrail->SetStartWidth(40);
            bigTrail->SetStartColor(Color::Hex(0xffffff, 0.5f));
            bigTrail->SetEndColor(Color::Hex(0x9f7bff, 0));
            bigTrail->SetEnabled(false);
            trail->SetSpeedSource(EffectSpeed);
            bigTrail->SetSpeedSource(EffectSpeed);
            engine::AddPicture(root, "art/ball.svg");

            // The arrow turns about the ball's centre and starts just above it.
            Object* arrow = world.CreateObject(Ball::kAimArrowName, &root);
            arrow->SetSize({6, 90});
            // A pivot below the rectangle puts the turning point outside the arrow: 0.3 of its 90
            // units is 27, so the arrow begins 27 units from the ball's centre, 11 beyond the
            // ball's 16-unit radius.
            arrow->SetPivot({0.5f, -0.3f});
            engine::AddPicture(*arrow, "", Color::White().WithAlpha(0.8f));

            Object* flame = world.CreateObject(Ball::kFlameName, &root);
            flame->SetSize({48, 48});
            engine::AddPicture(*flame, "art/effects/flame.svg");
            engine::AnimationClip flicker("Flicker", 0.3f, true);
            // The first and last keys are equal, so the loop restarts without a jump.
            flicker.Scale("", 0, {1, 1}).Scale("", 0.15f, {0.9f, 1.15f}).Scale("", 0.3f, {1, 1});
            AddLoopingAnimation(*flame, flicker);
            flame->SetActive(false);

            // Off until the ball turns into a lightning ball.
            Object* detector = world.CreateObject("LightningSupporter", &root);
            // The range has a child of its own because LightningBallSupport switches the collider
            // it finds on its own object; on the root that would be the ball's collider.
            auto* range = detector->AddComponent<engine::CircleCollider>();
            range->SetRadius(kLightningRange);
            range->SetIsTrigger(true);
            range->SetEnabled(false);
            detector->AddComponent<engine::KinematicBody>();
            detector->AddComponent<LightningBallSupport>();

            root.AddComponent<engine::CircleCollider>()->SetRadius(kBallSize.x * 0.5f);
            root.AddComponent<engine::KinematicBody>();
            auto* ball = root.AddComponent<Ball>();
            ball->SetLightningObject(MakeLightningBoltTemplate());
            // Both trails are of the same type on the same object, so a lookup by type could not
            // tell which is which; the order here decides it.
            ball->SetTrails(trail, bigTrail);
          }};
}

engine::Template MakePaddleTemplate() {
  return {"Paddle", [](Object& root) {
            World& world = root.GetWorld();
            root.SetSize(kPaddleSize);
            engine::AddPicture(root, "art/paddle.svg");

            Object* glow = world.CreateObject(PlayerManager::kMagnetParticleName, &root);
            glow->SetSize({220, 60});
            engine::AddPicture(*glow, "art/effects/magnet_glow.svg");
            engine::AnimationClip pulse("Pulse", 0.8f, true);
            // The glow swells from 0.55 to full alpha in 0.4 s and returns in the next 0.4 s,
            // ending on its starting value so that the loop is smooth.
            pulse.Alpha("", 0, 0.55f).Alpha("", 0.4f, 1).Alpha("", 0.8f, 0.55f);
            AddLoopingAnimation(*glow, pulse);
            // PlayerManager::SetIsMagnet finds the glow by its name and turns it on and off.
            glow->SetActive(false);

            // Missile launch points near both ends of the bar.
            std::vector<Object*> parts;
            // The points lie 70 units either side of the centre, within the paddle's half width of
            // 90. FireVolley reads the sign of x to shift each missile inwards, so the two sides
            // need opposite signs.
            for (float x : {-70.0f, 70.0f}) {
              Object* part = world.CreateObject("MissilePart", &root);
              part->SetSize({16, 18});
              part->SetLocalPosition(Vec2{x, 0});
              parts.push_back(part);
            }
            AddLaser(root);

            root.AddComponent<engine::BoxCollider>()->SetSize(kPaddleSize);
            root.AddComponent<engine::KinematicBody>();
            auto* paddle = root.AddComponent<PlayerManager>();
            paddle->SetMissile(MakeMissileTemplate());
            paddle->SetMissileParts(parts);
          }};
}

Object* CreatePaddle(World& world, Object* boardHolder) {
  if (!boardHolder) {
    engine::LogError("CreatePaddle: no board holder to put the paddle on");
    return nullptr;
  }
  return world.Instantiate(MakePaddleTemplate(), boardHolder);
}

Object* CreateControlStrip(World& world, Object* parent) {
  if (!parent) {
    engine::LogError("CreateControlStrip: no parent for the control strip");
    return nullptr;
  }
  world.BeginBatch();
  Object* strip = world.CreateObject("ControlStrip", parent);
  strip->SetSize(kStripSize);
  engine::AddPicture(*strip, "art/control_strip.svg");

  Object* bar = world.CreateObject(PlayerController::kBarName, strip);
  bar->SetSize({640, 12});
  engine::AddPicture(*bar, "", Color::White().WithAlpha(0.35f));

  // As a child of the bar, the icon has its local x measured along the bar, which is what
  // PlayerController sets when it slides or centres the icon.
  Object* icon = world.CreateObject(PlayerController::kIconName, bar);
  icon->SetSize({84, 84});
  engine::AddPicture(*icon, "art/ui/button_round.svg");

  // SetControls reads the bar's width for the icon's limits, so the bar must have its size by now.
  strip->AddComponent<PlayerController>()->SetControls(bar, icon);
  world.EndBatch();
  return strip;
}

Object* CreateTouchArea(World& world, Object* parent) {
  if (!parent) {
    engine::LogError("CreateTouchArea: no parent for the touch area");
    return nullptr;
  }
  world.BeginBatch();
  Object* area = world.CreateObject("TouchArea", parent);
  // A parent with a real size is filled through anchors from corner to corner. One without a size
  // would leave the area empty, so it gets the canvas size instead.
  if (parent->Size().x > 0 && parent->Size().y > 0) {
    engine::Anchors fill;
    fill.min = {0, 0};
    fill.max = {1, 1};
    area->SetAnchors(fill);
  } else {
    area->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
  }
  auto* image = area->AddComponent<engine::Image>();
  // The image is there to be hit, not seen: a clear colour hides it while it stays a raycast
  // target.
  image->SetColor(Color::Clear());
  image->SetRaycastTarget(true);
  area->AddComponent<TouchBoard>();
  area->AddComponent<DesktopControls>();
  world.EndBatch();
  return area;
}

}  // namespace game
