#include "game/stage/BlockContainer.h"

namespace game {

const engine::Template* BlockContainer::GetBlockOrNull(EID eID) const {
  for (const BlockObject& block : blockList)
    if (block.ID == eID) return OrNull(block.Block);
  return nullptr;
}

void BlockContainer::Init() {
  bigObjectSize[EID::RELIC] = {1, 2};
  bigObjectSize[EID::LIGHT] = {1, 2};
  bigObjectSize[EID::SPAWNER] = {1, 2};
  bigObjectSize[EID::BOSS] = {3, 6};
}

void BlockContainer::Awake() {
  if (bigObjectSize.empty()) Init();
}

std::pair<float, float> BlockContainer::GetBigObjectSize(EID eID) const {
  auto it = bigObjectSize.find(eID);
  if (it == bigObjectSize.end()) return {1.0f, 1.0f};
  return {static_cast<float>(it->second.first), static_cast<float>(it->second.second)};
}

bool BlockContainer::isBigObject(int num) const { return bigObjectSize.count(static_cast<EID>(num)) > 0; }

}  // namespace game
