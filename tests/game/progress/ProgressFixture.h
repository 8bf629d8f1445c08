#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Log.h"
#include "game/progress/EncryptedPlayerPrefs.h"

namespace game::progress_test {

// A fresh data folder (and so an empty store) per test, the built-in keys
// installed and the log captured.
class ProgressFixture : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "paddlenova-progress-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    folder = root / "data";
    engine::PreferenceStore::Close();
    engine::DataFolder::Set(folder.string());
    EncryptedPlayerPrefs::Install(TamperKeys::Defaults());
    engine::Log::SetCapture(&log);
  }
  void TearDown() override {
    engine::PreferenceStore::Close();
    engine::DataFolder::Set("");
    EncryptedPlayerPrefs::Install(TamperKeys::Defaults());
    engine::Log::SetCapture(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Commits and opens the store again, as the next run of the game would.
  static void Reopen() {
    engine::PreferenceStore::EndFrame();
    engine::PreferenceStore::Close();
  }

  std::filesystem::path root, folder;
  std::string log;
};

}  // namespace game::progress_test
