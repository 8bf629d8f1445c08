#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class Object;
}

namespace game {

class PopupManager;

// The notice of the daily bonus already taken today: the days of the
// week's calendar collected so far and when the next one comes. It has no
// popup logic; a tap anywhere (or the back key) removes it.
engine::Template DailyBonusNoticeTemplate();

// The lobby's calendar button: the weekly calendar while today's bonus is
// due, else the notice.
class DailyBonusButton : public engine::Component {
 public:
  void OnClickDailyBonus();
};

// The button floating over the map's bottom-left corner.
engine::Object* BuildDailyBonusButton(engine::Object& canvas, engine::Vec2 position);

}  // namespace game
