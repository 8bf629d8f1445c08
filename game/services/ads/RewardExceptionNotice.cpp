/*
 * Builds the note as one child object and animates it with a single 1.4 second clip, whose state
 * carries the DestroyThis behaviour. The clips find the child by its name, so the name given at
 * creation and the one in every key must stay the same.
 */
#include "game/services/ads/RewardExceptionNotice.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/popups/notices/PlayNotices.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupStyle.h"

namespace game {
namespace {
constexpr float kShowTime = 1.4f;
}

engine::Template RewardExceptionTemplate() {
  namespace style = popup_style;
  return {"Pop_RewardExcption", [](engine::Object& root) {
            style::FillScreen(root);
            engine::Object* note = root.GetWorld().CreateObject("Note", &root);
            note->SetSize({520, 110});
            note->SetLocalPosition(engine::Vec2{0, -380});
            engine::Image* plate = note->AddComponent<engine::Image>();
            plate->SetColor(engine::Color::Hex(0x0b1030, 0.85f));
            style::AddImage(*note, "Icon", "art/ui/map/icon_video.svg", {-200, 0}, {64, 64});
            style::AddLabel(*note, "Text", "Ads_Requesting", {40, 0}, {400, 80}, style::kBodySize);
            notice_parts::LetTouchesThrough(root);

            auto* animator = root.AddComponent<engine::Animator>();
            engine::AnimationClip show("Show", kShowTime, false);
            // The note fades in over 0.15 seconds while moving 40 units, stays fully visible until
            // 1.1 and fades out over the last 0.3. The last position key equals the position set
            // above, so the note rests where it was laid out.
            show.Alpha("Note", 0.0f, 0.0f)
                .Alpha("Note", 0.15f, 1.0f)
                .Alpha("Note", 1.1f, 1.0f)
                .Alpha("Note", kShowTime, 0.0f)
                .Position("Note", 0.0f, {0, -420})
                .Position("Note", 0.15f, {0, -380});
            animator->AddState("Show", show).AddBehaviour(std::make_unique<DestroyThis>());
            // Holds the note at zero alpha, so it cannot show again after the fade.
            engine::AnimationClip gone("Gone", 0.1f, false);
            gone.Alpha("Note", 0.0f, 0.0f);
            animator->AddState("Gone", gone);
            animator->AddTransition("Show", "Gone").AtExitTime(1.0f);
            // Videos pause the game's time; the note keeps its own.
            animator->SetUseUnscaledTime(true);
          }};
}

}  // namespace game
