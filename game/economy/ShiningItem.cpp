#include "game/economy/ShiningItem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"

namespace game {
namespace {

constexpr float kBandTilt = 20;  // degrees, so the band reads as a glint
constexpr float kBandAlpha = 0.5f;
constexpr float kSettleTime = 0.1f;

}  // namespace

void ShiningItem::Awake() {
  if (!image) image = GetComponent<engine::Image>();
}

engine::Object* ShiningItem::MakeBand(engine::Object& picture) {
  // A mask the size of the picture keeps the band on it; the picture's own
  // children stay unclipped.
  engine::Object* mask = GetWorld().CreateObject("ShineMask", &picture);
  mask->SetSize(picture.Size());
  mask->AddComponent<engine::RectMask>();
  engine::Object* band = GetWorld().CreateObject("Band", mask);
  auto* glint = band->AddComponent<engine::Image>();
  glint->SetColor(engine::Color::Hex(0xffffff, kBandAlpha));
  glint->SetRaycastTarget(false);
  band->SetLocalRotation(kBandTilt);
  band->SetActive(false);
  return band;
}

void ShiningItem::Apply() {
  auto place = [this](engine::Object* band) {
    if (!band || !band->Parent()) return;
    engine::Vec2 size = band->Parent()->Size();
    float bandWidth = std::max(1.0f, size.x * currentWidth_);
    band->SetSize({bandWidth, size.y * 1.6f});
    // From wholly left of the picture to wholly right of it.
    float travel = size.x + 2 * bandWidth;
    band->SetLocalPosition(engine::Vec2{-size.x / 2 - bandWidth + travel * timeController_, 0});
    band->SetActive(currentWidth_ > 0);
  };
  place(band_.get());
  place(extraBand_.get());
}

void ShiningItem::StartShine() {
  // A second start begins the sweep again.
  if (run_ != 0) StopSequence(run_);
  engine::Object* own = image ? &image->GetObject() : sr ? &sr->GetObject() : &GetObject();
  if (!band_) band_ = MakeBand(*own);
  if (spriteObject && !extraBand_) extraBand_ = MakeBand(*spriteObject);
  run_ = StartSequence(ShineRun());
}

engine::Sequence ShiningItem::ShineRun() {
  isShining = true;
  currentWidth_ = width;
  float elapsed = 0;
  timeController_ = 0;
  Apply();
  while (elapsed <= shiningTime) {
    co_await engine::NextFrame();
    elapsed += GetWorld().GetTime().DeltaTime();
    timeController_ = shiningTime > 0 ? std::clamp(elapsed / shiningTime, 0.0f, 1.0f) : 1.0f;
    Apply();
  }
  co_await engine::WaitSeconds(kSettleTime);
  currentWidth_ = 0;
  Apply();
  isShining = false;
  run_ = 0;
}

void ShiningItem::OnDestroy() {
  timeController_ = 0;
  currentWidth_ = 0;
}

}  // namespace game
