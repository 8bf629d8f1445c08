// A damaged preference store: any bytes as the store's file are read as a
// snapshot without changing the folder, then opened by the game, which
// keeps a file it cannot read aside (or one it may not write, in memory)
// and plays on.

#include <fstream>
#include <map>
#include <sstream>

#include "engine/prefs/PreferenceStore.h"
#include "engine/util/DataFolder.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using Store = engine::PreferenceStore;

std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

void ReadSome() {
  for (const char* key : {"Gold", "PresentLevel", "Gold_encryption_check", "Gold_used_key", "Star_Level1"}) {
    Store::HasKey(key);
    Store::GetInt(key, 0);
    Store::GetFloat(key, 0.0f);
    Store::GetString(key, "");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path folder = fuzz::Scratch() / "data";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  std::ofstream(folder / Store::FileName(), std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
  engine::DataFolder::Set(folder.string());

  const auto before = FolderBytes(folder);
  Store::Close();
  Store::SetReadOnly(true);
  Store::Open();
  ReadSome();
  Store::Close();
  Store::SetReadOnly(false);
  PADDLENOVA_FUZZ_REQUIRE(FolderBytes(folder) == before, "a snapshot changes nothing");

  Store::Open();
  ReadSome();
  Store::SetInt("Gold", 77);
  Store::EndFrame();
  PADDLENOVA_FUZZ_REQUIRE(Store::GetInt("Gold", 0) == 77, "the game plays on with what it writes");
  PADDLENOVA_FUZZ_REQUIRE(Store::CurrentBacking() != Store::Backing::Closed, "the store is open");
  Store::Close();
  engine::DataFolder::Set("");
  return 0;
}
