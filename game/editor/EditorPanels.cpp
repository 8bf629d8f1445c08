/*
 * Turns clicks and typed numbers on the editor's panels into selected values and passes them to
 * EditorManager. A selection panel creates its buttons in Init; from then on a click runs
 * SetStatue, which stores the value, relights the buttons and notifies the manager. The Change
 * methods of the panel show or hide buttons to suit a kind of block, then select a value the same
 * way. The move panel packs its four settings into one number and sends that after every change.
 */
#include "game/editor/EditorPanels.h"

#include "engine/core/Object.h"
#include "game/editor/EditorManager.h"
#include "game/stage/SpriteManager.h"

namespace game {
namespace {

const engine::Color kIdle = engine::Color::Hex(0x24306e);
const engine::Color kLit = engine::Color::Hex(0xf2b632);

// The tint goes to the Image on the button's own object; a button without one is left alone.
void Light(engine::Button* button, bool lit) {
  if (!button) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->SetColor(lit ? kLit : kIdle);
}

}  // namespace

std::string KindButtonLabel(int eID) {
  static const char* const labels[] = {"일반 블럭", "이동 블럭", "보석", "스탠드", "스포너", "보스"};
  return eID >= 1 && eID <= 6 ? labels[eID - 1] : "";
}

std::string HpButtonLabel(int num) {
  // Tested before the range, so the unbreakable value gets its own label whatever its number is.
  if (num == static_cast<int>(EHP::NOBREAK)) return "HP X";
  return num >= 1 && num <= 4 ? "HP" + std::to_string(num) : "";
}

std::string MapSizeButtonLabel(int mapSize) {
  if (mapSize < 1 || mapSize > 5) return "";
  auto [columns, rows] = MapSizeOf(mapSize);
  return std::to_string(columns) + " : " + std::to_string(rows);
}

void EditorSelectButtonStatus::ChangeSprite(const std::string* sprite) {
  GetObject().SetActive(sprite != nullptr);
  if (sprite && image) image->SetPicture(*sprite);
}

void EditorSelectButtonStatus::ChangeText(int num) {
  std::string label = HpButtonLabel(num);
  if (text && !label.empty()) text->SetText(label);
}

void EditorSelectButtonStatus::ChangeText_EID(int eID) {
  std::string label = KindButtonLabel(eID);
  if (text && !label.empty()) text->SetText(label);
}

void EditorSelectButtonStatus::ChangeText_MapSize(int mapSize) {
  std::string label = MapSizeButtonLabel(mapSize);
  if (text && !label.empty()) text->SetText(label);
}

void EditorSelectButtonStatus::SetSelected(bool selected) {
  if (background) background->SetColor(selected ? kLit : kIdle);
}

// Needs Estatus and MasterObject set beforehand, and should run once per panel, as it appends to
// buttonStatuses without clearing it.
void EditorSelectStatus::Init() {
  // Indexed by Estatus: 14 colours, 5 hit-point choices, 6 kinds, 5 board sizes. Other panel types
  // get no buttons.
  static const int counts[] = {0, 14, 5, 6, 5};
  const int e = static_cast<int>(Estatus);
  const int count = e >= 1 && e <= 4 ? counts[e] : 0;
  SpriteManager* sprites = SpriteManager::GetInstance();
  for (int value = 1; value <= count && MasterObject; ++value) {
    EditorSelectButtonStatus* button = MasterObject(GetObject(), value);
    if (!button) continue;
    // ButtonOf, Highlight and the Change methods take index plus one as the value, so buttons must
    // be appended in value order.
    buttonStatuses.emplace_back(button);
    // The click keeps a Ref and tests it, so a click that outlives the panel does nothing.
    engine::Ref<EditorSelectStatus> self(this);
    if (button->button)
      button->button->AddOnClick([self, value] {
        if (EditorSelectStatus* panel = self.get()) panel->SetStatue(value);
      });
    switch (Estatus) {
      case EEditorSelectStatus::COLOR:
        button->ChangeSprite(sprites ? sprites->GetSpriteOrNull(EID::NORMAL, 1, value) : nullptr);
        break;
      case EEditorSelectStatus::HP:
        button->ChangeText(value);
        break;
      case EEditorSelectStatus::EID:
        button->ChangeText_EID(value);
        break;
      case EEditorSelectStatus::MAPSIZE:
        button->ChangeText_MapSize(value);
        break;
      default:
        break;
    }
  }
  // The size panel reports its first value to the manager right away; the other panels just light
  // their current button.
  if (Estatus == EEditorSelectStatus::MAPSIZE) SetStatue(1);
  Highlight();
}

void EditorSelectStatus::SetStatue(int num) {
  // Stored before the manager is told, so a call to GetStatus from there already returns the new
  // value.
  Istatus = num;
  Highlight();
  if (EditorManager* manager = EditorManager::GetInstance()) manager->ChangedStatusValue(Estatus);
}

EditorSelectButtonStatus* EditorSelectStatus::ButtonOf(int value) const {
  if (value < 1 || value > static_cast<int>(buttonStatuses.size())) return nullptr;
  return buttonStatuses[static_cast<size_t>(value - 1)].get();
}

void EditorSelectStatus::Highlight() {
  for (size_t i = 0; i < buttonStatuses.size(); ++i)
    if (EditorSelectButtonStatus* b = buttonStatuses[i].get()) b->SetSelected(static_cast<int>(i) + 1 == Istatus);
}

// Shows the colours a kind has, drawn at hit points 1. With a count of 3, values 1 to 3 show where
// a picture exists and the rest hide. The barricade stays hidden here; ChangeColorSprite is what
// can offer it.
void EditorSelectStatus::ChangeColorCount(EID eID) {
  SpriteManager* sprites = SpriteManager::GetInstance();
  const int n = sprites ? sprites->GetColorsCount(eID) : 0;
  for (size_t i = 0; i < buttonStatuses.size(); ++i) {
    EditorSelectButtonStatus* b = buttonStatuses[i].get();
    if (!b) continue;
    const int value = static_cast<int>(i) + 1;
    if (value == static_cast<int>(EColor::BARRICADE)) {
      b->GetObject().SetActive(false);
      continue;
    }
    b->ChangeSprite(static_cast<int>(i) < n && sprites ? sprites->GetSpriteOrNull(eID, 1, value) : nullptr);
  }
  SetStatue(1);
}

// Redraws the colours for a kind at the given hit points and selects the first button left
// visible. When none is visible, the old selection stays and the manager is not told.
void EditorSelectStatus::ChangeColorSprite(EID eID, int HP) {
  SpriteManager* sprites = SpriteManager::GetInstance();
  const int n = sprites ? sprites->GetColorsCount(eID) : 0;
  int first = 0;
  for (size_t i = 0; i < buttonStatuses.size(); ++i) {
    EditorSelectButtonStatus* b = buttonStatuses[i].get();
    if (!b) continue;
    const int value = static_cast<int>(i) + 1;
    if (value == static_cast<int>(EColor::BARRICADE)) {
      // The unbreakable choice offers the barricade.
      const bool shown = HP == static_cast<int>(EHP::NOBREAK);
      if (shown && sprites) {
        const std::string* picture = sprites->GetSpriteOrNull(eID, 1, value);
        // A kind without a barricade picture of its own borrows the one of the normal block.
        if (!picture) picture = sprites->GetSpriteOrNull(EID::NORMAL, 1, value);
        if (picture && b->image) b->image->SetPicture(*picture);
      }
      b->GetObject().SetActive(shown);
    } else {
      b->ChangeSprite(static_cast<int>(i) < n && sprites ? sprites->GetSpriteOrNull(eID, HP, value) : nullptr);
    }
    // Read after this button was shown or hidden above, so `first` is a value that can be clicked
    // now.
    if (!first && b->GetObject().ActiveSelf()) first = value;
  }
  if (first) SetStatue(first);
}

// With a count of 3, HP1 to HP3 show and the later buttons hide. The selection goes back to 1, so
// a value of the previous kind does not linger.
void EditorSelectStatus::ChangeHPCount(EID eID) {
  SpriteManager* sprites = SpriteManager::GetInstance();
  const int n = sprites ? sprites->GetHpCount(eID) : 0;
  for (size_t i = 0; i < buttonStatuses.size(); ++i)
    if (EditorSelectButtonStatus* b = buttonStatuses[i].get()) {
      b->GetObject().SetActive(static_cast<int>(i) < n);
      b->ChangeText(static_cast<int>(i) + 1);
    }
  SetStatue(1);
}

void EditorMoveBlockStatus::Start() {
  // The text matches the initial iSize and iPosition of 0; text already in the field is kept.
  if (fieldSize && fieldSize->GetText().empty()) fieldSize->SetText("0");
  if (fieldPosition && fieldPosition->GetText().empty()) fieldPosition->SetText("0");
  engine::Ref<EditorMoveBlockStatus> self(this);
  // Shared wiring for the four buttons: a missing button is skipped, and the panel is reached
  // through a Ref that is checked at click time.
  auto bind = [self](engine::Button* button, std::function<void(EditorMoveBlockStatus&)> action) {
    if (button)
      button->AddOnClick([self, action] {
        if (EditorMoveBlockStatus* panel = self.get()) action(*panel);
      });
  };
  bind(xMoveButton, [](EditorMoveBlockStatus& p) { p.ChangeVector(EMoveVector::X); });
  bind(yMoveButton, [](EditorMoveBlockStatus& p) { p.ChangeVector(EMoveVector::Y); });
  bind(rdButton, [](EditorMoveBlockStatus& p) { p.ChangeFirstMove(0); });
  bind(luButton, [](EditorMoveBlockStatus& p) { p.ChangeFirstMove(1); });
  if (fieldSize)
    fieldSize->AddOnEndEdit([self](const std::string&) {
      if (EditorMoveBlockStatus* panel = self.get()) panel->ChangedSize();
    });
  if (fieldPosition)
    fieldPosition->AddOnEndEdit([self](const std::string&) {
      if (EditorMoveBlockStatus* panel = self.get()) panel->ChangedPosition();
    });
  Highlight();
}

void EditorMoveBlockStatus::ChangeFirstMove(int num) {
  firstMove = num;
  SetStatus();
}

void EditorMoveBlockStatus::ChangeVector(EMoveVector vector) {
  eMoveType = vector;
  SetStatus();
}

void EditorMoveBlockStatus::ChangedSize() {
  iSize = fieldSize ? engine::TextField::ParseInt(fieldSize->GetText()) : 0;
  SetStatus();
}

void EditorMoveBlockStatus::ChangedPosition() {
  iPosition = fieldPosition ? engine::TextField::ParseInt(fieldPosition->GetText()) : 0;
  SetStatus();
}

int EditorMoveBlockStatus::MoveCodeValue() const {
  // Decimal fields, from the left: first move, axis, two digits of size, two of position. With an
  // axis value of 1, first move 1, size 4 and position 2 give 100000 + 10000 + 400 + 2 = 110402.
  // Size and position must stay within 0 to 99 for the digits not to run into each other.
  return firstMove * 100000 + static_cast<int>(eMoveType) * 10000 + iSize * 100 + iPosition;
}

void EditorMoveBlockStatus::SetStatus() {
  Highlight();
  if (EditorManager* manager = EditorManager::GetInstance()) manager->SetMoveBlockStatus(MoveCodeValue());
}

void EditorMoveBlockStatus::Highlight() {
  Light(xMoveButton, eMoveType == EMoveVector::X);
  Light(yMoveButton, eMoveType == EMoveVector::Y);
  Light(rdButton, firstMove == 0);
  Light(luButton, firstMove == 1);
}

}  // namespace game
