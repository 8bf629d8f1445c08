#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progress/PlayerData.h"

namespace engine {
class Object;
}

namespace game {

class PopupManager;

// A lobby button that opens an outside page and, once a calendar day,
// pays a coin gift for it. The badge shows while the gift is waiting. The
// gift is paid for opening the page; nothing checks what happens there.
class LinkGiftCoin : public engine::Component {
 public:
  // The gift is paid this long after the press, once the page is opening.
  static constexpr float kPayDelay = 0.1f;

  // The object that carries the popup manager (found by name when empty).
  engine::Ref<engine::Object> PopupManager;
  engine::Ref<engine::Object> CoinImage;
  int rewardCoin = 0;

  // Shows the badge when a gift is due today; returns whether it is.
  bool CheckBadge();
  bool IsGiftShown() const { return shown_; }
  bool IsPaying() const { return paying_; }

 protected:
  LinkGiftCoin(EDayStamp stamp) : stamp_(stamp) {}
  void Start() override { CheckBadge(); }
  // A pending gift ends with the object; the badge still offers it.
  void OnDisable() override { paying_ = false; }
  // Opens the page; then pays when the badge was showing.
  void OnClick();
  virtual void OpenLink(game::PopupManager& manager) = 0;

 private:
  game::PopupManager* Manager() const;
  engine::Sequence PayGift();

  EDayStamp stamp_;
  bool shown_ = false;
  bool paying_ = false;
};

// The gift for the maker's video channel.
class FaceBookCoin : public LinkGiftCoin {
 public:
  FaceBookCoin() : LinkGiftCoin(EDayStamp::FACEBOOK) {}
  void OnClickFaceBookButton() { OnClick(); }

 protected:
  void OpenLink(game::PopupManager& manager) override;
};

// The gift for the store page of the maker's other games.
class MoreGameCoin : public LinkGiftCoin {
 public:
  MoreGameCoin() : LinkGiftCoin(EDayStamp::MOREGAME) {}
  void OnClickMoreGameButton() { OnClick(); }

 protected:
  void OpenLink(game::PopupManager& manager) override;
};

}  // namespace game
