// Rasterises every SVG under a folder through SDL2_image (the same nanosvg path the game uses) and
// packs the results into one PNG, so art can be judged at the size it is actually shown.
//
// Build: g++ -std=c++20 tools/art/contact_sheet.cpp $(sdl2-config --cflags --libs) -lSDL2_image
//          -o /tmp/contact_sheet
// Run:   SDL_VIDEODRIVER=dummy /tmp/contact_sheet <folder> <scale> <out.png> [--width N] [--columns N]
//          [--pad N] [--bg RRGGBB] [--cell RRGGBB] [--match TEXT]
//
// Without --columns the tiles flow left to right and wrap at --width pixels; with --columns they sit
// in a uniform grid whose cell is the largest tile, which lines up families such as block hit points.
// --match keeps only files whose name contains TEXT (e.g. "normal_" or "_4."), so one family can be
// judged without the rest of the folder shifting the grid.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Options {
  std::filesystem::path folder;
  double scale = 1.0;
  std::string output;
  int sheetWidth = 1600;
  int columns = 0;
  int pad = 12;
  uint32_t background = 0x0b0c16;
  uint32_t cell = 0x1a1c2e;
  std::string match;
};

struct Tile {
  std::string path;
  SDL_Surface* surface = nullptr;
  int x = 0;
  int y = 0;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: contact_sheet <folder> <scale> <out.png> [--width N] [--columns N] [--pad N]\n"
               "                     [--bg RRGGBB] [--cell RRGGBB] [--match TEXT]\n");
}

bool ParseInt(const char* text, int minValue, int* out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < minValue || value > 100000) return false;
  *out = static_cast<int>(value);
  return true;
}

bool ParseColour(const char* text, uint32_t* out) {
  std::string s = text;
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  *out = static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
  return true;
}

bool ParseArgs(int argc, char** argv, Options* opt) {
  if (argc < 4) return false;
  opt->folder = argv[1];
  char* end = nullptr;
  opt->scale = std::strtod(argv[2], &end);
  if (end == argv[2] || *end != '\0' || !(opt->scale > 0.0) || opt->scale > 16.0) {
    std::fprintf(stderr, "contact_sheet: scale must be a number in (0, 16], got '%s'\n", argv[2]);
    return false;
  }
  opt->output = argv[3];
  for (int i = 4; i < argc; ++i) {
    std::string flag = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "contact_sheet: %s needs a value\n", flag.c_str());
      return false;
    }
    const char* value = argv[++i];
    bool ok = false;
    if (flag == "--width") {
      ok = ParseInt(value, 64, &opt->sheetWidth);
    } else if (flag == "--columns") {
      ok = ParseInt(value, 1, &opt->columns);
    } else if (flag == "--pad") {
      ok = ParseInt(value, 0, &opt->pad);
    } else if (flag == "--bg") {
      ok = ParseColour(value, &opt->background);
    } else if (flag == "--cell") {
      ok = ParseColour(value, &opt->cell);
    } else if (flag == "--match") {
      opt->match = value;
      ok = !opt->match.empty();
    } else {
      std::fprintf(stderr, "contact_sheet: unknown option %s\n", flag.c_str());
      return false;
    }
    if (!ok) {
      std::fprintf(stderr, "contact_sheet: bad value '%s' for %s\n", value, flag.c_str());
      return false;
    }
  }
  return true;
}

std::vector<std::string> FindSvgs(const std::filesystem::path& folder, const std::string& match) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    if (!match.empty() && entry.path().filename().string().find(match) == std::string::npos) continue;
    paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The native size comes from the file itself, so the first load is unscaled; the second one
// rasterises at the requested scale (nanosvg gives sharper edges than scaling a bitmap).
SDL_Surface* LoadScaled(const std::string& path, double scale) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    std::fprintf(stderr, "contact_sheet: cannot open %s: %s\n", path.c_str(), SDL_GetError());
    return nullptr;
  }
  SDL_Surface* native = IMG_LoadSizedSVG_RW(rw, 0, 0);
  if (!native) {
    std::fprintf(stderr, "contact_sheet: cannot rasterise %s: %s\n", path.c_str(), IMG_GetError());
    SDL_RWclose(rw);
    return nullptr;
  }
  int width = std::max(1, static_cast<int>(std::lround(native->w * scale)));
  int height = std::max(1, static_cast<int>(std::lround(native->h * scale)));
  SDL_FreeSurface(native);
  SDL_Surface* scaled = nullptr;
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) == 0) scaled = IMG_LoadSizedSVG_RW(rw, width, height);
  if (!scaled) std::fprintf(stderr, "contact_sheet: cannot rasterise %s at %.3f\n", path.c_str(), scale);
  SDL_RWclose(rw);
  return scaled;
}

// Places the tiles and returns the sheet size.
SDL_Point Layout(std::vector<Tile>& tiles, const Options& opt) {
  int sheetW = 0;
  int sheetH = 0;
  if (opt.columns > 0) {
    int cellW = 0;
    int cellH = 0;
    for (const Tile& t : tiles) {
      cellW = std::max(cellW, t.surface->w);
      cellH = std::max(cellH, t.surface->h);
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
      int col = static_cast<int>(i) % opt.columns;
      int row = static_cast<int>(i) / opt.columns;
      tiles[i].x = opt.pad + col * (cellW + opt.pad);
      tiles[i].y = opt.pad + row * (cellH + opt.pad);
      sheetW = std::max(sheetW, tiles[i].x + cellW + opt.pad);
      sheetH = std::max(sheetH, tiles[i].y + cellH + opt.pad);
    }
    return {sheetW, sheetH};
  }
  int x = opt.pad;
  int y = opt.pad;
  int rowH = 0;
  for (Tile& t : tiles) {
    if (x > opt.pad && x + t.surface->w + opt.pad > opt.sheetWidth) {
      x = opt.pad;
      y += rowH + opt.pad;
      rowH = 0;
    }
    t.x = x;
    t.y = y;
    x += t.surface->w + opt.pad;
    rowH = std::max(rowH, t.surface->h);
    sheetW = std::max(sheetW, x);
  }
  return {sheetW, y + rowH + opt.pad};
}

Uint32 MapColour(SDL_Surface* s, uint32_t rgb) {
  return SDL_MapRGB(s->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!ParseArgs(argc, argv, &opt)) {
    PrintUsage();
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(opt.folder, ec)) {
    std::fprintf(stderr, "contact_sheet: %s is not a folder\n", opt.folder.string().c_str());
    return 2;
  }
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "contact_sheet: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);

  int failures = 0;
  std::vector<Tile> tiles;
  for (const std::string& path : FindSvgs(opt.folder, opt.match)) {
    SDL_Surface* surface = LoadScaled(path, opt.scale);
    if (!surface) {
      ++failures;
      continue;
    }
    tiles.push_back({path, surface});
  }
  if (tiles.empty()) {
    std::fprintf(stderr, "contact_sheet: no loadable SVG under %s%s%s\n", opt.folder.string().c_str(),
                 opt.match.empty() ? "" : " matching ", opt.match.c_str());
    IMG_Quit();
    SDL_Quit();
    return 1;
  }

  SDL_Point size = Layout(tiles, opt);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) {
    std::fprintf(stderr, "contact_sheet: cannot create a %dx%d sheet: %s\n", size.x, size.y, SDL_GetError());
    return 1;
  }
  SDL_FillRect(sheet, nullptr, MapColour(sheet, opt.background));
  for (Tile& t : tiles) {
    // A slightly lighter cell shows the tile's bounds, which matters for sprites that are mostly
    // transparent (frames, arrows).
    SDL_Rect dst{t.x, t.y, t.surface->w, t.surface->h};
    SDL_FillRect(sheet, &dst, MapColour(sheet, opt.cell));
    SDL_SetSurfaceBlendMode(t.surface, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(t.surface, nullptr, sheet, &dst);
    std::printf("%5d %5d %5d %5d  %s\n", t.x, t.y, t.surface->w, t.surface->h, t.path.c_str());
    SDL_FreeSurface(t.surface);
    t.surface = nullptr;
  }

  int rc = failures > 0 ? 1 : 0;
  if (IMG_SavePNG(sheet, opt.output.c_str()) != 0) {
    std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", opt.output.c_str(), IMG_GetError());
    rc = 1;
  } else {
    std::printf("wrote %s (%dx%d, %zu tiles, %d failed)\n", opt.output.c_str(), size.x, size.y, tiles.size(),
                failures);
  }
  SDL_FreeSurface(sheet);
  IMG_Quit();
  SDL_Quit();
  return rc;
}
