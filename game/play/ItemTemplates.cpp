/*
 * Builds the objects that items need in play. The Make functions return templates, each a name
 * with a function that fills a fresh root object, while the laser, the shield and the item
 * controller are built directly on objects passed in. Looping animations and the laser's sparks
 * take EffectSpeed() as their clock, so they slow down and stand still with play. The laser's
 * parts carry the names Laser looks them up by, so both sides must use the same constants.
 */
#include "game/play/ItemTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/ParticleBurst.h"
#include "engine/util/Log.h"
#include "game/play/BoardFrame.h"
#include "game/play/DropGold.h"
#include "game/play/DropItem.h"
#include "game/play/ItemAbleManager.h"
#include "game/play/Laser.h"
#include "game/play/Missile.h"
#include "game/play/Shield.h"
#include "game/play/TimedEffect.h"
#include "game/stage/StageManager.h"

namespace game {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::World;

namespace {

// Each moving body uses one size for its object and its collider, so what is drawn and what is hit
// stay the same.
constexpr Vec2 kDropSize{64, 40};
constexpr Vec2 kCoinSize{40, 40};
constexpr Vec2 kMissileSize{16, 40};
constexpr Vec2 kBoltSize{32, 256};
constexpr Vec2 kShieldSize{750, 24};
// The shield's centre, this far under the paddle line: above the line
// where balls are lost even at their top speed.
constexpr float kShieldBelowPaddle = 46.0f;

// A moving thing that meets others through its box.
void AddBody(Object& object, Vec2 size) {
  object.AddComponent<engine::BoxCollider>()->SetSize(size);
  object.AddComponent<engine::KinematicBody>();
}

}  // namespace

// Without a stage the effects run at full speed. A stage that stands still gives 0, which freezes
// them in place instead of ending them.
float EffectSpeed() {
  StageManager* stage = StageManager::GetInstance();
  if (!stage) return 1.0f;
  return stage->MoveAble() ? stage->ItemableSpeed() : 0.0f;
}

void AddLoopingAnimation(Object& object, const engine::AnimationClip& clip) {
  auto* animator = object.AddComponent<engine::Animator>();
  animator->AddState(clip.Name(), clip).SetLoop(true);
  // Hands over the function, not its present value, so the animation can follow later changes of
  // speed.
  animator->SetSpeedSource(EffectSpeed);
}

engine::Template MakeDropItemTemplate() {
  return {"DropItem", [](Object& root) {
            root.SetSize(kDropSize);
            // No art is named yet: it depends on the kind, which DropItem picks later.
            engine::AddPicture(root, "")->SetEnabled(false);
            AddBody(root, kDropSize);
            root.AddComponent<DropItem>();
          }};
}

engine::Template MakeDropGoldTemplate() {
  return {"DropGold", [](Object& root) {
            root.SetSize(kCoinSize);
            // A slow spin of the face alone: the coin's own scale stays
            // for its wall bounces.
            Object* face = root.GetWorld().CreateObject("Face", &root);
            face->SetSize(kCoinSize);
            engine::AddPicture(*face, "art/coin.svg");
            engine::AnimationClip spin("Spin", 0.8f, true);
            // The face narrows to 0.15 of its width halfway through and widens again, which looks
            // like a coin turning. The first and last keys are equal, so the loop has no jump.
            spin.Key("", engine::AnimProperty::ScaleX, 0, 1)
                .Key("", engine::AnimProperty::ScaleX, 0.4f, 0.15f)
                .Key("", engine::AnimProperty::ScaleX, 0.8f, 1);
            AddLoopingAnimation(*face, spin);
            // The box sits on the root, so the narrowing face does not change what the coin
            // touches.
            AddBody(root, kCoinSize);
            root.AddComponent<DropGold>();
          }};
}

engine::Template MakeMissileTemplate() {
  return {"Missile", [](Object& root) {
            root.SetSize(kMissileSize);
            engine::AddPicture(root, "art/items/missile_shot.svg");
            AddBody(root, kMissileSize);
            root.AddComponent<Missile>();
          }};
}

engine::Template MakeLightningBoltTemplate() {
  return {"LightningBolt", [](Object& root) {
            root.SetSize(kBoltSize);
            root.SetPivot({0.5f, 0.0f});
            engine::AddPicture(root, "art/effects/lightning_bolt.svg");
            root.AddComponent<TimedEffect>(0.2f);
          }};
}

// The clip holds the beam and the head, so the mask cuts both at the top wall. The charge glow and
// the sparks hang directly on the laser and are not masked.
Object* AddLaser(Object& paddle) {
  World& world = paddle.GetWorld();
  Object* laser = world.CreateObject("Laser", &paddle);
  // With the pivot at the foot, a larger height extends the laser upwards only. The clip and the
  // beam use the same pivot, and Laser::Shot() relies on it as it grows the beam.
  laser->SetPivot({0.5f, 0.0f});
  laser->SetSize({Laser::kColliderWidth, 0});
  // The beam and its head are drawn only between the paddle and the top wall.
  Object* clip = world.CreateObject(Laser::kClipName, laser);
  clip->SetPivot({0.5f, 0.0f});
  // The width leaves room for the 48-wide head. The height stays 0 until Laser::Init() measures
  // the way to the top wall.
  clip->SetSize({160, 0});
  clip->AddComponent<engine::RectMask>();

  Object* beam = world.CreateObject(Laser::kBeamName, clip);
  beam->SetPivot({0.5f, 0.0f});
  beam->SetSize({Laser::kRestWidth, 0});
  engine::Image* beamImage = engine::AddPicture(*beam, "art/effects/laser_beam.svg");
  beamImage->SetFillMethod(engine::FillMethod::Vertical);
  // The fade keeps the far end: the beam leaves the paddle first.
  beamImage->SetFillOrigin(engine::FillOrigin::End);

  // Half the paddle's height puts the muzzle on its upper edge: 20 above the centre for a paddle
  // 40 high. It is read once, when the laser is built.
  const float top = paddle.Size().y * 0.5f;
  // Charging: a glow that swells and throbs on the paddle.
  Object* charge = world.CreateObject(Laser::kChargeName, laser);
  charge->SetLocalPosition(Vec2{0, top});
  charge->SetSize({64, 64});
  engine::AddPicture(*charge, "art/effects/laser_charge.svg");
  engine::AnimationClip throb("Charge", 0.25f, true);
  // Scale and alpha peak together at 0.125, half the clip, and end on their starting values so
  // that the loop is smooth.
  throb.Scale("", 0, {0.7f, 0.7f}).Scale("", 0.125f, {1.15f, 1.15f}).Scale("", 0.25f, {0.7f, 0.7f});
  throb.Alpha("", 0, 0.6f).Alpha("", 0.125f, 1).Alpha("", 0.25f, 0.6f);
  AddLoopingAnimation(*charge, throb);
  charge->SetActive(false);

  // Firing: sparks thrown up and aside from the muzzle.
  Object* fire = world.CreateObject(Laser::kFireName, laser);
  fire->SetLocalPosition(Vec2{0, top});
  fire->SetSize({96, 40});
  engine::ParticleBurstSettings sparks;
  sparks.count = 18;
  sparks.picture = "art/effects/spark.svg";
  sparks.startColor = Color::Hex(0xffd0f2);
  sparks.endColor = Color::Hex(0xff3fd0);
  sparks.size = 14;
  sparks.minSpeed = 120;
  sparks.maxSpeed = 320;
  sparks.minLifetime = 0.2f;
  sparks.maxLifetime = 0.4f;
  sparks.direction = 90;
  sparks.spread = 140;
  sparks.gravity = 300;
  auto* burst = fire->AddComponent<engine::ParticleBurst>(sparks);
  // The burst has to outlive its sparks, because the same object serves every later shot.
  burst->SetDestroyWhenDone(false);
  burst->SetSpeedSource(EffectSpeed);
  // Laser::Shot() calls Emit() itself after switching the object on.
  burst->SetPlayOnStart(false);
  fire->SetActive(false);

  Object* head = world.CreateObject(Laser::kHeadName, clip);
  // This height is the head's rest position, which Laser::Init() reads and Shot() adds the beam's
  // height to.
  head->SetLocalPosition(Vec2{0, top});
  head->SetSize({48, 48});
  engine::AddPicture(*head, "art/effects/laser_head.svg");
  head->SetActive(false);

  auto* box = laser->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({Laser::kColliderWidth, 0});
  // Flat and disabled until Shot() switches it on and grows it with the beam.
  box->SetEnabled(false);
  laser->AddComponent<engine::KinematicBody>();
  // Added after the children and the box, because Laser::Awake() looks them all up.
  laser->AddComponent<Laser>();
  laser->SetActive(false);
  return laser;
}

Shield* CreateShield(World& world, Object* boardHolder) {
  if (!boardHolder) {
    engine::LogError("CreateShield: no board holder to put the shield on");
    return nullptr;
  }
  // The early return stands before this call, so every BeginBatch() meets its EndBatch().
  world.BeginBatch();
  Object* object = world.CreateObject("Shield", boardHolder);
  object->SetSize(kShieldSize);
  // The paddle line is a fraction of the holder's height. With a line at -0.4 and a holder 1000
  // high, the centre lies at -400 - 46 = -446. Half of the shield's 24 reaches back up, so its top
  // edge is 34 under the line.
  object->SetLocalPosition(Vec2{0, board::kPaddleLine * boardHolder->Size().y - kShieldBelowPaddle});
  engine::AddPicture(*object, "art/effects/shield.svg");
  // A collider without a kinematic body, as the shield does not move.
  object->AddComponent<engine::BoxCollider>()->SetSize(kShieldSize);
  Shield* shield = object->AddComponent<Shield>();
  object->SetActive(false);
  world.EndBatch();
  return shield;
}

ItemAbleManager* CreateItemAbleManager(World& world, Object* managers, Object* boardHolder) {
  if (!managers) {
    engine::LogError("CreateItemAbleManager: no object to put the use-item controller on");
    return nullptr;
  }
  auto* items = managers->AddComponent<ItemAbleManager>();
  // Without a board holder the link stays empty and the controller is still returned; its shield
  // methods test the link before using it.
  items->SetShieldObject(CreateShield(world, boardHolder));
  return items;
}

}  // namespace game
