#include "platform/ads/AdUnit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"
#include "engine/util/OffThread.h"
#include "platform/ads/AdScreen.h"
#include "platform/kit/KitViews.h"

namespace platform::ads {
namespace {

struct KitState {
  bool started = false;
  std::string applicationId;
  float loadDelay = AdKit::kDefaultLoadDelay;
};

KitState& Kit() {
  static KitState state;
  return state;
}

constexpr float kScreenHalfHeight = 667.0f;
constexpr float kStripHeight = 110.0f;
const engine::Color kInk = engine::Color::Hex(0x1d2233);
const engine::Color kPaper = engine::Color::Hex(0xf4f1e8);
const engine::Color kTag = engine::Color::Hex(0xf2b134);

using kit::Box;
using kit::Fill;
using kit::Label;

// What a notch covers of the top of the portrait canvas (letterboxed on other
// shapes), in canvas units, and the canvas's top edge below the screen's, in pixels.
struct TopInset {
  float canvasUnits = 0;
  float canvasTopPixels = 0;
  float pixelsPerUnit = 1;
};

TopInset NotchOverCanvas() {
  TopInset out;
  const engine::Vec2 screen = engine::Device::ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return out;
  const engine::ViewportMapping m =
      engine::ViewportMapping::Letterbox(static_cast<int>(screen.x), static_cast<int>(screen.y));
  if (m.Height() <= 0) return out;
  out.canvasTopPixels = m.Y();
  out.pixelsPerUnit = m.Height() / (2 * kScreenHalfHeight);
  // The safe area without what a banner covers: the device's own edges only.
  const float covered = engine::Device::CoveredTop();
  engine::Device::SetCoveredTop(0);
  const engine::Rect safe = engine::Device::SafeArea();
  engine::Device::SetCoveredTop(covered);
  const float notch = screen.y - (safe.y + safe.h);
  out.canvasUnits = std::max(0.0f, notch - m.Y()) / out.pixelsPerUnit;
  return out;
}

// "{0}" of a term replaced by a number.
std::string ReplaceCount(std::string text, int count) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(count));
  return text;
}

// The kit's own words in the player's language, as a device kit would show them.
std::string Said(const std::string& term, const std::string& english) {
  return engine::Localization::HasTerm(term) ? engine::Localization::GetTerm(term) : english;
}


void Picture(engine::Object& parent, const std::string& picture, engine::Vec2 at, engine::Vec2 size) {
  if (picture.empty()) return;
  auto* image = Box(parent, "Picture", at, size)->AddComponent<engine::Image>();
  image->SetPicture(picture);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
}

// The small mark every advertisement carries.
void AdTag(engine::Object& parent, engine::Vec2 at) {
  engine::Image* tag = Fill(parent, "AdTag", at, {56, 30}, kTag);
  tag->SetRaycastTarget(false);
  Label(tag->GetObject(), "Text", Said("Ads_Tag", "Ad"), {0, 0}, {56, 30}, 20, kInk, true);
}

}  // namespace

void AdKit::Start(const std::string& applicationId) {
  Kit().started = true;
  Kit().applicationId = applicationId;
  engine::LogDebug("ads: kit started for ", applicationId);
}
bool AdKit::Started() { return Kit().started; }
const std::string& AdKit::ApplicationId() { return Kit().applicationId; }
void AdKit::Reset() { Kit() = KitState{}; }
float AdKit::LoadDelay() { return Kit().loadDelay; }
void AdKit::SetLoadDelay(float seconds) { Kit().loadDelay = seconds < 0 ? 0 : seconds; }

AdUnit::AdUnit(std::string unitId) : unitId_(std::move(unitId)) {}

AdUnit::~AdUnit() {
  if (screen_) screen_->Remove(this);
}

AdScreen* AdUnit::Screen() {
  if (screen_) return screen_;
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  screen_ = AdScreen::Of(*world);
  screen_->Add(this);
  return screen_;
}

void AdUnit::Load() {
  if (destroyed_ || loading_ || loaded_) return;
  loading_ = true;
  loadLeft_ = AdKit::LoadDelay();
  // Nothing to keep time: the answer can only be a failure, given at once.
  if (!Screen()) Fail("no screen to show advertisements on");
}

void AdUnit::Fail(const std::string& message) {
  loading_ = false;
  loaded_ = false;
  // Copied first: a handler may destroy this unit.
  if (auto failed = OnFailedToLoad) failed(message);
}

void AdUnit::Tick(float seconds) {
  if (!loading_) return;
  loadLeft_ -= seconds;
  if (loadLeft_ > 0) return;
  if (!AdKit::Started()) {
    Fail("the advertising kit was not started");
  } else if (unitId_.empty()) {
    Fail("no ad-unit identifier");
  } else if (!engine::Device::IsNetworkReachable()) {
    Fail("no network connection: the advertisement could not be fetched");
  } else {
    loading_ = false;
    loaded_ = true;
    DidLoad();
    if (auto loaded = OnLoaded) loaded();
  }
}

void AdUnit::RemoveView() {}

void AdUnit::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  OnLoaded = nullptr;
  OnFailedToLoad = nullptr;
  OnOpening = nullptr;
  OnClosed = nullptr;
  RemoveView();
  loaded_ = false;
  loading_ = false;
  if (screen_) screen_->Remove(this);
  screen_ = nullptr;
}

// Banners.

Banner::Banner(std::string unitId, BannerSize size, BannerEdge edge)
    : AdUnit(std::move(unitId)), size_(size), edge_(edge) {}

Banner::~Banner() { RemoveView(); }

// Freshly loaded banners show themselves before anyone hears of it.
void Banner::DidLoad() {
  BuildView();
  if (view_) CoverTop(true);
}

void Banner::Show() {
  if (!loaded_ || IsDestroyed()) return;
  if (!view_) BuildView();
  if (!view_) return;
  view_->SetActive(true);
  CoverTop(true);
}

void Banner::Hide() {
  if (view_) view_->SetActive(false);
  CoverTop(false);
}

void Banner::CoverTop(bool covered) {
  // A strip across the top: the game lays itself out below it, as below a
  // notch. A rectangle floats over a popup and covers nothing for good.
  if (edge_ != BannerEdge::Top || size_ != BannerSize::Standard || covered == coveringTop_) return;
  coveringTop_ = covered;
  // Below the notch, as the banner is drawn: the game lays itself out under both.
  const TopInset inset = NotchOverCanvas();
  engine::Device::SetCoveredTop(
      covered ? inset.canvasTopPixels + (inset.canvasUnits + kStripHeight) * inset.pixelsPerUnit : 0);
}

bool Banner::IsVisible() const { return view_ && view_->ActiveSelf(); }

void Banner::RemoveView() {
  if (engine::Object* view = view_.get()) view->GetWorld().Destroy(view);
  view_ = nullptr;
  CoverTop(false);
}

void Banner::BuildView() {
  AdScreen* screen = Screen();
  if (!screen || view_) return;
  bool rectangle = size_ == BannerSize::MediumRectangle;
  engine::Vec2 size = rectangle ? engine::Vec2{600, 500} : engine::Vec2{750, kStripHeight};
  float y = kScreenHalfHeight - size.y / 2;
  if (edge_ == BannerEdge::Bottom) y = -y;
  // A strip at the top hangs below the notch, not under it.
  if (edge_ == BannerEdge::Top && !rectangle) y -= NotchOverCanvas().canvasUnits;
  engine::Object& root = screen->GetObject();
  engine::Object* view = Box(root, rectangle ? "MediumRectangle" : "Banner", {0, y}, size);
  view->AddComponent<engine::Image>()->SetColor(kPaper);
  const Creative& c = GetCreative();
  if (rectangle) {
    Picture(*view, c.picture, {0, 60}, {560, 320});
    Label(*view, "Headline", c.headline, {0, -150}, {560, 50}, 34, kInk, true);
    Label(*view, "Body", c.body, {0, -205}, {560, 40}, 24, kInk);
  } else {
    Picture(*view, c.picture, {-300, 0}, {120, 96});
    Label(*view, "Headline", c.headline, {70, 18}, {560, 44}, 32, kInk, true);
    Label(*view, "Body", c.body, {70, -26}, {560, 36}, 22, kInk);
  }
  AdTag(*view, {size.x / 2 - 34, size.y / 2 - 19});
  view_ = view;
  // Drawn over the game once loaded, in the order the banners came.
  view->SetAsLastSibling();
}

// Full-screen advertisements.

FullScreenAd::~FullScreenAd() { FullScreenAd::RemoveView(); }

bool FullScreenAd::Show() {
  if (!loaded_ || showing_ || IsDestroyed()) return false;
  AdScreen* screen = Screen();
  if (!screen) return false;
  BeforeShow();
  loaded_ = false;  // one showing per fetch
  showing_ = true;
  shown_ = 0;
  engine::Object& root = screen->GetObject();
  engine::Object* view = Box(root, "FullScreenAd", {0, 0}, {750, 1334});
  // Swallows every touch meant for the game below.
  view->AddComponent<engine::Image>()->SetColor(engine::Color::Hex(0x000000, 0.92f));
  engine::Object* panel = Box(*view, "Panel", {0, 40}, {660, 1000});
  panel->AddComponent<engine::Image>()->SetColor(kPaper);
  AdTag(*panel, {-290, 480});
  BuildContent(*panel);
  engine::Object* close = Box(*view, "Close", {300, 600}, {84, 84});
  close->AddComponent<engine::Image>()->SetPicture("art/ui/close_round.svg");
  engine::Ref<engine::Object> viewRef(view);
  close->AddComponent<engine::Button>()->AddOnClick([this, viewRef] {
    // A button of an earlier showing does nothing.
    if (viewRef && viewRef == view_) Close();
  });
  close->SetActive(CloseDelay() <= 0);
  view_ = view;
  close_ = close;
  view->SetAsLastSibling();
  if (auto opening = OnOpening) opening();
  return true;
}

engine::Object* FullScreenAd::CloseButton() const {
  engine::Object* close = close_.get();
  return close && close->ActiveInHierarchy() ? close : nullptr;
}

bool FullScreenAd::CanClose() const { return CloseButton() != nullptr; }

void FullScreenAd::Tick(float seconds) {
  AdUnit::Tick(seconds);
  if (!showing_) return;
  shown_ += seconds;
  if (engine::Object* close = close_.get(); close && !close->ActiveSelf() && shown_ >= CloseDelay())
    close->SetActive(true);
  TickShowing(shown_);
}

void FullScreenAd::Close() {
  if (!showing_) return;
  BeforeClose();
  showing_ = false;
  RemoveView();
  // Last, and copied: the usual answer is to replace (destroy) this unit.
  if (auto closed = OnClosed) closed();
}

void FullScreenAd::RemoveView() {
  if (engine::Object* view = view_.get()) view->GetWorld().Destroy(view);
  view_ = nullptr;
  close_ = nullptr;
  showing_ = false;
}

void Interstitial::BuildContent(engine::Object& panel) {
  const Creative& c = GetCreative();
  Picture(panel, c.picture, {0, 140}, {600, 600});
  Label(panel, "Headline", c.headline, {0, -250}, {600, 70}, 48, kInk, true);
  Label(panel, "Body", c.body, {0, -330}, {600, 60}, 30, kInk);
}

// Rewarded videos.

RewardedVideo::~RewardedVideo() { JoinWorker(); }

void RewardedVideo::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void RewardedVideo::BeforeShow() {
  JoinWorker();
  earned_ = false;
}

void RewardedVideo::BuildContent(engine::Object& panel) {
  const Creative& c = GetCreative();
  Picture(panel, c.picture, {0, 170}, {600, 560});
  Label(panel, "Headline", c.headline, {0, -200}, {600, 70}, 48, kInk, true);
  Label(panel, "Body", c.body, {0, -270}, {600, 60}, 30, kInk);
  Fill(panel, "Track", {0, -390}, {560, 28}, engine::Color::Hex(0xc9c4b6))->SetRaycastTarget(false);
  engine::Image* bar = Fill(panel, "Progress", {0, -390}, {560, 28}, kTag);
  bar->SetRaycastTarget(false);
  bar->SetFillMethod(engine::FillMethod::Horizontal);
  bar->SetFillAmount(0);
  bar_ = bar;
  countdown_ = Label(panel, "Countdown", "", {0, -440}, {560, 44}, 26, kInk);
  TickShowing(0);
}

void RewardedVideo::TickShowing(float shown) {
  // The report of the frame before has landed by now: the kit's answer
  // never lags behind the game's clock, however fast the frames run.
  JoinWorker();
  if (engine::Image* bar = bar_.get()) bar->SetFillAmount(std::fmin(1.0f, shown / kLength));
  if (engine::Text* text = countdown_.get()) {
    int left = static_cast<int>(std::ceil(kLength - shown));
    text->SetText(left > 0 ? ReplaceCount(Said("Ads_RewardIn", "Reward in {0} s"), left)
                             : Said("Ads_RewardEarned", "Reward earned"));
  }
  if (earned_ || shown < kLength) return;
  earned_ = true;
  if (!OnEarned) return;
  // A phone's kit reports this from its own thread; so does this one.
  JoinWorker();
  worker_ = engine::OffThread([handler = OnEarned, grant = grant_] { handler(grant); });
}

void RewardedVideo::RemoveView() {
  JoinWorker();
  FullScreenAd::RemoveView();
  bar_ = nullptr;
  countdown_ = nullptr;
}

}  // namespace platform::ads
