#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/util/OffThread.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
class World;
}  // namespace engine

// A local stand-in for a device advertising kit: banners, interstitials and
// rewarded videos that "load" after a short delay while the device is
// online and show a house advertisement on a screen canvas above the game.
// Everything runs on the main thread except the earned-reward event, which
// comes from a worker thread as it may on a phone.
namespace platform::ads {

// What an advertisement shows; the caller supplies it.
struct Creative {
  std::string picture;  // content-relative path; empty draws none
  std::string headline;
  std::string body;
};

struct RewardGrant {
  int amount = 1;
  std::string type = "Reward";
};

// Process-wide settings of the kit.
class AdKit {
 public:
  // Sorting order of the advertisement canvas: above every popup.
  static constexpr int kSortingOrder = 1000;
  static constexpr float kDefaultLoadDelay = 0.5f;

  // Must run before any load; a second call only replaces the application id.
  static void Start(const std::string& applicationId);
  static bool Started();
  static const std::string& ApplicationId();
  // Forgets the start (tests begin from nothing).
  static void Reset();
  // How long a fetch takes before its answer.
  static float LoadDelay();
  static void SetLoadDelay(float seconds);
};

class AdScreen;

// What every placement shares: the unit id, the creative, loading and its
// events. Not copyable; destroying it removes what it shows.
class AdUnit {
 public:
  std::function<void()> OnLoaded;
  std::function<void(const std::string& message)> OnFailedToLoad;
  std::function<void()> OnOpening;
  std::function<void()> OnClosed;

  explicit AdUnit(std::string unitId);
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;
  virtual ~AdUnit();

  const std::string& UnitId() const { return unitId_; }
  const Creative& GetCreative() const { return creative_; }
  void SetCreative(Creative creative) { creative_ = std::move(creative); }

  // Asks for an advertisement; the answer (OnLoaded or OnFailedToLoad)
  // comes in a later frame. Ignored while a fetch runs or one is loaded.
  void Load();
  bool IsLoaded() const { return loaded_; }
  bool IsLoading() const { return loading_; }
  // Removes whatever it shows and drops its handlers; no event follows.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

 protected:
  friend class AdScreen;
  virtual void Tick(float seconds);
  virtual void DidLoad() {}
  virtual void RemoveView();
  void Fail(const std::string& message);
  // The overlay of the current world, created on first use (nullptr when
  // there is no world).
  AdScreen* Screen();
  // The overlay went with its world: nothing is shown any more.
  void Forget() {
    screen_ = nullptr;
    RemoveView();
  }

  bool loaded_ = false;

 private:
  std::string unitId_;
  Creative creative_;
  bool loading_ = false;
  bool destroyed_ = false;
  float loadLeft_ = 0;
  AdScreen* screen_ = nullptr;
};

enum class BannerSize { Standard, MediumRectangle };
enum class BannerEdge { Top, Bottom };

// A strip (or rectangle) at an edge of the screen. A banner shows itself
// as soon as it has loaded; hide it in OnLoaded when it is not wanted.
class Banner : public AdUnit {
 public:
  Banner(std::string unitId, BannerSize size, BannerEdge edge);
  ~Banner() override;

  BannerSize Size() const { return size_; }
  BannerEdge Edge() const { return edge_; }
  // Showing before the banner has loaded does nothing.
  void Show();
  void Hide();
  bool IsVisible() const;
  engine::Object* View() const { return view_.get(); }

 protected:
  void DidLoad() override;
  void RemoveView() override;

 private:
  void BuildView();
  // A standard strip at the top tells the device the top is covered.
  void CoverTop(bool covered);
  bool coveringTop_ = false;
  BannerSize size_;
  BannerEdge edge_;
  engine::Ref<engine::Object> view_;
};

// Full-screen advertisements: one showing each, then loaded again.
class FullScreenAd : public AdUnit {
 public:
  using AdUnit::AdUnit;
  ~FullScreenAd() override;

  // False (nothing shown) when nothing is loaded.
  bool Show();
  bool IsShowing() const { return showing_; }
  float ShownSeconds() const { return shown_; }
  // The close button, while it is on screen.
  engine::Object* CloseButton() const;
  bool CanClose() const;
  // What the close button does.
  void Close();
  engine::Object* View() const { return view_.get(); }

 protected:
  virtual float CloseDelay() const = 0;
  virtual void BuildContent(engine::Object& panel) = 0;
  virtual void BeforeShow() {}
  virtual void TickShowing(float) {}
  virtual void BeforeClose() {}
  void Tick(float seconds) override;
  void RemoveView() override;

 private:
  bool showing_ = false;
  float shown_ = 0;
  engine::Ref<engine::Object> view_;
  engine::Ref<engine::Object> close_;
};

// Closable after a short look.
class Interstitial : public FullScreenAd {
 public:
  static constexpr float kCloseDelay = 2.0f;
  using FullScreenAd::FullScreenAd;

 protected:
  float CloseDelay() const override { return kCloseDelay; }
  void BuildContent(engine::Object& panel) override;
};

// A "video" with a progress bar: watched to the end it raises OnEarned
// (from a worker thread) and may then be closed; closed early it earns
// nothing.
class RewardedVideo : public FullScreenAd {
 public:
  static constexpr float kLength = 5.0f;

  // May be called from a thread other than the main thread.
  std::function<void(const RewardGrant& grant)> OnEarned;

  using FullScreenAd::FullScreenAd;
  ~RewardedVideo() override;

  const RewardGrant& Grant() const { return grant_; }
  void SetGrant(RewardGrant grant) { grant_ = std::move(grant); }
  bool Earned() const { return earned_; }
  engine::Image* ProgressBar() const { return bar_.get(); }

 protected:
  float CloseDelay() const override { return 0; }
  void BuildContent(engine::Object& panel) override;
  void TickShowing(float shown) override;
  void BeforeShow() override;
  void BeforeClose() override { JoinWorker(); }
  void RemoveView() override;

 private:
  void JoinWorker();
  RewardGrant grant_;
  bool earned_ = false;
  engine::OffThread worker_;
  engine::Ref<engine::Image> bar_;
  engine::Ref<engine::Text> countdown_;
};

}  // namespace platform::ads
