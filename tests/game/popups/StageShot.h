#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/stage/StageManager.h"

namespace game::popups_test {

// The share of pixels that differ between two pictures of the same size
// (-1 when they cannot be compared).
inline double ChangedShare(const std::string& a, const std::string& b) {
  SDL_Surface* sa = IMG_Load(a.c_str());
  SDL_Surface* sb = IMG_Load(b.c_str());
  double share = -1;
  if (sa && sb) {
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
    if (ca && cb && ca->w == cb->w && ca->h == cb->h) {
      long changed = 0;
      for (int y = 0; y < ca->h; ++y) {
        auto* ra = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch;
        auto* rb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch;
        for (int x = 0; x < ca->w * 4; x += 4)
          if (std::abs(ra[x] - rb[x]) + std::abs(ra[x + 1] - rb[x + 1]) + std::abs(ra[x + 2] - rb[x + 2]) >
              30)
            ++changed;
      }
      share = static_cast<double>(changed) / (ca->w * ca->h);
    }
    if (ca) SDL_FreeSurface(ca);
    if (cb) SDL_FreeSurface(cb);
  }
  if (sa) SDL_FreeSurface(sa);
  if (sb) SDL_FreeSurface(sb);
  return share;
}

// The game scene drawn a few frames, with its start-of-stage pages taken
// away; false when it could not open.
inline bool OpenStage(engine::Application& app) {
  if (!app.Open()) return false;
  engine::World& world = app.GetWorld();
  RegisterGameScene(world.Scenes());
  if (!world.Scenes().LoadSceneNow(kGameSceneName)) return false;
  // Only the frames a test saves are drawn.
  for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60, false);
  PopupManager* popups = PopupManager::GetInstance();
  if (!popups || !StageManager::GetInstance()) return false;
  for (engine::Object* o : popups->Popups()) world.Destroy(o);
  return true;
}

}  // namespace game::popups_test
