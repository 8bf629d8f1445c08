#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphic.h"

namespace game {

class DynamicScrollList;

// The stage map's background follows the section of the road in view: every
// 50 stages (the boss milestones) the scenery changes.
class MapSectionBackdrop : public engine::Component {
 public:
  static constexpr int kStagesPerSection = 50;
  static constexpr int kSections = 10;

  engine::Ref<DynamicScrollList> list;
  engine::Ref<engine::Image> image;

  // Section of a stage (1-based stage, 0-based section), and its picture.
  static int SectionOf(int stage);
  static std::string PictureOf(int section);
  int Section() const { return section_; }

 protected:
  void Update() override;

 private:
  int section_ = -1;
};

}  // namespace game
