/*
 * Runs whole applications without a visible window and checks frame timing, the ways a run ends,
 * screenshots, shutdown and the path of input from SDL to the game. Tests change the shared
 * options first and then call Open(), which builds the application and adds a probe whose frame
 * calls are noted in a journal. They drive it with single Frame() calls or a full Run(), then read
 * the world's clock, the journal and the captured log. Input tests push events into SDL's own
 * queue, and the next frame delivers them. The screen driver variable, the log capture and the
 * audio back end are process-wide, so teardown matters.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/util/Log.h"
#include "tests/support/Journal.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::Journal;
using testsupport::Probe;

// Headless applications drawing into a folder of their own.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) oldDriver_ = old;
    // Has to be set before the application starts SDL's video, which reads it then.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and the real folder
    // name is read back from it.
    std::string pattern = (fs::temp_directory_path() / "application-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    options_.headless = true;
    options_.windowWidth = 90;
    options_.windowHeight = 160;
    options_.contentDir = dir_.string();
    // Three different channel values, so a screenshot with swapped channels would be noticed.
    options_.clearColor = Color::Hex(0x2040c0);
    Log::SetCapture(&log_);
  }

  void TearDown() override {
    // The application goes first, while the log capture, the folder and the driver setting it ran
    // with are still there.
    app_.reset();
    Log::SetCapture(nullptr);
    // With an error code the removal does not throw, so the driver variable is restored even if it
    // fails.
    std::error_code error;
    fs::remove_all(dir_, error);
    if (oldDriver_)
      setenv("SDL_VIDEODRIVER", oldDriver_->c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }

  // An open application with a probe object that notes its frame calls.
  Application& Open() {
    // A test may call this repeatedly. The assignment destroys the previous application before the
    // new one is opened, so two are not open at once. The journal is not cleared, so its counts
    // run on across calls.
    app_ = std::make_unique<Application>(options_);
    // An ASSERT cannot be used here, as it returns without a value and this method returns a
    // reference.
    EXPECT_TRUE(app_->Open()) << log_;
    probe_ = app_->GetWorld().CreateObject("Probe")->AddComponent<Probe>(journal_, "p");
    return *app_;
  }

  // The "p." prefix must match the name Open() gives the probe.
  int Count(const char* hook) const { return journal_.Count(std::string("p.") + hook); }
  const Time& GetTime() const { return app_->GetWorld().GetTime(); }

  // Empty means the variable was not set, which teardown must restore by unsetting it rather than
  // by storing an empty value.
  std::optional<std::string> oldDriver_;
  fs::path dir_;
  std::string log_;
  ApplicationOptions options_;
  Journal journal_;
  // Declared after the journal, so the probes it owns are destroyed before the journal they write
  // to.
  std::unique_ptr<Application> app_;
  Probe* probe_ = nullptr;
};

TEST_F(ApplicationTest, OpensHeadlessWithSilentAudio) {
  Application& app = Open();
  EXPECT_EQ(app.Backend().PixelWidth(), 90);
  EXPECT_EQ(app.Backend().PixelHeight(), 160);
  EXPECT_FLOAT_EQ(Device::ScreenSize().x, 90);
  EXPECT_FLOAT_EQ(Device::ScreenSize().y, 160);
  EXPECT_EQ(Device::SafeArea(), (Rect{0, 0, 90, 160}));
  EXPECT_EQ(Audio::Backend(), &app.Audio());
  EXPECT_TRUE(app.Audio().IsSilent());
}

TEST_F(ApplicationTest, AWindowThatCannotOpenLeavesNoBackendBehind) {
  // Open() on the fixture expects success, so this test builds the application itself. A failed
  // start must also leave the global audio pointer null.
  options_.windowWidth = 0;
  app_ = std::make_unique<Application>(options_);
  EXPECT_FALSE(app_->Open());
  EXPECT_EQ(Audio::Backend(), nullptr);
  EXPECT_NE(log_.find("is not usable"), std::string::npos) << log_;
}

TEST_F(ApplicationTest, FramesAdvanceGameTimeAndOweFixedSteps) {
  Open();
  struct Step {
    float delta;
    int physicsSteps;  // 0.02 s each, what is left over carries on
  };
  double gameTime = 0;
  int frame = 0;
  int steps = 0;
  // Time owed is carried over: 0.05 gives 2 steps and leaves 0.01, the next 0.01 makes up a third
  // step, and the one after leaves 0.01 again, which with 0.03 gives 2. A frame of length zero
  // owes no step but still counts as a frame and calls Update.
  for (Step s :
       {Step{0.05f, 2}, Step{0.01f, 1}, Step{0.01f, 0}, Step{0.03f, 2}, Step{0.0f, 0}, Step{0.1f, 5}}) {
    app_->Frame(s.delta, false);
    ++frame;
    steps += s.physicsSteps;
    gameTime += s.delta;
    EXPECT_NEAR(GetTime().GameTime(), gameTime, 1e-6) << "frame " << frame;
    EXPECT_FLOAT_EQ(GetTime().DeltaTime(), s.delta) << "frame " << frame;
    EXPECT_EQ(GetTime().FrameCount(), frame);
    EXPECT_EQ(GetTime().PhysicsStepCount(), steps) << "frame " << frame;
    EXPECT_EQ(Count("FixedUpdate"), steps) << "frame " << frame;
    EXPECT_EQ(Count("Update"), frame);
  }
}

TEST_F(ApplicationTest, FramesLetTheAudioClockRun) {
  Application& app = Open();
  AudioSource* source = app.GetWorld().CreateObject("Speaker")->AddComponent<AudioSource>();
  // The content folder is new and empty, so there is no file from which a length could be read.
  source->SetClip("Sound/click.wav");
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  app.Frame(1.0f / 60.0f, false);
  EXPECT_FALSE(source->IsPlaying());  // a clip of unknown length ends at the next frame
}

TEST_F(ApplicationTest, StopConditionEndsRun) {
  Application& app = Open();
  int checks = 0;
  // True at the fifth call alone. Five frames for five calls means the condition is asked once
  // after each frame; asked before, it would have stopped the run at four.
  app.SetStopCondition([&] { return ++checks == 5; });
  EXPECT_TRUE(app.Run());
  EXPECT_EQ(GetTime().FrameCount(), 5);
  EXPECT_EQ(Count("Update"), 5);
}

TEST_F(ApplicationTest, RequestQuitEndsRunAfterThatFrame) {
  Application& app = Open();
  probe_->onUpdate = [&](Probe&) {
    // The count already includes the running frame during Update, so the quit is asked for inside
    // the third frame, which still finishes.
    if (GetTime().FrameCount() == 3) app.RequestQuit();
  };
  EXPECT_TRUE(app.Run());
  EXPECT_EQ(GetTime().FrameCount(), 3);
}

TEST_F(ApplicationTest, AQuitEventEndsRun) {
  Application& app = Open();
  probe_->onUpdate = [](Probe&) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Pushed during frame 1 and read as frame 2 begins. Frame 2 is still counted, so a quit does
    // not cut short the frame that reads it.
    SDL_PushEvent(&quit);
  };
  EXPECT_TRUE(app.Run());
  EXPECT_EQ(GetTime().FrameCount(), 2) << "the event is read at the start of the next frame";
}

TEST_F(ApplicationTest, MaxGameSecondsEndsRunAtThatGameTime) {
  struct Case {
    double seconds;
    int frames;  // a headless frame is 1/60 s
    int physicsSteps;
  };
  // 0.1 s is 6 frames, and 0.1 / 0.02 gives 5 physics steps; a single frame of about 0.0167 s is
  // too short for one. Summing 1/60 need not land exactly on the limit, so the exact frame counts
  // also check that rounding neither adds nor drops a frame.
  for (Case c : {Case{1.0 / 60.0, 1, 0}, Case{0.1, 6, 5}, Case{0.5, 30, 25}, Case{2.0, 120, 100}}) {
    options_.maxGameSeconds = c.seconds;
    Application& app = Open();
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(GetTime().FrameCount(), c.frames) << c.seconds << " s";
    EXPECT_NEAR(GetTime().GameTime(), c.seconds, 1e-5) << c.seconds << " s";
    EXPECT_EQ(GetTime().PhysicsStepCount(), c.physicsSteps) << c.seconds << " s";
  }
}

TEST_F(ApplicationTest, ScreenshotOfTheLastFrameIsWrittenOnExit) {
  options_.maxGameSeconds = 0.05;
  options_.screenshotPath = (dir_ / "shot.png").string();
  Application& app = Open();
  EXPECT_TRUE(app.Run()) << log_;
  SDL_Surface* loaded = IMG_Load(options_.screenshotPath.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // In this format the bytes lie as red, green, blue, alpha on any machine, so they can be read by
  // index.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 90);
  EXPECT_EQ(rgba->h, 160);
  // Row 80, column 45 of a 90 by 160 picture, at 4 bytes a pixel. Rows are stepped by pitch
  // because a surface may pad them beyond width × 4.
  const Uint8* middle = static_cast<const Uint8*>(rgba->pixels) + 80 * rgba->pitch + 45 * 4;
  // The clear colour: the frame was drawn even though headless frames are not.
  EXPECT_NEAR(middle[0], 0x20, 2);
  EXPECT_NEAR(middle[1], 0x40, 2);
  EXPECT_NEAR(middle[2], 0xc0, 2);
  SDL_FreeSurface(rgba);
}

TEST_F(ApplicationTest, UnwritableScreenshotMakesRunFail) {
  std::error_code error;
  // A folder that already has the picture's name, so the file cannot be written there; the other
  // path fails because its parent folder is missing.
  fs::create_directories(dir_ / "taken.png", error);
  for (fs::path path : {dir_ / "no-such-folder" / "shot.png", dir_ / "taken.png"}) {
    // Cleared so that the message found below belongs to this path and not to the previous one.
    log_.clear();
    options_.maxGameSeconds = 1.0 / 60.0;
    options_.screenshotPath = path.string();
    Application& app = Open();
    EXPECT_FALSE(app.Run()) << path;
    EXPECT_NE(log_.find("could not write the screenshot to " + path.string()), std::string::npos) << log_;
  }
}

TEST_F(ApplicationTest, ClosingFreesTheSoundPlayersBeforeTheBackends) {
  Application& app = Open();
  AudioSource* source = app.GetWorld().CreateObject("Speaker")->AddComponent<AudioSource>();
  source->SetClip("Sound/bgm.wav");
  // Looping keeps the voice alive up to the close, so there is one to free.
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  // The log is still captured here, so complaints made while closing are seen below. The source is
  // destroyed with the world and must not be used afterwards.
  app_.reset();
  EXPECT_EQ(Audio::Backend(), nullptr);
  // A voice freed after the back end closed would be reported as unknown.
  EXPECT_EQ(log_.find("does not exist"), std::string::npos) << log_;
}


// The two key codes are separate on purpose: sym is what the layout prints on the key, scancode is
// where the key sits. Passing a pair that disagrees imitates another layout.
SDL_Event KeyEvent(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return e;
}

// Keys pushed into SDL's queue come out of the back end as the game's keys.
TEST_F(ApplicationTest, KeysReachTheEventSystemThroughTheBackEnd) {
  struct Case {
    const char* name;
    SDL_Event event;
    // Expected results after one frame; a held key is a state, a press belongs to that frame.
    bool heldLeft, heldA, pressedSpace, pressedDigit3, shiftSpace;
    int backPresses;
  };
  const Case cases[] = {
      {"left arrow down", KeyEvent(true, SDLK_LEFT, SDL_SCANCODE_LEFT), true, false, false, false, false, 0},
      // A is found where it sits: a French keyboard's Q key is the A place.
      {"the A place on any layout", KeyEvent(true, SDLK_q, SDL_SCANCODE_A), false, true, false, false, false, 0},
      {"space", KeyEvent(true, SDLK_SPACE, SDL_SCANCODE_SPACE), false, false, true, false, false, 0},
      {"shift space", KeyEvent(true, SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LSHIFT), false, false, true, false, true,
       0},
      {"keypad 3", KeyEvent(true, SDLK_KP_3, SDL_SCANCODE_KP_3), false, false, false, true, false, 0},
      {"escape is the back key", KeyEvent(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), false, false, false, false,
       false, 1},
      {"escape up is nothing", KeyEvent(false, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), false, false, false, false,
       false, 0},
      {"auto-repeat is no new press", KeyEvent(true, SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, true), false,
       false, false, false, false, 0},
      {"alt enter is no enter", KeyEvent(true, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), false, false, false,
       false, false, 0},
      {"an unused key", KeyEvent(true, SDLK_F5, SDL_SCANCODE_F5), false, false, false, false, false, 0},
  };
  Application& app = Open();
  EventSystem& input = app.GetWorld().Events();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows push no release, so without this the left arrow of the first row would still be held in
    // the next.
    input.ReleaseKeys();
    // SDL takes a pointer to a non-const event, and the table is const.
    SDL_Event e = c.event;
    // 1 means queued; 0 would mean an event filter dropped it, and a negative value an error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    app.Frame(1.0f / 60.0f, false);
    EXPECT_EQ(input.IsKeyHeld(Key::Left), c.heldLeft);
    EXPECT_EQ(input.IsKeyHeld(Key::A), c.heldA);
    EXPECT_EQ(input.WasKeyPressed(Key::Space), c.pressedSpace);
    EXPECT_EQ(input.WasKeyPressedWithShift(Key::Space), c.shiftSpace);
    EXPECT_EQ(input.WasKeyPressed(Key::Digit3), c.pressedDigit3);
    // No row expects Enter, so it needs no column; this is the check that matters for the alt
    // enter row.
    EXPECT_EQ(input.IsKeyHeld(Key::Enter), false);
    // The escape row leaves one press here and the next row expects none, so a press must not be
    // counted twice.
    EXPECT_EQ(input.TakeBackPresses(), c.backPresses);
  }
}

TEST_F(ApplicationTest, AKeyIsHeldUntilItsReleaseOrAFocusLoss) {
  Application& app = Open();
  EventSystem& input = app.GetWorld().Events();
  SDL_Event down = KeyEvent(true, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
  SDL_PushEvent(&down);
  app.Frame(1.0f / 60.0f, false);
  EXPECT_TRUE(input.WasKeyPressed(Key::Right));
  app.Frame(1.0f / 60.0f, false);
  EXPECT_TRUE(input.IsKeyHeld(Key::Right));
  EXPECT_FALSE(input.WasKeyPressed(Key::Right)) << "a press counts in one frame only";
  SDL_Event up = KeyEvent(false, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
  SDL_PushEvent(&up);
  app.Frame(1.0f / 60.0f, false);
  EXPECT_FALSE(input.IsKeyHeld(Key::Right));

  // A tap inside one frame is still a press.
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  app.Frame(1.0f / 60.0f, false);
  EXPECT_TRUE(input.WasKeyPressed(Key::Right));
  EXPECT_FALSE(input.IsKeyHeld(Key::Right));

  // The window never hears the release of a key held while it lost focus.
  input.QueueKey(Key::Left, true);
  // The frame lets the queued key become held first; ReleaseKeys() then stands in for the focus
  // loss.
  app.Frame(1.0f / 60.0f, false);
  input.ReleaseKeys();
  app.Frame(1.0f / 60.0f, false);
  EXPECT_FALSE(input.IsKeyHeld(Key::Left));
}

TEST_F(ApplicationTest, AGamepadStickReachesTheEventSystem) {
  Application& app = Open();
  EventSystem& input = app.GetWorld().Events();
  struct Case {
    int raw;
    float axis;
  };
  // 2000 is about 6 % of full travel and must read as rest. The negative side reaches one further
  // than the positive, so dividing -32768 by 32767 would go slightly past -1; exactly -1 is
  // expected.
  for (Case c : {Case{32767, 1}, Case{2000, 0}, Case{-32768, -1}}) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = static_cast<Sint16>(c.raw);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    app.Frame(1.0f / 60.0f, false);
    EXPECT_FLOAT_EQ(input.StickAxis(), c.axis) << c.raw;
  }
  // A lost focus lets go of the stick too.
  input.ReleaseKeys();
  EXPECT_FLOAT_EQ(input.StickAxis(), 0);
}

}  // namespace
}  // namespace engine
