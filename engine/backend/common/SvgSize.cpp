/*
 * Reads the size of SVG and PNG pictures from their headers, rewrites the root tag of an SVG so
 * that it rasterises at another size or shows only a part, and finds and loads picture files. The
 * SVG functions work on text, without an XML parser: SvgRootTag extracts the root's attribute
 * text, FindAttribute locates values in it, and SetAttribute edits a copy that is spliced back
 * into the document. Failures come back as an empty optional, an empty string, false or the
 * unchanged document, depending on the function.
 */
#include "engine/backend/common/SvgSize.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <vector>

#include "engine/backend/common/FontChoice.h"

namespace engine::drawing {

// The attribute text of the root <svg ...> start tag, skipping the XML
// declaration, comments and the doctype.
std::optional<std::string> SvgRootTag(const std::string& doc) {
  size_t pos = 0;
  while ((pos = doc.find('<', pos)) != std::string::npos) {
    // Comments must be tested before the general "<!" case, which stops at the first '>': in "<!--
    // a > b -->" that would end the skip inside the comment.
    if (doc.compare(pos, 4, "<!--") == 0) {
      pos = doc.find("-->", pos + 4);
      if (pos == std::string::npos) return std::nullopt;
      pos += 3;
      continue;
    }
    if (doc.compare(pos, 2, "<?") == 0 || doc.compare(pos, 2, "<!") == 0) {
      pos = doc.find('>', pos);
      if (pos == std::string::npos) return std::nullopt;
      ++pos;
      continue;
    }
    size_t nameEnd = doc.find_first_of(" \t\r\n/>", pos + 1);
    if (nameEnd == std::string::npos) return std::nullopt;
    std::string name = doc.substr(pos + 1, nameEnd - pos - 1);
    // Accepts a namespace prefix, as in "svg:svg". Any other root element means the document is
    // not an SVG.
    if (name != "svg" && (name.size() < 4 || name.compare(name.size() - 4, 4, ":svg") != 0))
      return std::nullopt;
    // Tracks quotes so that a '>' inside an attribute value does not end the tag. The returned
    // text starts right after the element name and keeps the final '/' of a self-closing tag.
    char quote = 0;
    for (size_t i = nameEnd; i < doc.size(); ++i) {
      char c = doc[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return doc.substr(nameEnd, i - nameEnd);
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// The offsets hold only for the tag text that was searched; any edit to it makes them stale.
struct SvgAttribute {
  size_t nameBegin = 0, valueBegin = 0, valueEnd = 0;  // offsets into the tag text
  std::string value;
};

// Steps through the attributes one by one instead of searching for the name, so "width" does not
// match inside "stroke-width" or inside a value. Names are compared with case.
std::optional<SvgAttribute> FindAttribute(const std::string& tag, const std::string& wanted) {
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    size_t nameBegin = i;
    while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i])) &&
           tag[i] != '/')
      ++i;
    std::string name = tag.substr(nameBegin, i - nameBegin);
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    // A name without a value, or a lone '/', is passed over; the increment keeps the loop moving
    // when no name was read.
    if (i >= tag.size() || tag[i] != '=') {
      ++i;
      continue;
    }
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    // An unquoted or unterminated value ends the search, since where the next attribute begins is
    // then unknown.
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    char quote = tag[i++];
    size_t valueBegin = i;
    size_t valueEnd = tag.find(quote, i);
    if (valueEnd == std::string::npos) return std::nullopt;
    i = valueEnd + 1;
    if (name == wanted)
      return SvgAttribute{nameBegin, valueBegin, valueEnd, tag.substr(valueBegin, valueEnd - valueBegin)};
  }
  return std::nullopt;
}

// A length in pixels; relative units have no size of their own.
std::optional<float> SvgLength(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  float v = std::strtof(begin, &end);
  // Written as !(v > 0) so that NaN is refused along with zero and negative lengths.
  if (end == begin || !(v > 0) || !std::isfinite(v)) return std::nullopt;
  std::string unit = Lower(std::string(end));
  unit.erase(std::remove_if(unit.begin(), unit.end(),
                            [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
             unit.end());
  // 96 pixels to the inch, as the rasteriser counts them.
  if (unit.empty() || unit == "px") return v;
  // So 72pt, 6pc, 1in and 25.4mm each come to 96 pixels. Units not listed, such as % and em, give
  // nothing, and the caller treats the attribute as absent.
  if (unit == "pt") return v * 96.0f / 72.0f;
  if (unit == "pc") return v * 16.0f;
  if (unit == "in") return v * 96.0f;
  if (unit == "mm") return v * 96.0f / 25.4f;
  if (unit == "cm") return v * 96.0f / 2.54f;
  return std::nullopt;
}

std::optional<Rect> SvgViewBox(const std::string& tag) {
  auto attr = FindAttribute(tag, "viewBox");
  if (!attr) return std::nullopt;
  std::string v = attr->value;
  // Commas and spaces both separate the numbers, so "0,0,24,24" and "0 0 24 24" read alike. The
  // origin may be negative; the width and height must be positive.
  std::replace(v.begin(), v.end(), ',', ' ');
  std::istringstream in(v);
  float x, y, w, h;
  if (!(in >> x >> y >> w >> h) || !(w > 0) || !(h > 0)) return std::nullopt;
  return Rect{x, y, w, h};
}

std::optional<Vec2> SvgViewBoxSize(const std::string& tag) {
  auto box = SvgViewBox(tag);
  if (!box) return std::nullopt;
  return Vec2{box->w, box->h};
}

void SetAttribute(std::string& tag, const std::string& name, const std::string& value) {
  if (auto a = FindAttribute(tag, name)) {
    tag.replace(a->valueBegin, a->valueEnd - a->valueBegin, value);
  } else {
    // Inserting at the front with a leading space keeps the attribute apart from the element name
    // and ahead of a self-closing '/'.
    tag.insert(0, " " + name + "=\"" + value + "\"");
  }
}

std::string SvgNumber(float v) {
  std::ostringstream out;
  // The classic locale keeps the decimal point a '.' and adds no digit grouping; nine significant
  // digits are enough to carry a float through text unchanged.
  out.imbue(std::locale::classic());
  out.precision(9);
  out << v;
  return out.str();
}

}  // namespace

// The size the document declares: width/height, else the viewBox.
std::optional<Vec2> SvgDeclaredSize(const std::string& doc) {
  auto tag = SvgRootTag(doc);
  if (!tag) return std::nullopt;
  std::optional<float> w, h;
  if (auto a = FindAttribute(*tag, "width")) w = SvgLength(a->value);
  if (auto a = FindAttribute(*tag, "height")) h = SvgLength(a->value);
  auto box = SvgViewBoxSize(*tag);
  if (w && h) return Vec2{*w, *h};
  if (box) {
    // One missing side follows from the viewBox's proportions: width 48 with a 24 x 12 viewBox
    // gives height 24.
    if (w) return Vec2{*w, *w * box->y / box->x};
    if (h) return Vec2{*h * box->x / box->y, *h};
    return *box;
  }
  return std::nullopt;
}

// The document with its root width/height set to the given pixels, and a
// viewBox added when it has none so that the drawing scales with them.
std::string SvgWithSize(const std::string& doc, Vec2 declared, int width, int height) {
  auto tag = SvgRootTag(doc);
  if (!tag) return doc;
  size_t tagStart = doc.find(*tag);
  std::string newTag = *tag;
  // A viewBox that cannot be parsed counts as missing too, and its value is overwritten.
  if (!SvgViewBoxSize(newTag)) {
    std::ostringstream box;
    box << "0 0 " << declared.x << ' ' << declared.y;
    SetAttribute(newTag, "viewBox", box.str());
  }
  SetAttribute(newTag, "width", std::to_string(width));
  SetAttribute(newTag, "height", std::to_string(height));
  return doc.substr(0, tagStart) + newTag + doc.substr(tagStart + tag->size());
}

// Makes a document that shows only `part`, given in units of the declared size, by turning that
// rectangle into a new viewBox. Returns an empty string when there is no root tag or the declared
// size is not positive.
std::string SvgCut(const std::string& doc, Vec2 declared, Rect part) {
  auto tag = SvgRootTag(doc);
  if (!tag || !(declared.x > 0) || !(declared.y > 0)) return {};
  // Where the declared area's user units come from: the viewBox, fitted
  // to the declared size as its preserveAspectRatio says. Without one the
  // rasteriser stretches the viewBox over the declared size.
  Rect box = SvgViewBox(*tag).value_or(Rect{0, 0, declared.x, declared.y});
  float sx = declared.x / box.w, sy = declared.y / box.h, tx = 0, ty = 0;
  std::string fit = "none";
  if (auto a = FindAttribute(*tag, "preserveAspectRatio")) fit = a->value;
  if (fit.find("none") == std::string::npos) {
    // "slice" covers the declared area with the larger scale, anything else fits inside it with
    // the smaller. With 100 x 50 declared and a 10 x 10 viewBox, fitting gives s = 5, leaves 50
    // spare across, and centring makes tx 25.
    float s = fit.find("slice") != std::string::npos ? std::max(sx, sy) : std::min(sx, sy);
    auto offset = [&fit](const char* min, const char* max, float spare) {
      // Under "slice" the spare is zero or negative, so the same arithmetic shifts the overflowing
      // side outwards.
      if (fit.find(min) != std::string::npos) return 0.0f;
      if (fit.find(max) != std::string::npos) return spare;
      return spare * 0.5f;
    };
    tx = offset("xMin", "xMax", declared.x - box.w * s);
    ty = offset("YMin", "YMax", declared.y - box.h * s);
    sx = sy = s;
  }
  // Inverts the mapping declared = (user - box origin) * scale + offset. In the example above,
  // part.x = 25 lands on user x = 0, and a part 50 wide spans 10 user units.
  Rect user{box.x + (part.x - tx) / sx, box.y + (part.y - ty) / sy, part.w / sx, part.h / sy};

  size_t tagStart = doc.find(*tag);
  std::string newTag = *tag;
  SetAttribute(
      newTag, "viewBox",
      SvgNumber(user.x) + ' ' + SvgNumber(user.y) + ' ' + SvgNumber(user.w) + ' ' + SvgNumber(user.h));
  // The part keeps the mapping worked out above, stretched or not.
  SetAttribute(newTag, "preserveAspectRatio", "none");
  SetAttribute(newTag, "width", SvgNumber(part.w));
  SetAttribute(newTag, "height", SvgNumber(part.h));
  return doc.substr(0, tagStart) + newTag + doc.substr(tagStart + tag->size());
}

// A PNG's pixel size from its header, without decoding it.
std::optional<Vec2> PngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // Enough for the 8-byte signature, the first chunk's length and type, and the width and height
  // at offsets 16 and 20, both big-endian. A shorter file fails the read.
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
  auto be32 = [&h](int at) {
    return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) |
           uint32_t(h[at + 3]);
  };
  uint32_t w = be32(16), ht = be32(20);
  if (w == 0 || ht == 0) return std::nullopt;
  return Vec2{float(w), float(ht)};
}

bool ReadWholeFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  // An empty file counts as success with empty text; `out` is left untouched when the file cannot
  // be opened.
  return !in.bad();
}

// SVG sizes are rounded up to steps of 8 pixels for small pictures and of
// about a sixteenth of the size for large ones.
int SizeBucket(float pixels) {
  // The small tolerance keeps rounding noise from pushing a size into the next step: 64.0005 still
  // counts as 64.
  int n = std::max(1, int(std::ceil(pixels - 1e-3f)));
  int pow2 = 1;
  while (pow2 < n) pow2 <<= 1;
  // The step is 8 up to 128 pixels and doubles with each further power of two: 100 becomes 104,
  // and 300, with pow2 512 and step 32, becomes 320.
  int step = std::max(8, pow2 / 16);
  return (n + step - 1) / step * step;
}

std::string PictureFile(const std::string& contentDir, const std::string& picture) {
  namespace fs = std::filesystem;
  fs::path base = fs::path(contentDir) / picture;
  std::vector<fs::path> candidates{base};
  // A name without an extension is tried as it stands, then as .svg, then as .png, so the vector
  // file wins when both exist.
  if (!base.has_extension()) {
    candidates.push_back(fs::path(base.string() + ".svg"));
    candidates.push_back(fs::path(base.string() + ".png"));
  }
  // With an error code, a path that cannot be examined is passed over instead of throwing.
  std::error_code error;
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate, error)) return candidate.string();
  return {};
}

}  // namespace engine::drawing
