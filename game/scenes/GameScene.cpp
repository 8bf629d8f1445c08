#include "game/scenes/GameScene.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/lang/Localization.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "game/play/BallManager.h"
#include "game/play/DropItem.h"
#include "game/play/ItemTemplates.h"
#include "game/play/PlayTemplates.h"
#include "game/play/PlayerManager.h"
#include "game/play/UseItemButton.h"
#include "game/scenes/BoardFit.h"
#include "game/scenes/BoardManagers.h"
#include "game/scenes/GameSceneFlow.h"
#include "game/scenes/HudWidgets.h"
#include "game/scenes/NotchHighlight.h"
#include "game/scenes/NotchTutorialMark.h"
#include "game/scenes/PauseButton.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/SafeAreaController.h"
#include "game/scenes/ScenePopups.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/BlockTemplates.h"
#include "game/stage/DataContainer.h"
#include "game/stage/ObstacleSprites.h"
#include "game/stage/ObstacleTemplates.h"
#include "game/stage/ParticleManager.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageManager.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::World;

Object* Child(World& world, Object* parent, const std::string& name, Vec2 position, Vec2 size) {
  Object* o = world.CreateObject(name, parent);
  o->SetLocalPosition(position);
  o->SetSize(size);
  return o;
}

engine::Image* Picture(World& world, Object* parent, const std::string& name, const std::string& picture,
                       Vec2 position, Vec2 size) {
  auto* image = Child(world, parent, name, position, size)->AddComponent<engine::Image>();
  image->SetPicture(picture);
  image->SetRaycastTarget(false);
  return image;
}

engine::Text* Label(World& world, Object* parent, const std::string& name, const std::string& text,
                    Vec2 position, Vec2 size, float fontSize, bool bold = false,
                    Color color = Color::White()) {
  auto* label = Child(world, parent, name, position, size)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetBold(bold);
  label->SetColor(color);
  label->SetOutline(2, Color::Hex(0x0b1030, 0.8f));
  return label;
}

// The header over the board: stage, lives, score with its star gauge, coins,
// the mission slots and the use-item counts.
void BuildHeader(World& world, Object* canvas, StageManager& stage, BlockManager& board) {
  using namespace game_layout;
  Object* header = Child(world, canvas, "Header", {0, 667 - kHeaderHeight * 0.5f}, {750, kHeaderHeight});
  engine::Anchors top;
  top.min = top.max = {0.5f, 1.0f};
  top.offsetMin = {-375, -kHeaderHeight};
  top.offsetMax = {375, 0};
  header->SetAnchors(top);
  Picture(world, header, "Background", "art/header_background.svg", {0, 0}, {750, kHeaderHeight});

  engine::Text* caption =
      Label(world, header, "StageCaption", "", {-300, 62}, {110, 24}, 20, true, Color::Hex(0x9fb4ff));
  caption->GetObject().AddComponent<engine::LocalizedText>()->SetTerm("Hud_Stage");
  stage.SetStageText(Label(world, header, "StageNumber", "", {-300, 26}, {110, 44}, 40, true));

  std::vector<Object*> lives;
  for (int i = 0; i < 2; ++i)
    lives.push_back(&Picture(world, header, "Life" + std::to_string(i + 1), "art/life.svg",
                             {-205.0f + 44 * i, 62}, {38, 38})
                         ->GetObject());
  stage.SetLifeImages(lives);

  stage.SetScoreText(Label(world, header, "Score", "0", {0, 64}, {260, 40}, 36, true));

  // Three gauge segments, each lighting its star once full.
  std::vector<engine::Image*> segments;
  for (int i = 0; i < 3; ++i) {
    float x = -104.0f + 104 * i;
    Picture(world, header, "GaugeFrame" + std::to_string(i + 1), "art/ui/gauge_frame.svg", {x, 22},
            {100, 24});
    engine::Image* fill = Picture(world, header, "GaugeFill" + std::to_string(i + 1), "art/ui/gauge_fill.svg",
                                  {x, 22}, {100, 24});
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    segments.push_back(fill);
    engine::Image* star =
        Picture(world, header, "Star" + std::to_string(i + 1), "art/star_off.svg", {x + 46, 22}, {40, 40});
    star->GetObject().AddComponent<GaugeStar>()->SetSegment(fill);
  }
  stage.SetScoreStarImages(segments);

  Picture(world, header, "CoinIcon", "art/coin.svg", {170, 62}, {36, 36});
  stage.SetGoldText(Label(world, header, "Coins", "0", {230, 62}, {80, 36}, 30, true, Color::Hex(0xffd45a)));

  // Pause in the top corner, where a thumb reaches it; the header already
  // hangs below the notch.
  engine::Image* pause = Picture(world, header, "Pause", "art/ui/pause.svg", {318, 58}, {68, 68});
  pause->SetRaycastTarget(true);
  pause->GetObject().AddComponent<PauseButton>();

  // Mission slots: the icon's parent is the slot, so hiding the slot hides both.
  std::vector<Object*> icons, texts;
  for (int i = 0; i < kMissionSlots; ++i) {
    Object* slot =
        Child(world, header, "Mission" + std::to_string(i + 1), {-300.0f + 118 * i, -48}, {112, 60});
    Picture(world, slot, "Plate", "art/ui/slot_plate.svg", {0, 0}, {112, 60});
    icons.push_back(&Picture(world, slot, "Icon", "", {-30, 0}, {48, 48})->GetObject());
    texts.push_back(&Label(world, slot, "Count", "", {24, 0}, {62, 40}, 24, true)->GetObject());
  }
  board.SetMissionHeader(icons, texts);

  // Owned use-items: big ball, lightning ball, fire ball, missile.
  const char* items[] = {"bigball", "lightningball", "fireball", "missile"};
  std::vector<engine::Text*> counts;
  for (int i = 0; i < 4; ++i) {
    float x = 110.0f + 70 * i;
    Picture(world, header, std::string("Item_") + items[i],
            std::string("art/items/item_") + items[i] + ".svg", {x, -48}, {54, 54});
    counts.push_back(
        Label(world, header, std::string("ItemCount_") + items[i], "0", {x + 20, -68}, {40, 26}, 22, true));
  }
  stage.SetItemTexts(counts);
}

// The bar of use-items that opens while the finger is lifted during play.
Object* BuildItemBar(World& world, Object* boardHolder) {
  using namespace game_layout;
  Object* bar = Child(world, boardHolder, "ItemBar", {0, kControlStripHeight + 60}, {420, 100});
  Picture(world, bar, "Plate", "art/ui/slot_plate.svg", {0, 0}, {420, 100});
  const char* items[] = {"bigball", "lightningball", "fireball", "missile"};
  const EUseItem kinds[] = {EUseItem::BIGBALL, EUseItem::LIGHTNINGBALL, EUseItem::FIREBALL,
                            EUseItem::MISSILE};
  for (int i = 0; i < 4; ++i) {
    float x = -150.0f + 100 * i;
    // A tap spends a stored item, or opens the buy popup when none is left.
    engine::Image* button =
        Picture(world, bar, std::string("Button_") + items[i], "art/ui/button_round.svg", {x, 0}, {84, 84});
    button->SetRaycastTarget(true);
    button->GetObject().AddComponent<UseItemButton>(kinds[i]);
    Picture(world, bar, std::string("Icon_") + items[i], std::string("art/items/item_") + items[i] + ".svg",
            {x, 0}, {56, 56});
  }
  bar->SetActive(false);
  return bar;
}

}  // namespace

void BuildGameScene(World& world) {
  using namespace game_layout;
  world.BeginBatch();

  // Managers first: the objects below hand them their parts.
  Object* managers = world.CreateObject("StageManagers");
  BlockManager* board = AddBoardManagers(*managers);
  // A stage started straight from the command line has no loading scene
  // before it to leave the stage data behind.
  if (!DataContainer::GetInstance()) managers->AddComponent<DataContainer>();

  Object* canvas = world.CreateObject("Canvas");
  engine::MakeScreenCanvas(*canvas, 0);
  // The interface lives in a child canvas stretched to the device's safe
  // area: the header hangs from its top, the board stands on its bottom, and
  // a notch eats into the empty band above the top wall.
  popup_style::AddSceneBackdrop(*canvas);
  Object* safe = AddSafeAreaCanvas(*canvas);

  Object* holder = Child(world, safe, "Board", {0, -667}, {750, kBoardHeight});
  holder->SetPivot({0.5f, 0.0f});
  engine::Anchors bottom;
  bottom.min = bottom.max = {0.5f, 0.0f};
  bottom.offsetMin = {-375, 0};
  bottom.offsetMax = {375, kBoardHeight};
  holder->SetAnchors(bottom);
  holder->AddComponent<BoardFit>()->SetHeaderHeight(kHeaderHeight);
  Picture(world, holder, "Background", "art/board_background.svg", {0, kBoardHeight * 0.5f},
          {750, kBoardHeight});
  Object* blockBoard = Child(world, holder, "BlockBoard", {kBlockBoardLeft, kBlockBoardTop}, {751, 546});
  blockBoard->SetPivot({0.0f, 1.0f});
  board->SetBoard(blockBoard);
  // The top wall, drawn as a faint rail just above the first row.
  Picture(world, holder, "TopRail", "", {0, kBlockBoardTop + 4}, {750, 6})
      ->SetColor(Color::Hex(0x4fd8ff, 0.35f));

  if (Object* strip = CreateControlStrip(world, holder))
    strip->SetLocalPosition(Vec2{0, kControlStripHeight * 0.5f});
  if (Object* paddle = CreatePaddle(world, holder))
    if (auto* manager = paddle->GetComponent<PlayerManager>()) manager->SetDeathParticle(PaddleDeathBurst());
  // The character stands above the top wall, out of the balls' way.
  CreateStageCharacter(world, holder, {-318, kBlockBoardTop + 6}, 0.4f);
  CreateItemAbleManager(world, managers, holder);
  CreateTouchArea(world, holder);
  // Over the touch area, so that its buttons get their taps.
  Object* itemBar = BuildItemBar(world, holder);

  auto* stage = managers->AddComponent<StageManager>();
  stage->SetItemList(itemBar);
  BuildHeader(world, safe, *stage, *board);

  // The popup stack, drawn over the whole game.
  CreateGameScenePopups(world);
  // Shades the strip above the safe area while a popup or a tutorial shows.
  if (NotchHighlight* shade = CreateNotchShade(world, *canvas)) AttachTutorialMark(world, *shade);
  // Last, so that it starts after the stage controller has laid out the board.
  managers->AddComponent<GameSceneFlow>();
  world.EndBatch();
  canvas->ApplyLayout();
}

void RegisterGameScene(engine::SceneManager& scenes) { scenes.Register(kGameSceneName, BuildGameScene); }

}  // namespace game
