// Lays out every tutorial page in every language on a 450 x 800 phone and
// checks what a new player must be able to read: no label under the hand or
// the demonstration at any moment of its animation, and no text drawn below
// 14 pixels (long texts wrap before they shrink). The pages are saved in the
// temporary folder ("paddlenova-tutorials") to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/lang/Localization.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "game/popups/result/TutorialPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PopupManager.h"
#include "game/scenes/SceneRecords.h"
#include "game/stage/StageStatus.h"
#include "tests/support/HeadlessPhone.h"

namespace game {
namespace {

// The size check below gives half a pixel of slack, so a label drawn at 13.6 pixels passes and one
// at 13.4 fails.
constexpr float kMinimumPixels = 14.0f;
// Each code must be accepted by Localization::SetLanguage, is then given to the text as its
// language hint, and ends up in the name of the saved picture.
const char* const kLanguages[] = {"en", "fr", "de", "es", "it", "ru", "pt", "tr",
                                  "ko", "ja", "zh-Hans", "zh-Hant", "id", "ms", "th"};

// A rectangle in screen pixels. Top is the smaller y, since y grows downwards on the screen.
struct Box {
  float left, top, right, bottom;
  // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x
  // = 100 and another starting at 100 are apart.
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.left << ", " << b.top << " - " << b.right << ", " << b.bottom << "]";
}

// Converts two opposite corners of the local rectangle to pixels and sorts them with min and max,
// so left <= right and top <= bottom hold even when a flipped axis or a negative scale swaps the
// corners.
Box OnScreen(const engine::Object& o, const engine::ViewportMapping& m) {
  const engine::Rect r = o.LocalRect();
  const engine::PixelPoint a = m.ToPixels(o.LocalToWorld({r.xMin(), r.yMax()}));
  const engine::PixelPoint b = m.ToPixels(o.LocalToWorld({r.xMax(), r.yMin()}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// What a label takes on the screen: its drawn size and the box of its lines,
// as the renderer fits them (wrapped first, then shrunk to the box).
struct Drawn {
  float pixels = 0;
  Box ink{};
};

// Wraps the text at its full size, measures it line by line, and works out the shrink factor from
// the result. The ink box is usually smaller than the label's own rectangle, so two rectangles may
// cross while their texts stay apart.
Drawn Measure(const engine::Text& text, const engine::ViewportMapping& m, engine::RenderBackend& backend) {
  const engine::Object& o = text.GetObject();
  const Box box = OnScreen(o, m);
  const float width = box.right - box.left, height = box.bottom - box.top;
  // Pixels per local unit: the font size is given in the object's own units, so both its world
  // scale and the screen mapping enter.
  const float unit = o.WorldMatrix().ScaleY() * m.PixelsPerWorldUnit();
  const float pixels = text.FontSize() * unit;
  const std::string laid = text.LaidOutText(backend, pixels, width);
  float w = 0, h = 0;
  std::stringstream lines(laid);
  std::string line;
  int count = 0;
  // The block is as wide as its widest line and as high as the sum of its lines.
  while (std::getline(lines, line)) {
    const engine::Vec2 s = backend.MeasureText(line, pixels, text.Bold(), engine::Text::LanguageHint());
    w = std::max(w, s.x);
    h += s.y;
    ++count;
  }
  float scale = 1;
  // A word too long to wrap can still leave a line wider than the box: 250 pixels in a box of 200
  // give a scale of 0.8.
  if (width > 0 && w > width) scale = std::min(scale, width / w);
  // Height shrinks wrapped texts only; a single line may stand taller than its box. The smaller of
  // the two factors wins, so 0.8 for the width and 0.75 for the height give 0.75.
  if (count > 1 && height > 0 && h > height) scale = std::min(scale, height / h);
  const float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
  const float iw = w * scale, ih = h * scale;
  float left = cx - iw * 0.5f;
  if (text.AlignH() == engine::TextAlignH::Left) left = box.left;
  float top = cy - ih * 0.5f;
  if (text.AlignV() == engine::TextAlignV::Top) top = box.top;
  return {pixels * scale, {left, top, left + iw, top + ih}};
}

// The stage number is what the game sees. The page text serves as the test's name and the start of
// the picture's file name.
struct PageCase {
  int stage;
  const char* page;
};

class TutorialLayoutTest : public ::testing::TestWithParam<PageCase> {
 protected:
  void SetUp() override {
    // Must be set before the application opens, so that SDL needs no real display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Resources::SetContentDir(PADDLENOVA_SOURCE_CONTENT_DIR);
    // The stage number is a global shared with other tests, so TearDown puts it back.
    saved_ = StageStatus::StageNumber;
    LoadingImageManager::CallLoadingPopup = false;
    dir_ = std::filesystem::temp_directory_path() / "paddlenova-tutorials";
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    StageStatus::StageNumber = saved_;
    engine::Localization::SetLanguage("en");
    engine::Text::SetLanguageHint("");
  }

  int saved_ = 0;
  std::filesystem::path dir_;
};

TEST_P(TutorialLayoutTest, TextHandAndDemonstrationNeverOverlapAndTextStaysReadable) {
  const PageCase& c = GetParam();
  // A fixed seed makes each run draw the same random numbers.
  engine::Random::Seed(2);
  // Set before the scene loads and the popup opens, so both see the stage under test.
  StageStatus::StageNumber = c.stage;
  engine::Application app(test_support::HeadlessPhone());
  ASSERT_TRUE(app.Open());
  engine::World& world = app.GetWorld();
  RegisterGameScene(world.Scenes());
  ASSERT_TRUE(world.Scenes().LoadSceneNow(kGameSceneName));
  app.Frame(1.0f / 60, false);
  PopupManager* popups = PopupManager::GetInstance();
  ASSERT_TRUE(popups);
  const engine::ViewportMapping m = engine::ViewportMapping::Letterbox(450, 800);
  engine::RenderBackend& backend = app.Backend();

  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(engine::Localization::SetLanguage(language));
    engine::Text::SetLanguageHint(language);
    // The popup of the previous language has to go, or its labels would remain on the screen
    // beside the new page.
    for (engine::Object* o : popups->Popups()) world.Destroy(o);
    app.Frame(1.0f / 60, false);
    engine::Object* page = popups->Open(EPopup::Popup_Tutorial);
    ASSERT_TRUE(page);
    auto* tutorial = page->GetComponent<TutorialPopup>();
    ASSERT_TRUE(tutorial);
    tutorial->OnPopupSetting();

    // Through a whole sweep of the hand (the longest demonstration lasts 2.4 s).
    for (int step = 0; step < 16; ++step) {
      for (int f = 0; f < 9; ++f) app.Frame(1.0f / 60, false);
      std::vector<Box> moving;
      for (const char* name : {"Hand", "DemoBar", "DemoBall", "Arrow"}) {
        engine::Object* o = page->Find(name);
        // A part that is not found directly is looked for below DemoBall. One that is missing or
        // inactive is left out, since pages differ in what they show.
        if (!o) o = page->Find(std::string("DemoBall/") + name);
        if (o && o->ActiveInHierarchy()) moving.push_back(OnScreen(*o, m));
      }
      std::vector<std::pair<std::string, Box>> inks;
      for (engine::Text* text : page->GetComponentsInChildren<engine::Text>()) {
        const engine::Object& o = text->GetObject();
        // Hidden, empty or fully transparent labels cannot be read or cover anything, so they are
        // not measured.
        if (!o.ActiveInHierarchy() || text->GetText().empty() || text->GetColor().a <= 0) continue;
        const Drawn d = Measure(*text, m, backend);
        ASSERT_GE(d.pixels, kMinimumPixels - 0.5f) << o.Name() << " \"" << text->GetText() << "\"";
        for (const Box& b : moving)
          ASSERT_FALSE(d.ink.Overlaps(b)) << o.Name() << " " << d.ink << " under " << b << " at step " << step;
        // Comparing with the labels already measured in this step covers each pair once, without
        // comparing a label with itself.
        for (const auto& [other, ink] : inks)
          ASSERT_FALSE(d.ink.Overlaps(ink)) << o.Name() << " " << d.ink << " over " << other << " " << ink;
        inks.emplace_back(o.Name(), d.ink);
      }
    }
    // The frames above pass false; this one passes true, right before the screenshot is taken.
    app.Frame(1.0f / 60, true);
    const std::string shot = (dir_ / (std::string(c.page) + "_" + language + ".png")).string();
    EXPECT_TRUE(app.Backend().SaveScreenshot(shot));
  }
}

// The page texts become test names, so they must be unique and made of letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Pages, TutorialLayoutTest,
                         ::testing::Values(PageCase{1, "Controls"}, PageCase{2, "Items"},
                                           PageCase{5, "ItemsWithNote"}, PageCase{6, "ItemsWithLongNote"},
                                           PageCase{16, "Obstacle"}),
                         [](const auto& info) { return std::string(info.param.page); });

}  // namespace
}  // namespace game
