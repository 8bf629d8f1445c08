/*
 * Builds the stage notices as templates whose lambdas create the objects, the animator and its
 * clips once they are given a root. The cheers and the warning play one state through
 * PlayOnceThenGo, the extra-ball notice waits for a trigger to choose its line, and the
 * impossible-stage notice keeps its touch targets because its button needs the press. Clip paths
 * such as Cheer/Ring are made of object names, so renaming an object means renaming its clip keys
 * too.
 */
#include "game/popups/notices/PlayNotices.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/scenes/AnimationBehaviours.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/boot/LoadManager.h"

namespace game {
namespace {

namespace style = popup_style;
using engine::Vec2;

// Clip lengths in seconds. The last keys sit at these times, but the inner keys are fixed numbers,
// so a shorter length must still end after them: 0.8 for the cheer, 1.2 for the warning, 1.4 for
// the extra ball.
constexpr float kCheerTime = 1.1f;
constexpr float kWarningTime = 1.6f;
constexpr float kMovePlusTime = 1.8f;

engine::Object* Holder(engine::Object& root, const std::string& name, Vec2 position, Vec2 size) {
  engine::Object* o = root.GetWorld().CreateObject(name, &root);
  o->SetSize(size);
  o->SetLocalPosition(position);
  return o;
}

// A state that plays once, then removes the whole effect.
void PlayOnceThenGo(engine::Animator& animator, const std::string& state, engine::AnimationClip clip) {
  animator.AddState(state, std::move(clip)).AddBehaviour(std::make_unique<DestroyThis>());
  engine::AnimationClip gone("Gone", 0.1f, false);
  gone.Alpha("", 0.0f, 0.0f);
  animator.AddState("Gone", gone);
  // Exit time 1.0 is the end of the clip, so the move to Gone comes only after the whole state has
  // played; Gone then holds the alpha at zero.
  animator.AddTransition(state, "Gone").AtExitTime(1.0f);
}

}  // namespace

namespace notice_parts {

// Without a parent the root becomes a screen canvas sorted ten below the popups; with one it is
// laid out by FillScreen and gets no canvas here.
void FitEffectRoot(engine::Object& root) {
  if (!root.Parent()) {
    engine::MakeScreenCanvas(root, style::kPopupSortingOrder - 10);
    return;
  }
  style::FillScreen(root);
}

// Reaches only graphics that exist already, so the builders call it after adding their last image
// or label.
void LetTouchesThrough(engine::Object& root) {
  for (engine::Graphic* g : root.GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
}

}  // namespace notice_parts

engine::Template ComboCheerTemplate(const std::string& name, const std::string& term, unsigned colour) {
  // The term and colour are captured by copy, since the lambda outlives this call.
  return {name, [term, colour](engine::Object& root) {
            notice_parts::FitEffectRoot(root);
            // Over the upper board, clear of the paddle and the ball's launch.
            engine::Object* cheer = Holder(root, "Cheer", {0, 260}, {700, 220});
            engine::Image* ring = style::AddImage(*cheer, "Ring", "art/effects/ring.svg", {0, 0}, {300, 300});
            ring->SetColor(engine::Color::Hex(colour, 0.55f));
            style::AddLabel(*cheer, "Text", term, {0, 0}, {700, 150}, 92,
                            engine::Color::Hex(colour));
            notice_parts::LetTouchesThrough(root);

            auto* animator = root.AddComponent<engine::Animator>();
            engine::AnimationClip show("Show", kCheerTime, false);
            // The cheer pops from 0.3 to 1.25 in 0.15 s, settles at 1 by 0.25 s and fades between
            // 0.8 and 1.1 s. The Position keys replace the holder's height of 260 with a climb
            // from 240 to 310. The ring has its own keys on top of its parent's and is gone by 0.5
            // s, well before the text.
            show.Scale("Cheer", 0.0f, {0.3f, 0.3f})
                .Scale("Cheer", 0.15f, {1.25f, 1.25f})
                .Scale("Cheer", 0.25f, {1, 1})
                .Scale("Cheer", kCheerTime, {1.08f, 1.08f})
                .Alpha("Cheer", 0.0f, 0.0f)
                .Alpha("Cheer", 0.1f, 1.0f)
                .Alpha("Cheer", 0.8f, 1.0f)
                .Alpha("Cheer", kCheerTime, 0.0f)
                .Position("Cheer", 0.0f, {0, 240})
                .Position("Cheer", kCheerTime, {0, 310})
                .Scale("Cheer/Ring", 0.0f, {0.4f, 0.4f})
                .Scale("Cheer/Ring", 0.5f, {1.6f, 1.6f})
                .Alpha("Cheer/Ring", 0.0f, 1.0f)
                .Alpha("Cheer/Ring", 0.5f, 0.0f);
            PlayOnceThenGo(*animator, "Show", show);
          }};
}

engine::Template MoveWarringTemplate() {
  return {"Popup_MoveWarring", [](engine::Object& root) {
            notice_parts::FitEffectRoot(root);
            engine::Object* warning = Holder(root, "Warning", {0, 40}, {700, 200});
            style::AddImage(*warning, "Ball", "art/ball.svg", {0, 70}, {64, 64});
            style::AddLabel(*warning, "Text", "MoveWarring_LastBall", {0, -20}, {700, 110}, 72,
                            engine::Color::Hex(0xff5a6a));
            notice_parts::LetTouchesThrough(root);

            auto* animator = root.AddComponent<engine::Animator>();
            engine::AnimationClip blink("Blink", kWarningTime, false);
            // Three beats, then it fades.
            for (int i = 0; i < 3; ++i) {
              // Beats start at 0, 0.4 and 0.8 s, each at scale 1.15 and down to 0.95 after 0.2 s.
              // The last one ends at 1.0 s, ahead of the fade from 1.2 to 1.6 s.
              float t = 0.4f * static_cast<float>(i);
              blink.Scale("Warning", t, {1.15f, 1.15f}).Scale("Warning", t + 0.2f, {0.95f, 0.95f});
            }
            blink.Alpha("Warning", 0.0f, 0.0f)
                .Alpha("Warning", 0.1f, 1.0f)
                .Alpha("Warning", 1.2f, 1.0f)
                .Alpha("Warning", kWarningTime, 0.0f);
            PlayOnceThenGo(*animator, "Blink", blink);
          }};
}

engine::Template RemainMovePlusTemplate() {
  return {"Popup_RemainMovePlus", [](engine::Object& root) {
            style::FillScreen(root);
            // One line per way the ball was won back; the trigger picks it.
            engine::Object* notice = Holder(root, "Notice", {0, 120}, {640, 200});
            engine::Image* plate = style::AddImage(*notice, "Plate", "", {0, 0}, {560, 170});
            plate->SetPreserveAspect(false);
            plate->SetColor(engine::Color::Hex(0x0b1030, 0.8f));
            style::AddImage(*notice, "Ball", "art/ball.svg", {-200, 0}, {70, 70});
            // A sign and a number need no translation, so the text is set as plain text and not as
            // a term.
            style::AddLabel(*notice, "Plus", "", {-120, 0}, {90, 90}, 64, style::kAccentColor)
                ->GetObject()
                .GetComponent<engine::LocalizedText>()
                ->SetPlainText("+1");
            // Both lines occupy the same place, so only one may be active; the show clips switch
            // them.
            style::AddLabel(*notice, "Continue", "MovePlus_Continue", {80, 0}, {330, 120}, 38);
            style::AddLabel(*notice, "Reward", "MovePlus_Reward", {80, 0}, {330, 120}, 38);
            notice_parts::LetTouchesThrough(root);

            auto* animator = root.AddComponent<engine::Animator>();
            // Wait keeps the notice invisible for 0.05 s. The Continue or Reward trigger has to
            // arrive in that time, or the exit transition leads to Nothing.
            engine::AnimationClip wait("Wait", 0.05f, false);
            wait.Alpha("Notice", 0.0f, 0.0f);
            animator->AddState("Wait", wait);
            // Switches one line on and the other off at time 0, while the notice is still at alpha
            // 0, so the change is not seen.
            auto show = [](const char* name, const char* line, const char* other) {
              engine::AnimationClip clip(name, kMovePlusTime, false);
              clip.Active(std::string("Notice/") + line, 0.0f, true)
                  .Active(std::string("Notice/") + other, 0.0f, false)
                  .Alpha("Notice", 0.0f, 0.0f)
                  .Alpha("Notice", 0.15f, 1.0f)
                  .Alpha("Notice", 1.4f, 1.0f)
                  .Alpha("Notice", kMovePlusTime, 0.0f)
                  .Scale("Notice", 0.0f, {0.6f, 0.6f})
                  .Scale("Notice", 0.15f, {1.08f, 1.08f})
                  .Scale("Notice", 0.25f, {1, 1})
                  .Position("Notice", 0.0f, {0, 120})
                  .Position("Notice", kMovePlusTime, {0, 180});
              return clip;
            };
            animator->AddState("Continue", show("Continue", "Continue", "Reward"))
                .AddBehaviour(std::make_unique<DestroyThis>());
            animator->AddState("Reward", show("Reward", "Reward", "Continue"))
                .AddBehaviour(std::make_unique<DestroyThis>());
            engine::AnimationClip gone("Gone", 0.1f, false);
            gone.Alpha("Notice", 0.0f, 0.0f);
            animator->AddState("Gone", gone);
            // Without a trigger the notice has nothing to say and goes.
            animator->AddState("Nothing", gone).AddBehaviour(std::make_unique<DestroyThis>());
            animator->AddTransition("Wait", "Continue").OnTrigger("Continue");
            animator->AddTransition("Wait", "Reward").OnTrigger("Reward");
            animator->AddTransition("Wait", "Nothing").AtExitTime(1.0f);
            animator->AddTransition("Nothing", "Gone").AtExitTime(1.0f);
            animator->AddTransition("Continue", "Gone").AtExitTime(1.0f);
            animator->AddTransition("Reward", "Gone").AtExitTime(1.0f);
          }};
}

engine::Template ImpossibleMissionTemplate() {
  return {"Popup_ImpossibleMission", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            engine::Object* panel = style::AddPanel(root, {600, 520}, {0, 40});
            style::AddTitle(*panel, "ImpossibleMission_Title");
            style::AddLabel(*panel, "Text", "ImpossibleMission_Text", {0, 40}, {520, 220}, style::kBodySize);
            // The click runs after this builder has returned, so the handler keeps a Ref that it
            // can test, not the root reference itself.
            engine::Ref<engine::Object> self(&root);
            style::AddButton(*panel, "Map", "ImpossibleMission_Map", {0, -170}, style::ButtonStyle::Green,
                             {300, 96})
                ->AddOnClick([self] {
                  if (!self) return;
                  // Only a notice placed directly under the PopupManager's object can leave by
                  // this button; anywhere else the click does nothing.
                  PopupManager* manager = self->Parent() ? self->Parent()->GetComponent<PopupManager>() : nullptr;
                  if (!manager) return;
                  // The manager was looked up through the parent first, because it is still needed
                  // once the notice is given up for destruction.
                  self->GetWorld().Destroy(self.get());
                  manager->CallLoadingTutorialPop(kMainSceneName, 0);
                });
            style::AddGrowIn(*panel);
          }};
}

void FillPlayNotices(PopupList& list) {
  list.Set(EPopup::Popup_MoveWarring, MoveWarringTemplate());
  list.Set(EPopup::Popup_RemainMovePlus, RemainMovePlusTemplate());
  list.Set(EPopup::Popup_ImpossibleMission, ImpossibleMissionTemplate());
  // The three cheers share one builder and differ only in template name, term and colour.
  list.Set(EPopup::Popup_Combo_Nice, ComboCheerTemplate("Popup_Combo_Nice", "Combo_Nice", 0x6fe36a));
  list.Set(EPopup::Popup_Combo_Perfect, ComboCheerTemplate("Popup_Combo_Perfect", "Combo_Perfect", 0x4fd8ff));
  list.Set(EPopup::Popup_Combo_Fantastic,
           ComboCheerTemplate("Popup_Combo_Fantastic", "Combo_Fantastic", 0xffd26a));
}

}  // namespace game
