#pragma once

#include <string>

namespace game::stage_test {

// A good stage file of four objects (a block, a moving block, a barricade and
// a boss), with one part replaced by the case.
inline std::string StageText(const std::string& replace = "", const std::string& with = "") {
  std::string text =
      "{\"StageNumber\":3,\"MapSize\":1,\"MissionData\":[1002,6001],\"ObjectXY\":[0,101,1,300],"
      "\"ObjectID\":[1,2,1,6],\"ObjectHP\":[1,2,1,1],\"ObjectColor\":[1,3,14,1],"
      "\"MoveBlockDatas\":[10302],\"BossHps\":[20]}";
  if (!replace.empty()) text.replace(text.find(replace), replace.size(), with);
  return text;
}

}  // namespace game::stage_test
