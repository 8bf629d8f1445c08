// Draws SVG pictures at given places into one PNG, through SDL2_image like the game, so assembled
// sprites (the boss and character parts) and whole mock boards can be judged before any code uses them.
//
// Build: g++ -std=c++20 tools/art/compose.cpp $(sdl2-config --cflags --libs) -lSDL2_image -o /tmp/compose
// Run:   SDL_VIDEODRIVER=dummy /tmp/compose <layout.txt> <out.png> [--root DIR] [--scale S]
//
// The layout is plain text, one command a line, '#' starts a comment; units are canvas units:
//   canvas W H [RRGGBB]                      size and background (first command)
//   rect X Y W H RRGGBB [alpha=A]            a plain rectangle
//   image PATH X Y W H [options]             a picture in the rectangle (PATH relative to --root;
//                                            .svg is rasterised at that size, other images scaled)
// Image options: rot=DEG (about pivot, default the centre), pivot=PX,PY (relative to X Y),
// tint=RRGGBB (multiplies, as the game's image colour does), alpha=A, fillh=F (keep the left part),
// fillv=F (keep the bottom part), flip=h.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// main fills Args from the command line, starts SDL and calls Run, which splits the layout into
// words line by line and passes them to a Composer method. The Composer holds the one surface and
// its software renderer, so canvas has to come before any drawing, and later commands paint over
// earlier ones. A command that fails reports through Fail and returns false, and Run stops there,
// so the PNG is written only after every line has succeeded. Coordinates stay in canvas units
// until Px or a multiplication by scale turns them into pixels.
struct Args {
  std::string layout;
  std::string output;
  std::string root = ".";
  double scale = 1.0;
};

// Takes six hex digits with an optional leading '#': ff8000 gives 255, 128, 0. On failure the
// output keeps its old value.
bool ParseColour(const std::string& text, SDL_Color* out) {
  std::string s = text;
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  unsigned long v = std::strtoul(s.c_str(), nullptr, 16);
  *out = SDL_Color{Uint8((v >> 16) & 0xff), Uint8((v >> 8) & 0xff), Uint8(v & 0xff), 255};
  return true;
}

// The whole text must be one finite number, so "12px", "" and "inf" are refused and the caller's
// default stays in place.
bool ParseNumber(const std::string& text, double* out) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

struct Composer {
  double scale = 1.0;
  std::string root;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string where;  // "layout.txt:12" for messages

  // The renderer goes first because it draws into the surface. As the Composer is local to Run,
  // this also covers the early returns and happens before main calls SDL_Quit.
  ~Composer() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // Returns false so that a command can report and give up in one statement.
  bool Fail(const std::string& message) const {
    std::fprintf(stderr, "compose: %s: %s\n", where.c_str(), message.c_str());
    return false;
  }

  int Px(double units) const { return static_cast<int>(std::lround(units * scale)); }

  bool Canvas(const std::vector<std::string>& w) {
    if (surface) return Fail("canvas given twice");
    double cw = 0, ch = 0;
    // The upper limit is tested on the doubles, before Px converts them to int.
    if (w.size() < 3 || !ParseNumber(w[1], &cw) || !ParseNumber(w[2], &ch) || cw < 1 || ch < 1 ||
        cw * scale > 16384 || ch * scale > 16384)
      return Fail("canvas needs a width and a height (1 to 16384 pixels after scaling)");
    SDL_Color bg{11, 12, 22, 255};
    if (w.size() > 3 && !ParseColour(w[3], &bg)) return Fail("bad background colour '" + w[3] + "'");
    surface = SDL_CreateRGBSurfaceWithFormat(0, Px(cw), Px(ch), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Fail(std::string("cannot create the canvas: ") + SDL_GetError());
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return Fail(std::string("cannot draw on the canvas: ") + SDL_GetError());
    // Fills ignore alpha unless the renderer blends; the alpha option of rect depends on this.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    return true;
  }

  // The index first is where X stands: 1 for rect, 2 for image, whose path comes before it.
  bool Box(const std::vector<std::string>& w, double* x, double* y, double* bw, double* bh, size_t first) {
    if (w.size() < first + 4 || !ParseNumber(w[first], x) || !ParseNumber(w[first + 1], y) ||
        !ParseNumber(w[first + 2], bw) || !ParseNumber(w[first + 3], bh) || *bw <= 0 || *bh <= 0)
      return Fail("needs X Y W H with a positive size");
    return true;
  }

  bool Rect(const std::vector<std::string>& w) {
    double x, y, bw, bh;
    if (!Box(w, &x, &y, &bw, &bh, 1)) return false;
    SDL_Color c;
    if (w.size() < 6 || !ParseColour(w[5], &c)) return Fail("rect needs a colour RRGGBB");
    double alpha = 1;
    for (size_t i = 6; i < w.size(); ++i) {
      if (w[i].rfind("alpha=", 0) != 0 || !ParseNumber(w[i].substr(6), &alpha))
        return Fail("bad option " + w[i]);
    }
    // Alpha is clamped before the conversion, as a value above 255 would wrap in a Uint8; 0.5
    // gives 128.
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b,
                           Uint8(std::lround(255 * std::min(1.0, std::max(0.0, alpha)))));
    // The size is the difference of two rounded edges, so neighbours meet without gap or overlap.
    // At scale 1.5, X=1 W=1 covers pixel 2 up to 3, and a rectangle at X=2 starts at 3.
    SDL_Rect r{Px(x), Px(y), Px(x + bw) - Px(x), Px(y + bh) - Px(y)};
    SDL_RenderFillRect(renderer, &r);
    return true;
  }

  bool Image(const std::vector<std::string>& w) {
    if (w.size() < 6) return Fail("image needs PATH X Y W H");
    double x, y, bw, bh;
    if (!Box(w, &x, &y, &bw, &bh, 2)) return false;
    // The default pivot is the centre of the full rectangle, in canvas units, whatever the fill
    // options keep.
    double rot = 0, alpha = 1, fillH = 1, fillV = 1, pivotX = bw / 2, pivotY = bh / 2;
    bool flip = false;
    SDL_Color tint{255, 255, 255, 255};
    for (size_t i = 6; i < w.size(); ++i) {
      const std::string& o = w[i];
      size_t eq = o.find('=');
      // A word without '=' becomes a key with an empty value, so a bare "flip" is refused below.
      std::string key = o.substr(0, eq), value = eq == std::string::npos ? "" : o.substr(eq + 1);
      bool ok = true;
      if (key == "rot") {
        ok = ParseNumber(value, &rot);
      } else if (key == "alpha") {
        ok = ParseNumber(value, &alpha);
      } else if (key == "fillh") {
        ok = ParseNumber(value, &fillH) && fillH >= 0 && fillH <= 1;
      } else if (key == "fillv") {
        ok = ParseNumber(value, &fillV) && fillV >= 0 && fillV <= 1;
      } else if (key == "tint") {
        ok = ParseColour(value, &tint);
      } else if (key == "flip") {
        ok = value == "h";
        flip = ok;
      } else if (key == "pivot") {
        size_t comma = value.find(',');
        ok = comma != std::string::npos && ParseNumber(value.substr(0, comma), &pivotX) &&
             ParseNumber(value.substr(comma + 1), &pivotY);
      } else {
        ok = false;
      }
      // Options are checked before the file is opened, so nothing has to be released here.
      if (!ok) return Fail("bad option " + o);
    }
    std::string file = root + "/" + w[1];
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return Fail("cannot open " + file);
    int pw = std::max(1, Px(bw)), ph = std::max(1, Px(bh));
    // Screenshots (PNG) may be laid out too, e.g. to put several frames side by side.
    bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    // The 0 tells IMG_Load_RW to leave the stream open, so the one SDL_RWclose below serves both
    // loaders.
    SDL_Surface* picture = svg ? IMG_LoadSizedSVG_RW(rw, pw, ph) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!picture) return Fail("cannot rasterise " + file + ": " + IMG_GetError());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    // Read before the surface is freed. For a PNG this is the file's own size, not pw by ph, and
    // the source rectangle needs that one.
    int tw = picture->w, th = picture->h;
    SDL_FreeSurface(picture);
    if (!texture) return Fail(std::string("cannot make a texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, Uint8(std::lround(255 * std::min(1.0, std::max(0.0, alpha)))));
    SDL_Rect src{0, 0, tw, th};
    SDL_FRect dst{float(x * scale), float(y * scale), float(bw * scale), float(bh * scale)};
    if (fillH < 1) {
      // Source and target shrink by the same share, so the picture is cut, not squeezed: with tw
      // 200 and fillh=0.25, 50 columns fill a quarter of the width.
      src.w = static_cast<int>(std::lround(tw * fillH));
      dst.w = float(bw * scale * fillH);
    }
    if (fillV < 1) {
      int keep = static_cast<int>(std::lround(th * fillV));
      // Keeping the bottom means starting lower in the source and moving the target's top down to
      // match. With th 100 and fillv=0.3, rows 70 to 99 are drawn and the bottom edge stays put.
      src.y = th - keep;
      src.h = keep;
      dst.y += float(bh * scale * (1 - fillV));
      dst.h = float(bh * scale * fillV);
    }
    SDL_FPoint centre{float(pivotX * scale), float(pivotY * scale)};
    // A fill of 0, or one that rounds to no pixels, draws nothing yet counts as success.
    if (src.w > 0 && src.h > 0)
      SDL_RenderCopyExF(renderer, texture, &src, &dst, rot, &centre,
                        flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_DestroyTexture(texture);
    return true;
  }
};

bool Run(const Args& args) {
  std::ifstream in(args.layout);
  if (!in) {
    std::fprintf(stderr, "compose: cannot read %s\n", args.layout.c_str());
    return false;
  }
  Composer c;
  c.scale = args.scale;
  c.root = args.root;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so messages give the line number an editor shows.
    ++number;
    c.where = args.layout + ":" + std::to_string(number);
    size_t hash = line.find('#');
    // A '#' inside a word is kept, so tint=#ff8000 works, while a separate word #ff8000 is cut off
    // as a comment.
    if (hash != std::string::npos && (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t'))
      line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    // Words split at white space and there is no quoting, so an image path cannot contain a space.
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    // Rect and Image use the renderer without checking it; this test is what guarantees that it
    // exists.
    if (w[0] != "canvas" && !c.surface) return c.Fail("the first command must be canvas");
    bool ok = w[0] == "canvas"  ? c.Canvas(w)
              : w[0] == "rect"  ? c.Rect(w)
              : w[0] == "image" ? c.Image(w)
                                : c.Fail("unknown command '" + w[0] + "'");
    if (!ok) return false;
  }
  // Reached by a layout that holds only blank lines and comments.
  if (!c.surface) {
    std::fprintf(stderr, "compose: %s has no canvas\n", args.layout.c_str());
    return false;
  }
  // SDL may queue drawing commands, and presenting carries them out, so this must precede the save
  // from the surface.
  SDL_RenderPresent(c.renderer);
  if (IMG_SavePNG(c.surface, args.output.c_str()) != 0) {
    std::fprintf(stderr, "compose: cannot write %s: %s\n", args.output.c_str(), IMG_GetError());
    return false;
  }
  std::printf("wrote %s (%dx%d)\n", args.output.c_str(), c.surface->w, c.surface->h);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (argc < 3) {
    std::fprintf(stderr, "usage: compose <layout.txt> <out.png> [--root DIR] [--scale S]\n");
    return 2;
  }
  args.layout = argv[1];
  args.output = argv[2];
  // Options come in pairs of flag and value, hence the step of 2; a repeated flag overrides the
  // earlier one.
  for (int i = 3; i < argc; i += 2) {
    std::string flag = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "compose: %s needs a value\n", flag.c_str());
      return 2;
    }
    if (flag == "--root") {
      args.root = argv[i + 1];
    } else if (flag == "--scale") {
      if (!ParseNumber(argv[i + 1], &args.scale) || !(args.scale > 0) || args.scale > 16) {
        std::fprintf(stderr, "compose: scale must be a number in (0, 16], got '%s'\n", argv[i + 1]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "compose: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  // No subsystem is asked for, as the drawing goes to a surface in memory and needs no window.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "compose: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  bool ok = Run(args);
  IMG_Quit();
  SDL_Quit();
  // The exit code is 1 for a failed run, while the returns of 2 above mean a bad command line.
  return ok ? 0 : 1;
}
