// The cloud save: save and load through the saved-games kit, each outcome
// ending with the spinner closed and its text popup, and the device's
// progress untouched by every failure.

#include <fstream>
#include <iterator>

#include "engine/util/Json.h"
#include "tests/game/services/gpgs/GpgsFixture.h"

namespace game {
namespace {

using gpgs_test::GpgsFixture;
using gpgs_test::kFrame;
using platform::saves::SavedGames;

// The helpers are public because the lambdas in the failed-load table call them through a
// reference to this class, which protected access from the derived test class would not allow.
class GpgsSaveManagerTest : public GpgsFixture {
 public:
  // What the settings popup does: the spinner, then the request.
  void Save() {
    popups->CallLoadingPop();
    saves->SaveToCloud("SaveData");
    Run(1.0f);
  }
  void Load() {
    popups->CallLoadingPop();
    saves->LoadFromCloud("SaveData");
    Run(1.0f);
  }
  std::string SlotPath() const { return SavedGames::SlotPath(cloud, "SaveData"); }
  // Writes the slot as another client would.
  void PutSlot(const std::string& data) {
    platform::saves::SlotMetadata slot;
    slot.name = "SaveData";
    ASSERT_EQ(SavedGames::WriteSlotFile(cloud, slot, platform::saves::Bytes(data.begin(), data.end())),
              platform::saves::SaveStatus::Success);
  }
  // Returns the whole slot file, with the kit's wrapper and its "format" field, and not just the
  // record that ReadSlotFile hands back as data.
  std::string SlotText() const {
    std::ifstream in(SlotPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Overwrites the file without the kit, which is how a slot gets damaged or given another format.
  // The temporary stream closes at the end of the statement, so the text can be read back at once.
  void SetSlotText(const std::string& text) const { std::ofstream(SlotPath(), std::ios::binary) << text; }
  void SomeProgress() {
    data->SetPresentLevel(12);
    data->SetGold(730);
    data->SetItemFireBall(9);
    data->SetNumLanguage(3);
    // The stars run 2, 3, 1 and repeat, so neighbouring stages differ and a list shifted by one
    // would be noticed.
    for (int stage = 1; stage <= 11; ++stage) data->SetLevelStartCount(stage, 1 + stage % 3);
  }
};

TEST_F(GpgsSaveManagerTest, SavingWhileSignedOutFailsAndWritesNothing) {
  Save();
  EXPECT_EQ(TopNotice(), "Failed Save");
  EXPECT_EQ(OpenSpinners(), 0);
  EXPECT_FALSE(std::filesystem::exists(SlotPath()));
  EXPECT_NE(log.find("Not authenticated!"), std::string::npos);
  // The slot name is kept even when the save fails.
  EXPECT_EQ(saves->m_saveName, "SaveData");
}

TEST_F(GpgsSaveManagerTest, ASaveWritesTheRecordWithTheSignInFlagCleared) {
  SignIn();
  // The flag is true on the device, so the 0 found in the slot below shows that the save cleared
  // it in the record.
  data->SetIsGpgsLogin(true);
  SomeProgress();
  Save();
  EXPECT_EQ(TopNotice(), "SuccessSave");
  EXPECT_EQ(OpenSpinners(), 0);
  auto slot = SavedGames::ReadSlotFile(cloud, "SaveData");
  ASSERT_EQ(slot.status, platform::saves::SaveStatus::Success);
  std::string text(slot.data.begin(), slot.data.end());
  EXPECT_EQ(text, saves->saveString);
  engine::Json j = engine::Json::parse(text);
  EXPECT_EQ(j["_presentLevel"], 12);
  EXPECT_EQ(j["_gold"], 730);
  EXPECT_EQ(j["_isGpgsLogin"], 0);
  EXPECT_EQ(j["_levelStarCount"].size(), 11u);
  // A search from position 0 returns 0 only when the text begins with this, which pins the order
  // of the first two keys.
  EXPECT_EQ(text.rfind("{\"_presentLevel\":12,\"_gold\":730,", 0), 0u);
}

TEST_F(GpgsSaveManagerTest, SaveThenLoadOnAFreshDataFolderGivesTheSameValues) {
  SignIn();
  SomeProgress();
  Save();
  ASSERT_EQ(TopNotice(), "SuccessSave");
  world->Tick(kFrame);
  world.reset();
  // Values never written read "missing" here; the load writes them all.
  std::string saved = Dump();
  // The marker is nine characters long with its newline. The replacement does not contain it, so
  // the loop ends.
  for (size_t at; (at = saved.find(" missing\n")) != std::string::npos;) saved.replace(at, 9, " ok\n");

  AnotherInstallation("phone-2");
  // The new folder must differ first, or equal dumps after the load would prove nothing.
  EXPECT_NE(Dump(), saved);
  SignIn("Nova");
  Load();
  EXPECT_EQ(TopNotice(), "SuccessLoad");
  EXPECT_EQ(OpenSpinners(), 0);
  EXPECT_EQ(data->PresentLevel(), 12);
  world->Tick(kFrame);
  EXPECT_EQ(Dump(), saved);
}

TEST_F(GpgsSaveManagerTest, ALoadKeepsThisDevicesPushAndSignInFlags) {
  // Both flags in the slot are the opposite of the device's, so taking over either one would be
  // seen.
  PutSlot(R"({"_presentLevel":5,"_isPush":0,"_isGpgsLogin":1})");
  SignIn();
  data->SetIsPush(true);
  data->SetIsGpgsLogin(false);
  Load();
  EXPECT_EQ(TopNotice(), "SuccessLoad");
  EXPECT_EQ(data->PresentLevel(), 5);
  EXPECT_TRUE(data->IsPush());
  EXPECT_FALSE(data->IsGpgsLogin());
}

TEST_F(GpgsSaveManagerTest, ALoadWithFewerStagesSetsTheLevelAndKeepsLaterStars) {
  for (int stage = 1; stage <= 40; ++stage) data->SetLevelStartCount(stage, 3);
  data->SetPresentLevel(40);
  // The slot is behind the device: the level drops from 40 to 3, so a load replaces rather than
  // keeps the higher value. Its three stars overwrite stages 1 to 3, and from stage 4 on the
  // device's stay.
  PutSlot(R"({"_presentLevel":3,"_levelStarCount":[1,2,1]})");
  SignIn();
  Load();
  EXPECT_EQ(TopNotice(), "SuccessLoad");
  EXPECT_EQ(data->PresentLevel(), 3);
  EXPECT_EQ(data->GetLevelStartCount(1), 1);
  EXPECT_EQ(data->GetLevelStartCount(2), 2);
  EXPECT_EQ(data->GetLevelStartCount(3), 1);
  EXPECT_EQ(data->GetLevelStartCount(4), 3);
  EXPECT_EQ(data->GetLevelStartCount(40), 3);
}

TEST_F(GpgsSaveManagerTest, EveryFailedLoadSaysSoAndChangesNothing) {
  SignIn();
  SomeProgress();
  world->Tick(kFrame);
  struct Case {
    const char* name;
    std::function<void(GpgsSaveManagerTest&)> arrange;
  };
  const Case cases[] = {
      {"never written", [](GpgsSaveManagerTest&) {}},
      {"empty slot", [](GpgsSaveManagerTest& t) { t.PutSlot(""); }},
      {"damaged slot", [](GpgsSaveManagerTest& t) {
         t.PutSlot(R"({"_presentLevel":1})");
         std::string text = t.SlotText();
         // Cutting nine characters leaves a file that stops before its end.
         t.SetSlotText(text.substr(0, text.size() - 9));
       }},
      {"from a newer client", [](GpgsSaveManagerTest& t) {
         t.PutSlot(R"({"_presentLevel":1})");
         engine::Json j = engine::Json::parse(t.SlotText());
         // Only the format number changes while the record inside stays whole, so the refusal
         // rests on that number.
         j["format"] = 2;
         t.SetSlotText(j.dump());
       }},
      {"not a record", [](GpgsSaveManagerTest& t) { t.PutSlot("just words"); }},
      {"a record of the wrong kind", [](GpgsSaveManagerTest& t) { t.PutSlot(R"({"_gold":"lots"})"); }},
      {"offline", [](GpgsSaveManagerTest& t) {
         t.PutSlot(R"({"_presentLevel":1})");
         engine::Device::SetNetworkReachable(false);
       }},
      {"saved games off", [](GpgsSaveManagerTest& t) {
         t.PutSlot(R"({"_presentLevel":1})");
         SavedGames::SetActive(false);
       }},
  };
  // One dump serves all cases, so a change that slipped through in an early case would fail the
  // later ones as well.
  const std::string before = Dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Each case starts without a slot: "never written" depends on it, and the others must not read
    // what an earlier case left.
    std::filesystem::remove_all(cloud, ec);
    c.arrange(*this);
    Load();
    EXPECT_EQ(TopNotice(), "Failed Load");
    EXPECT_EQ(OpenSpinners(), 0);
    world->Tick(kFrame);
    EXPECT_EQ(Dump(), before);
    // The readable records in the table hold level 1, so 12 shows that none was applied.
    EXPECT_EQ(data->PresentLevel(), 12);
    engine::Device::SetNetworkReachable(true);
    SavedGames::SetActive(true);
    // Old notices are removed, or the next case could read this one's "Failed Load" as its own.
    for (engine::Object* p : popups->Popups()) world->Destroy(p);
    world->Tick(kFrame);
  }
}

TEST_F(GpgsSaveManagerTest, TheLoadQuestionsButtonLoadsTheSlot) {
  PutSlot(R"({"_presentLevel":8,"_gold":55})");
  SignIn();
  engine::Object* q = world->CreateObject("Popup_LoadQuestion", &popups->GetObject());
  q->AddComponent<LoadQuestionPopup>()->OnClickLoadButton();
  // The spinner is already open here, before any tick, so the click itself opens it.
  EXPECT_EQ(OpenSpinners(), 1);
  Run(1.0f);
  EXPECT_EQ(TopNotice(), "SuccessLoad");
  EXPECT_EQ(OpenSpinners(), 0);
  EXPECT_EQ(data->PresentLevel(), 8);
  EXPECT_EQ(data->Gold(), 55);
  EXPECT_EQ(saves->m_saveName, "SaveData");
}

TEST_F(GpgsSaveManagerTest, ASlotOfANewerClientIsNotOverwrittenByASave) {
  PutSlot(R"({"_presentLevel":99})");
  engine::Json j = engine::Json::parse(SlotText());
  j["format"] = 3;
  SetSlotText(j.dump());
  SignIn();
  Save();
  // An open that fails is reported as a failed load, whatever was asked.
  EXPECT_EQ(TopNotice(), "Failed Load");
  // The slot still has its format of 3, so the save stopped before writing.
  EXPECT_EQ(engine::Json::parse(SlotText())["format"], 3);
}

TEST_F(GpgsSaveManagerTest, AnOfflineSaveFailsAtTheOpen) {
  SignIn();
  engine::Device::SetNetworkReachable(false);
  Save();
  EXPECT_EQ(TopNotice(), "Failed Load");
  // The log places the failure at the opening of the slot, which is why the notice speaks of a
  // load.
  EXPECT_NE(log.find("Error opening game: NetworkError"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(SlotPath()));
}

}  // namespace
}  // namespace game
