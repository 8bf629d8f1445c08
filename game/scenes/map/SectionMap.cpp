/*
 * Builds and runs the stage map as a tall road of sections of which one cycle exists at a time.
 * BuildSectionMap creates the objects and links them by refs; Start measures them, and
 * ResettingButton works out the next stage and the cycle's button count before PopulateList places
 * everything around the banner. From then on a scroll reaches CheckRecycle, which moves sections
 * from one end of the window to the other, renumbers their buttons and updates the scroll bar and
 * wallpaper. A single ring and a pool of reward boxes are shared by the sections and change hands
 * as buttons are renumbered.
 */
#include "game/scenes/map/SectionMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/progress/EncryptedPlayerPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/map/StageButton.h"
#include "game/scenes/map/StageMap.h"
#include "game/scenes/map/StageScrollBar.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageStatus.h"

namespace game {

bool StageMapStyle::Chosen() { return EncryptedPlayerPrefs::GetInt(kPreferenceKey, 0) == 1; }

bool StageMapStyle::Sections() {
  if (Forced) return *Forced;
  // Without player data there is no player to have chosen: the grid.
  return PlayerData::GetInstance() && Chosen();
}

// Writes the stored choice and leaves Forced alone, so while a style is forced Sections() keeps
// answering with that one.
void StageMapStyle::Choose(bool sections) { EncryptedPlayerPrefs::SetInt(kPreferenceKey, sections ? 1 : 0); }

namespace {

namespace style = popup_style;
using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr Vec2 kButtonSize{150, 150};
constexpr Vec2 kDecoSize{110, 110};
// Sections, the banner and the closing frame share this height, which lets the banner stand in for
// one section without breaking the even spacing.
constexpr float kSectionHeight = 300;
// Locked, next and cleared faces keep the grid map's tints.
const Color kFaceTint[3] = {Color::Hex(0x8a8d9e), Color::Hex(0x7dff8a), Color::White()};

Object* Child(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
  return popup_style::AddChild(parent, name, position, size);
}

// A picture that takes no touch.
Object* Decal(Object& parent, const std::string& name, const std::string& picture, Vec2 size) {
  Object* o = Child(parent, name, {0, 0}, size);
  auto* image = o->AddComponent<engine::Image>();
  image->SetPicture(picture);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return o;
}

// The picture is left unset here, since CreateButtons and CreateEmptyButton choose it after
// instantiating.
engine::Template DecorationTemplate() {
  return {"Decoration", [](Object& root) {
            root.SetSize(kDecoSize);
            auto* image = root.AddComponent<engine::Image>();
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
          }};
}

}  // namespace

// ---- one section ----

int ScrollMoveParent::GetButtonCount() const {
  // Counts the planned slots, not the created buttons, so the cycle's stage numbers can be worked
  // out before CreateButtons has run.
  return static_cast<int>(std::count(myButtons.begin(), myButtons.end(), ButtonKined::Button));
}

// Centre of a slot, measured from the section's centre. With a width of 750, padding 40 and four
// slots, each is 167.5 wide and slot 0 sits at -375 + 40 + 83.75 = -251.25.
float ScrollMoveParent::SlotX(int slot) const {
  // At least 1, so a section without slots does not divide by zero.
  const float n = static_cast<float>(std::max<size_t>(myButtons.size(), 1));
  const float width = deskSize.x - 2 * mPadding.x;
  return -deskSize.x / 2 + mPadding.x + (static_cast<float>(slot) + 0.5f) * width / n;
}

void ScrollMoveParent::CreateButtons() {
  // Sections are reused when the list is populated again; a second run would double their buttons
  // and decorations.
  if (!buttonList.empty() || !DecoButton.empty()) return;
  DynamicScrollList_Wobbleton* list = scrollList.get();
  for (size_t i = 0; i < myButtons.size(); ++i) {
    const float x = SlotX(static_cast<int>(i));
    if (myButtons[i] == ButtonKined::Button) {
      Object* o = GetWorld().Instantiate(stageButton, &GetObject());
      o->SetLocalPosition(Vec2{x, mPadding.y});
      auto* button = o->GetComponent<StageButton>();
      if (!button) button = o->AddComponent<StageButton>();
      if (list) button->scrollView = list->scrollRect;
      buttonList.emplace_back(button);
      continue;
    }
    Object* deco = GetWorld().Instantiate(decoObject, &GetObject());
    deco->SetLocalPosition(Vec2{x, DecoPadding.y});
    const int kind = static_cast<int>(myButtons[i]);
    // The enum's decorations start at 1 and the pictures at 0, hence kind - 1.
    if (auto* image = deco->GetComponent<engine::Image>())
      image->SetPicture(list ? list->GetDecoImage(kind - 1) : std::string());
    DecoButton.emplace_back(deco);
    ++decoOwn_;
  }
}

void ScrollMoveParent::ChangeButtons(int FirstStage) {
  firstStage_ = FirstStage;
  DynamicScrollList_Wobbleton* list = scrollList.get();
  const int total = list ? list->totalStage : StageStatus::TotalStage;
  const int myLevel = list ? list->MyLevel : 1;
  const bool decorated = FirstStage >= 0 && FirstStage <= total;
  for (size_t i = 0; i < DecoButton.size(); ++i)
    if (Object* deco = DecoButton[i].get()) deco->SetActive(decorated && static_cast<int>(i) < decoOwn_);

  PlayerData* data = PlayerData::GetInstance();
  const int present = data ? data->PresentLevel() : 0;
  for (size_t j = 0; j < buttonList.size(); ++j) {
    StageButton* button = buttonList[j].get();
    if (!button) continue;
    Object& o = button->GetObject();
    const int number = FirstStage + static_cast<int>(j);
    // Set even for a slot that is about to be hidden: PositionChange counts on from the first
    // button's number.
    button->Set_getStageNum(number);
    // The old box goes back to the pool before a new one is asked for; otherwise boxes would stay
    // with renumbered buttons and the pool would run dry.
    if (engine::Object* box = button->RewardBox()) {
      if (list) list->returnRewardBox(box);
      button->stageRewardBox = {};
    }
    if (number < 1 || number > total) {
      // Past the last stage the slot shows a decoration instead.
      o.SetActive(false);
      if (number > total) CreateEmptyButton(o.LocalPosition().xy());
      continue;
    }
    o.SetActive(true);
    // set is 0 for cleared, 1 for next and 2 for locked, while face runs the other way to index
    // StageImage and kFaceTint. With MyLevel 10, stage 9 gets face 2, stage 10 face 1 and stage 11
    // face 0.
    const int set = number < myLevel ? 0 : (number == myLevel ? 1 : 2);
    const int face = set == 0 ? 2 : (set == 1 ? 1 : 0);
    button->SetButtonSprite(list ? list->GetStageSprites(face) : std::string(), kFaceTint[face]);
    if (auto* b = o.GetComponent<engine::Button>()) b->SetInteractable(set != 2 || (list && list->StageOpen));
    // A cleared stage shows at least one star, even when none is stored for it; the others show
    // none.
    button->SetStars(set == 0 ? std::clamp(data ? data->GetLevelStartCount(number) : 0, 1, 3) : 0);
    // A locked stage reads in the colours of a cleared one on this map.
    button->ApplyTextColors(set == 1 ? 1 : 0);
    // One ring serves the whole map. The next stage's button takes it over, and a button that
    // still holds it under another number hands it back to the list.
    if (Object* tint = list ? list->GetTintObj() : nullptr) {
      if (set == 1) {
        tint->SetParent(&o);
        tint->SetAsFirstSibling();
        tint->SetLocalPosition(Vec2{0, 0});
        tint->SetActive(true);
        button->obj_Tint = engine::Ref<Object>(tint);
      } else if (tint->Parent() == &o) {
        tint->SetParent(&list->GetObject());
        tint->SetActive(false);
        button->obj_Tint = {};
      }
    }
    if (list && number % DynamicScrollList_Wobbleton::kRewardEvery == 0 && present < number)
      if (Object* box = list->GetRewardBox()) {
        button->SetRewardBox(box, kButtonSize);
        // Lower right corner of the button: 75 - 30 = 45 across and 30 - 75 = -45 down.
        box->SetLocalPosition(Vec2{kButtonSize.x / 2 - 30, 30 - kButtonSize.y / 2});
        // Being active is what marks a box as taken, so without this GetRewardBox would hand out
        // the same one again.
        box->SetActive(true);
      }
  }
}

// A section keeps its place in the cycle, so its numbers shift by the cycle's whole button count:
// with 20 buttons, stages 1 to 3 become 21 to 23. Other values change nothing.
void ScrollMoveParent::PositionChange(int Value) {
  DynamicScrollList_Wobbleton* list = scrollList.get();
  const int step = list ? list->SaveToTotalButtonCount : 0;
  // A section without buttons falls back on the number ChangeButtons last stored.
  const int first = buttonList.empty() || !buttonList[0] ? firstStage_ : buttonList[0]->_getStageNum();
  if (Value == 1) ChangeButtons(first + step);
  if (Value == 0) ChangeButtons(first - step);
}

Object* ScrollMoveParent::CreateEmptyButton(Vec2 MyPos) {
  for (auto& ref : DecoButton) {
    Object* deco = ref.get();
    if (deco && std::fabs(deco->LocalPosition().x - MyPos.x) <= 1.0f) {
      deco->SetActive(true);
      return deco;
    }
  }
  Object* deco = GetWorld().Instantiate(decoObject, &GetObject());
  deco->SetLocalPosition(Vec2{MyPos.x, DecoPadding.y});
  if (auto* image = deco->GetComponent<engine::Image>())
    if (DynamicScrollList_Wobbleton* list = scrollList.get())
      image->SetPicture(list->GetDecoImage(engine::Random::Range(0, 2)));
  DecoButton.emplace_back(deco);
  return deco;
}

// ---- the list ----

std::string DynamicScrollList_Wobbleton::GetStageSprites(int num) const {
  // Numbers other than 1 to 3 fall back to entry 0, and a list that is too short gives an empty
  // string instead of a read past its end.
  const size_t faces = StageImage.size();
  if (num == 1) return faces > 1 ? StageImage[1] : std::string();
  if (num == 2) return faces > 2 ? StageImage[2] : std::string();
  if (num == 3) return faces > 3 ? StageImage[3] : std::string();
  return faces > 0 ? StageImage[0] : std::string();
}

std::string DynamicScrollList_Wobbleton::GetStarSprites(int num) const {
  if (num == 3) return std::string();
  const size_t i = num >= 0 && num <= 2 ? static_cast<size_t>(num) : 0;
  return i < StarImage.size() ? StarImage[i] : std::string();
}

std::string DynamicScrollList_Wobbleton::GetDecoImage(int num) const {
  const size_t i = num >= 1 && num <= 3 ? static_cast<size_t>(num) : 0;
  return i < DecoImage.size() ? DecoImage[i] : std::string();
}

// A box is free while it is inactive. Null means all are in use, and the caller then leaves the
// stage without one.
Object* DynamicScrollList_Wobbleton::GetRewardBox() const {
  for (const auto& ref : rewardBoxs)
    if (Object* box = ref.get(); box && !box->ActiveSelf()) return box;
  return nullptr;
}

void DynamicScrollList_Wobbleton::returnRewardBox(Object* obj) {
  if (!obj) return;
  obj->SetParent(&GetObject());
  obj->SetActive(false);
}

std::vector<int> DynamicScrollList_Wobbleton::Counts() const {
  std::vector<int> counts;
  // A missing section still gets an entry of 0, which keeps the counts in step with the indices of
  // MoveParents.
  for (const auto& section : MoveParents) counts.push_back(section ? section->GetButtonCount() : 0);
  return counts;
}

// Whole cycles below the slot plus the sections before it in its own cycle. With counts 3, 2, 2,
// 1, 2, 3, 2, 1, 2, 2, slot 12 gives 1 + 20 + 3 + 2 = 26. An empty cycle or a negative slot gives
// 1.
int DynamicScrollList_Wobbleton::FirstStageOfSlot(const std::vector<int>& counts, int slot) {
  int perCycle = 0;
  for (int c : counts) perCycle += c;
  if (counts.empty() || slot < 0) return 1;
  const int n = static_cast<int>(counts.size());
  int first = 1 + (slot / n) * perCycle;
  for (int i = 0; i < slot % n; ++i) first += counts[static_cast<size_t>(i)];
  return first;
}

int DynamicScrollList_Wobbleton::SectionsFor(const std::vector<int>& counts, int total) {
  int perCycle = 0;
  for (int c : counts) perCycle += c;
  // A cycle without buttons would leave the first stage at 1 for every slot, and the loop below
  // would not end.
  if (perCycle <= 0 || total <= 0) return 0;
  int slots = 0;
  while (FirstStageOfSlot(counts, slots) <= total) ++slots;
  return slots;
}

float DynamicScrollList_Wobbleton::ContentHeight() const { return _myViewPort ? _myViewPort->Size().y : 0; }

// The scroll offset counts down from the content's top, so this turns it into the position of the
// content's bottom. In a view 1000 high over content of 4000, offset 0 gives -3500 and offset 3000
// gives -500. SetContentY is the exact inverse.
float DynamicScrollList_Wobbleton::ContentY() const {
  const float offset = scrollRect ? scrollRect->Offset() : 0;
  return GetObject().Size().y / 2 + offset - ContentHeight();
}

void DynamicScrollList_Wobbleton::SetContentY(float y) {
  if (engine::ScrollView* view = scrollRect.get())
    view->SetOffset(y - GetObject().Size().y / 2 + ContentHeight());
}

// Inverse of PlaceAt. Both depend on the current content height, so a height read before the
// content is resized no longer fits afterwards.
float DynamicScrollList_Wobbleton::HeightOf(const Object& o) const {
  return o.LocalPosition().y - o.Size().y / 2 + ContentHeight();
}

void DynamicScrollList_Wobbleton::PlaceAt(Object& o, float height) {
  // The content hangs from its top edge; objects are placed by their centres.
  o.SetLocalPosition(Vec2{0, height + o.Size().y / 2 - ContentHeight()});
}

// The order comes from the content's children, not from their positions, so whoever moves a
// section must also move it among its siblings. Banner and closing frame are skipped for want of
// the component.
std::vector<ScrollMoveParent*> DynamicScrollList_Wobbleton::Window() const {
  std::vector<ScrollMoveParent*> window;
  if (Object* content = _myViewPort.get())
    for (int i = 0; i < content->ChildCount(); ++i)
      if (auto* section = content->Child(i)->GetComponent<ScrollMoveParent>()) window.push_back(section);
  return window;
}

// The section index near the view's top, less the window's depth; past the
// banner one less, for the banner takes a section's place.
int DynamicScrollList_Wobbleton::TopIndex() const {
  const float h = MoveParentSize > 0 ? MoveParentSize : 1;
  // The sum, negated, is the height of the view's top above the content's bottom. At 6000 with
  // sections of 300 that is 20 - 8 = 12, and with the banner at 4 it becomes 11.
  int r = static_cast<int>(-(ContentY() + mViewPosY) / h) - kWindowDepth;
  if (r > _BannerLevel) --r;
  return std::max(r, 0);
}

// Takes the measurements that PopulateList and scrolling rely on, so they have to come before
// ResettingButton.
void DynamicScrollList_Wobbleton::Start() {
  if (built_) return;
  if (!MoveParents.empty() && MoveParents[0]) MoveParentSize = MoveParents[0]->deskSize.y;
  mViewPosY = -GetObject().Size().y / 2;
  const Object* parent = GetObject().Parent();
  WallSpasing = GetObject().LocalPosition().y - (parent ? parent->LocalPosition().y : 0);
  if (Object* first = wallPaper[0].get()) {
    // The first picture is expected half its height below the centre, so twice that distance is
    // the height of one picture.
    wallPaperSize = std::fabs(2 * first->LocalPosition().y);
    if (Object* second = wallPaper[1].get())
      second->SetLocalPosition(Vec2{second->LocalPosition().x, first->LocalPosition().y + wallPaperSize});
  }
  ResettingButton();
}

// Reads the player's progress afresh and lays the list out again. The cycle's button count must be
// ready before PopulateList, whose recycling shifts stage numbers by it.
void DynamicScrollList_Wobbleton::ResettingButton() {
  PlayerData* data = PlayerData::GetInstance();
  MyLevel = (data ? data->PresentLevel() : 0) + 1;
  totalStage = StageStatus::TotalStage;
  SaveToTotalButtonCount = 0;
  // The step PositionChange uses: the number of stages in one cycle.
  for (int c : Counts()) SaveToTotalButtonCount += c;
  PopulateList();
}

void DynamicScrollList_Wobbleton::PopulateList() {
  built_ = true;
  Object* content = _myViewPort.get();
  if (!content || MoveParents.empty()) return;
  const std::vector<int> counts = Counts();
  const float h = MoveParentSize;
  const int n = static_cast<int>(MoveParents.size());
  const bool allCleared = MyLevel > totalStage;
  if (allCleared)
    if (Object* tint = _stageButton_Tint.get()) tint->SetActive(false);

  // The slot that holds the next stage takes the place above the banner;
  // once every stage is cleared that is the last one.
  int slot = 0;
  while (FirstStageOfSlot(counts, slot + 1) <= MyLevel && slot < SectionsFor(counts, totalStage)) ++slot;
  _BannerLevel = _LowLevel = slot;
  _HighLevel = SectionsFor(counts, totalStage) + 2;
  // With 500 stages cleared the loop ends at slot 250, one past the last section, so all three
  // levels step back by one.
  if (allCleared) --_LowLevel, --_BannerLevel, --_HighLevel;
  _LowLevel = std::max(_LowLevel, 0);
  _BannerLevel = std::max(_BannerLevel, 0);

  const float height = h * static_cast<float>(_HighLevel + 2);
  // Must precede every PlaceAt below, since those positions hang from the content's top edge.
  content->SetSize({GetObject().Size().x, height});
  const float bannerAt = h * static_cast<float>(_BannerLevel) + kLift;
  const float endAt = height - 2 * h + kLift;
  if (Object* banner = bannerParent.get()) PlaceAt(*banner, bannerAt);
  if (Object* end = tobeContinueParent.get()) PlaceAt(*end, endAt);
  if (Object* top = tobeContinueTopSpriteObj.get()) PlaceAt(*top, height - h + kLift);

  // One cycle from the banner up, the next stage's section first.
  for (int k = 0; k < n; ++k) {
    // Slot and section stay congruent modulo the cycle length: slot 13 of a cycle of ten uses
    // MoveParents[3]. Recycling keeps this, as it moves a section by a whole cycle.
    ScrollMoveParent* section = MoveParents[static_cast<size_t>((_BannerLevel + k) % n)].get();
    if (!section) continue;
    Object& o = section->GetObject();
    // The + 1 leaves the banner its place. Slots under the banner lie at slot * h + kLift, those
    // from the banner's slot up one section higher.
    const float at = bannerAt + h * static_cast<float>(k + 1);
    PlaceAt(o, at);
    section->CreateButtons();
    section->ChangeButtons(FirstStageOfSlot(counts, _BannerLevel + k));
    o.SetActive(at < endAt);
    // Puts the sections in ascending sibling order, which Window() reads as lowest first.
    o.SetAsLastSibling();
  }

  // Show the banner; placing the view is no scroll of the player's.
  building_ = true;
  // With the object at y -60 and the banner at 1262 this gives -1322, which puts the banner's
  // lower edge 60 under the view's centre.
  float y = GetObject().LocalPosition().y - bannerAt;
  if (_BannerLevel == 0) y += kLift;
  SetContentY(y);
  building_ = false;
  defaultViewPortPositionY = BeforeYPosition = ContentY();
  ChooseMovement();
  TellScrollBar(false);
  // The cycle starts at the banner; the view may show sections under it
  // already, so the window follows the view at once.
  MyPos = -1;
  Recycle(TopIndex());
}

// Shifts the window one section at a time until _LowLevel reaches r, so a long jump of the scroll
// bar is caught up within one call. Each step keeps three things together: the section's height,
// its stage numbers and its place among the siblings.
void DynamicScrollList_Wobbleton::Recycle(int r) {
  if (r == MyPos) return;
  MyPos = r;
  const float h = MoveParentSize;
  Object* banner = bannerParent.get();
  const float bannerAt = banner ? HeightOf(*banner) : -1e9f;
  const float bannerHeight = banner ? banner->Size().y : 0;
  const float endAt = tobeContinueParent ? HeightOf(*tobeContinueParent) : 1e9f;
  auto place = [&](ScrollMoveParent& section, float at, int value) {
    Object& o = section.GetObject();
    PlaceAt(o, at);
    o.SetActive(at < endAt);
    section.PositionChange(value);
  };
  // With 250 sections _HighLevel is 252, so _LowLevel stops at 241 and a window of ten then covers
  // slots 241 to 250.
  while (r > _LowLevel && _HighLevel - _LowLevel >= kEndReserve) {
    std::vector<ScrollMoveParent*> window = Window();
    if (window.empty()) return;
    float at = HeightOf(window.back()->GetObject()) + h;
    // The place above the topmost section may be the banner's; the section then goes beyond it.
    if (std::fabs(at - bannerAt) < h) at += bannerHeight;
    place(*window.front(), at, 1);
    window.front()->GetObject().SetAsLastSibling();
    ++_LowLevel;
  }
  // The reverse move: the topmost section goes under the lowest. With the banner at 1262 and the
  // lowest section at 1562, the next place would be 1262, so it drops to 962.
  while (_LowLevel > 0 && r < _LowLevel) {
    std::vector<ScrollMoveParent*> window = Window();
    if (window.empty()) return;
    float at = HeightOf(window.front()->GetObject()) - h;
    if (std::fabs(at - bannerAt) < h) at -= bannerHeight;
    place(*window.back(), at, 0);
    window.back()->GetObject().SetAsFirstSibling();
    --_LowLevel;
  }
}

void DynamicScrollList_Wobbleton::CheckRecycle() {
  // Scroll notices can arrive before Start has measured anything, and while PopulateList is
  // placing the view.
  if (!built_ || building_ || MoveParents.empty()) return;
  Recycle(TopIndex());
  TellScrollBar(true);
  Wallpaper();
}

void DynamicScrollList_Wobbleton::ScrollBarValueChange(float ScrollBarValue) {
  const float v = std::clamp(ScrollBarValue, 0.0f, 1.0f);
  // Runs linearly between the two ends. In a view 1000 high over content of 4000, 1 gives -500,
  // 0.5 gives -2000 and 0 gives -3500. TellScrollBar computes the inverse.
  SetContentY(mViewPosY - 2 * (1 - v) * mViewPosY - (1 - v) * ContentHeight());
  if (StageScrollBar* bar = _scrollBar.get()) bar->SetScrollActiveDelay(0);
}

void DynamicScrollList_Wobbleton::TellScrollBar(bool show) {
  StageScrollBar* bar = _scrollBar.get();
  if (!bar) return;
  // The knob stands where the view is: at the top for the last stages.
  const float travel = ContentHeight() + 2 * mViewPosY;
  bar->SetValue(travel > 0 ? 1 + (ContentY() - mViewPosY) / travel : 0);
  if (show) {
    bar->GetObject().SetActive(true);
    bar->SetScrollActiveDelay(0);
  }
}

void DynamicScrollList_Wobbleton::ChooseMovement() {
  // Hard at the first stages, springy towards the end of the road.
  if (engine::ScrollView* view = scrollRect.get())
    view->SetMovementType(ContentY() > -ContentHeight() / 2 ? engine::ScrollView::MovementType::Clamped
                                                            : engine::ScrollView::MovementType::Elastic);
}

void DynamicScrollList_Wobbleton::Wallpaper() {
  ChooseMovement();
  const float now = ContentY();
  const float change = now - BeforeYPosition;
  // Stored before the early return, so the movement is not counted twice later.
  BeforeYPosition = now;
  if (wallPaperSize <= 0) return;
  for (auto& ref : wallPaper) {
    Object* paper = ref.get();
    if (!paper) continue;
    // A tenth of the map's movement, wrapping over the two pictures.
    float y = paper->LocalPosition().y + 0.1f * std::fmod(change, wallPaperSize);
    // With pictures 1000 high and an offset of -60 the limits are -1060 and 940, exactly two
    // pictures apart, so a wrapped picture lands inside them.
    if (y < -(wallPaperSize - WallSpasing)) y += 2 * wallPaperSize;
    if (y > wallPaperSize + WallSpasing) y -= 2 * wallPaperSize;
    paper->SetLocalPosition(Vec2{paper->LocalPosition().x, y});
  }
}

void DynamicScrollList_Wobbleton::OnClickCrossBanner() {
  if (!engine::Device::OpenURL(kCrossBannerAddress))
    engine::LogWarning("could not open the link ", kCrossBannerAddress);
}

StageButton* DynamicScrollList_Wobbleton::ButtonOfStage(int stage) const {
  for (const auto& section : MoveParents) {
    // Hidden sections and buttons still carry stage numbers, so both have to be checked before a
    // match counts.
    if (!section || !section->GetObject().ActiveSelf()) continue;
    for (const auto& button : section->buttonList)
      if (button && button->GetObject().ActiveSelf() && button->_getStageNum() == stage) return button.get();
  }
  return nullptr;
}

// ---- the scene's map ----

DynamicScrollList_Wobbleton* BuildSectionMap(Object& parent) {
  engine::World& world = parent.GetWorld();
  // A sprite manager that already exists is used as it is; a second one is not created.
  if (!SpriteManager::GetInstance()) {
    Object* sprites = world.CreateObject("SpriteContainer", &parent);
    FillStandardSprites(*sprites->AddComponent<SpriteManager>());
  }
  // Two wallpaper pictures behind the map, one above the other.
  Object* wall = Child(parent, "WallBackground", {0, -60}, {engine::kCanvasWidth, engine::kCanvasHeight - 120});
  wall->AddComponent<engine::RectMask>();
  const float paperHeight = engine::kCanvasHeight;
  std::array<engine::Ref<Object>, 2> papers;
  for (int i = 0; i < 2; ++i) {
    // The second is put one picture above the first as the list starts.
    // A little wider than the screen, so that no edge of a picture shows at the sides.
    Object* paper = Child(*wall, "WallPaper_" + std::to_string(i), {0, -paperHeight / 2},
                          {engine::kCanvasWidth + 16, paperHeight});
    auto* image = paper->AddComponent<engine::Image>();
    image->SetPicture("art/board_background.svg");
    image->SetColor(Color::Hex(0xc8d2ff));
    image->SetRaycastTarget(false);
    // Mirrored, the second meets the first edge to edge: no seam where they join.
    if (i == 1) paper->SetLocalScale(engine::Vec3{1, -1, 1});
    papers[static_cast<size_t>(i)] = engine::Ref<Object>(paper);
  }

  Object* view = Child(parent, "StageMap", {0, -60}, {engine::kCanvasWidth, engine::kCanvasHeight - 120});
  view->AddComponent<engine::Image>()->SetColor(Color::Hex(0x000000, 0.0f));
  view->AddComponent<engine::RectMask>();
  auto* scroll = view->AddComponent<engine::ScrollView>();
  // The height of 100 is provisional; PopulateList sets the real one from the number of sections.
  Object* content = Child(*view, "Content", {0, 0}, {engine::kCanvasWidth, 100});
  scroll->SetContent(content);

  auto* list = view->AddComponent<DynamicScrollList_Wobbleton>();
  engine::Ref<DynamicScrollList_Wobbleton> listRef(list);
  list->scrollRect = engine::Ref<engine::ScrollView>(scroll);
  list->_myViewPort = engine::Ref<Object>(content);
  // The three faces share one picture and differ by kFaceTint alone.
  list->StageImage = {"art/ui/button_round.svg", "art/ui/button_round.svg", "art/ui/button_round.svg"};
  list->DecoImage = {"art/obstacles/lamp_on.svg", "art/obstacles/relic.svg", "art/star_on.svg",
                     "art/obstacles/spawner.svg"};
  list->wallBackground = engine::Ref<Object>(wall);
  list->wallPaper = papers;
  list->MoveParentSize = kSectionHeight;

  // One cycle of ten sections, 20 stages, so that the 500 stages end with a
  // cycle; each section sits a little higher or lower so the road winds.
  using K = ButtonKined;
  const std::vector<std::vector<K>> cycle = {
      {K::Button, K::Decoration1, K::Button, K::Button},         // 3
      {K::Decoration2, K::Button, K::Decoration3, K::Button},    // 2
      {K::Button, K::Decoration1, K::Decoration2, K::Button},    // 2
      {K::Decoration3, K::Decoration1, K::Button, K::Decoration2},  // 1
      {K::Button, K::Decoration2, K::Button, K::Decoration3},    // 2
      {K::Button, K::Button, K::Decoration1, K::Button},         // 3
      {K::Decoration2, K::Button, K::Button, K::Decoration1},    // 2
      {K::Decoration1, K::Decoration3, K::Button, K::Decoration2},  // 1
      {K::Button, K::Decoration3, K::Decoration2, K::Button},    // 2
      {K::Decoration1, K::Button, K::Button, K::Decoration3}};   // 2
  // One entry for each section of the cycle, as both are read with the same index.
  const float lift[] = {10, 40, 0, 30, 10, 40, 20, 0, 30, 10};
  for (size_t i = 0; i < cycle.size(); ++i) {
    Object* o = Child(*content, "Section_" + std::to_string(i), {0, 0}, {engine::kCanvasWidth, kSectionHeight});
    auto* section = o->AddComponent<ScrollMoveParent>();
    section->myButtons = cycle[i];
    section->scrollList = listRef;
    section->stageButton = StageButtonTemplate();
    section->decoObject = DecorationTemplate();
    section->mPadding = {40, lift[i]};
    // Decorations sit ten units lower than the buttons of the same section.
    section->DecoPadding = {40, lift[i] - 10};
    section->deskSize = {engine::kCanvasWidth, kSectionHeight};
    list->MoveParents.emplace_back(section);
  }

  // The ring and the boxes start hidden under the view, the same state they return to when a
  // button gives them up.
  Object* tint = Decal(*view, "Tint", "art/effects/ring.svg", {190, 190});
  tint->SetActive(false);
  list->_stageButton_Tint = engine::Ref<Object>(tint);
  // Four are enough for a window of 20 consecutive stages, which holds at most two multiples of
  // 15, such as 15 and 30 in stages 11 to 30.
  for (int i = 0; i < 4; ++i) {
    Object* box = Decal(*view, "RewardBox_" + std::to_string(i), "art/coin.svg", {56, 56});
    box->SetActive(false);
    list->rewardBoxs.emplace_back(box);
  }

  // The maker's other game takes a section's place under the next stage's
  // section; the closing frame and its top picture end the road.
  Object* banner = Child(*content, "CrossBanner", {0, 0}, {680, kSectionHeight});
  // The frame is shorter than the banner object around it, whose full section height is what
  // Recycle skips.
  Object* bannerFrame = Child(*banner, "Frame", {0, 0}, {680, 150});
  bannerFrame->AddComponent<engine::Image>()->SetPicture("art/ui/map/frame_more_games.svg");
  style::AddLabel(*bannerFrame, "Text", "Map_MoreGames", {15, 0}, {360, 110}, style::kBodySize);
  engine::Ref<engine::ScrollView> scrollRef(scroll);
  bannerFrame->AddComponent<engine::Button>()->AddOnClick([listRef, scrollRef] {
    // The scroll view can veto the click, in which case the link is not opened.
    if (scrollRef && scrollRef->ClickBlocked()) return;
    if (listRef) listRef->OnClickCrossBanner();
  });
  list->bannerParent = engine::Ref<Object>(banner);
  Object* end = Child(*content, "ToBeContinued", {0, 0}, {680, kSectionHeight});
  Object* endFrame = Child(*end, "Frame", {0, 0}, {680, 150});
  endFrame->AddComponent<engine::Image>()->SetPicture("art/ui/map/frame_to_be_continued.svg");
  style::AddLabel(*endFrame, "Text", "Map_ToBeContinued", {15, 0}, {360, 110}, style::kBodySize);
  list->tobeContinueParent = engine::Ref<Object>(end);
  Object* top = Decal(*content, "ToBeContinuedTop", "art/star_on.svg", {240, 120});
  list->tobeContinueTopSpriteObj = engine::Ref<Object>(top);

  // The scroll bar along the right edge, as on the grid map.
  Object* bar = Child(parent, "StageScrollBar", {engine::kCanvasWidth / 2 - 22, -60}, {24, 1000});
  bar->AddComponent<engine::Image>()->SetPicture("art/ui/map/scroll_track.svg");
  auto* scrollBar = bar->AddComponent<StageScrollBar>();
  Object* knob = Child(*bar, "Knob", {0, 0}, {24, 120});
  knob->AddComponent<engine::Image>()->SetPicture("art/ui/map/scroll_knob.svg");
  scrollBar->ScrollButton = engine::Ref<Object>(knob);
  // List and bar refer to each other: the list reports its position through _scrollBar, the bar
  // reaches the list through this ref.
  scrollBar->_sectionViewPort = listRef;
  list->_scrollBar = engine::Ref<StageScrollBar>(scrollBar);

  // Connected last, once the objects CheckRecycle works on are in place.
  scroll->AddValueChanged([listRef](float) {
    if (listRef) listRef->CheckRecycle();
  });
  return list;
}

}  // namespace game
