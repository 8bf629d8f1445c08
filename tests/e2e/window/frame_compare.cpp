// frame_compare REFERENCE PICTURE [X,Y [SAVE.png]]
// Compares a frame the game showed in a window (PNG, or the XWD screen file
// an Xvfb -fbdir server keeps) with the headless frame of the same run.
// Passes when the picture is not blank and differs from the reference by no
// more than a renderer's filtering does: a small mean difference and few
// pixels that differ a lot. X,Y picks the reference-sized part of a larger
// picture (a window on a screen), and SAVE.png keeps that part to look at.
// Prints the figures either way.

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB per pixel, rows from the top
};

bool LoadPng(const std::string& path, Frame& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    std::fprintf(stderr, "frame_compare: cannot read %s: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return false;
  out.width = s->w;
  out.height = s->h;
  out.rgb.resize(size_t(s->w) * size_t(s->h));
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* p = row + 4 * x;
      out.rgb[size_t(y) * size_t(s->w) + size_t(x)] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  }
  SDL_FreeSurface(s);
  return true;
}

uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

int Shift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// The X window dump format, as Xvfb keeps its screen: a big-endian header,
// the window name, a colour map, then the pixels (32-bit true colour here).
bool LoadXwd(const std::string& path, Frame& out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 100) {
    std::fprintf(stderr, "frame_compare: %s is not a screen dump\n", path.c_str());
    return false;
  }
  uint32_t headerSize = Be32(d, 0), version = Be32(d, 4), format = Be32(d, 8);
  uint32_t width = Be32(d, 16), height = Be32(d, 20), byteOrder = Be32(d, 28);
  uint32_t bpp = Be32(d, 44), bytesPerLine = Be32(d, 48);
  uint32_t red = Be32(d, 56), green = Be32(d, 60), blue = Be32(d, 64), colours = Be32(d, 76);
  if (version != 7 || format != 2 || bpp != 32 || width == 0 || height == 0 || width > 16384 ||
      height > 16384) {
    std::fprintf(stderr, "frame_compare: %s is not a 32-bit screen dump\n", path.c_str());
    return false;
  }
  size_t pixels = size_t(headerSize) + size_t(colours) * 12;
  if (d.size() < pixels + size_t(bytesPerLine) * height) {
    std::fprintf(stderr, "frame_compare: %s is cut short\n", path.c_str());
    return false;
  }
  out.width = int(width);
  out.height = int(height);
  out.rgb.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = pixels + size_t(y) * bytesPerLine + size_t(x) * 4;
      uint32_t v = byteOrder == 0 ? uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
                                        uint32_t(d[at + 3]) << 24
                                  : Be32(d, at);
      uint32_t r = (v & red) >> Shift(red), g = (v & green) >> Shift(green), b = (v & blue) >> Shift(blue);
      out.rgb[size_t(y) * width + x] = r << 16 | g << 8 | b;
    }
  }
  return true;
}

bool Load(const std::string& path, Frame& out) {
  bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
  return png ? LoadPng(path, out) : LoadXwd(path, out);
}

void Save(const Frame& f, const char* path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, f.width, f.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  for (int y = 0; y < f.height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < f.width; ++x) {
      uint32_t c = f.rgb[size_t(y) * size_t(f.width) + size_t(x)];
      uint8_t* p = row + 4 * x;
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
      p[3] = 255;
    }
  }
  if (IMG_SavePNG(s, path) != 0) std::fprintf(stderr, "frame_compare: cannot write %s\n", path);
  SDL_FreeSurface(s);
}

int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xff); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: frame_compare REFERENCE.png PICTURE.(png|xwd) [X,Y [SAVE.png]]\n");
    return 2;
  }
  Frame ref, pic;
  if (!Load(argv[1], ref) || !Load(argv[2], pic)) return 2;
  if (argc >= 4) {
    int x = 0, y = 0;
    if (std::sscanf(argv[3], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x + ref.width > pic.width ||
        y + ref.height > pic.height) {
      std::printf("FAIL: a %dx%d part at %s does not fit in the %dx%d picture\n", ref.width, ref.height,
                  argv[3], pic.width, pic.height);
      return 1;
    }
    Frame part;
    part.width = ref.width;
    part.height = ref.height;
    for (int row = 0; row < ref.height; ++row)
      for (int col = 0; col < ref.width; ++col)
        part.rgb.push_back(pic.rgb[size_t(y + row) * size_t(pic.width) + size_t(x + col)]);
    pic = std::move(part);
    if (argc == 5) Save(pic, argv[4]);
  }
  if (ref.width != pic.width || ref.height != pic.height) {
    std::printf("FAIL: sizes differ: %dx%d against %dx%d\n", pic.width, pic.height, ref.width, ref.height);
    return 1;
  }
  // Blank: one colour covers nearly everything (a black or cleared window).
  std::map<uint32_t, size_t> counts;
  for (uint32_t c : pic.rgb) ++counts[c];
  size_t most = 0;
  for (auto& [colour, n] : counts) most = std::max(most, n);
  double commonest = double(most) / double(pic.rgb.size());

  double sum = 0;
  size_t far = 0;
  for (size_t i = 0; i < pic.rgb.size(); ++i) {
    int worst = 0;
    for (int shift : {16, 8, 0}) {
      int diff = std::abs(Channel(pic.rgb[i], shift) - Channel(ref.rgb[i], shift));
      sum += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 64) ++far;
  }
  double mean = sum / (3.0 * double(pic.rgb.size()));
  double farShare = double(far) / double(pic.rgb.size());
  std::printf("mean difference %.2f, pixels far off %.2f%%, commonest colour %.1f%%, %zu colours\n", mean,
              100.0 * farShare, 100.0 * commonest, counts.size());
  if (commonest > 0.98 || counts.size() < 16) {
    std::printf("FAIL: the picture is blank\n");
    return 1;
  }
  // Linear filtering and a different blender move edges by a pixel and
  // shades by a few levels; a missing layer or a popup moves far more.
  if (mean > 6.0 || farShare > 0.03) {
    std::printf("FAIL: the picture is not the reference frame\n");
    return 1;
  }
  return 0;
}
