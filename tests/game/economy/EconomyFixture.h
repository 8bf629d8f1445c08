/*
 * Holds the set-up shared by the economy tests: a world driven by hand, frame by frame, whose date
 * is whatever the test puts in now. Tests call MakeData and MakeManager only when they need them,
 * so cases without player data or with a scene's own manager use the same fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Graphic.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game::economy_test {

constexpr float kFrame = 1.0f / 60;

// A world with a settable clock, optionally the player's data, and a popup
// manager whose outside links go nowhere (refused by the opener).
class EconomyFixture : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    savedVideo = OutsideLinks::VideoChannel;
    savedDeveloper = OutsideLinks::DeveloperPage;
    OutsideLinks::VideoChannel = "test-link:video-channel";
    OutsideLinks::DeveloperPage = "test-link:developer-page";
    world = std::make_unique<engine::World>();
    // The clock reads now on each call, so assigning to now in a test changes the date at once. It
    // captures this, so the world must not outlive the fixture.
    world->GetTime().SetClock([this] { return now; });
  }
  void TearDown() override {
    // The world goes first, while the test links and the base fixture's set-up are still in place
    // for whatever its objects do as they are destroyed.
    world.reset();
    OutsideLinks::VideoChannel = savedVideo;
    OutsideLinks::DeveloperPage = savedDeveloper;
    ProgressFixture::TearDown();
  }

  PlayerData* MakeData(int gold) {
    data = PlayerData::Create(*world);
    data->SetGold(gold);
    return data;
  }
  PopupManager* MakeManager() {
    engine::Object* layer = world->CreateObject("PopupManager");
    list = layer->AddComponent<PopupList>();
    manager = layer->AddComponent<PopupManager>();
    return manager;
  }
  engine::Text* MakeText(engine::Object& parent, const std::string& shown = "") {
    auto* text = world->CreateObject("Text", &parent)->AddComponent<engine::Text>();
    text->SetText(shown);
    return text;
  }
  void Frame(float dt = kFrame) { world->Tick(dt); }
  void Run(float seconds, float dt = kFrame) {
    // Whole frames only, so the time is rounded up: Run(0.1f, 0.04f) ticks at 0, 0.04 and 0.08,
    // which makes 0.12 seconds.
    for (float t = 0; t < seconds; t += dt) world->Tick(dt);
  }

  engine::LocalDateTime now{2026, 3, 10, 12, 0, 0};
  std::unique_ptr<engine::World> world;
  // The world owns what these three point to; each stays null until a test makes or finds the
  // object.
  PlayerData* data = nullptr;
  PopupList* list = nullptr;
  PopupManager* manager = nullptr;
  std::string savedVideo, savedDeveloper;
};

}  // namespace game::economy_test
