/*
 * Runs the SDL back end off screen and judges it by the pixels it produces. The fixture opens a
 * 200 x 120 headless back end on a temporary content folder; a test draws a frame, saves it as a
 * PNG, reads that back and compares single pixels or whole frames. A screenshot shows the last
 * finished frame, so EndFrame must come before it. Caches are tested through repeated frames,
 * whose pixels must agree with earlier ones. Input is tested through SDL's event queue instead,
 * and measuring and native sizes by the returned numbers.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Channels run from 0 to 255 but are held as int, so that subtracting two of them can go below
// zero.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// Lets failed checks print a colour as numbers.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Compares red, green and blue one by one and leaves alpha out. A tolerance of 0 asks for equal
// colours; the default of 12 allows for rounding and filtering.
bool Near(Rgba c, Rgba want, int tolerance = 12) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

// Far from the pure colours below: red, for example, differs from it by 239 in its first channel,
// so a missing draw can't pass for a painted one.
const Rgba kClear{16, 32, 48, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kGreen{0, 255, 0, 255};

Color ToColor(Rgba c) { return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture drawn with its left half red and its right half blue.
const char* kSplitSvg = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- left red, right blue -->
<svg xmlns="http://www.w3.org/2000/svg" width="20px" height="20" viewBox="0 0 20 20">
  <rect x="0" y="0" width="10" height="20" fill="#ff0000"/>
  <rect x="10" y="0" width="10" height="20" fill="#0000ff"/>
</svg>
)";
const char* kWhiteSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#fff"/></svg>)";

// Gives a test an open headless back end whose content folder is a fresh temporary one, and
// helpers to write pictures into it, draw a frame and read the result back.
class SdlRenderBackendTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200, kHeight = 120;

  void SetUp() override {
    // mkdtemp replaces the X's in the buffer itself, so it needs a string that can be written to;
    // the finished name is then taken from it.
    std::string pattern = (fs::temp_directory_path() / "render-backend-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Write("split.svg", kSplitSvg);
    Write("white.svg", kWhiteSvg);
    backend_ = CreateSdlRenderBackend();
    BackendOptions options;
    options.headless = true;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    options.contentDir = dir_.string();
    ASSERT_TRUE(backend_->Open(options));
  }

  void TearDown() override {
    if (backend_) backend_->Close();
    Log::SetCapture(nullptr);
    // With an error code remove_all doesn't throw on a file system error, so a folder that can't
    // be removed doesn't fail the test.
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  void Write(const std::string& name, const std::string& text) {
    // Names may hold a folder, as "art/green.png" does, and opening a file for writing doesn't
    // create it.
    fs::create_directories((dir_ / name).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the back end looks for it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  void WritePng(const std::string& name, int w, int h, Rgba c) {
    fs::create_directories((dir_ / name).parent_path());
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(s);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a)));
    ASSERT_EQ(IMG_SavePNG(s.get(), (dir_ / name).string().c_str()), 0);
  }

  // Saves the last frame and reads the PNG back.
  SurfacePtr Shot() {
    std::string path = (dir_ / "shot.png").string();
    // EXPECT rather than ASSERT, as ASSERT can't be used in a function that returns a value. A PNG
    // that can't be loaded gives null, which the callers check for.
    EXPECT_TRUE(backend_->SaveScreenshot(path));
    SurfacePtr loaded(IMG_Load(path.c_str()));
    EXPECT_TRUE(loaded) << IMG_GetError();
    if (!loaded) return nullptr;
    // At reads four bytes a pixel as R, G, B, A, so whatever layout the PNG was loaded with is
    // converted first.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    EXPECT_EQ(rgba->w, kWidth);
    EXPECT_EQ(rgba->h, kHeight);
    return rgba;
  }

  static Rgba At(SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may exceed 4 * w. The position isn't checked, so callers must stay
    // inside the surface.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  // Pixels that differ from the clear colour inside [x0, x1) x [y0, y1).
  static int Painted(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    // The box is cut to the surface, so callers may pass one that reaches past it. The tolerance
    // of 40 leaves faint, smoothed edges uncounted.
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
        if (!Near(At(s, x, y), kClear, 40)) ++n;
    return n;
  }

  // Places by the centre: Quad(50, 60, 40, 20, c) covers x 30 to 70 and y 50 to 70. Without a
  // picture it is a plain quad of the colour; with one, the colour tints it.
  static ImageDrawCommand Quad(float cx, float cy, float w, float h, Rgba c,
                               const std::string& picture = "") {
    ImageDrawCommand cmd;
    cmd.picture = picture;
    cmd.center = {cx, cy};
    cmd.width = w;
    cmd.height = h;
    cmd.color = ToColor(c);
    return cmd;
  }

  // The box is given by its centre and size, like Quad's. The size of 24 is a default that some
  // tests overwrite on the returned command.
  static TextDrawCommand Text(const std::string& text, float cx, float cy, float w, float h) {
    TextDrawCommand cmd;
    cmd.text = text;
    cmd.fontPixels = 24;
    cmd.center = {cx, cy};
    cmd.width = w;
    cmd.height = h;
    return cmd;
  }

  // Draws one whole frame, in list order with later draws on top, finishes it and returns its
  // screenshot. Tests about caching also call it just to let a frame go by.
  SurfacePtr Frame(const std::vector<ImageDrawCommand>& draws) {
    backend_->BeginFrame(ToColor(kClear));
    for (const ImageDrawCommand& d : draws) backend_->DrawImage(d);
    backend_->EndFrame();
    return Shot();
  }

  SurfacePtr TextFrame(const TextDrawCommand& text) {
    backend_->BeginFrame(ToColor(kClear));
    backend_->DrawText(text);
    backend_->EndFrame();
    return Shot();
  }

  fs::path dir_;
  std::unique_ptr<RenderBackend> backend_;
};

// A pixel and the colour expected there.
struct Probe {
  int x, y;
  Rgba want;
};

struct DrawCase {
  const char* name;
  ImageDrawCommand cmd;
  std::vector<Probe> probes;
};

// Works on its own copy, so one base command can serve several cases. The u and v ranges choose
// the part of the picture that fills the quad: u from 0.5 to 1 is its right half.
ImageDrawCommand With(ImageDrawCommand cmd, float angle, bool flipX = false, float u0 = 0, float u1 = 1,
                      float v0 = 0, float v1 = 1) {
  cmd.angleDegrees = angle;
  cmd.flipX = flipX;
  cmd.u0 = u0;
  cmd.u1 = u1;
  cmd.v0 = v0;
  cmd.v1 = v1;
  return cmd;
}

TEST_F(SdlRenderBackendTest, OpensOffScreenAtTheRequestedSize) {
  EXPECT_EQ(backend_->PixelWidth(), kWidth);
  EXPECT_EQ(backend_->PixelHeight(), kHeight);
  // Reopening after a close works (SDL is started and stopped per back end).
  backend_->Close();
  BackendOptions options;
  options.headless = true;
  options.windowWidth = 64;
  options.windowHeight = 32;
  ASSERT_TRUE(backend_->Open(options));
  EXPECT_EQ(backend_->PixelWidth(), 64);
  EXPECT_EQ(backend_->PixelHeight(), 32);
}

TEST_F(SdlRenderBackendTest, RefusesAnUnusableSize) {
  std::string log;
  Log::SetCapture(&log);
  BackendOptions options;
  // The height keeps its default, so the zero width alone must be enough for a refusal. The back
  // end is still open from SetUp at this point.
  options.headless = true;
  options.windowWidth = 0;
  EXPECT_FALSE(backend_->Open(options));
  EXPECT_NE(log.find("not usable"), std::string::npos) << log;
}

TEST_F(SdlRenderBackendTest, DrawsQuadsAndPicturesWhereTheyBelong) {
  // Covers x 30 to 70 and y 50 to 70. Turned a quarter about its centre it covers 40 to 60 and 40
  // to 80, which is why (50,43) becomes green and (35,60) clear.
  const ImageDrawCommand quad = Quad(50, 60, 40, 20, kGreen);
  // Covers x 50 to 150 and y 10 to 110, with red meeting blue at x 100. The fill cases draw half
  // of it in the place that half has here.
  const ImageDrawCommand split = Quad(100, 60, 100, 100, Rgba{255, 255, 255, 255}, "split.svg");
  const std::vector<DrawCase> cases = {
      {"solid quad",
       quad,
       {{50, 60, kGreen}, {33, 52, kGreen}, {67, 68, kGreen}, {75, 60, kClear}, {50, 75, kClear}}},
      {"turned a quarter",
       With(quad, 90),
       {{50, 60, kGreen}, {50, 43, kGreen}, {50, 77, kGreen}, {35, 60, kClear}, {65, 60, kClear}}},
      {"turned clockwise",
       With(Quad(100, 60, 80, 4, kGreen), 45),
       // Clockwise on screen with y down: the right end goes down.
       {{120, 80, kGreen}, {80, 40, kGreen}, {120, 40, kClear}, {80, 80, kClear}}},
      {"picture halves", split, {{60, 60, kRed}, {140, 60, kBlue}, {40, 60, kClear}, {160, 60, kClear}}},
      // Rasterised at the drawn size, the edge between the halves stays sharp.
      {"sharp when enlarged", split, {{98, 60, kRed}, {102, 60, kBlue}, {99, 20, kRed}, {101, 100, kBlue}}},
      {"mirrored", With(split, 0, true), {{60, 60, kBlue}, {140, 60, kRed}}},
      {"fill shows the right half",
       With(Quad(125, 60, 50, 100, Rgba{255, 255, 255, 255}, "split.svg"), 0, false, 0.5f, 1),
       {{105, 60, kBlue}, {145, 60, kBlue}, {95, 60, kClear}, {155, 60, kClear}}},
      {"fill shows the left half",
       With(Quad(75, 60, 50, 100, Rgba{255, 255, 255, 255}, "split.svg"), 0, false, 0, 0.5f),
       {{55, 60, kRed}, {95, 60, kRed}, {105, 60, kClear}}},
      {"vertical fill",
       With(Quad(100, 85, 100, 50, Rgba{255, 255, 255, 255}, "split.svg"), 0, false, 0, 1, 0.5f, 1),
       {{60, 85, kRed}, {140, 85, kBlue}, {60, 55, kClear}}},
      {"picture turned a quarter", With(split, 90), {{100, 20, kRed}, {100, 100, kBlue}}},
      {"colour tints the picture",
       Quad(100, 60, 40, 40, kGreen, "white.svg"),
       {{100, 60, kGreen}, {70, 60, kClear}}},
      {"zero size draws nothing", Quad(100, 60, 0, 40, kGreen), {{100, 60, kClear}}},
  };
  // A frame for each case, cleared at its start, so that a probe can't be met by what an earlier
  // case drew.
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    SurfacePtr shot = Frame({c.cmd});
    ASSERT_TRUE(shot);
    for (const Probe& p : c.probes) {
      Rgba got = At(shot.get(), p.x, p.y);
      EXPECT_TRUE(Near(got, p.want)) << "at " << p.x << "," << p.y << " got " << got << " want " << p.want;
    }
  }
}

// A picture of 4 x 4 cells, 40 units each, each of its own colour.
Rgba CellColour(int col, int row) { return {40 + col * 60, 40 + row * 60, 128, 255}; }

std::string CellsSvg() {
  std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">)";
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Neighbouring cells differ by 60 in red or in green, five times what Near allows by
      // default, so landing one cell off is caught.
      Rgba c = CellColour(col, row);
      // The longest cell takes about 70 characters, so nothing is cut off.
      char cell[160];
      // The raw string needs a delimiter of its own, because the text holds a closing bracket
      // followed by a quote, which would end a plain one.
      std::snprintf(cell, sizeof cell,
                    R"svg(<rect x="%d" y="%d" width="40" height="40" fill="rgb(%d,%d,%d)"/>)svg", col * 40,
                    row * 40, c.r, c.g, c.b);
      svg += cell;
    }
  return svg + "</svg>";
}

// A backdrop stretched far past the frame is rasterised only where the
// frame shows it: that part must land where the whole picture would.
TEST_F(SdlRenderBackendTest, APictureFarPastTheFrameShowsWhereItWouldWhole) {
  Write("cells.svg", CellsSvg());
  struct Case {
    const char* what;
    ImageDrawCommand cmd;
    std::vector<Probe> probes;
  };
  // White as a tint leaves the picture's own colours unchanged, so the probes can name cell
  // colours directly.
  const Rgba white{255, 255, 255, 255};
  const std::vector<Case> cases = {
      // 5 pixels a unit: the frame shows units 60..100 across, 68..92 down;
      // the cells meet at 80 (frame pixels 100 and 60).
      {"centred",
       Quad(100, 60, 800, 800, white, "cells.svg"),
       {{90, 50, CellColour(1, 1)},
        {110, 50, CellColour(2, 1)},
        {90, 70, CellColour(1, 2)},
        {110, 70, CellColour(2, 2)}}},
      // 5 pixels a unit across, 10 down: units 76..116 across, 74..86 down;
      // the cells meet at frame pixels 20 and 60.
      {"stretched",
       Quad(20, 60, 800, 1600, white, "cells.svg"),
       {{10, 50, CellColour(1, 1)},
        {30, 50, CellColour(2, 1)},
        {10, 70, CellColour(1, 2)},
        {30, 70, CellColour(2, 2)},
        {190, 70, CellColour(2, 2)}}},
      // Its right half only, drawn where it was: units 80..100 across.
      {"right half",
       With(Quad(300, 60, 400, 800, white, "cells.svg"), 0, false, 0.5f, 1),
       {{90, 50, kClear}, {110, 50, CellColour(2, 1)}, {110, 70, CellColour(2, 2)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first frame makes do with a bucket size, the second is exact.
    for (int frame = 0; frame < 2; ++frame) {
      // Both frames must pass the same probes, so neither the provisional raster nor the exact one
      // may shift the cells.
      SurfacePtr shot = Frame({c.cmd});
      ASSERT_TRUE(shot);
      for (const Probe& p : c.probes) {
        Rgba got = At(shot.get(), p.x, p.y);
        EXPECT_TRUE(Near(got, p.want))
            << "frame " << frame << " at " << p.x << "," << p.y << " got " << got << " want " << p.want;
      }
    }
  }
}

// The software renderer keeps turned and mirrored pictures from their second
// draw on: what it then copies must look like SDL's own turn of the first.
TEST_F(SdlRenderBackendTest, TurnedPicturesLookTheSameFromTheSecondDrawOn) {
  const Rgba white{255, 255, 255, 255};
  struct Case {
    const char* what;
    ImageDrawCommand cmd;
  };
  // The cases mix the ways a turn can go wrong: small and negative angles, a centre between
  // pixels, mirroring alone and with a turn, and a tint with alpha.
  const Case cases[] = {
      {"turned a little", With(Quad(100, 60, 50, 50, white, "split.svg"), 7.3f)},
      {"turned the other way", With(Quad(101.5f, 60.5f, 40, 60, white, "split.svg"), -33)},
      {"mirrored upright", With(Quad(100, 60, 50, 50, white, "split.svg"), 0, true)},
      {"mirrored and turned", With(Quad(100, 60, 50, 30, white, "split.svg"), 90, true)},
      {"tinted and see-through", With(Quad(100, 60, 40, 40, Rgba{0, 255, 0, 160}, "white.svg"), 45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The picture's raster settles at its exact size over the first frames.
    SurfacePtr first = Frame({c.cmd});
    // These frames are thrown away; they give the raster and the kept turn time to settle before
    // two later frames are compared.
    for (int i = 0; i < 4; ++i) Frame({c.cmd});
    SurfacePtr second = Frame({c.cmd});
    SurfacePtr third = Frame({c.cmd});
    ASSERT_TRUE(first && second && third);
    // Two different questions: changed counts pixels that aren't equal between two settled frames,
    // while differ counts those clearly off between the very first frame and a settled one.
    int changed = 0, differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (!Near(At(second.get(), x, y), At(third.get(), x, y), 0)) ++changed;
        if (!Near(At(first.get(), x, y), At(second.get(), x, y), 40)) ++differ;
      }
    EXPECT_EQ(changed, 0) << "a kept turn is drawn the same each time";
    // Only the outline may move, by a pixel at most.
    int outline = int(2 * (std::abs(c.cmd.width) + std::abs(c.cmd.height)));
    // The allowance is the length of the outline: 200 pixels for a 50 x 50 picture, out of an area
    // of 2500. A picture that was shifted, mirrored the wrong way or tinted differently would go
    // far past it.
    EXPECT_LE(differ, outline);
    // Blank frames would pass both comparisons, so at least nine tenths of the area must be
    // painted: 2250 pixels for 50 x 50.
    EXPECT_GT(Painted(second.get(), 0, 0, kWidth, kHeight), int(c.cmd.width * c.cmd.height * 0.9f));
  }
}

TEST_F(SdlRenderBackendTest, BlendsByAlpha) {
  // Black at alpha 128 over white leaves 255 * 127 / 255 = 127. Red at 128 over the clear colour
  // gives 128 + 8 = 136, while green 32 and blue 48 are halved to 16 and 24. The second draw tints
  // a picture, so plain quads and pictures must blend alike.
  SurfacePtr shot =
      Frame({Quad(50, 60, 40, 40, Rgba{255, 255, 255, 255}), Quad(50, 60, 40, 40, Rgba{0, 0, 0, 128}),
             Quad(150, 60, 40, 40, Rgba{255, 0, 0, 128}, "white.svg")});
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(At(shot.get(), 50, 60), Rgba{127, 127, 127, 255}, 4)) << At(shot.get(), 50, 60);
  EXPECT_TRUE(Near(At(shot.get(), 150, 60), Rgba{136, 16, 24, 255}, 4)) << At(shot.get(), 150, 60);
}

TEST_F(SdlRenderBackendTest, KeepsPicturesRightAcrossSizes) {
  // Many sizes in one frame go past the rasterising share of the frame, and
  // sizes come and go from the cache: each draw must still show the picture.
  backend_->BeginFrame(ToColor(kClear));
  // From 8 to 398 in steps of 3 makes 131 sizes of one picture in a single frame. The result isn't
  // looked at here; what matters is the state it leaves behind.
  for (int size = 8; size <= 400; size += 3)
    backend_->DrawImage(Quad(100, 60, float(size), float(size), kRed, "white.svg"));
  backend_->EndFrame();
  for (float size : {160.0f, 12.0f, 90.0f}) {
    SCOPED_TRACE(size);
    SurfacePtr shot = Frame({Quad(100, 60, size, size, Rgba{255, 255, 255, 255}, "split.svg")});
    ASSERT_TRUE(shot);
    // Two pixels inside the left and right borders: for size 160 the probes are at x 22 and 178,
    // for 12 at 96 and 104. A raster of the wrong size drawn unscaled would miss one of them.
    int edge = int(size / 2) - 2;
    EXPECT_TRUE(Near(At(shot.get(), 100 - edge, 60), kRed)) << At(shot.get(), 100 - edge, 60);
    EXPECT_TRUE(Near(At(shot.get(), 100 + edge, 60), kBlue)) << At(shot.get(), 100 + edge, 60);
  }
}

TEST_F(SdlRenderBackendTest, DrawsPngPictures) {
  // A 4 x 2 picture enlarged twenty times; being one colour, it looks the same however the scaling
  // filters.
  WritePng("art/green.png", 4, 2, kGreen);
  SurfacePtr shot = Frame({Quad(100, 60, 80, 40, Rgba{255, 255, 255, 255}, "art/green.png")});
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(At(shot.get(), 100, 60), kGreen));
  EXPECT_TRUE(Near(At(shot.get(), 100, 90), kClear));
  // Named without the extension, as content may do.
  shot = Frame({Quad(100, 60, 80, 40, Rgba{255, 255, 255, 255}, "art/green")});
  EXPECT_TRUE(Near(At(shot.get(), 100, 60), kGreen));
}

TEST_F(SdlRenderBackendTest, MissingPictureDrawsNothingAndIsReportedOnce) {
  // Collects what is logged from here on, so that the reports can be counted.
  std::string log;
  Log::SetCapture(&log);
  SurfacePtr shot = Frame(
      {Quad(100, 60, 80, 80, kRed, "nowhere/gone.svg"), Quad(100, 60, 80, 80, kRed, "nowhere/gone.svg")});
  ASSERT_TRUE(shot);
  EXPECT_EQ(Painted(shot.get(), 0, 0, kWidth, kHeight), 0);
  // A question for the size of the missing picture after two draws of it: this must not add a
  // report either.
  EXPECT_FALSE(backend_->PictureNativeSize("nowhere/gone.svg"));
  size_t first = log.find("nowhere/gone.svg");
  ASSERT_NE(first, std::string::npos) << log;
  // Searching on from just past the first hit proves that the name appears once in the whole log.
  EXPECT_EQ(log.find("nowhere/gone.svg", first + 1), std::string::npos) << log;
}

TEST_F(SdlRenderBackendTest, BrokenPictureDrawsNothing) {
  std::string log;
  Log::SetCapture(&log);
  // Both files exist and have a picture's extension, but their contents can't be read as one. This
  // has to end like a missing file: nothing painted, no native size, and the name in the log.
  Write("broken.svg", "<html>not a picture</html>");
  Write("broken.png", "not a png at all");
  SurfacePtr shot =
      Frame({Quad(60, 60, 80, 80, kRed, "broken.svg"), Quad(140, 60, 80, 80, kRed, "broken.png")});
  ASSERT_TRUE(shot);
  EXPECT_EQ(Painted(shot.get(), 0, 0, kWidth, kHeight), 0);
  EXPECT_FALSE(backend_->PictureNativeSize("broken.svg"));
  EXPECT_FALSE(backend_->PictureNativeSize("broken.png"));
  EXPECT_NE(log.find("broken.svg"), std::string::npos) << log;
  EXPECT_NE(log.find("broken.png"), std::string::npos) << log;
}

TEST_F(SdlRenderBackendTest, NativeSizeOfPictures) {
  struct SizeCase {
    const char* name;
    const char* text;
    float w, h;
  };
  // The rows go from declared sizes to derived ones. A width of 60 with a 30 x 15 view box gives a
  // height of 30 by the box's ratio; 72pt is 96 pixels, at 96 to 72; percentages fall back on the
  // view box. In the last row the 1 x 1 tag stands inside a comment and must be skipped, and the
  // real root carries a namespace prefix.
  const std::vector<SizeCase> cases = {
      {"px.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="24px" height="12px"/>)", 24, 12},
      {"plain.svg", R"(<svg height='30' width='40' xmlns="http://www.w3.org/2000/svg"></svg>)", 40, 30},
      {"viewbox.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 15"/>)", 30, 15},
      {"widthonly.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" viewBox="0,0,30,15"/>)", 60,
       30},
      {"points.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="72pt" height="36pt"/>)", 96, 48},
      {"percent.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 8 4"/>)", 8, 4},
      {"prolog.svg",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
       "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"5\" height=\"7\"/>",
       5, 7},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the first question about this name, so the back end can't have remembered it
    // as missing.
    Write(c.name, c.text);
    std::optional<Vec2> size = backend_->PictureNativeSize(c.name);
    ASSERT_TRUE(size);
    EXPECT_FLOAT_EQ(size->x, c.w);
    EXPECT_FLOAT_EQ(size->y, c.h);
  }
  // Nothing declared: the size of what it draws.
  Write(
      "undeclared.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg"><rect x="0" y="0" width="30" height="10" fill="red"/></svg>)");
  std::optional<Vec2> drawn = backend_->PictureNativeSize("undeclared.svg");
  ASSERT_TRUE(drawn);
  // Here the size comes from what is drawn, not from a declared number, so a pixel either way is
  // accepted.
  EXPECT_NEAR(drawn->x, 30, 1);
  EXPECT_NEAR(drawn->y, 10, 1);
  WritePng("size.png", 7, 3, kRed);
  std::optional<Vec2> png = backend_->PictureNativeSize("size.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(*png, Vec2(7, 3));
  EXPECT_FALSE(backend_->PictureNativeSize(""));
}

TEST_F(SdlRenderBackendTest, ClipsToTheIntersectionOfPushedRectangles) {
  // Covers the whole frame and more, so a pixel that stays clear was kept so by a clip and not by
  // the quad's own border.
  const ImageDrawCommand all = Quad(100, 60, 400, 400, kGreen);
  backend_->BeginFrame(ToColor(kClear));
  // The arguments are x, y, width and height: this leaves x 20 to 80 and y 20 to 60.
  backend_->PushClip(20, 20, 60, 40);
  backend_->DrawImage(all);
  backend_->PopClip();
  backend_->PushClip(120, 10, 60, 60);
  backend_->PushClip(150, 40, 100, 100);  // only 150..180 x 40..70 left
  backend_->DrawImage(Quad(100, 60, 400, 400, kRed));
  backend_->PushClip(0, 0, 10, 10);  // outside the one before: nothing left
  // An empty intersection must mean that nothing is drawn. If it were taken for "no clip", this
  // would paint the frame green, and the probe at (5,5) would show it.
  backend_->DrawImage(all);
  backend_->PopClip();
  backend_->PopClip();
  backend_->PopClip();
  backend_->DrawImage(Quad(100, 110, 20, 10, kBlue));  // after the pops: unclipped
  backend_->EndFrame();
  SurfacePtr shot = Shot();
  ASSERT_TRUE(shot);
  // The probes sit on both sides of the clip borders. (140,50) is inside the second clip but left
  // of the third, so it stays clear only if the two are intersected; (160,30) and (160,75) lie
  // just above and below what is left.
  const std::vector<Probe> probes = {
      {21, 21, kGreen},  {78, 58, kGreen},  {19, 40, kClear}, {81, 40, kClear},
      {50, 61, kClear},  {151, 41, kRed},   {178, 68, kRed},  {140, 50, kClear},
      {160, 30, kClear}, {160, 75, kClear}, {5, 5, kClear},   {100, 110, kBlue},
  };
  for (const Probe& p : probes) {
    Rgba got = At(shot.get(), p.x, p.y);
    EXPECT_TRUE(Near(got, p.want)) << "at " << p.x << "," << p.y << " got " << got << " want " << p.want;
  }
}

TEST_F(SdlRenderBackendTest, UnbalancedClipsAreReportedAndForgotten) {
  std::string log;
  Log::SetCapture(&log);
  backend_->BeginFrame(ToColor(kClear));
  // There is nothing to pop: it must be reported and otherwise do nothing.
  backend_->PopClip();
  // Left open when the frame ends. If it lasted into the next frame, it would cut away the green
  // quad at (100,60), which lies well outside these 10 x 10 pixels.
  backend_->PushClip(0, 0, 10, 10);
  backend_->EndFrame();
  SurfacePtr shot = Frame({Quad(100, 60, 20, 20, kGreen)});
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(At(shot.get(), 100, 60), kGreen));
  EXPECT_NE(log.find("PopClip without a PushClip"), std::string::npos) << log;
}

TEST_F(SdlRenderBackendTest, RepaintingAreasGivesTheSameFrameAsDrawingItWhole) {
  const Rgba halfRed{255, 0, 0, 128}, halfGreen{0, 255, 0, 160};
  struct Case {
    // The areas must cover what differs between before and after, since pixels outside them keep
    // the old frame. In the first case the quad goes from x 30..70 to 40..80, and its area spans
    // 28 to 82.
    const char* what;
    std::vector<ImageDrawCommand> before, after;
    std::vector<PixelRect> areas;
  };
  const Case cases[] = {
      {"a quad moved right",
       {Quad(50, 60, 40, 40, kRed), Quad(150, 60, 40, 40, kBlue)},
       {Quad(60, 60, 40, 40, kRed), Quad(150, 60, 40, 40, kBlue)},
       {{28, 38, 54, 44}}},
      // Each area is repainted from the clear colour up, so translucent
      // draws come out right where two areas overlap.
      {"translucent quads under overlapping areas",
       {Quad(70, 60, 80, 80, halfRed), Quad(90, 60, 80, 80, halfGreen)},
       {Quad(75, 60, 80, 80, halfRed), Quad(95, 65, 80, 80, halfGreen)},
       {{20, 10, 80, 100}, {40, 10, 110, 110}}},
      {"a picture that moved under a fixed one",
       {Quad(100, 60, 60, 30, kRed, "split.svg"), Quad(100, 60, 20, 20, kBlue)},
       {Quad(104, 62, 60, 30, kRed, "split.svg"), Quad(100, 60, 20, 20, kBlue)},
       {{60, 40, 80, 50}}},
  };
  for (const Case& c : cases) {
    // The reference is drawn first, then the old frame, so that the pixels on the surface are the
    // old ones when the repaint starts.
    SurfacePtr whole = Frame(c.after);
    ASSERT_TRUE(whole);
    Frame(c.before);
    ASSERT_TRUE(backend_->CanRedrawAreas()) << "the off-screen surface keeps its pixels";
    backend_->BeginFrameAreas(ToColor(kClear), c.areas);
    // The full list of draws is given, not just the changed ones: the areas are cleared first, so
    // whatever else shows inside them has to be drawn again.
    for (const ImageDrawCommand& d : c.after) backend_->DrawImage(d);
    backend_->EndFrame();
    SurfacePtr repainted = Shot();
    ASSERT_TRUE(repainted);
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!Near(At(whole.get(), x, y), At(repainted.get(), x, y), 0)) ++differ;
    EXPECT_EQ(differ, 0) << c.what;
  }
}

// The still draws under a moving one are kept drawn together from the
// third frame on: whole frames and repainted areas drawn over that copy
// must be what drawing every draw gives, to the byte.
TEST_F(SdlRenderBackendTest, StillDrawsKeptTogetherUnderAMovingOneGiveTheSameFrame) {
  // Translucent, so that drawing one of them twice, or leaving it out of the kept copy, changes
  // the colour.
  const Rgba halfGreen{0, 255, 0, 160}, halfBlue{0, 0, 255, 100};
  // The first two draws are the same whatever x is, and the last one alone moves; that makes the
  // first two the still ones.
  auto frameWith = [&](float x) {
    return std::vector<ImageDrawCommand>{Quad(100, 60, 180, 100, kRed, "split.svg"), Quad(90, 60, 80, 80, halfGreen),
                                         Quad(x, 60, 20, 20, halfBlue)};
  };
  SurfacePtr reference = Frame(frameWith(130));  // a first frame is drawn draw by draw
  ASSERT_TRUE(reference);
  // Counts the pixels whose colour isn't exactly the reference's.
  auto differing = [&](SDL_Surface* shot) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (!Near(At(reference.get(), x, y), At(shot, x, y), 0)) ++n;
    return n;
  };
  // With the reference these make three frames with the same still draws, so the copy is in use by
  // the time the next frame repaints an area.
  Frame(frameWith(120));
  Frame(frameWith(124));
  // Covers x 100 to 150 and y 40 to 80, which holds the moving quad both where it was, 114 to 134,
  // and where it goes, 120 to 140.
  backend_->BeginFrameAreas(ToColor(kClear), {{100, 40, 50, 40}});
  for (const ImageDrawCommand& d : frameWith(130)) backend_->DrawImage(d);
  backend_->EndFrame();
  SurfacePtr repainted = Shot();
  ASSERT_TRUE(repainted);
  EXPECT_EQ(differing(repainted.get()), 0) << "an area repainted over the kept copy";
  // The same positions as in the reference, but now with the still draws taken from the copy.
  SurfacePtr whole = Frame(frameWith(130));
  ASSERT_TRUE(whole);
  EXPECT_EQ(differing(whole.get()), 0) << "a whole frame over the kept copy";
}

TEST_F(SdlRenderBackendTest, OutsideItsAreasAFrameKeepsWhatWasThere) {
  Frame({Quad(50, 60, 40, 40, kRed), Quad(150, 60, 40, 40, kBlue)});
  // The area is the left half, x 0 to 100. The blue quad spans 130 to 170, so it is neither
  // cleared nor drawn in this frame.
  backend_->BeginFrameAreas(ToColor(kClear), {{0, 0, 100, 120}});
  backend_->DrawImage(Quad(50, 60, 40, 40, kGreen));
  backend_->EndFrame();
  SurfacePtr shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(At(shot.get(), 50, 60), kGreen));
  EXPECT_TRUE(Near(At(shot.get(), 150, 60), kBlue)) << "not drawn this frame, still shown";
}

// A turn kept while an area is repainted is drawn into a texture of its own
// in the middle of the frame: the area's clip must hold again afterwards.
TEST_F(SdlRenderBackendTest, AKeptTurnMadeWhileRepaintingAnAreaStaysInsideIt) {
  // Drawn below at its own 40 x 8 pixels, so the turn is the one thing that changes it.
  WritePng("bar.png", 40, 8, kBlue);
  // Across the area's right edge, so that it is drawn (and kept) there.
  ImageDrawCommand bar = Quad(100, 60, 40, 8, Rgba{255, 255, 255, 255}, "bar.png");
  Frame({With(bar, 30)});                    // seen once
  SurfacePtr shown = Frame({With(bar, 60)});  // what the screen holds outside the area
  ASSERT_TRUE(shown);
  backend_->BeginFrameAreas(ToColor(kClear), {{0, 0, 100, 120}});
  backend_->DrawImage(With(bar, 30));  // seen again: kept now, outside the area
  // Comes after the kept turn was made, so it also shows that drawing has gone back to the frame
  // and isn't still going into the turn's texture.
  backend_->DrawImage(Quad(40, 60, 30, 30, kGreen));
  backend_->EndFrame();
  SurfacePtr shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(At(shot.get(), 40, 60), kGreen));
  int differ = 0;
  // Starts at x 100, the area's right edge. The bar's right half at 30 degrees would land here if
  // the clip were lost; what must show is the bar at 60 degrees from the frame before.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 100; x < kWidth; ++x) differ += !Near(At(shot.get(), x, y), At(shown.get(), x, y), 0);
  EXPECT_EQ(differ, 0) << "outside the area the last frame stays";
}

TEST_F(SdlRenderBackendTest, ScreenshotIsTheLastFinishedFrame) {
  std::string log;
  Log::SetCapture(&log);
  // No frame has been finished yet, so there is nothing to save and the call must say so.
  EXPECT_FALSE(backend_->SaveScreenshot((dir_ / "early.png").string()));
  Frame({Quad(100, 60, 400, 400, kRed)});
  backend_->BeginFrame(ToColor(kClear));
  backend_->DrawImage(Quad(100, 60, 400, 400, kBlue));
  // Taken between BeginFrame and EndFrame: the blue quad of the open frame must not show, just the
  // red one from the frame before.
  SurfacePtr shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(At(shot.get(), 100, 60), kRed));
  backend_->EndFrame();
  // A frame exists by now, so this refusal comes from the folder that isn't there; the path must
  // be in the log.
  EXPECT_FALSE(backend_->SaveScreenshot((dir_ / "no-such-dir" / "shot.png").string()));
  EXPECT_NE(log.find("no-such-dir"), std::string::npos) << log;
}

TEST_F(SdlRenderBackendTest, TextDrawsInsideItsBox) {
  TextDrawCommand text = Text("Paddle", 100, 60, 180, 40);
  text.color = ToColor(kGreen);
  SurfacePtr shot = TextFrame(text);
  ASSERT_TRUE(shot);
  // The text's box spans x 10 to 190 and y 40 to 80. The next two checks leave two pixels of slack
  // above and below it, for smoothed edges.
  EXPECT_GT(Painted(shot.get(), 10, 40, 190, 80), 50);
  EXPECT_EQ(Painted(shot.get(), 0, 0, kWidth, 38), 0);
  EXPECT_EQ(Painted(shot.get(), 0, 82, kWidth, kHeight), 0);
  // Counts pixels close to full green. Smoothed edges mix with the background and mostly fall
  // outside the tolerance, so a low count is enough.
  int green = 0;
  for (int y = 40; y < 80; ++y)
    for (int x = 10; x < 190; ++x) green += Near(At(shot.get(), x, y), kGreen, 30);
  EXPECT_GT(green, 20);
}

TEST_F(SdlRenderBackendTest, TextFollowsItsAlignment) {
  struct AlignCase {
    TextAlignH h;
    TextAlignV v;
    int x0, y0, x1, y1;  // where the text must be
  };
  // The text box is the whole frame, and each region is a part of it half as wide and half as
  // high, at the corner or centre that the alignment points to.
  const std::vector<AlignCase> cases = {
      {TextAlignH::Left, TextAlignV::Top, 0, 0, 100, 60},
      {TextAlignH::Right, TextAlignV::Bottom, 100, 60, 200, 120},
      {TextAlignH::Center, TextAlignV::Middle, 50, 30, 150, 90},
  };
  for (const AlignCase& c : cases) {
    // Packs both enum values into one number for the failure message: tens for the horizontal one,
    // units for the vertical one.
    SCOPED_TRACE(int(c.h) * 10 + int(c.v));
    TextDrawCommand text = Text("Hi", 100, 60, 200, 120);
    text.alignH = c.h;
    text.alignV = c.v;
    SurfacePtr shot = TextFrame(text);
    ASSERT_TRUE(shot);
    int inside = Painted(shot.get(), c.x0, c.y0, c.x1, c.y1);
    EXPECT_GT(inside, 20);
    // If the whole frame has no more painted pixels than the region, nothing was drawn outside it.
    EXPECT_EQ(Painted(shot.get(), 0, 0, kWidth, kHeight), inside);
  }
}

TEST_F(SdlRenderBackendTest, TextTooWideShrinksIntoItsBox) {
  TextDrawCommand text = Text("A rather long line of text for a narrow box", 100, 60, 80, 30);
  SurfacePtr shot = TextFrame(text);
  ASSERT_TRUE(shot);
  // The box spans x 60 to 140, and one pixel is allowed on either side. Height isn't limited here,
  // as the test is about the width.
  int inside = Painted(shot.get(), 59, 0, 141, kHeight);
  EXPECT_GT(inside, 20);
  EXPECT_EQ(Painted(shot.get(), 0, 0, kWidth, kHeight), inside);
}

TEST_F(SdlRenderBackendTest, TextOutlineUsesItsColour) {
  TextDrawCommand text = Text("Go", 100, 60, 180, 60);
  text.fontPixels = 40;
  text.color = ToColor(kGreen);
  // With 40 pixel letters, an outline of 3 leaves enough of the fill uncovered for both colours to
  // be counted below.
  text.outlinePixels = 3;
  text.outlineColor = ToColor(kRed);
  SurfacePtr shot = TextFrame(text);
  ASSERT_TRUE(shot);
  int red = 0, green = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      red += Near(At(shot.get(), x, y), kRed, 30);
      green += Near(At(shot.get(), x, y), kGreen, 30);
    }
  EXPECT_GT(red, 30);
  EXPECT_GT(green, 30);
}

TEST_F(SdlRenderBackendTest, MeasureTextGrowsWithTheText) {
  Vec2 one = backend_->MeasureText("A", 20, false, "");
  Vec2 two = backend_->MeasureText("AB", 20, false, "");
  Vec2 four = backend_->MeasureText("ABCD", 20, false, "");
  EXPECT_GT(one.x, 0);
  EXPECT_GT(one.y, 0);
  EXPECT_GT(two.x, one.x);
  EXPECT_GT(four.x, two.x);
  // The height of one line comes from the font and size, not from the number of letters.
  EXPECT_FLOAT_EQ(four.y, one.y);
  // The width is that of the longest line, here the first, and the height grows by line. The
  // factor of 1.8 leaves room for lines set closer than twice the height of one.
  Vec2 lines = backend_->MeasureText("ABCD\nA", 20, false, "");
  EXPECT_FLOAT_EQ(lines.x, four.x);
  EXPECT_GT(lines.y, 1.8f * one.y);
  // Twice the font size must give nearly twice the width; rounding of letter widths to pixels
  // keeps it from being exact.
  Vec2 big = backend_->MeasureText("ABCD", 40, false, "");
  EXPECT_GT(big.x, 1.8f * four.x);
  EXPECT_GE(backend_->MeasureText("ABCD", 20, true, "").x, four.x);
  // Without text or without a size there is no line to measure, so even the height is zero.
  EXPECT_EQ(backend_->MeasureText("", 20, false, ""), Vec2());
  EXPECT_EQ(backend_->MeasureText("ABCD", 0, false, ""), Vec2());
}

// One open font serves every size: a text drawn after others at other sizes
// (outlined too) looks and measures as it does when drawn first.
TEST_F(SdlRenderBackendTest, TextIsTheSameWhateverSizesCameBefore) {
  // Every frame from here is outlined, because a setting left over on the shared font would be
  // most likely to show there.
  auto frame = [&](const char* words, float pixels) {
    TextDrawCommand text = Text(words, 100, 60, 200, 120);
    text.fontPixels = pixels;
    text.outlinePixels = 2;
    text.outlineColor = ToColor(kRed);
    return TextFrame(text);
  };
  // Measured before anything is drawn, then again after the reopening and the other sizes; the two
  // must be equal, not just close.
  Vec2 firstSize = backend_->MeasureText("Level", 24, false, "");
  SurfacePtr first = frame("Stage 12", 24);
  ASSERT_TRUE(first);

  BackendOptions options;
  options.headless = true;
  options.windowWidth = kWidth;
  options.windowHeight = kHeight;
  options.contentDir = dir_.string();
  ASSERT_TRUE(backend_->Open(options));  // afresh: nothing cached
  // These two bring a larger and a smaller size through the font before the first one is asked for
  // again.
  frame("Stage 12", 40);
  frame("Score", 13);
  EXPECT_EQ(backend_->MeasureText("Level", 24, false, ""), firstSize);
  SurfacePtr after = frame("Stage 12", 24);
  ASSERT_TRUE(after);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differing += !Near(At(first.get(), x, y), At(after.get(), x, y), 0);
  EXPECT_EQ(differing, 0);
  // Rules out that the two frames agree because neither shows any text.
  EXPECT_GT(Painted(after.get(), 0, 0, kWidth, kHeight), 30);
}

// Each script has a font: two different letters draw different shapes
// (a missing glyph would draw the same box for both).
TEST_F(SdlRenderBackendTest, EachScriptFindsItsFont) {
  struct ScriptCase {
    const char* language;
    const char* first;
    const char* second;
  };
  // The last three rows ask for letters outside the script of the language given: Korean and Thai
  // with none, Chinese and Japanese under English. The language may guide the choice of a font but
  // must not keep a letter from being found.
  const std::vector<ScriptCase> cases = {
      {"", "A", "W"},     {"ru", "Ж", "Я"},        {"ko", "가", "힘"},
      {"ja", "あ", "ツ"}, {"zh-Hans", "简", "体"}, {"zh-Hant", "繁", "體"},
      {"th", "ก", "ฮ"},   {"", "한", "ไ"},         {"en", "語", "あ"},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.first + c.second);
    std::vector<std::vector<Rgba>> images;
    for (const char* letter : {c.first, c.second}) {
      TextDrawCommand text = Text(letter, 100, 60, 200, 120);
      text.fontPixels = 40;
      text.language = c.language;
      SurfacePtr shot = TextFrame(text);
      ASSERT_TRUE(shot);
      EXPECT_GT(Painted(shot.get(), 0, 0, kWidth, kHeight), 30);
      // The whole frame is copied out, so that the two letters can be compared pixel by pixel
      // after both shots.
      std::vector<Rgba> pixels;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(At(shot.get(), x, y));
      images.push_back(pixels);
    }
    int differing = 0;
    // Counts pixels that clearly differ. More than 40 are needed, so smoothing noise around two
    // equal boxes isn't taken for a difference.
    for (size_t i = 0; i < images[0].size(); ++i) differing += !Near(images[0][i], images[1][i], 40);
    EXPECT_GT(differing, 40);
  }
}

TEST_F(SdlRenderBackendTest, MixedScriptsShareOneLine) {
  Vec2 latin = backend_->MeasureText("Stage", 24, false, "");
  Vec2 mixed = backend_->MeasureText("Stage 스테이지 ด่าน", 24, false, "");
  // The line goes on in Korean and Thai. If the letters of either were dropped or measured as
  // nothing, it would hardly be more than twice as wide as the first word.
  EXPECT_GT(mixed.x, latin.x * 2);
  TextDrawCommand text = Text("Stage 스테이지 ด่าน", 100, 60, 200, 60);
  SurfacePtr shot = TextFrame(text);
  ASSERT_TRUE(shot);
  // Something in each third of the line.
  EXPECT_GT(Painted(shot.get(), 0, 30, 66, 90), 10);
  // Thirds of the 200 pixel frame. The box is as wide as the frame, so the line is spread over it
  // and a script left blank would leave a gap.
  EXPECT_GT(Painted(shot.get(), 66, 30, 133, 90), 10);
  EXPECT_GT(Painted(shot.get(), 133, 30, 200, 90), 10);
}

TEST_F(SdlRenderBackendTest, TranslatesInputEvents) {
  // Takes the event by value, so the caller can change a field and push the same one again, as is
  // done below for touches, wheels and keys.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event e;
  std::vector<BackendEvent> events;
  backend_->PollEvents(events);  // whatever SDL had queued at start
  events.clear();

  SDL_zero(e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  push(e);
  e.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy of a touch
  // Must give no event of its own, as the finger events already report the touch; the table has a
  // single PointerDown at (10,20).
  push(e);
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 12;
  e.motion.y = 22;
  push(e);
  // SDL gives finger positions as fractions of the window, so they are scaled by 200 x 120: (0.5,
  // 0.25) becomes (100, 30).
  auto finger = [&push](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event f;
    SDL_zero(f);
    f.type = type;
    f.tfinger.touchId = 7;
    f.tfinger.fingerId = id;
    f.tfinger.x = x;
    f.tfinger.y = y;
    push(f);
  };
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.mouseX = 30;
  e.wheel.mouseY = 40;
  push(e);
  // The same amount in a flipped direction must come out with the opposite sign, -2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  push(e);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.y = 0;  // sideways only
  e.wheel.x = 1;
  push(e);
  // The mouse is pointer 0 and fingers count from 1. Finger 100 gets 1 and finger 200 gets 2; once
  // 100 lifts, 300 takes over 1 while 200 keeps 2, so a lift must not renumber the others.
  finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 200, 0.25f, 0.5f);
  finger(SDL_FINGERUP, 100, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 300, 1.0f, 1.0f);  // takes the freed first index
  finger(SDL_FINGERMOTION, 200, 0.1f, 0.1f);
  finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);  // never went down: dropped
  SDL_zero(e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  e.key.keysym.sym = SDLK_AC_BACK;
  push(e);
  // A held key repeats, and repeats must not go back again: of the three presses, two are
  // reported.
  e.key.repeat = 1;
  push(e);
  SDL_zero(e);
  e.type = SDL_QUIT;
  push(e);
  // Two requests to quit within one poll are reported as one.
  push(e);

  backend_->PollEvents(events);
  struct Want {
    BackendEventType type;
    float x, y;
    int pointer;
    // Has a default, so rows that aren't about the wheel can leave it out and still check that it
    // is zero.
    float wheel = 0;
  };
  const std::vector<Want> want = {
      {BackendEventType::PointerDown, 10, 20, 0},  {BackendEventType::PointerMove, 12, 22, 0},
      {BackendEventType::Wheel, 30, 40, 0, 2},     {BackendEventType::Wheel, 30, 40, 0, -2},
      {BackendEventType::PointerDown, 100, 30, 1}, {BackendEventType::PointerDown, 50, 60, 2},
      {BackendEventType::PointerUp, 100, 60, 1},   {BackendEventType::PointerDown, 200, 120, 1},
      {BackendEventType::PointerMove, 20, 12, 2},  {BackendEventType::Back, 0, 0, 0},
      {BackendEventType::Back, 0, 0, 0},           {BackendEventType::Quit, 0, 0, 0},
  };
  // Dropped events have no row, so one let through by mistake shows here before the rows are
  // compared.
  ASSERT_EQ(events.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, want[i].type);
    EXPECT_FLOAT_EQ(events[i].position.x, want[i].x);
    EXPECT_FLOAT_EQ(events[i].position.y, want[i].y);
    EXPECT_EQ(events[i].pointerId, want[i].pointer);
    EXPECT_FLOAT_EQ(events[i].wheel, want[i].wheel);
  }
}

}  // namespace
}  // namespace engine
