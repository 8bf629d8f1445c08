/*
 * Builds the sign-in sheet, the achievements list and the leaderboard from kit boxes, labels and
 * buttons, with one of them open at a time. Each opener goes through NewScreen, which closes the
 * previous screen before it records the new root in the state this code shares. Typing changes the
 * name in that state, and the field is redrawn from it. The sign-in callback waits there too and
 * leaves through FinishSignIn, whether the sheet ends by OK, by Cancel or by being replaced.
 */
#include "platform/games/GamesScreens.h"

#include <cstdio>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "platform/games/GameServices.h"
#include "platform/kit/KitViews.h"

namespace platform::games {
namespace {

const engine::Color kShade = engine::Color::Hex(0x05070d, 0.85f);
const engine::Color kPanel = engine::Color::Hex(0x20263a);
const engine::Color kRow = engine::Color::Hex(0x2c3450);
const engine::Color kInk = engine::Color::Hex(0xf2f4fa);
const engine::Color kDim = engine::Color::Hex(0x9aa3bd);
const engine::Color kAccent = engine::Color::Hex(0x3fbf7f);
const engine::Color kGold = engine::Color::Hex(0xf2b134);
const engine::Color kKey = engine::Color::Hex(0x3b4566);

// `field` is set by the sign-in sheet alone and is null under the two viewers. `name` is not
// cleared on closing, so it still holds the last text typed.
struct ScreenState {
  engine::Ref<engine::Object> root;
  engine::Ref<engine::Text> field;
  std::string name;
  std::function<void(bool)> signInDone;  // set while the sheet is shown
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

using kit::Box;
using kit::Fill;
using kit::Label;

// The label is a child of the coloured face and covers all of it; its font is 45% of the key's
// height, so a key 76 high gets about 34.
engine::Button* Key(engine::Object& parent, const char* name, const std::string& text, engine::Vec2 at,
                    engine::Vec2 size, engine::Color color, std::function<void()> click) {
  engine::Image* face = Fill(parent, name, at, size, color);
  Label(face->GetObject(), "Text", text, {0, 0}, size, size.y * 0.45f, kInk, true);
  auto* button = face->GetObject().AddComponent<engine::Button>();
  button->AddOnClick(std::move(click));
  return button;
}

// A fresh full-screen view in place of the one shown; nullptr without a world.
engine::Object* NewScreen(const char* name) {
  // Runs even when there is no world to draw in. An open sign-in sheet is answered false here,
  // before the caller stores anything of its own.
  CloseGamesScreen();
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  engine::Object* root = world->CreateObject("GamesScreen");
  root->SetDontDestroyOnLoad(true);
  engine::MakeScreenCanvas(*root, GameServices::kSortingOrder);
  // Swallows every touch meant for the game below.
  Fill(*root, "Shade", {0, 0}, {750, 1334}, kShade);
  engine::Object* panel = Box(*root, name, {0, 0}, {690, 1180});
  panel->AddComponent<engine::Image>()->SetColor(kPanel);
  State().root = root;
  return panel;
}

// The panel is 1180 high, so its top edge is at 590, where a bar 80 high centred on 550 ends. The
// title sits 20 left of the middle: it ends at 260, clear of the close key, which starts at 265.
void Header(engine::Object& panel, const std::string& title) {
  Fill(panel, "Bar", {0, 550}, {690, 80}, kAccent);
  Label(panel, "Title", title, {-20, 550}, {560, 80}, 38, kInk, true);
  Key(panel, "Close", "X", {300, 550}, {70, 70}, kAccent, [] { CloseGamesScreen(); });
  std::string who = GameServices::PlayerName();
  Label(panel, "Player", who.empty() ? engine::Localization::GetTerm("GS_SignedOut") : who, {0, 470}, {640, 50},
        26, kDim);
}

// The underscore is a drawn cursor only; it is not part of the name that is signed in.
void ShowField() {
  if (engine::Text* field = State().field.get()) field->SetText(State().name + "_");
}

// The callback is moved out and the state emptied before the callback runs. It can therefore open
// another screen or close this one again without being answered twice or having its new screen
// forgotten.
void FinishSignIn(bool ok) {
  auto done = std::move(State().signInDone);
  State().signInDone = nullptr;
  if (engine::Object* root = State().root.get()) root->GetWorld().Destroy(root);
  State().root = nullptr;
  State().field = nullptr;
  if (done) done(ok);
}

// The cast cuts the fraction off, so 99.9 reads "99%" and not an early "100%".
std::string Percent(double percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(percent));
  return text;
}

}  // namespace

bool OpenSignInSheet(const std::string& suggestedName, std::function<void(bool)>& done) {
  engine::Object* panel = NewScreen("SignInSheet");
  if (!panel) return false;
  // Must follow NewScreen, which closes any open sheet and would otherwise answer this new
  // callback with false.
  State().signInDone = std::move(done);
  State().name = suggestedName;
  Fill(*panel, "Bar", {0, 550}, {690, 80}, kAccent);
  Label(*panel, "Title", engine::Localization::GetTerm("GS_SignInTitle"), {0, 550}, {640, 80}, 38, kInk, true);
  Label(*panel, "Prompt", engine::Localization::GetTerm("GS_SignInPrompt"), {0, 420}, {640, 50}, 30, kDim);
  Fill(*panel, "Field", {0, 340}, {600, 90}, kRow);
  State().field = Label(*panel, "Name", "", {0, 340}, {580, 90}, 44, kInk, true);
  ShowField();

  // A phone's keyboard, in four rows.
  const char* rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const float keyW = 60, keyH = 76, gap = 6;
  for (int r = 0; r < 4; ++r) {
    std::string row = rows[r];
    // The last key has no gap after it: ten keys take 10 * 66 - 6 = 654 of the panel's 690. Each
    // row is centred by its own width, so its first key is at x = -297 with ten keys and at -198
    // with seven.
    float width = static_cast<float>(row.size()) * (keyW + gap) - gap;
    float y = 180 - static_cast<float>(r) * (keyH + gap);
    for (size_t i = 0; i < row.size(); ++i) {
      std::string letter(1, row[i]);
      float x = -width / 2 + keyW / 2 + static_cast<float>(i) * (keyW + gap);
      // The letter is captured by value, as the click comes long after this loop has ended.
      Key(*panel, "Key", letter, {x, y}, {keyW, keyH}, kKey, [letter] { SignInSheetType(letter); });
    }
  }
  // One step below the last letter row: 180 - 4 * 82 = -148.
  float y = 180 - 4 * (keyH + gap);
  Key(*panel, "Space", " ", {-60, y}, {380, keyH}, kKey, [] { SignInSheetType(" "); });
  Key(*panel, "Erase", "<", {220, y}, {140, keyH}, kKey, [] { SignInSheetType("<"); });

  Key(*panel, "Cancel", engine::Localization::GetTerm("GS_Cancel"), {-165, -470}, {290, 100}, kKey,
      [] { FinishSignIn(false); });
  // Signing in comes before closing, so a callback that gets true already finds the player signed
  // in.
  Key(*panel, "SignIn", engine::Localization::GetTerm("GS_SignInOk"), {165, -470}, {290, 100}, kAccent, [] {
    // A name the platform refuses keeps the sheet open.
    if (GameServices::SignInAs(State().name)) FinishSignIn(true);
  });
  return true;
}

std::string SignInSheetName() { return State().name; }

// Works through the keys one by one: "AB<C" typed into an empty field leaves "AC". Erasing an
// empty name does nothing, and letters beyond the length limit are dropped. Which letters are
// allowed is not checked here but when OK is pressed.
void SignInSheetType(const std::string& keys) {
  for (char c : keys) {
    if (c == '<') {
      if (!State().name.empty()) State().name.pop_back();
    } else if (State().name.size() < GameServices::kMaxNameLength) {
      State().name += c;
    }
  }
  ShowField();
}

void OpenAchievementsScreen() {
  engine::Object* panel = NewScreen("AchievementsScreen");
  if (!panel) return;
  Header(*panel, engine::Localization::GetTerm("GS_Achievements"));
  const auto& infos = GameServices::ConfiguredAchievements();
  std::vector<AchievementState> states = GameServices::Achievements();
  const float rowH = 62;
  // Titles and states are paired by index, which relies on both lists being in the configured
  // order; the shorter one ends the loop. Rows are 66 apart, so the fifteenth is centred at 410 -
  // 14 * 66 = -514 and ends at -545, above the panel's lower edge at -590.
  for (size_t i = 0; i < infos.size() && i < states.size(); ++i) {
    float y = 410 - static_cast<float>(i) * (rowH + 4);
    engine::Image* row = Fill(*panel, "Row", {0, y}, {650, rowH}, kRow);
    engine::Object& r = row->GetObject();
    Fill(r, "Badge", {-295, 0}, {44, 44}, states[i].unlocked ? kGold : kKey);
    Label(r, "Title", infos[i].title, {-40, 12}, {460, 30}, 24, states[i].unlocked ? kInk : kDim, true,
          engine::TextAlignH::Left);
    Label(r, "Description", infos[i].description, {-40, -15}, {460, 24}, 18, kDim, false,
          engine::TextAlignH::Left);
    std::string right = states[i].unlocked ? engine::Localization::GetTerm("GS_Unlocked") : Percent(states[i].percent);
    Label(r, "State", right, {250, 0}, {140, rowH}, 22, states[i].unlocked ? kGold : kDim, true);
  }
}

void OpenLeaderboardScreen(const std::string& board) {
  engine::Object* panel = NewScreen("LeaderboardScreen");
  if (!panel) return;
  // The general term stays as the title when the board is not configured or its title is empty.
  std::string title = engine::Localization::GetTerm("GS_Leaderboard");
  for (const LeaderboardInfo& b : GameServices::ConfiguredBoards())
    if (b.id == board && !b.title.empty()) title = b.title;
  Header(*panel, title);
  std::vector<ScoreEntry> scores = GameServices::Scores(board);
  if (scores.empty()) {
    Label(*panel, "Empty", engine::Localization::GetTerm("GS_NoScores"), {0, 200}, {640, 60}, 30, kDim);
    return;
  }
  const float rowH = 70;
  for (size_t i = 0; i < scores.size() && i < 14; ++i) {
    float y = 400 - static_cast<float>(i) * (rowH + 4);
    // Signed out, the player's name is empty, so no named row is highlighted.
    bool me = scores[i].player == GameServices::PlayerName();
    engine::Image* row = Fill(*panel, "Row", {0, y}, {650, rowH}, me ? kAccent : kRow);
    engine::Object& r = row->GetObject();
    // The rank is just the place in the sorted list, so equal scores still get different numbers.
    Label(r, "Rank", std::to_string(i + 1), {-285, 0}, {60, rowH}, 30, i == 0 ? kGold : kInk, true);
    Label(r, "Player", scores[i].player, {-40, 0}, {400, rowH}, 28, kInk, false, engine::TextAlignH::Left);
    Label(r, "Score", std::to_string(scores[i].score), {250, 0}, {140, rowH}, 30, kInk, true);
  }
}

// The root may have been destroyed from elsewhere while the state still refers to it; that counts
// as nothing shown.
engine::Object* ShownGamesScreen() {
  engine::Object* root = State().root.get();
  return root && !root->IsDestroyed() ? root : nullptr;
}

// A waiting callback means the sign-in sheet is open, so it has to end through FinishSignIn. That
// clears the callback before calling it, so a callback that calls this again takes the plain path
// below. With nothing open this does nothing.
void CloseGamesScreen() {
  if (State().signInDone) {
    FinishSignIn(false);
    return;
  }
  if (engine::Object* root = State().root.get()) root->GetWorld().Destroy(root);
  State().root = nullptr;
  State().field = nullptr;
}

}  // namespace platform::games
