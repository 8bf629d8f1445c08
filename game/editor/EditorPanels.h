#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "game/stage/Enums.h"

namespace game {

// The selection panels of the editor; MOVEBLOCK is the move panel's value.
enum class EEditorSelectStatus { NONE = 0, COLOR = 1, HP = 2, EID = 3, MAPSIZE = 4, MOVEBLOCK = 5, LAST = 6 };

// One button of a selection panel.
class EditorSelectButtonStatus : public engine::Component {
 public:
  engine::Image* image = nullptr;       // the button's picture (colours)
  engine::Text* text = nullptr;         // its label
  engine::Image* background = nullptr;  // lit while selected
  engine::Button* button = nullptr;

  // None hides the button, otherwise it shows the picture.
  void ChangeSprite(const std::string* sprite);
  void ChangeText(int num);
  void ChangeText_EID(int eID);
  void ChangeText_MapSize(int mapSize);
  void SetSelected(bool selected);
};

// The label of a kind button ("일반 블럭" ...), of a hit-point button ("HP1"
// ... "HP X") and of a size button ("9 : 13" ...); empty for other values.
std::string KindButtonLabel(int eID);
std::string HpButtonLabel(int num);
std::string MapSizeButtonLabel(int mapSize);

// A selection panel: its buttons have the values 1, 2, ... in order.
class EditorSelectStatus : public engine::Component {
 public:
  EEditorSelectStatus Estatus = EEditorSelectStatus::NONE;
  // Makes one button under the panel; the scene supplies how it looks.
  std::function<EditorSelectButtonStatus*(engine::Object& panel, int value)> MasterObject;
  std::vector<engine::Ref<EditorSelectButtonStatus>> buttonStatuses;
  int Istatus = 1;

  void Init();
  void SetStatue(int num);
  int GetStatus() const { return Istatus; }
  void ChangeColorCount(EID eID);
  void ChangeColorSprite(EID eID, int HP);
  void ChangeHPCount(EID eID);
  // The button of a value (1-based), or null.
  EditorSelectButtonStatus* ButtonOf(int value) const;

 private:
  void Highlight();
};

// The move panel: the track of a moving block.
class EditorMoveBlockStatus : public engine::Component {
 public:
  int firstMove = 0;
  EMoveVector eMoveType = EMoveVector::X;
  int iSize = 0;
  int iPosition = 0;
  engine::Button* xMoveButton = nullptr;
  engine::Button* yMoveButton = nullptr;
  engine::Button* rdButton = nullptr;
  engine::Button* luButton = nullptr;
  engine::TextField* fieldSize = nullptr;
  engine::TextField* fieldPosition = nullptr;

  void ChangeFirstMove(int num);
  void ChangeVector(EMoveVector vector);
  void ChangedSize();
  void ChangedPosition();
  void SetStatus();
  int MoveCodeValue() const;

 protected:
  void Start() override;

 private:
  void Highlight();
};

}  // namespace game
