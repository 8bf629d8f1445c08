#pragma once

namespace game {

class SpriteManager;

// Gives the obstacle kinds their pictures under content/art/obstacles and
// art/boss: a lamp shows lamp_on with 1 hit point and lamp_off with 2; the
// relic, spawner, mob and (for the editor) the boss have one picture. Each
// has one colour entry, RED, the colour the editor paints them in.
void FillObstacleSprites(SpriteManager& sprites);

}  // namespace game
