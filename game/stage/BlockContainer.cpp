/*
 * Finds the template for a board object kind and the number of cells it covers, using a linear
 * list for templates and a map for sizes.
 */
#include "game/stage/BlockContainer.h"

namespace game {

const engine::Template* BlockContainer::GetBlockOrNull(EID eID) const {
  for (const BlockObject& block : blockList)
    if (block.ID == eID) return OrNull(block.Block);
  return nullptr;
}

std::map<EID, std::pair<int, int>> StandardBigObjectSizes() {
  return {{EID::RELIC, {1, 2}}, {EID::LIGHT, {1, 2}}, {EID::SPAWNER, {1, 2}}, {EID::BOSS, {3, 6}}};
}

void BlockContainer::Init() {
  for (const auto& [kind, size] : StandardBigObjectSizes()) bigObjectSize[kind] = size;
}

void BlockContainer::Awake() {
  // Sizes that are already filled in are kept.
  if (bigObjectSize.empty()) Init();
}

std::pair<float, float> BlockContainer::GetBigObjectSize(EID eID) const {
  auto it = bigObjectSize.find(eID);
  if (it == bigObjectSize.end()) return {1.0f, 1.0f};
  return {static_cast<float>(it->second.first), static_cast<float>(it->second.second)};
}

bool BlockContainer::isBigObject(int num) const { return bigObjectSize.count(static_cast<EID>(num)) > 0; }

}  // namespace game
