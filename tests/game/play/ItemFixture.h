#pragma once

// The play scene of PlayFixture with the use-item controller and what the
// items reach: the board's drop registry (with the blocks board inside the
// holder), a sound manager on the silent back end that keeps every clip it
// was asked to play, and on demand the stage controller, the player data
// and the popup manager.

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/play/DropGold.h"
#include "game/play/DropItem.h"
#include "game/play/ItemAbleManager.h"
#include "game/play/ItemTemplates.h"
#include "game/play/Laser.h"
#include "game/play/Missile.h"
#include "game/play/Shield.h"
#include "game/progress/PlayerData.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SoundManager.h"
#include "game/stage/BlockManager.h"
#include "game/stage/SpriteManager.h"
#include "game/stage/StageStatus.h"
#include "tests/game/play/PlayFixture.h"

namespace game::play_test {

class ItemFixture : public PlayFixture {
 protected:
  // More players than any test plays clips, so that none is overwritten.
  static constexpr int kEffectPlayers = 24;
  static constexpr float kFrame = 1.0f / 50;

  void SetUp() override {
    PlayFixture::SetUp();
    savedStage = StageStatus::StageNumber;
    StageStatus::StageNumber = 10;
    engine::Audio::SetBackend(audio.get());
    sound = SoundManager::Create(world, kEffectPlayers);

    engine::Object* managers = world.CreateObject("ItemManagers");
    blockBoard = world.CreateObject("BlockBoard", board);
    blockManager = managers->AddComponent<BlockManager>();
    blockManager->SetBoard(blockBoard);
    sprites = managers->AddComponent<SpriteManager>();
    FillDropItemSprites(*sprites);
    itemable = CreateItemAbleManager(world, managers, board);
  }

  void TearDown() override {
    world.Clear();
    engine::Audio::SetBackend(nullptr);
    engine::PreferenceStore::Close();
    StageStatus::StageNumber = savedStage;
    PlayFixture::TearDown();
  }

  // The player data, with nothing stored and every level 0.
  PlayerData* AddPlayerData() {
    data = PlayerData::Create(world);
    return data;
  }

  PopupManager* AddPopups() {
    popups = world.CreateObject("Popups")->AddComponent<PopupManager>();
    return popups;
  }

  // Whether the sound manager was asked for this clip since the test began.
  bool Played(const AudioClip& clip) const {
    for (const auto& ref : sound->SFXSource)
      if (engine::AudioSource* source = ref.get(); source && source->Clip() == clip) return true;
    return false;
  }
  void ForgetClips() {
    for (const auto& ref : sound->SFXSource)
      if (engine::AudioSource* source = ref.get()) source->SetClip("");
  }

  // Game seconds of frames, one physics step each.
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

  // An object made from a template under the board, at a board position.
  engine::Object* Spawn(const engine::Template& recipe, engine::Vec2 boardPosition) {
    engine::Object* o = world.Instantiate(recipe, board);
    o->SetLocalPosition(boardPosition);
    return o;
  }

  // A board block with the plain block's behaviour and a real collider.
  GameBlock* AddPlainBlock(engine::Vec2 boardPosition, int hp = 3) {
    engine::Object* o = world.CreateObject("PlainBlock", board);
    o->SetSize({84, 42});
    o->SetLocalPosition(boardPosition);
    o->AddComponent<engine::BoxCollider>()->SetSize({84, 42});
    GameBlock* block = o->AddComponent<GameBlock>();
    block->Property().ID = EID::NORMAL;
    block->Property().HP = hp;
    block->Property().color = EColor::RED;
    return block;
  }

  std::unique_ptr<engine::AudioBackend> audio = engine::CreateSilentAudioBackend();
  SoundManager* sound = nullptr;
  engine::Object* blockBoard = nullptr;
  BlockManager* blockManager = nullptr;
  SpriteManager* sprites = nullptr;
  ItemAbleManager* itemable = nullptr;
  PlayerData* data = nullptr;
  PopupManager* popups = nullptr;
  int savedStage = 0;
};

}  // namespace game::play_test
