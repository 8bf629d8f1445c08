/*
 * Builds the popups that end or interrupt a stage as templates: each template function returns a
 * name and a lambda that lays out the objects under a given root. The lambda adds the popup
 * component, stores in it the texts, buttons and animators it needs to reach later, and ties the
 * buttons to its methods through Bind. Clips report back by event name, so those strings must
 * agree with the code that receives them. The template lambdas capture nothing, so one template
 * can build any number of popups. FillResultPopups hands them all to the registry.
 */
#include "game/popups/result/ResultPopups.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/economy/CoinWidgets.h"
#include "game/economy/shop/ShopWidgets.h"
#include "game/economy/UserGold.h"
#include "game/popups/result/ClearPopups.h"
#include "game/popups/result/FailPopups.h"
#include "game/popups/result/ItemPopups.h"
#include "game/popups/result/PausePopups.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/Toggle.h"
#include "game/scenes/ToggleManager.h"
#include "game/services/ads/RewardAdsButton.h"
#include "game/stage/StageClearAnimEnd.h"

namespace game {
namespace {

namespace style = popup_style;
using engine::Vec2;

constexpr const char* kStarOn = "art/star_on.svg";
constexpr const char* kStarOff = "art/star_off.svg";
constexpr const char* kCoin = "art/coin.svg";
// Both the length of the ceremony clip and the time of its StartCeremony event, so a change here
// keeps the event on the last frame of the clip.
constexpr float kCeremonyTime = 1.6f;
// Seconds between two stars lighting up; the first also waits this long, so the stars light at
// 0.3, 0.6 and 0.9.
constexpr float kStarStep = 0.3f;

// Ties a button to a popup method. The handler keeps a Ref and tests it at the time of the press,
// so a press that finds the Ref empty does nothing. With click left true the popup's OnButtonClick
// runs before the action; pass false for a button that must skip it.
template <typename Popup>
void Bind(engine::Button* button, Popup* popup, void (Popup::*action)(), bool click = true) {
  engine::Ref<Popup> self(popup);
  button->AddOnClick([self, action, click] {
    if (!self) return;
    if (click) self->OnButtonClick();
    (self.get()->*action)();
  });
}

// An object without a picture that only gathers children: they are placed relative to it, and
// switching it off or scaling it takes them all along.
engine::Object* Group(engine::Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  engine::Object* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetSize(size);
  o->SetLocalPosition(position);
  return o;
}

// A round icon button with its caption below.
template <typename Popup>
void RoundButton(engine::Object& parent, Popup* popup, const std::string& name, const std::string& icon,
                 const std::string& term, float x, void (Popup::*action)()) {
  engine::Object* o = Group(parent, name, {x, 14}, {112, 112});
  o->AddComponent<engine::Image>()->SetPicture("art/ui/button_round.svg");
  // The icon is taken out of hit testing, so that it does not lie between the pointer and the
  // round button beneath it.
  style::AddImage(*o, "Icon", icon, {0, 2}, {74, 74})->SetRaycastTarget(false);
  style::AddLabel(*o, "Text", term, {0, -68}, {180, 36}, 22);
  Bind(o->AddComponent<engine::Button>(), popup, action);
}

// A score line in a result panel: the label and the number below it.
engine::Text* ScoreLine(engine::Object& parent, Vec2 at) {
  style::AddLabel(parent, "ScoreLabel", "Result_Score", at, {400, 50}, style::kSmallSize,
                  style::kAccentColor);
  // Only the number is returned, since the caption above it keeps its fixed term. It starts empty
  // and is the popup's to fill.
  return style::AddLabel(parent, "Score", "", {at.x, at.y - 50}, {400, 60}, style::kTitleSize);
}

// The coins of the stage: icon and "+n".
engine::Text* CoinLine(engine::Object& parent, Vec2 at) {
  engine::Object* row = Group(parent, "Coins", at, {360, 80});
  style::AddImage(*row, "Icon", kCoin, {-80, 0}, {64, 64});
  engine::Text* text = style::AddLabel(*row, "Reward", "", {40, 0}, {200, 70}, style::kTitleSize);
  text->SetText("+0");
  // Left aligned, so that a longer number grows away from the coin icon instead of over it.
  text->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
  return text;
}

// A stage's result in both layouts: score and coins, and the score alone,
// which the popup shows instead when no coins were gathered.
struct ResultLayouts {
  engine::Object* withCoins;
  engine::Object* withoutCoins;
  engine::Text* score;
  engine::Text* coins;
  engine::Text* scoreWithoutCoins;
};

// Both groups stand at the same place in the panel, so only one of them may be active at a time.
// The layout with coins starts on. The caller has to pass the five pointers on to its popup, which
// makes the switch; the objects themselves belong to the panel's tree.
ResultLayouts AddResultLayouts(engine::Object& panel, float y) {
  ResultLayouts r;
  r.withCoins = Group(panel, "WithCoins", {0, y}, {600, 260});
  r.score = ScoreLine(*r.withCoins, {0, 60});
  r.coins = CoinLine(*r.withCoins, {0, -80});
  r.withoutCoins = Group(panel, "WithoutCoins", {0, y}, {600, 260});
  r.scoreWithoutCoins = ScoreLine(*r.withoutCoins, {0, 20});
  r.withoutCoins->SetActive(false);
  return r;
}

}  // namespace

engine::Template CongratulationClearTemplate() {
  return {"Popup_CongratulationClear", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root, 0.35f);
            auto* popup = root.AddComponent<CongratulationClearPopup>();
            engine::Object* banner = Group(root, "Banner", {0, 120}, {600, 200});
            banner->AddComponent<engine::Image>()->SetPicture(style::kRibbon);
            style::AddLabel(*banner, "Text", "Clear_Title", {0, 8}, {520, 120}, 64, style::kAccentColor);

            // The banner pops in, the fireworks and the cheer sound, then
            // the result takes over; "End" fades it all out.
            auto* animator = root.AddComponent<engine::Animator>();
            engine::AnimationClip ceremony("Ceremony", kCeremonyTime, false);
            // The path names a child of the animator's object, so "Banner" must stay the name
            // given to the group above. The scale overshoots: 0.2 at the start, 1.15 at 0.3
            // seconds, and back to 1 at 0.45, while the alpha is full from 0.2 on.
            ceremony.Scale("Banner", 0.0f, {0.2f, 0.2f})
                .Scale("Banner", 0.3f, {1.15f, 1.15f})
                .Scale("Banner", 0.45f, {1, 1})
                .Alpha("Banner", 0.0f, 0.0f)
                .Alpha("Banner", 0.2f, 1.0f)
                .Event(0.1f, "OnSfxFirePlay")
                .Event(0.5f, "OnBraboPlay")
                .Event(kCeremonyTime, "StartCeremony");
            engine::AnimationClip end("End", 0.3f, false);
            // An empty path means the animator's own object, here the root, so backdrop and banner
            // fade together. EndDone comes with the last key, when nothing is visible any more.
            end.Alpha("", 0.0f, 1.0f).Alpha("", 0.3f, 0.0f).Event(0.3f, "EndDone");
            animator->AddState("Ceremony", ceremony);
            animator->AddState("End", end);
            // Reachable from any state, so the popup can fade out whether or not the ceremony has
            // played to its end.
            animator->AddAnyStateTransition("End").OnTrigger("End");
            // Unscaled time keeps the clips running even while the game's time scale is lowered or
            // zero.
            animator->SetUseUnscaledTime(true);
            popup->animator = animator;
          }};
}

engine::Template MissionClearTemplate() {
  return {
      "Popup_MissionClear", [](engine::Object& root) {
        style::FillScreen(root);
        style::AddBackdrop(root);
        auto* popup = root.AddComponent<MissionClearPopup>();
        engine::Object* panel = style::AddPanel(root, {640, 820}, {0, 40});
        style::AddTitle(*panel, "Result_Clear");
        popup->StageText = style::AddLabel(*panel, "Stage", "", {0, 300}, {500, 60}, style::kBodySize);

        // Stars: the dark three, lit one by one by the star animation.
        engine::Object* stars = Group(*panel, "Stars", {0, 180}, {520, 160});
        for (int i = 0; i < 3; ++i) {
          // The three stand at x -170, 0 and 170, the middle one raised by 20 to form an arch.
          // Each lit star lies exactly over its dark one, so lighting a star only means switching
          // an object on.
          float x = -170.0f + 170.0f * static_cast<float>(i);
          float y = i == 1 ? 20.0f : 0.0f;
          style::AddImage(*stars, "Off_" + std::to_string(i), kStarOff, {x, y}, {140, 140});
          engine::Image* on = style::AddImage(*stars, "On_" + std::to_string(i), kStarOn, {x, y}, {140, 140});
          on->GetObject().SetActive(false);
        }
        auto* starAnimator = stars->AddComponent<engine::Animator>();
        // Keeps all the lit stars off while the animator waits for one of the Star triggers.
        engine::AnimationClip idle("Idle", 1.0f, true);
        for (int i = 0; i < 3; ++i) idle.Active("On_" + std::to_string(i), 0.0f, false);
        starAnimator->AddState("Idle", idle);
        // One clip for each possible result, Star_1 to Star_3, played by the trigger of the same
        // name. Star_2, for example, lights On_0 at 0.3 and On_1 at 0.6, sends InStars both times,
        // and ends at 0.8 with EndStartAnimation. Its last star has settled by 0.75, so the end
        // event comes after the pop and not in the middle of it.
        for (int n = 1; n <= 3; ++n) {
          std::string name = "Star_" + std::to_string(n);
          float length = kStarStep * static_cast<float>(n) + 0.2f;
          engine::AnimationClip clip(name, length, false);
          for (int i = 0; i < 3; ++i) {
            std::string path = "On_" + std::to_string(i);
            // Every star is keyed off at the start, also those this clip does not light, so the
            // unlit ones stay dark whatever state they were in before.
            clip.Active(path, 0.0f, false);
            if (i >= n) continue;
            float t = kStarStep * static_cast<float>(i + 1);
            // The star appears at 1.6 times its size and shrinks to normal in 0.15 seconds, half a
            // star step, so it is at rest before the next one lights.
            clip.Active(path, t, true).Scale(path, t, {1.6f, 1.6f}).Scale(path, t + 0.15f, {1, 1});
            clip.Event(t, "InStars");
          }
          clip.Event(length, "EndStartAnimation");
          starAnimator->AddState(name, clip).AddBehaviour(std::make_unique<StageClearAnimEnd>());
          starAnimator->AddTransition("Idle", name).OnTrigger(name);
          // This one needs no trigger. Shine is added only after the loop, so the transition
          // refers to it by name, and both places must use the same string.
          starAnimator->AddTransition(name, "Shine").AtExitTime(1.0f);
        }
        // Once landed, the lit stars breathe.
        engine::AnimationClip shine("Shine", 1.2f, true);
        for (int i = 0; i < 3; ++i) {
          std::string path = "On_" + std::to_string(i);
          // Shine keys the scale and not the active flag, so stars that were not earned stay off
          // although all three paths are animated. The first and last keys are equal, which lets
          // the loop repeat without a jump.
          shine.Scale(path, 0.0f, {1, 1}).Scale(path, 0.6f, {1.06f, 1.06f}).Scale(path, 1.2f, {1, 1});
        }
        starAnimator->AddState("Shine", shine);
        starAnimator->SetUseUnscaledTime(true);
        popup->starAnimator = starAnimator;
        // The star animator sits on this child while the popup sits on the root, so the child gets
        // a helper component that points back to the popup. The button row below needs one for the
        // same reason.
        stars->AddComponent<TBClearPopSupport>()->clearPopup = popup;

        // The normal layout (score and coins) and the one without coins.
        ResultLayouts result = AddResultLayouts(*panel, 0);
        popup->ScoreText = result.score;
        popup->rewardText = result.coins;
        popup->NoGoldScoreText = result.scoreWithoutCoins;
        // The popup keeps the two layouts apart: a list of objects that belong to the result with
        // coins, and the single object that stands in when there are none.
        popup->NoGoldNotObject.emplace_back(result.withCoins);
        popup->NoGoldSetObject = result.withoutCoins;

        // The way on: map, replay, next; shown after the stars.
        engine::Object* buttons = Group(*panel, "Buttons", {0, -280}, {600, 120});
        engine::Button* map =
            style::AddButton(*buttons, "Map", "Result_Map", {-195, 0}, style::ButtonStyle::Blue, {180, 90});
        engine::Button* replay = style::AddButton(*buttons, "Replay", "Result_Replay", {0, 0},
                                                  style::ButtonStyle::Blue, {180, 90});
        engine::Button* next =
            style::AddButton(*buttons, "Next", "Result_Next", {195, 0}, style::ButtonStyle::Green, {180, 90});
        Bind(map, popup, &MissionClearPopup::OnClickGoMain);
        Bind(replay, popup, &MissionClearPopup::OnClickRePlay);
        Bind(next, popup, &MissionClearPopup::OnClickNextStage);
        // The object is stored, not the Button component, so that the popup can act on the whole
        // button with its label.
        popup->nextButton = &next->GetObject();
        engine::Object* rate = Group(*panel, "RateUs", {0, -370}, {1, 1});
        popup->RateUsButton = rate;
        auto* buttonAnimator = buttons->AddComponent<engine::Animator>();
        // Holds the row at scale zero until the Start trigger. The buttons stay active objects
        // meanwhile; they are hidden by their size alone.
        engine::AnimationClip hidden("Hidden", 1.0f, true);
        hidden.Scale("", 0.0f, {0, 0});
        engine::AnimationClip show("Show", 0.3f, false);
        // Grows past full size to 1.08 and settles at 1. EndButtonAnimation is sent on the last
        // key, when the buttons have reached their final size.
        show.Scale("", 0.0f, {0.3f, 0.3f})
            .Scale("", 0.2f, {1.08f, 1.08f})
            .Scale("", 0.3f, {1, 1})
            .Event(0.3f, "EndButtonAnimation");
        buttonAnimator->AddState("Hidden", hidden);
        buttonAnimator->AddState("Show", show);
        buttonAnimator->AddTransition("Hidden", "Show").OnTrigger("Start");
        buttonAnimator->SetUseUnscaledTime(true);
        popup->buttonListAnimator = buttonAnimator;
        buttons->AddComponent<TBClearPopSupport>()->clearPopup = popup;
        // Only the panel grows in. The backdrop and the extras row below are children of the root,
        // so they are not scaled with it.
        style::AddGrowIn(*panel);
        // The player's coins under those of the stage (in both layouts).
        popup->Gold = coin_widgets::AddCoinCounter(*panel, "Coins", {0, -172}, 250);
        // Under the panel: the star chest, the shop and the maker's page.
        engine::Object* extras = Group(root, "Extras", {0, -470}, {600, 140});
        RoundButton(*extras, popup, "StarChest", "art/ui/starchest/chest.svg", "Result_Chest", -180,
                    &MissionClearPopup::OnClickStarChest);
        RoundButton(*extras, popup, "Shop", kCoin, "Result_Shop", 0, &MissionClearPopup::OnClickShopButton);
        RoundButton(*extras, popup, "Developer", "art/ui/map/icon_more_games.svg", "Map_MoreGames", 180,
                    &MissionClearPopup::OnClickDeveloperPage);
      }};
}

// Offers to continue for coins or for a video. Each way has its own button, and the close button
// declines; the popup keeps the objects of both paying buttons so that it can reach them one by
// one.
engine::Template BuyToRemainMoveTemplate() {
  return {"Popup_BuyToRemainMove", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<BuyToRemainMovePopup>();
            engine::Object* panel = style::AddPanel(root, {620, 700}, {0, 40});
            style::AddTitle(*panel, "Continue_Title");
            style::AddImage(*panel, "Ball", "art/ball.svg", {0, 170}, {120, 120});
            style::AddLabel(*panel, "Text", "Continue_Text", {0, 50}, {540, 100}, style::kBodySize);
            engine::Button* coins =
                style::AddButton(*panel, "GoldContinue", "", {0, -80}, style::ButtonStyle::Green, {360, 100});
            // The price is a number and needs no translation, so the button is made with an empty
            // term and its text is set directly. It is read from the popup's own constant, so the
            // shown price follows when that constant changes. "Text" is the name of the label
            // child inside a styled button.
            coins->GetObject().Find("Text")->GetComponent<engine::Text>()->SetText(
                std::to_string(BuyToRemainMovePopup::kContinuePrice));
            style::AddImage(coins->GetObject(), "Coin", kCoin, {-110, 2}, {56, 56});
            Bind(coins, popup, &BuyToRemainMovePopup::OnClickGoldContinueStage);
            popup->goldContinueButton = &coins->GetObject();
            engine::Button* video = style::AddButton(*panel, "VideoContinue", "Continue_Video", {0, -200},
                                                     style::ButtonStyle::Blue, {360, 100});
            // Its own press asks for the video; watched to the end, the
            // offer closes as bought.
            video->GetObject().AddComponent<RewardAdsButton>()->RewardType = ERewardType::CONTINUE;
            popup->rewardContinueButton = &video->GetObject();
            // What the player holds, under the price.
            popup->Gold = coin_widgets::AddCoinCounter(*panel, "Coins", {0, -292}, 230);
            Bind(shop_widgets::AddShopButton(*panel, {220, -292}), popup, &BuyToRemainMovePopup::OnClickShopButton);
            // Giving up: the fail popup follows.
            engine::Button* close =
                style::AddButton(*panel, "Close", "", {260, 320}, style::ButtonStyle::Blue, {80, 80});
            close->GetObject().Find("Text")->GetComponent<engine::Text>()->SetText("X");
            // Closing only starts the way out: what follows is settled by the ContinueCheck event
            // that the animation below sends.
            Bind(close, popup, &BuyToRemainMovePopup::OffPopupSetting);
            // ContinueCheck is sent 0.2 seconds into the closing animation, so the popup acts on
            // the outcome only then and not at the press. The name "Panel" picks the child that is
            // animated.
            popup->animator = style::AddOpenCloseAnimation(root, "Panel", {{0.2f, "ContinueCheck"}});
          }};
}

// The fail result uses the same pair of layouts as the clear result, set 20 units higher, but has
// no stars and no row that waits for an animation: its buttons are there from the start.
engine::Template MissionFailTemplate() {
  return {"Popup_MissionFail", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<MissionFailPopup>();
            engine::Object* panel = style::AddPanel(root, {620, 680}, {0, 40});
            style::AddTitle(*panel, "Result_Fail");
            style::AddLabel(*panel, "Stage", "Result_FailText", {0, 220}, {520, 70}, style::kBodySize,
                            style::kAccentColor);
            ResultLayouts result = AddResultLayouts(*panel, 20);
            popup->score = result.score;
            popup->gold = result.coins;
            popup->NoGoldScoreText = result.scoreWithoutCoins;
            popup->NoGoldNotObject.emplace_back(result.withCoins);
            popup->NoGoldSetObject = result.withoutCoins;
            engine::Object* buttons = Group(*panel, "Buttons", {0, -220}, {600, 120});
            // Bound with click false, so OnButtonClick is not called ahead of OnClickGoMain. The
            // replay and shop buttons below do get that call first.
            Bind(style::AddButton(*buttons, "Map", "Result_Map", {-130, 0}), popup,
                 &MissionFailPopup::OnClickGoMain, false);
            Bind(style::AddButton(*buttons, "Replay", "Result_Replay", {130, 0}, style::ButtonStyle::Green),
                 popup, &MissionFailPopup::OnClickRePlay);
            Bind(shop_widgets::AddShopButton(*panel, {0, -298}), popup, &MissionFailPopup::OnClickShopButton);
            style::AddGrowIn(*panel);
          }};
}

// The on picture comes before the off picture wherever the two are passed as a pair.
constexpr const char* kSwitchOn = "art/ui/popup/switch_on.svg";
constexpr const char* kSwitchOff = "art/ui/popup/switch_off.svg";
constexpr const char* kMusicIcon = "art/ui/popup/icon_music.svg";
constexpr const char* kSoundIcon = "art/ui/popup/icon_sound.svg";

engine::Template GamePauseTemplate() {
  return {"Popup_GamePause", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<GamePausePopup>();
            engine::Ref<GamePausePopup> self(popup);
            engine::Object* panel = style::AddPanel(root, {600, 640}, {0, 40});
            style::AddTitle(*panel, "Pause_Title");
            // The two switches: the knob's side and its tick or cross tell on from off, not a colour.
            // Laid out on, as the game plays without stored settings; the panel's switch owner
            // turns off what the player has off.
            auto* switches = panel->AddComponent<ToggleManager>();
            // The switch owner takes the music volume from the popup's constant, so the level is
            // defined in one place only.
            switches->MusicVolume = GamePausePopup::kMusicVolume;
            popup->soundSwitches = switches;
            // Builds one switch and appends it to the owner's list, so the order of the calls
            // decides the entry numbers, whatever the x positions are. It captures by reference,
            // which is fine because it is used only while this builder runs.
            auto makeSwitch = [&](const char* name, const char* term, const char* icon, float x) {
              engine::Object* o = Group(*panel, name, {x, 120}, {240, 150});
              style::AddImage(*o, "Icon", icon, {-78, 40}, {48, 48})->SetRaycastTarget(false);
              style::AddLabel(*o, "Text", term, {22, 40}, {150, 50}, style::kBodySize);
              engine::Object* knob = Group(*o, "Switch", {0, -28}, {180, 80});
              style::AddImage(*knob, "IconToggle", kSwitchOn, {0, 0}, {180, 80});
              auto* t = knob->AddComponent<Toggle>();
              // Set without notifying, so that laying out the popup does not count as the player
              // flipping a switch.
              t->SetIsOnWithoutNotify(true);
              // The toggle goes in together with its two pictures, on first and off second;
              // swapping them would show each state as its opposite.
              switches->Toggles.push_back({t, {kSwitchOn, kSwitchOff}});
              return t;
            };
            // Entry 0 is the effects switch, entry 1 the music switch; the music stays on the left.
            popup->_soundSFX = makeSwitch("Effects", "Pause_Effects", kSoundIcon, 140);
            popup->_soundBGM = makeSwitch("Music", "Pause_Music", kMusicIcon, -140);
            Bind(style::AddButton(*panel, "Map", "Result_Map", {-130, -60}), popup,
                 &GamePausePopup::OnClickGoMain);
            Bind(style::AddButton(*panel, "Replay", "Result_Replay", {130, -60}), popup,
                 &GamePausePopup::OnClickRePlay);
            Bind(style::AddButton(*panel, "Resume", "Button_Close", {0, -200}, style::ButtonStyle::Green),
                 popup, &GamePausePopup::OffPopupSetting);
            // On a desktop the keys are not obvious: the pause is where a player looks.
            style::AddLabel(*panel, "Keys", "Pause_Keys", {0, -280}, {560, 72}, style::kSmallSize * 0.8f);
            // The helper returns an animator that already has its own states, among them the Open
            // state used below. OffAnimationEnd is sent 0.2 seconds into the closing.
            engine::Animator* animator =
                style::AddOpenCloseAnimation(root, "Panel", {{0.2f, "OffAnimationEnd"}});
            // The set-up fires "Pause": the panel waits hidden for it, then grows in.
            engine::AnimationClip wait("Wait", 0.1f, false);
            // Panel and backdrop are made transparent by alpha and not switched off, so both
            // objects stay active while they wait.
            wait.Alpha("Panel", 0.0f, 0.0f).Alpha("Backdrop", 0.0f, 0.0f);
            animator->AddState("Wait", wait);
            // Wait is added after the helper's states, so it has to be named as the start;
            // otherwise the panel would not hold back for the trigger.
            animator->SetDefaultState("Wait");
            animator->AddTransition("Wait", "Open").OnTrigger("Pause");
            popup->animator = animator;
          }};
}

namespace {

// Coins for a video, on the item popups' panels at height y; its coin rides inside it.
RewardAdsButton* AddCoinVideoButton(engine::Object& panel, float y) {
  engine::Button* video =
      style::AddButton(panel, "AdsCoins", "Ads_FreeCoins", {0, y}, style::ButtonStyle::Blue, {340, 90});
  // Makes room for the coin. The coin covers x -156 to -100 of the button, and the label, 250 wide
  // and centred at 28, covers -97 to 153, so the two do not touch.
  if (engine::Object* text = video->GetObject().Find("Text")) {
    text->SetLocalPosition(engine::Vec2{28, 0});
    text->SetSize({250, 70});
  }
  engine::Image* videoCoin = style::AddImage(video->GetObject(), "AdsCoinsIcon", kCoin, {-128, 2}, {56, 56});
  auto* reward = video->GetObject().AddComponent<RewardAdsButton>();
  reward->RewardType = ERewardType::SHOP;
  // Both item popups use this helper, so both offer the amount set in BuyItemPopup; a change there
  // reaches the two of them.
  reward->RewardCoin = BuyItemPopup::kAdsRewardCoin;
  reward->RewardImageObj.emplace_back(&videoCoin->GetObject());
  return reward;
}

// Indexed by item number. The order matters beyond this table: UseItemTemplate takes only the
// first four, so a new picture put in front would shift the items of both popups.
const char* const kBuyItemPictures[BuyItemPopup::kItemCount] = {
    "art/items/item_bigball.svg",  "art/items/item_fireball.svg", "art/items/item_lightningball.svg",
    "art/items/item_missile.svg",  "art/drops/drop_life.svg",     "art/drops/drop_longbar.svg",
    "art/drops/drop_threeball.svg"};

// One picture per item number, each over its own soft shadow.
void ItemPictures(engine::Object& panel, int count, std::vector<engine::Ref<engine::Object>>& items,
                  std::vector<engine::Ref<engine::Object>>& shadows) {
  // The pictures all lie on the same spot, so the popup must leave only one pair visible. Entry i
  // of items and entry i of shadows belong together, and count must not exceed
  // BuyItemPopup::kItemCount, the size of the picture table.
  for (int i = 0; i < count; ++i) {
    engine::Image* shadow =
        style::AddImage(panel, "Shadow_" + std::to_string(i), kBuyItemPictures[i], {8, 142}, {150, 150});
    // The shadow is the item's own picture tinted black at 35 percent, moved 8 to the right and 8
    // down. It is created first so that the item is drawn over it.
    shadow->SetColor(engine::Color::Hex(0x000000, 0.35f));
    shadows.emplace_back(&shadow->GetObject());
    items.emplace_back(
        &style::AddImage(panel, "Item_" + std::to_string(i), kBuyItemPictures[i], {0, 150}, {150, 150})
             ->GetObject());
  }
}

}  // namespace

engine::Template BuyItemTemplate() {
  return {"Popup_ItemBuy", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<BuyItemPopup>();
            engine::Object* panel = style::AddPanel(root, {600, 860}, {0, 0});
            style::AddTitle(*panel, "Buy_Title");
            ItemPictures(*panel, BuyItemPopup::kItemCount, popup->_itemList, popup->_itemShadow);
            // Name and description are kept as LocalizedText because they change by term with the
            // item, while the price further down is kept as plain Text because it is a number.
            popup->_itemName =
                style::AddLabel(*panel, "Name", "", {0, 20}, {520, 60}, style::kBodySize, style::kAccentColor)
                    ->GetComponent<engine::LocalizedText>();
            popup->_itemInfomation =
                style::AddLabel(*panel, "Info", "", {0, -60}, {520, 100}, style::kSmallSize)
                    ->GetComponent<engine::LocalizedText>();
            engine::Button* buy =
                style::AddButton(*panel, "Buy", "", {0, -190}, style::ButtonStyle::Green, {300, 100});
            popup->_itemPayGold = buy->GetObject().Find("Text")->GetComponent<engine::Text>();
            style::AddImage(buy->GetObject(), "Coin", kCoin, {-95, 2}, {56, 56});
            Bind(buy, popup, &BuyItemPopup::BuyItem);
            popup->Gold = coin_widgets::AddCoinCounter(*panel, "Coins", {0, -290}, 230);
            Bind(shop_widgets::AddShopButton(*panel, {215, -290}), popup, &BuyItemPopup::OnClickShopButton);
            // Coins for a video, switched on by the popup's set-up.
            popup->rewardAdsButton = AddCoinVideoButton(*panel, -365);
            engine::Button* close =
                style::AddButton(*panel, "Close", "", {250, 400}, style::ButtonStyle::Blue, {80, 80});
            close->GetObject().Find("Text")->GetComponent<engine::Text>()->SetText("X");
            // Closes through OffPopupSetting without buying; only the buy button leads to BuyItem.
            Bind(close, popup, &BuyItemPopup::OffPopupSetting);
            style::AddGrowIn(*panel);
          }};
}

engine::Template UseItemTemplate() {
  return {"Popup_ItemUse", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<UseItemPopup>();
            engine::Object* panel = style::AddPanel(root, {600, 600}, {0, 40});
            style::AddTitle(*panel, "Item_Title");
            // Four of the table's pictures: the three balls and the missile. The popup's item
            // index must therefore stay between 0 and 3.
            ItemPictures(*panel, 4, popup->_itemList, popup->_itemShadow);
            popup->_itemName =
                style::AddLabel(*panel, "Name", "", {0, 20}, {520, 60}, style::kBodySize, style::kAccentColor)
                    ->GetComponent<engine::LocalizedText>();
            popup->_itemInfomation =
                style::AddLabel(*panel, "Info", "", {0, -60}, {520, 100}, style::kSmallSize)
                    ->GetComponent<engine::LocalizedText>();
            // Its press is the rewarded-ad button's own (OnClickAdMob).
            popup->rewardAdsButton = AddCoinVideoButton(*panel, -150);
            Bind(style::AddButton(*panel, "Close", "Button_Close", {0, -250}), popup,
                 &UseItemPopup::OffPopupSetting);
            style::AddGrowIn(*panel);
          }};
}

engine::Template ShuffleTemplate() {
  return {"Popup_Shuffle", [](engine::Object& root) {
            style::FillScreen(root);
            style::AddBackdrop(root);
            auto* popup = root.AddComponent<ShufflePopup>();
            // A tap anywhere closes it.
            Bind(root.AddComponent<engine::Button>(), popup, &ShufflePopup::OffPopupSetting);
            engine::Object* panel = style::AddPanel(root, {560, 420}, {0, 40});
            style::AddTitle(*panel, "Shuffle");
            style::AddLabel(*panel, "Info", "ShuffleInfo", {0, 30}, {500, 120}, style::kBodySize);
            Bind(style::AddButton(*panel, "Close", "Button_OK", {0, -120}), popup,
                 &ShufflePopup::OffPopupSetting);
            style::AddGrowIn(*panel);
          }};
}

// Calling the template functions runs none of the layout code, only their lambdas are handed over.
// A new popup of this group needs its enum slot filled here as well, and each slot must get the
// template of the same name.
void FillResultPopups(PopupList& list) {
  list.Set(EPopup::Popup_ItemBuy, BuyItemTemplate());
  list.Set(EPopup::Popup_ItemUse, UseItemTemplate());
  list.Set(EPopup::Popup_Shuffle, ShuffleTemplate());
  list.Set(EPopup::Popup_GamePause, GamePauseTemplate());
  list.Set(EPopup::Popup_CongratulationClear, CongratulationClearTemplate());
  list.Set(EPopup::Popup_MissionClear, MissionClearTemplate());
  list.Set(EPopup::Popup_BuyToRemainMove, BuyToRemainMoveTemplate());
  list.Set(EPopup::Popup_MissionFail, MissionFailTemplate());
}

}  // namespace game
