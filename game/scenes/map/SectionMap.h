#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Image;
class Object;
class ScrollView;
}  // namespace engine

namespace game {

class DynamicScrollList_Wobbleton;
class StageButton;
class StageScrollBar;

// Which of the two stage maps the lobby shows: the player's choice from the
// settings, kept in the preferences, unless the command line forces one.
struct StageMapStyle {
  // 1 the section list, 0 (or absent) the grid.
  static constexpr const char* kPreferenceKey = "StageMapSections";
  // Set by --map for the whole run; wins over the stored choice.
  static inline std::optional<bool> Forced;
  // Read each time the lobby is built, so a new choice shows on the next build.
  static bool Sections();
  static bool Chosen();
  static void Choose(bool sections);
};

// What a slot of a section holds.
enum class ButtonKined { Button = 0, Decoration1, Decoration2, Decoration3 };

// One decorated section of the section map: its slots left to right, a
// stage button or a decoration each.
class ScrollMoveParent : public engine::Component {
 public:
  std::vector<ButtonKined> myButtons;
  engine::Ref<DynamicScrollList_Wobbleton> scrollList;
  engine::Template stageButton;
  engine::Template decoObject;
  engine::Vec2 mPadding{40, 10};
  engine::Vec2 DecoPadding{40, -20};
  engine::Vec2 deskSize{750, 300};
  std::vector<engine::Ref<StageButton>> buttonList;
  std::vector<engine::Ref<engine::Object>> DecoButton;

  int GetButtonCount() const;
  int DecoButtonTotalCount() const { return decoOwn_; }
  int FirstStage() const { return firstStage_; }
  float SlotX(int slot) const;

  void CreateButtons();
  void ChangeButtons(int FirstStage);
  // Renumbers a cycle further on (1) or back (0).
  void PositionChange(int Value);
  // A decoration in place of a slot without a stage, reusing one within a unit.
  engine::Object* CreateEmptyButton(engine::Vec2 MyPos);

 private:
  int firstStage_ = 0;
  int decoOwn_ = 0;
};

// The section stage list: a vertical stack of sections repeated in a fixed
// cycle, stages running upwards. Only one cycle of sections exists; as the
// view scrolls whole sections move from one end to the other and are
// renumbered. The cross banner takes one section's place right under the
// section of the next stage. Two wallpaper pictures behind it move with a
// parallax. Its object is the scroll view's viewport.
//
// Vertical positions are measured up from the content's bottom, to an
// object's bottom edge; "content y" is where the content's bottom sits
// relative to the viewport's centre, so it falls as the player scrolls up.
class DynamicScrollList_Wobbleton : public engine::Component {
 public:
  static constexpr int kRewardEvery = 15;
  static constexpr const char* kCrossBannerAddress = "market://details?id=com.zembrafolk.aos.gleamreverie";
  // Every object of the content sits this far above its section line.
  static constexpr float kLift = 62;
  // The window of sections starts this many sections under the view's top.
  static constexpr int kWindowDepth = 8;
  // Sections stop moving up once fewer section places than this remain.
  static constexpr int kEndReserve = 12;

  int _LowLevel = 0;
  int _HighLevel = 0;
  int _BannerLevel = 0;
  int MyPos = 0;
  int totalStage = 0;
  int MyLevel = 1;
  engine::Ref<StageScrollBar> _scrollBar;
  engine::Ref<engine::Object> _myViewPort;
  engine::Ref<engine::Object> _stageButton_Tint;
  std::vector<engine::Ref<engine::Object>> rewardBoxs;
  engine::Ref<engine::Object> bannerParent;
  engine::Ref<engine::Object> tobeContinueParent;
  engine::Ref<engine::Object> tobeContinueTopSpriteObj;
  std::vector<std::string> StageImage;  // [0] locked, [1] next, [2] cleared
  std::vector<std::string> StarImage;   // strips for 1, 2, 3 stars
  std::vector<std::string> DecoImage;
  std::vector<engine::Ref<ScrollMoveParent>> MoveParents;  // in cycle order
  engine::Ref<engine::Object> wallBackground;
  std::array<engine::Ref<engine::Object>, 2> wallPaper;
  bool StageOpen = false;
  int SaveToTotalButtonCount = 0;
  float BeforeYPosition = 0;
  float defaultViewPortPositionY = 0;
  // The content y with the content's bottom at the view's bottom: the zero of scrolling.
  float mViewPosY = 0;
  float WallSpasing = 0;
  float MoveParentSize = 300;
  float wallPaperSize = 0;
  engine::Ref<engine::ScrollView> scrollRect;

  void CheckRecycle();
  // 0 the top of the list, 1 its bottom.
  void ScrollBarValueChange(float ScrollBarValue);
  void ResettingButton();
  void OnClickCrossBanner();

  std::string GetStageSprites(int num) const;
  std::string GetStarSprites(int num) const;
  std::string GetDecoImage(int num) const;
  engine::Object* GetTintObj() const { return _stageButton_Tint.get(); }
  engine::Object* GetRewardBox() const;
  void returnRewardBox(engine::Object* obj);

  // The number of sections that hold every stage, and the first stage of a
  // section slot (counted from the bottom), by the cycle's button counts.
  static int SectionsFor(const std::vector<int>& counts, int total);
  static int FirstStageOfSlot(const std::vector<int>& counts, int slot);
  // The button of a stage while its section is in the window, else null.
  StageButton* ButtonOfStage(int stage) const;
  StageButton* NextStageButton() const { return ButtonOfStage(MyLevel); }
  float ContentY() const;
  void SetContentY(float y);
  float ContentHeight() const;
  // The height of an object's bottom edge above the content's bottom.
  float HeightOf(const engine::Object& o) const;
  // The sections in the window, lowest first.
  std::vector<ScrollMoveParent*> Window() const;

 protected:
  void Start() override;

 private:
  void PopulateList();
  void PlaceAt(engine::Object& o, float height);
  int TopIndex() const;
  void Recycle(int r);
  void TellScrollBar(bool show);
  void ChooseMovement();
  void Wallpaper();
  std::vector<int> Counts() const;

  bool built_ = false;
  bool building_ = false;
};

// The section map filling `parent` (the main scene's canvas).
DynamicScrollList_Wobbleton* BuildSectionMap(engine::Object& parent);

}  // namespace game
