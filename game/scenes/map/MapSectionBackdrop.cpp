/*
 * Swaps the map's background picture as the list scrolls, going from the middle laid-out row to
 * its stage number, then a section index and a picture path. The picture is set when the section
 * differs from the last one applied.
 */
#include "game/scenes/map/MapSectionBackdrop.h"

#include <algorithm>
#include <string>

#include "game/scenes/map/DynamicScrollList.h"
#include "game/scenes/map/StageButton.h"

namespace game {

int MapSectionBackdrop::SectionOf(int stage) {
  // Stage 50 gives 49 / 50 = 0 and stage 51 gives 1; stages past 500 stay in section 9.
  return std::clamp((std::max(stage, 1) - 1) / kStagesPerSection, 0, kSections - 1);
}

std::string MapSectionBackdrop::PictureOf(int section) {
  return "art/ui/map/section_" + std::to_string(std::clamp(section, 0, kSections - 1)) + ".svg";
}

void MapSectionBackdrop::Update() {
  DynamicScrollList* stages = list.get();
  engine::Image* picture = image.get();
  if (!stages || !picture) return;
  // The row in the middle of those laid out is the one the player looks at.
  const auto& rows = stages->Rows();
  if (rows.empty()) return;
  const auto& row = rows[rows.size() / 2];
  const StageButton* button = row[0];
  if (!button) return;
  const int section = SectionOf(button->_getStageNum());
  if (section == section_) return;
  section_ = section;
  picture->SetPicture(PictureOf(section));
}

}  // namespace game
