/*
 * Shows a long stage map with a fixed set of buttons. Build sizes the content, places the two
 * frames and creates the window of rows around the next stage; after that each scroll reaches
 * CheckRecycle, which moves whole rows when the top visible row changes. Rows count stages, while
 * slots count places in the content and include the two frame rows, so the code converts between
 * them throughout. A button's stage number is read back from its position, so it must be placed
 * before ChangeBtnNum runs.
 */
#include "game/scenes/map/DynamicScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/map/StageButton.h"
#include "game/scenes/map/StageScrollBar.h"
#include "game/stage/StageStatus.h"

namespace game {

void DynamicScrollList::Start() {
  if (!built_) Build();
}

// With a pitch of 180, _BannerLevel 3 and mViewPosY 0, row 2 gives 360, but row 3 sits in slot 5
// and gives 900.
float DynamicScrollList::RowOffset(int row) const {
  return mViewPosY + RowPitch() * static_cast<float>(SlotOfRow(std::max(row, 0)));
}

engine::Vec2 DynamicScrollList::ButtonPosition(int row, int col) const {
  float w = StageButtonRect.x, h = StageButtonRect.y;
  float width = _myViewPort ? _myViewPort->Size().x : GetObject().Size().x;
  float left = mPaddingX + static_cast<float>(col) * (w + mSpacingX);
  float top = -(RowPitch() * static_cast<float>(SlotOfRow(row))) - Layout.top;
  // Buttons are placed by their centres; the content's origin is its top middle.
  return {left + w / 2 - width / 2, top - h / 2};
}

// Takes a slot, not a row: the frames occupy the very slots that SlotOfRow skips.
void DynamicScrollList::PlaceFrame(engine::Object* frame, int slot) {
  if (!frame || !_myViewPort) return;
  frame->SetParent(_myViewPort.get());
  float y = -(RowPitch() * static_cast<float>(slot)) - Layout.top - StageButtonRect.y / 2;
  frame->SetLocalPosition(engine::Vec2{0, y});
}

void DynamicScrollList::Build() {
  built_ = true;
  if (PlayerData* data = PlayerData::GetInstance()) MyLevel = data->PresentLevel() + 1;
  totalStage = StageStatus::TotalStage;
  StarCnt = 1;
  engine::Object* content = _myViewPort.get();
  if (!content) return;
  building_ = true;
  if (MyLevel > totalStage)
    if (engine::Object* tint = _stageButton_Tint.get()) tint->SetActive(false);

  // With every stage cleared the frames follow the last row rather than a
  // row past the end, where they would sit on the closing frame.
  _LowLevel = (std::min(MyLevel, std::max(totalStage, 1)) - 1) / kColumns;
  _BannerLevel = _LowLevel + 1;
  float width = GetObject().Size().x;
  float w = StageButtonRect.x;
  // The padding leaves room for four gaps, which the three real gaps then share. At width 1080
  // with cells of 150 and a spacing of 20, the padding is 200 and each gap 80 / 3, about 26.7.
  mPaddingX = (width - kColumns * w - kColumns * Layout.spacing.x) / 2;
  mSpacingX = (width - kColumns * w - 2 * mPaddingX) / (kColumns - 1);
  float p = RowPitch();
  // 100 stages give 25 + 3 = 28 slots: 25 rows, the two frames and one more at the end.
  content->SetSize({width, p * static_cast<float>(totalStage / kColumns + 3) + Layout.top});

  PlaceFrame(_imageFrame.get(), _BannerLevel);
  PlaceFrame(packageFrame.get(), _BannerLevel + 1);
  if (engine::Object* end = _tobeContinue.get()) {
    end->SetParent(content);
    end->SetLocalPosition(engine::Vec2{0, -content->Size().y + end->Size().y / 2 + ToBeContinueYSpacing});
  }

  rows_.clear();
  for (int r = 0; r < kWindowRows; ++r) {
    std::array<StageButton*, kColumns> row{};
    for (int c = 0; c < kColumns; ++c) row[static_cast<size_t>(c)] = CreateButton(_LowLevel + r, c);
    rows_.push_back(row);
  }
  MyPos = _LowLevel;
  if (engine::ScrollView* view = scrollView.get()) view->SetOffset(RowOffset(_LowLevel));
  TellScrollBar(false);
  building_ = false;
  // Near the end the view cannot scroll as far as that row, so the rows it
  // does show may lie above the window: the window follows the view, as it
  // does on every scroll.
  int top = TopRow();
  if (top >= 0 && top != MyPos) RecycleBtn(top);
}

StageButton* DynamicScrollList::CreateButton(int row, int col) {
  engine::Object* o = GetWorld().Instantiate(_stageButton, _myViewPort.get());
  auto* button = o->GetComponent<StageButton>();
  if (!button) button = o->AddComponent<StageButton>();
  button->scrollView = scrollView;
  // The position comes first because ChangeBtnNum works out the number from it.
  o->SetLocalPosition(ButtonPosition(row, col));
  ChangeBtnNum(*button);
  return button;
}

// Undoes ButtonPosition to find the stage, then dresses the button for it. With the default sizes
// and _BannerLevel 3, a centre at y -1015 gives depth 900, slot 5 and row 3; in column 1 that is
// stage 4 * 3 + 1 + 1 = 14. Rounding absorbs small float errors in the position.
void DynamicScrollList::ChangeBtnNum(StageButton& button) {
  engine::Object& o = button.GetObject();
  // The number follows from where the button stands.
  float p = RowPitch();
  float depth = -(o.LocalPosition().y + StageButtonRect.y / 2) - Layout.top;
  int slot = static_cast<int>(std::lround(depth / p));
  int row = slot < _BannerLevel ? slot : slot - 2;
  float width = _myViewPort ? _myViewPort->Size().x : GetObject().Size().x;
  float left = o.LocalPosition().x - StageButtonRect.x / 2 + width / 2 - mPaddingX;
  int col = static_cast<int>(std::lround(left / (StageButtonRect.x + mSpacingX)));
  int number = kColumns * row + col + 1;
  button.Set_getStageNum(number);
  // Done before the early return below, so a button that moves past the last stage still gives its
  // reward box back.
  UpdateRewardBox(button);

  if (number < 1 || number > totalStage) {
    o.SetActive(false);
    return;
  }
  o.SetActive(true);
  engine::Object* tint = _stageButton_Tint.get();
  // 0 is cleared, 1 is next and 2 is locked. The faces are stored the other way round, so the next
  // line swaps 0 and 2.
  int set = number < MyLevel ? 0 : (number == MyLevel ? 1 : 2);
  int face = set == 0 ? 2 : (set == 1 ? 1 : 0);
  button.SetButtonSprite(StageImage[static_cast<size_t>(face)], StageTint[static_cast<size_t>(face)]);
  if (auto* b = o.GetComponent<engine::Button>()) b->SetInteractable(set != 2 || StageOpen);
  button.SetLocked(set == 2 && !StageOpen);
  if (set == 0) {
    PlayerData* data = PlayerData::GetInstance();
    StarCnt = data ? data->GetLevelStartCount(number) : 0;
    // A cleared stage always shows at least one star.
    button.SetStars(std::clamp(StarCnt, 1, 3));
  } else {
    button.SetStars(0);
  }
  if (tint) {
    if (set == 1) {
      tint->SetParent(&o);
      tint->SetAsFirstSibling();
      tint->SetLocalPosition(engine::Vec2{0, 0});
      tint->SetActive(true);
      button.obj_Tint = engine::Ref<engine::Object>(tint);
    } else if (tint->Parent() == &o) {
      tint->SetParent(&GetObject());
      tint->SetActive(false);
      button.obj_Tint = {};
    }
  }
  button.ApplyTextColors(set);
  if (o.LocalPosition().y > 0) o.SetActive(false);
}

// Lends boxes from _moreRewardBox, where a box is free while its parent is this list's object.
// Stage 15 has one while the present level is 14 or less and returns it at 15. A window of 36
// stages needs three at most, such as 15, 30 and 45 within 13 to 48; with none free the button
// goes without.
void DynamicScrollList::UpdateRewardBox(StageButton& button) {
  int number = button._getStageNum();
  PlayerData* data = PlayerData::GetInstance();
  int present = data ? data->PresentLevel() : 0;
  bool wants = number >= 1 && number <= totalStage && number % kRewardEvery == 0 && present < number;
  engine::Object* box = button.RewardBox();
  if (wants) {
    // A recycled button that still needs a box keeps the one it has.
    if (box) return;
    for (auto& ref : _moreRewardBox) {
      engine::Object* free = ref.get();
      if (!free || free->Parent() != &GetObject()) continue;
      button.SetRewardBox(free, StageButtonRect);
      // Over the number, drawn after it.
      if (engine::Text* text = button.GetText()) free->SetSiblingIndex(text->GetObject().SiblingIndex() + 1);
      // On the round face's lower right rim, where it leaves the number readable.
      free->SetLocalPosition(engine::Vec2{StageButtonRect.x / 2 - 30, 30 - StageButtonRect.y / 2});
      free->SetActive(true);
      return;
    }
    return;
  }
  if (!box) return;
  box->SetParent(&GetObject());
  box->SetActive(false);
  button.stageRewardBox = {};
}

int DynamicScrollList::TopRow() const {
  engine::ScrollView* view = scrollView.get();
  float offset = view ? view->Offset() : 0;
  // Floor rather than a plain cast: an offset slightly below zero must give -1, which the callers
  // ignore, and not row 0.
  int slot = static_cast<int>(std::floor((offset - mViewPosY) / RowPitch()));
  // Past the two frame rows, slots run two ahead of rows.
  return slot < _BannerLevel ? slot : std::max(slot - 2, _BannerLevel);
}

void DynamicScrollList::CheckRecycle() {
  // Opening at the next stage is no scroll of the player's.
  if (building_) return;
  TellScrollBar(true);
  int top = TopRow();
  if (top >= 0 && top != MyPos) RecycleBtn(top);
}

void DynamicScrollList::PlaceRow(std::array<StageButton*, kColumns>& buttons, int row) {
  for (int c = 0; c < kColumns; ++c) {
    StageButton* b = buttons[static_cast<size_t>(c)];
    // Switched on first, because ChangeBtnNum has the last word and may hide the button again.
    b->GetObject().SetActive(true);
    b->GetObject().SetLocalPosition(ButtonPosition(row, c));
    ChangeBtnNum(*b);
  }
}

void DynamicScrollList::RecycleBtn(int topRow) {
  MyPos = topRow;
  // The window starts one row above the top visible row, and stops
  // moving down when fewer than nine rows remain after its start.
  int wanted = std::max(0, topRow - 1);
  // 102 stages give 25 - 8 = 17, so the lowest window this loop moves down to covers rows 17 to
  // 25, the last of which holds stages 101 and 102.
  int lastStart = std::max(0, totalStage / kColumns - (kWindowRows - 1));
  // Each pass moves one row and shifts _LowLevel with it, so rows_.front() stays row _LowLevel; a
  // long jump simply takes more passes.
  while (_LowLevel < wanted && _LowLevel < lastStart && !rows_.empty()) {
    std::array<StageButton*, kColumns> row = rows_.front();
    rows_.pop_front();
    PlaceRow(row, _LowLevel + kWindowRows);
    for (StageButton* b : row) b->GetObject().SetAsLastSibling();
    rows_.push_back(row);
    ++_LowLevel;
    ++recycledRows_;
  }
  while (_LowLevel > wanted && !rows_.empty()) {
    std::array<StageButton*, kColumns> row = rows_.back();
    rows_.pop_back();
    PlaceRow(row, _LowLevel - 1);
    // Walks the row backwards, since each call puts its button in front of the one before; the row
    // ends up left to right among the siblings.
    for (auto it = row.rbegin(); it != row.rend(); ++it) (*it)->GetObject().SetAsFirstSibling();
    rows_.push_front(row);
    --_LowLevel;
    ++recycledRows_;
  }
}

void DynamicScrollList::ResettingButton() {
  if (PlayerData* data = PlayerData::GetInstance()) {
    MyLevel = data->PresentLevel() + 1;
    for (auto& row : rows_)
      for (StageButton* b : row) ChangeBtnNum(*b);
  }
  // The scroll view's change brings CheckRecycle in, which moves the window to the new offset.
  if (engine::ScrollView* view = scrollView.get()) view->SetOffset(RowOffset((MyLevel - 1) / kColumns));
}

void DynamicScrollList::ScrollBarValueChange(float ScrollBarValue) {
  if (engine::ScrollView* view = scrollView.get()) view->SetNormalizedPosition(ScrollBarValue);
}

void DynamicScrollList::TellScrollBar(bool show) {
  StageScrollBar* bar = _scrollBar.get();
  engine::ScrollView* view = scrollView.get();
  if (!bar) return;
  if (view) bar->SetValue(view->NormalizedPosition());
  // Build passes false, so opening the map sets the bar's value without bringing the bar up.
  if (show) {
    bar->GetObject().SetActive(true);
    bar->SetScrollActiveDelay(0);
  }
}

StageButton* DynamicScrollList::ButtonOfStage(int stage) const {
  for (const auto& row : rows_)
    for (StageButton* b : row)
      if (b->_getStageNum() == stage && b->GetObject().ActiveSelf()) return b;
  return nullptr;
}

}  // namespace game
