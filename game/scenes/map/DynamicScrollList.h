#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class ScrollView;
}

namespace game {

class StageButton;
class StageScrollBar;

// The content's grid: cell size, gaps and top padding.
struct GridLayout {
  engine::Vec2 cellSize{150, 150};
  engine::Vec2 spacing{20, 30};
  float top = 40;
};

// The stage map: four stages a row, but only a window of nine rows of
// buttons exists; whole rows move from one end of the window to the other
// as the list scrolls. Two frame rows (banner, package offer) sit below the
// row of the next stage, the to-be-continued frame closes the list.
// Its object is the scroll view's viewport.
class DynamicScrollList : public engine::Component {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kWindowRows = 9;
  static constexpr int kWindowButtons = kColumns * kWindowRows;  // 36
  static constexpr int kRewardEvery = 15;

  int _LowLevel = 0;
  int _HighLevel = 0;
  int _BannerLevel = 1;
  int MyPos = 0;
  float mSpacingX = 0;
  float mPaddingX = 0;
  int totalStage = 0;
  int MyLevel = 1;
  engine::Ref<StageScrollBar> _scrollBar;
  engine::Template _stageButton;
  engine::Ref<engine::Object> _myViewPort;
  engine::Ref<engine::Object> _stageButton_Tint;
  std::vector<engine::Ref<engine::Object>> _moreRewardBox;
  engine::Ref<engine::Object> _imageFrame;
  engine::Ref<engine::Object> packageFrame;
  engine::Ref<engine::Object> _tobeContinue;
  // Faces: [0] locked, [1] next, [2] cleared; each with its tint.
  std::array<std::string, 3> StageImage;
  std::array<engine::Color, 3> StageTint{engine::Color::White(), engine::Color::White(),
                                         engine::Color::White()};
  bool StageOpen = false;
  engine::Vec2 StageButtonRect{150, 150};
  GridLayout Layout;
  int StarCnt = 1;
  float mViewPosY = 0;
  float BannerRectYSpacing = 0, PackageRectYSpacing = 0, ToBeContinueYSpacing = 0;
  engine::Ref<engine::ScrollView> scrollView;

  // Bound to the scroll view's changes.
  void CheckRecycle();
  // After the progress changed under the map: states again, scrolled to the next stage.
  void ResettingButton();
  void ScrollBarValueChange(float ScrollBarValue);

  float RowPitch() const { return StageButtonRect.y + Layout.spacing.y; }
  // The content offset that puts a stage row at the top of the view.
  float RowOffset(int row) const;
  // The window, top row first; each row's four buttons left to right.
  const std::deque<std::array<StageButton*, kColumns>>& Rows() const { return rows_; }
  StageButton* ButtonOfStage(int stage) const;
  // The button of the next stage to play, or null when it is not in the window.
  StageButton* NextStageButton() const { return ButtonOfStage(MyLevel); }
  int RecycledRows() const { return recycledRows_; }

 protected:
  void Start() override;

 private:
  void Build();
  int SlotOfRow(int row) const { return row < _BannerLevel ? row : row + 2; }
  engine::Vec2 ButtonPosition(int row, int col) const;
  StageButton* CreateButton(int row, int col);
  void PlaceRow(std::array<StageButton*, kColumns>& buttons, int row);
  void ChangeBtnNum(StageButton& button);
  void UpdateRewardBox(StageButton& button);
  void PlaceFrame(engine::Object* frame, int slot);
  int TopRow() const;
  void RecycleBtn(int topRow);
  void TellScrollBar(bool show);

  std::deque<std::array<StageButton*, kColumns>> rows_;
  bool built_ = false;
  bool building_ = false;
  int recycledRows_ = 0;
};

}  // namespace game
