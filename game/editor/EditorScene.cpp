/*
 * Builds the editor scene in code: a managers object, and a canvas holding the editing view, the
 * test play and the confirm question. Small helpers make plates, labels, buttons and fields; each
 * Build function uses them for one area and stores the parts the editor needs in EditorManager's
 * pointers. Top bar and popup buttons call EditorManager directly, while the panels and mission
 * rows react through their own components. Selection buttons and mission rows are not made here:
 * the scene hands over functions that create them on demand.
 */
#include "game/editor/EditorScene.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/TextField.h"
#include "game/editor/EditorBlockManager.h"
#include "game/editor/EditorManager.h"
#include "game/editor/EditorMissionsManager.h"
#include "game/editor/EditorPanels.h"
#include "game/editor/EditorPreviews.h"
#include "game/play/BallManager.h"
#include "game/play/DropItem.h"
#include "game/play/ItemTemplates.h"
#include "game/play/PlayTemplates.h"
#include "game/scenes/BoardManagers.h"
#include "game/scenes/GameScene.h"
#include "game/stage/BlockContainer.h"
#include "game/stage/BlockManager.h"
#include "game/stage/BlockTemplates.h"
#include "game/stage/ObstacleSprites.h"
#include "game/stage/ParticleManager.h"
#include "game/stage/SpriteManager.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::World;

const Color kBackground = Color::Hex(0x141a3d);
const Color kBar = Color::Hex(0x1d2552);
// The same values as kIdle in EditorPanels.cpp, and kAccent below equals kLit there. Change them
// together, or buttons change shade once a panel lights or dims them.
const Color kButton = Color::Hex(0x24306e);
const Color kAccent = Color::Hex(0xf2b632);
const Color kText = Color::White();
const Color kMuted = Color::Hex(0x9fb4ff);

// Canvas positions measured from the top-left corner, as the layout is drawn.
Vec2 At(float x, float yFromTop) { return {x - 375.0f, 667.0f - yFromTop}; }

// The position is local to the parent. Values from At therefore fit parents centred on the canvas,
// such as Editing and Testing; children of smaller objects are given plain offsets.
Object* Child(World& world, Object* parent, const std::string& name, Vec2 position, Vec2 size) {
  Object* o = world.CreateObject(name, parent);
  o->SetLocalPosition(position);
  o->SetSize(size);
  return o;
}

// Pointer hits are off by default, so decoration does not take clicks meant for what lies under
// it. Buttons, fields and the popup backdrops turn them on.
engine::Image* Plate(World& world, Object* parent, const std::string& name, Vec2 position, Vec2 size,
                     Color color, bool takesPointer = false) {
  auto* image = Child(world, parent, name, position, size)->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(takesPointer);
  return image;
}

engine::Text* Label(World& world, Object* parent, const std::string& name, const std::string& text, Vec2 position,
                    Vec2 size, float fontSize, Color color = kText,
                    engine::TextAlignH align = engine::TextAlignH::Center) {
  auto* label = Child(world, parent, name, position, size)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(align, engine::TextAlignV::Middle);
  return label;
}

// Image and Button share one object, which is what lets the panels and the code below recolour a
// button through GetComponent. The caption is a child named "Label"; BuildConfirm looks it up by
// that name. A null onClick leaves the button for its owner to wire.
engine::Button* MakeButton(World& world, Object* parent, const std::string& name, const std::string& text,
                           Vec2 position, Vec2 size, std::function<void()> onClick, float fontSize = 24) {
  engine::Image* plate = Plate(world, parent, name, position, size, kButton, true);
  auto* button = plate->GetObject().AddComponent<engine::Button>();
  if (onClick) button->AddOnClick(std::move(onClick));
  Label(world, &plate->GetObject(), "Label", text, {0, 0}, size, fontSize);
  return button;
}

// Plate, text and input sit on one object, so the whole plate takes the click. The field accepts
// integers of up to six characters.
engine::TextField* MakeField(World& world, Object* parent, const std::string& name, Vec2 position, Vec2 size) {
  engine::Image* plate = Plate(world, parent, name, position, size, Color::Hex(0x0c1030), true);
  auto* label = plate->GetObject().AddComponent<engine::Text>();
  label->SetFontSize(24);
  label->SetColor(kAccent);
  auto* field = plate->GetObject().AddComponent<engine::TextField>();
  field->SetTextComponent(label);
  field->SetContentType(engine::TextField::ContentType::Integer);
  field->SetCharacterLimit(6);
  return field;
}

// Calls an operation of the editor from a button.
std::function<void()> Call(void (EditorManager::*operation)()) {
  // The manager is looked up at each click instead of being captured, so a button built early
  // holds no pointer to it, and a click without a manager does nothing.
  return [operation] {
    if (EditorManager* m = EditorManager::GetInstance()) (m->*operation)();
  };
}

// A selection panel whose buttons are made by `look`.
EditorSelectStatus* SelectPanel(World& world, Object* parent, const std::string& name, EEditorSelectStatus kind,
                                Vec2 position, Vec2 size, int columns, Vec2 cell,
                                std::function<EditorSelectButtonStatus*(Object&, int)> look) {
  // Creates an empty panel. Its buttons appear when EditorSelectStatus::Init calls MasterObject
  // once per value, so kind and look must both be set before that.
  Object* panel = Child(world, parent, name, position, size);
  auto* grid = panel->AddComponent<engine::GridLayout>();
  grid->SetColumns(columns);
  grid->SetCellSize(cell);
  grid->SetSpacing({6, 6});
  auto* status = panel->AddComponent<EditorSelectStatus>();
  status->Estatus = kind;
  status->MasterObject = std::move(look);
  return status;
}

// One button for a selection panel. Its position is zero because the panel's grid places it, and
// its label starts empty because Init fills it in according to the panel's type. The plate doubles
// as the background that SetSelected tints.
EditorSelectButtonStatus* TextButton(World& world, Object& panel, int value, Vec2 cell, float fontSize) {
  engine::Image* plate = Plate(world, &panel, "Button" + std::to_string(value), {0, 0}, cell, kButton, true);
  auto* status = plate->GetObject().AddComponent<EditorSelectButtonStatus>();
  status->background = plate;
  status->button = plate->GetObject().AddComponent<engine::Button>();
  status->text = Label(world, &plate->GetObject(), "Label", "", {0, 0}, cell, fontSize);
  return status;
}

void BuildPanels(World& world, Object* editing, EditorManager& manager) {
  // Kinds, with an English word under each label.
  static const char* const kKindWords[] = {"normal", "moving", "relic", "lamp", "spawner", "boss"};
  // Six cells of 116 with five gaps of 6 take 726 of the 730 width, so the kinds fit in one row.
  // The function keeps a reference to the world and runs later, so the world has to outlive the
  // panel.
  manager.eid_Status = SelectPanel(
      world, editing, "KindPanel", EEditorSelectStatus::EID, At(375, 775), {730, 56}, 6, {116, 56},
      [&world](Object& panel, int value) {
        EditorSelectButtonStatus* b = TextButton(world, panel, value, {116, 56}, 22);
        // The label moves up by 8 and the English word sits 16 below the centre, so both lines fit
        // in the 56 high button.
        b->text->GetObject().SetLocalPosition(Vec2{0, 8});
        Label(world, &b->GetObject(), "Word", value <= 6 ? kKindWords[value - 1] : "", {0, -16}, {116, 20}, 15,
              Color::Hex(0xe6ecff));
        return b;
      });

  Label(world, editing, "HpCaption", "Hit points", At(70, 833), {120, 40}, 20, kMuted);
  manager.hp_Status = SelectPanel(world, editing, "HpPanel", EEditorSelectStatus::HP, At(430, 833), {600, 42}, 5,
                                  {110, 42}, [&world](Object& panel, int value) {
                                    return TextButton(world, panel, value, {110, 42}, 22);
                                  });

  Label(world, editing, "ColorCaption", "Colour", At(70, 900), {120, 40}, 20, kMuted);
  // Seven cells of 80 with six gaps of 6 make 596 of 600, and the 14 colours fill two rows: 45 + 6
  // + 45 = 96, exactly the panel's height.
  manager.color_Status = SelectPanel(
      world, editing, "ColorPanel", EEditorSelectStatus::COLOR, At(430, 903), {600, 96}, 7, {80, 45},
      [&world](Object& panel, int value) {
        EditorSelectButtonStatus* b = TextButton(world, panel, value, {80, 45}, 18);
        // Smaller than the 80 by 45 button, so a rim of the background stays visible and shows the
        // selection. Setting `image` is what makes ChangeSprite draw here; the text of a colour
        // button stays empty.
        engine::Image* picture = Plate(world, &b->GetObject(), "Picture", {0, 0}, {68, 34}, Color::White());
        b->image = picture;
        return b;
      });

  Label(world, editing, "SizeCaption", "Board", At(70, 975), {120, 40}, 20, kMuted);
  manager.mapSize_Status = SelectPanel(world, editing, "SizePanel", EEditorSelectStatus::MAPSIZE, At(430, 975),
                                       {600, 42}, 5, {110, 42}, [&world](Object& panel, int value) {
                                         return TextButton(world, panel, value, {110, 42}, 22);
                                       });
  manager.MapSizeText = Label(world, editing, "MapSizeText", "9 : 13", At(70, 1000), {120, 24}, 16, kMuted);

  // The move panel and the boss's hit points share a row; the kind decides which shows.
  Object* move = Child(world, editing, "MovePanel", At(375, 1037), {750, 46});
  manager.MoveBlockRect = move;
  auto* movePanel = move->AddComponent<EditorMoveBlockStatus>();
  manager.moveBlock_Status = movePanel;
  Label(world, move, "Caption", "Track", {-305, 0}, {120, 40}, 20, kMuted);
  // No callbacks here: EditorMoveBlockStatus::Start attaches the clicks of these four buttons and
  // the end-of-edit handlers of both fields.
  movePanel->xMoveButton = MakeButton(world, move, "X", "X", {-205, 0}, {64, 42}, nullptr);
  movePanel->yMoveButton = MakeButton(world, move, "Y", "Y", {-135, 0}, {64, 42}, nullptr);
  movePanel->rdButton = MakeButton(world, move, "RightDown", "right/down", {-15, 0}, {160, 42}, nullptr, 18);
  movePanel->luButton = MakeButton(world, move, "LeftUp", "left/up", {135, 0}, {120, 42}, nullptr, 18);
  Label(world, move, "SizeCaption", "len", {222, 0}, {44, 40}, 18, kMuted);
  movePanel->fieldSize = MakeField(world, move, "Size", {268, 0}, {50, 42});
  Label(world, move, "PositionCaption", "at", {310, 0}, {30, 40}, 18, kMuted);
  movePanel->fieldPosition = MakeField(world, move, "Position", {350, 0}, {44, 42});
  // Starts hidden, like the boss panel below, which has the same position and size; showing both
  // at once would draw one over the other.
  move->SetActive(false);

  Object* boss = Child(world, editing, "BossHpPanel", At(375, 1037), {750, 46});
  manager.BossHPRect = boss;
  Label(world, boss, "Caption", "Boss hit points", {-250, 0}, {220, 40}, 20, kMuted);
  manager.bossHPField = MakeField(world, boss, "BossHp", {-80, 0}, {110, 42});
  boss->SetActive(false);
}

void BuildMissionsAndFaults(World& world, Object* editing, EditorManager& manager) {
  Plate(world, editing, "LowerPlate", At(375, 1180), {750, 210}, kBar);
  Label(world, editing, "MissionsCaption", "Missions", At(95, 1092), {170, 30}, 22, kAccent,
        engine::TextAlignH::Left);
  // Two cells of 164 and a gap of 8 need 336 of the 340 width; three rows of 50 with gaps of 6
  // need 162 of the 170 height. Six missions fit in the panel's area.
  Object* missions = Child(world, editing, "Missions", At(180, 1195), {340, 170});
  auto* grid = missions->AddComponent<engine::GridLayout>();
  grid->SetColumns(2);
  grid->SetCellSize({164, 50});
  grid->SetSpacing({8, 6});
  auto* panel = missions->AddComponent<EditorMissionsManager>();
  // Called by ReplaceMissions for each mission. The row must be a direct child of the panel,
  // because the edit handler below and RemoveID both find the manager on the row's parent.
  panel->missionObject = [&world](Object& parent) -> EditorMissionStatus* {
    engine::Image* plate = Plate(world, &parent, "Mission", {0, 0}, {164, 50}, kButton);
    auto* row = plate->GetObject().AddComponent<EditorMissionStatus>();
    row->image = Plate(world, &plate->GetObject(), "Icon", {-56, 0}, {42, 42}, Color::White());
    row->inputField = MakeField(world, &plate->GetObject(), "Count", {4, 0}, {64, 40});
    // Both handlers hold a Ref, since rows are destroyed whenever the list is rebuilt; a late end
    // of edit or click then finds null and stops.
    engine::Ref<EditorMissionStatus> self(row);
    row->inputField->AddOnEndEdit([self](const std::string&) {
      EditorMissionStatus* r = self.get();
      if (!r) return;
      // The typed count is stored before onEdited runs, so a listener that calls GetMissions gets
      // the new number.
      r->ChangeMissionCount();
      engine::Object* holder = r->GetObject().Parent();
      auto* manager = holder ? holder->GetComponent<EditorMissionsManager>() : nullptr;
      if (manager && manager->onEdited) manager->onEdited();
    });
    MakeButton(world, &plate->GetObject(), "Remove", "x", {60, 0}, {36, 36}, [self] {
      if (EditorMissionStatus* r = self.get()) r->RemoveID();
    });
    return row;
  };
  manager.mission_Status = panel;

  Label(world, editing, "FaultsCaption", "Check", At(390, 1092), {120, 30}, 22, kAccent, engine::TextAlignH::Left);
  manager.faultsText = Label(world, editing, "Faults", "", At(560, 1195), {370, 170}, 16, kText,
                             engine::TextAlignH::Left);
  // Label centres text vertically; a list of faults has to start at the top and grow downwards.
  manager.faultsText->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Top);

  Label(world, editing, "Help", "1-6 kind · Shift+1-5 hit points · Q/W colour · T test · Ctrl+S save · Ctrl+Z undo · Ctrl+Y redo",
        At(375, 1310), {740, 34}, 15, kMuted);
}

void BuildTopBars(World& world, Object* editing, EditorManager& manager) {
  Plate(world, editing, "TopPlate", At(375, 95), {750, 190}, kBar);
  // Starts empty, like the save folder and status lines below; the manager gets the pointers and
  // supplies the text.
  manager.EditingStageNumber = Label(world, editing, "StageNumber", "", At(95, 32), {170, 44}, 32, kAccent);
  MakeButton(world, editing, "Before", "<", At(210, 32), {50, 46}, Call(&EditorManager::BeforeStage), 30);
  manager.stageField = MakeField(world, editing, "StageField", At(285, 32), {90, 46});
  MakeButton(world, editing, "Next", ">", At(360, 32), {50, 46}, Call(&EditorManager::NextStage), 30);
  MakeButton(world, editing, "Undo", "Undo", At(470, 32), {100, 46}, Call(&EditorManager::Undo));
  MakeButton(world, editing, "Redo", "Redo", At(580, 32), {100, 46}, Call(&EditorManager::Redo));
  MakeButton(world, editing, "Leave", "Map", At(690, 32), {100, 46}, Call(&EditorManager::Leave));

  MakeButton(world, editing, "Clear", "Clear", At(70, 88), {120, 46}, Call(&EditorManager::EditorMapClear));
  MakeButton(world, editing, "Reload", "Reload", At(200, 88), {120, 46}, Call(&EditorManager::EditorMapReLoad));
  engine::Button* save = MakeButton(world, editing, "Save", "Save", At(330, 88), {120, 46},
                                    Call(&EditorManager::SaveMapData));
  // Recolours the plate through the button's own object; the same is done for the test button and
  // the confirm's yes.
  save->GetComponent<engine::Image>()->SetColor(Color::Hex(0x2f8f4e));
  engine::Button* test = MakeButton(world, editing, "Test", "Test play", At(470, 88), {140, 46},
                                    Call(&EditorManager::TestGame));
  test->GetComponent<engine::Image>()->SetColor(Color::Hex(0x8a3fb8));
  manager.contentToggle = MakeButton(world, editing, "ContentFolder", "into content", At(650, 88), {180, 46},
                                     Call(&EditorManager::ToggleContentFolder), 20);
  manager.saveFolderText =
      Label(world, editing, "SaveFolder", "", At(375, 133), {730, 26}, 17, kMuted, engine::TextAlignH::Left);
  manager.statusText = Label(world, editing, "Status", "", At(375, 163), {730, 26}, 17, kMuted, engine::TextAlignH::Left);
}

void BuildBoard(World& world, Object* editing, EditorManager& manager, EditorBlockManager& blocks) {
  // The centre lies at 470 from the top, so the back spans 187 to 753 and leaves a small rim
  // around the board, which spans 198 to 744.
  Plate(world, editing, "BoardBack", At(375, 190 + 280), {756, 566}, Color::Hex(0x0d1230));
  Object* board = Child(world, editing, "EditorBoard", At(0, 198), {751, 546});
  // With the pivot at the top left, the position set next names that corner, so the board runs
  // from -0.4 to 750.6 across. That call replaces the position given to Child.
  board->SetPivot({0, 1});
  board->SetLocalPosition(At(-0.4f, 198));
  // Block manager and editor manager get the same object. Both previews are its children too, so
  // their positions are in board coordinates.
  blocks.SetBoardObject(board);
  manager.mapEditerCanvas = board;

  // Previews over the tiles; the pointer goes through them to the cells.
  Object* big = Child(world, board, "BigObjecter", {0, 0}, {84, 84});
  // All parts of this preview hang from their top left corner. SetStatus changes their sizes, and
  // with this pivot they grow right and down from the cell instead of around its centre.
  big->SetPivot({0, 1});
  auto* bigPreview = big->AddComponent<EditorBigObjecter>();
  Object* bigPicture = Child(world, big, "Picture", {0, 0}, {84, 84});
  bigPicture->SetPivot({0, 1});
  bigPreview->image = bigPicture->AddComponent<engine::Image>();
  bigPreview->image->SetRaycastTarget(false);
  // Slightly transparent, so the tiles beneath stay visible. The frame gets no colour here, as
  // ColorSetting tints it.
  bigPreview->image->SetColor(Color::White().WithAlpha(0.8f));
  Object* bigFrame = Child(world, big, "Frame", {0, 0}, {84, 84});
  bigFrame->SetPivot({0, 1});
  bigPreview->frame = bigFrame->AddComponent<engine::Image>();
  bigPreview->frame->SetRaycastTarget(false);
  big->SetActive(false);
  manager.editorBigObjecter = bigPreview;

  Object* move = Child(world, board, "MoveBlockHelper", {0, 0}, {84, 42});
  move->SetPivot({0, 1});
  auto* movePreview = move->AddComponent<EditorMoveBlockHelper>();
  // The track frame, which SetStatus stretches along the chosen axis. The block after it is a
  // sibling with the same top left pivot, so the offsets computed there count cells from the start
  // of the track.
  Object* frame = Child(world, move, "Frame", {0, 0}, {84, 42});
  frame->SetPivot({0, 1});
  movePreview->image = frame->AddComponent<engine::Image>();
  movePreview->image->SetRaycastTarget(false);
  Object* block = Child(world, move, "Block", {0, 0}, {84, 42});
  block->SetPivot({0, 1});
  movePreview->blockImage = block->AddComponent<engine::Image>();
  movePreview->blockImage->SetRaycastTarget(false);
  move->SetActive(false);
  manager.editorMoveBlockHelper = movePreview;
}

// The test play: the game's own board holder, paddle and touch area.
void BuildTesting(World& world, Object* canvas, EditorManager& manager, BlockManager& board) {
  using namespace game_layout;
  // A child of the canvas and not of Editing, so either view can be shown while the other is
  // hidden.
  Object* testing = Child(world, canvas, "Testing", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
  manager.TestingObjects = testing;
  // With its pivot at the bottom centre and y at -667, the holder stands on the lower edge of the
  // canvas. Its children are placed upwards from there, which is why the background's centre is at
  // half the board height.
  Object* holder = Child(world, testing, "Board", {0, -667}, {750, kBoardHeight});
  holder->SetPivot({0.5f, 0.0f});
  engine::AddPicture(*Child(world, holder, "Background", {0, kBoardHeight * 0.5f}, {750, kBoardHeight}),
                     "art/board_background.svg");
  // The same 751 by 546 size and top left pivot as the editing board, so a layout takes up the
  // same area in both views.
  Object* blockBoard = Child(world, holder, "BlockBoard", {kBlockBoardLeft, kBlockBoardTop}, {751, 546});
  blockBoard->SetPivot({0.0f, 1.0f});
  board.SetBoard(blockBoard);
  // The strip may be null. It is centred on its position, so half its height sets its lower edge
  // on the bottom of the holder.
  if (Object* strip = CreateControlStrip(world, holder)) strip->SetLocalPosition(Vec2{0, kControlStripHeight * 0.5f});
  CreatePaddle(world, holder);
  CreateTouchArea(world, holder);

  Plate(world, testing, "Header", At(375, 95), {750, 190}, kBar);
  manager.TestingStageNumber = Label(world, testing, "StageNumber", "", At(200, 40), {380, 44}, 30, kAccent);
  MakeButton(world, testing, "EndTest", "Back to editing", At(600, 40), {250, 54}, Call(&EditorManager::EndTest));
  // Index i of both vectors belongs to the same slot, so they must be filled together and in
  // order. Slots are 120 wide and 130 apart: the first is centred at 80, the second at 210, with a
  // gap of 10.
  std::vector<Object*> icons, texts;
  for (int i = 0; i < kMissionSlots; ++i) {
    Object* slot = Child(world, testing, "Mission" + std::to_string(i + 1), At(80.0f + 130 * i, 130), {120, 60});
    Plate(world, slot, "Plate", {0, 0}, {120, 60}, kButton);
    icons.push_back(&Plate(world, slot, "Icon", {-32, 0}, {48, 48}, Color::White())->GetObject());
    texts.push_back(&Label(world, slot, "Count", "", {24, 0}, {70, 40}, 24)->GetObject());
  }
  board.SetMissionHeader(icons, texts);

  // The clear result of a test play.
  Object* popup = Child(world, testing, "ClearPopup", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
  // Covers the whole canvas and takes the pointer, so clicks beside the panel do not reach the
  // paddle area or the header while the popup shows.
  Plate(world, popup, "Backdrop", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, Color::Hex(0x000000, 0.55f),
        true);
  Plate(world, popup, "Panel", {0, 40}, {560, 380}, kBar);
  Label(world, popup, "Title", "Cleared!", {0, 170}, {500, 70}, 52, kAccent);
  Label(world, popup, "Body", "Every mission of this board is met.", {0, 80}, {500, 50}, 26);
  MakeButton(world, popup, "Again", "Play again", {0, -10}, {300, 64}, Call(&EditorManager::RestartTest));
  MakeButton(world, popup, "Back", "Back to editing", {0, -90}, {300, 64}, Call(&EditorManager::EndTest));
  manager.clearPopup = popup;
}

void BuildConfirm(World& world, Object* canvas, EditorManager& manager) {
  // Attached to the canvas, so the question does not depend on which of the two views is active.
  // Its backdrop also takes the pointer, which leaves the two answers as the things to click.
  Object* root = Child(world, canvas, "Confirm", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
  Plate(world, root, "Backdrop", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, Color::Hex(0x000000, 0.6f),
        true);
  Plate(world, root, "Panel", {0, 0}, {640, 360}, kBar);
  auto* message = Label(world, root, "Message", "", {0, 60}, {600, 200}, 24);
  // Yes and No get no callback here because EditorConfirm::Bind wires them; what yes does changes
  // with every Ask.
  engine::Button* yes = MakeButton(world, root, "Yes", "Yes", {-140, -120}, {220, 64}, nullptr);
  engine::Button* no = MakeButton(world, root, "No", "Cancel", {140, -120}, {220, 64}, nullptr);
  yes->GetComponent<engine::Image>()->SetColor(Color::Hex(0x2f8f4e));
  auto* confirm = root->AddComponent<EditorConfirm>();
  confirm->message = message;
  confirm->yesButton = yes;
  confirm->noButton = no;
  // Relies on MakeButton naming its caption "Label"; renaming it there would make this lookup
  // fail. The confirm needs the text because Ask takes the wording of the yes button.
  confirm->yesLabel = yes->GetObject().Find("Label")->GetComponent<engine::Text>();
  // Comes after the assignments above, since Bind works on the button pointers.
  confirm->Bind();
  manager.confirm = confirm;
}

}  // namespace

void BuildEditorScene(World& world) {
  // The manager component is added before its panels exist, and its pointers are filled in step by
  // step until EndBatch. Keep every Build call inside the batch.
  world.BeginBatch();
  Object* managers = world.CreateObject("EditorManagers");
  // The regular board managers come along because the test play runs on them. The returned
  // BlockManager is given its board and mission header in BuildTesting.
  BlockManager* board = AddBoardManagers(*managers);
  auto* blocks = managers->AddComponent<EditorBlockManager>();

  Object* canvas = world.CreateObject("Canvas");
  engine::MakeScreenCanvas(*canvas, 0);
  Plate(world, canvas, "Background", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, kBackground);
  // Same centre and size as the canvas, which is what makes the top-left measurements of At valid
  // for its children.
  Object* editing = Child(world, canvas, "Editing", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});

  // The manager last among the managers: its start reads the panels.
  auto* manager = managers->AddComponent<EditorManager>();
  manager->EditingObjects = editing;
  BuildTopBars(world, editing, *manager);
  BuildBoard(world, editing, *manager, *blocks);
  BuildPanels(world, editing, *manager);
  BuildMissionsAndFaults(world, editing, *manager);
  BuildTesting(world, canvas, *manager, *board);
  BuildConfirm(world, canvas, *manager);
  world.EndBatch();
  // Done once at the end, when the whole tree under the canvas exists.
  canvas->ApplyLayout();
}

// Registers the builder under the editor's name; nothing is built until the scene manager runs it.
void RegisterEditorScene(engine::SceneManager& scenes) { scenes.Register(kEditorSceneName, BuildEditorScene); }

}  // namespace game
