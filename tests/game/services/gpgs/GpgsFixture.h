/*
 * Gives the sign-in and cloud-save tests a running game: SetUp points the saved-games kit at a
 * folder under the test root, then NewWorld builds a world with player data, a popup layer and
 * both managers. Restart and AnotherInstallation throw that world away and build another, so data,
 * popups, saves and gpgs point to new objects afterwards and copies taken earlier dangle. The kits
 * keep static state that outlives a world, so both reset them and then set the cloud folder again
 * before the new world starts.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/lang/Localization.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Resources.h"
#include "game/popups/result/StartOfStagePopups.h"
#include "game/popups/result/TextLogPopup.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupList.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/PopupStyle.h"
#include "game/scenes/boot/LoadingPopup.h"
#include "game/services/gpgs/GpgsManager.h"
#include "game/services/gpgs/GpgsSaveManager.h"
#include "game/stage/StageStatus.h"
#include "platform/games/GameServices.h"
#include "platform/kit/Answers.h"
#include "platform/saves/SavedGames.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/FrameTime.h"

namespace game::gpgs_test {

using test_support::kFrame;

// One installation of the game: a data folder, a world with the player
// data, a popup stack and the two managers; the cloud folder is shared by
// every installation of a test.
class GpgsFixture : public progress_test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    ResetKits();
    cloud = (root / "cloud").string();
    platform::saves::SavedGames::SetFolder(cloud);
    engine::Device::SetNetworkReachable(true);
    StageStatus::StageNumber = 1;
    NewWorld();
  }
  void TearDown() override {
    world.reset();
    ResetKits();
    // The network switch and the stage number are static, so they go back to online and 0 here or
    // the next test would inherit them.
    engine::Device::SetNetworkReachable(true);
    StageStatus::StageNumber = 0;
    ProgressFixture::TearDown();
  }
  static void ResetKits() {
    platform::games::GameServices::Reset();
    platform::saves::SavedGames::Reset();
    platform::kit::Answers::Reset();
  }
  void NewWorld() {
    // The old world is destroyed first; the assignment below alone would build the new one while
    // the old still lived.
    world.reset();
    world = std::make_unique<engine::World>();
    data = PlayerData::Create(*world);
    data->LoadData();
    engine::Object* layer = popup_style::CreatePopupLayer(*world);
    auto* list = layer->AddComponent<PopupList>();
    FillStartOfStagePopups(*list);
    // The spinner is registered by hand with nothing but a LoadingPopup, the component
    // OpenSpinners counts.
    list->Set(EPopup::Popup_Loading, {"Popup_Loading", [](engine::Object& root) {
                                        root.AddComponent<LoadingPopup>();
                                      }});
    popups = layer->AddComponent<PopupManager>();
    saves = GpgsSaveManager::Create(*world);
    gpgs = GpgsManager::Create(*world);
    world->Tick(kFrame);
  }
  // The next run of the game on another data folder (another phone).
  void AnotherInstallation(const std::string& name) {
    world.reset();
    Reopen();
    // Only the data folder changes; the cloud path stays as SetUp made it, so name must not be
    // "cloud".
    folder = root / name;
    engine::DataFolder::Set(folder.string());
    ResetKits();
    platform::saves::SavedGames::SetFolder(cloud);
    NewWorld();
  }
  // The same data folder, started again.
  void Restart() {
    world.reset();
    Reopen();
    ResetKits();
    platform::saves::SavedGames::SetFolder(cloud);
    NewWorld();
  }
  // Signs in through the kit alone, without the sheet. A test that needs the manager's own flag
  // calls SetbLogin as well. A failed assertion leaves only this helper, with saved games still
  // off.
  void SignIn(const std::string& name = "Nova") {
    platform::games::GameServices::Activate();
    ASSERT_TRUE(platform::games::GameServices::SignInAs(name));
    platform::saves::SavedGames::SetActive(true);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world->Tick(kFrame);
  }
  // The term of the text popup on top, or "" when the top is none.
  std::string TopNotice() const {
    engine::Object* top = popups->TopPopup();
    if (!top) return "";
    auto* log = top->GetComponent<TextLogPopup>();
    // A spinner on top also gives "", so an expected term proves both the popup's kind and its
    // text.
    return log && log->_localization ? log->_localization->Term() : "";
  }
  int OpenSpinners() const {
    int n = 0;
    for (engine::Object* p : popups->Popups())
      if (p->GetComponent<LoadingPopup>()) ++n;
    return n;
  }
  static std::string Dump() {
    engine::PreferenceStore::EndFrame();
    std::ostringstream out;
    std::string error;
    PlayerData::WritePrefsDump(out, &error);
    return out.str();
  }

  std::string cloud;
  std::unique_ptr<engine::World> world;
  PlayerData* data = nullptr;
  PopupManager* popups = nullptr;
  GpgsSaveManager* saves = nullptr;
  GpgsManager* gpgs = nullptr;
};

}  // namespace game::gpgs_test
