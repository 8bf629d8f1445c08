#pragma once

// Sizes of the pictures both back ends draw, read from the files without a
// rasteriser: an SVG's declared size, a PNG's header.

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine::drawing {

// The attribute text of the root <svg ...> start tag, skipping the XML
// declaration, comments and the doctype.
std::optional<std::string> SvgRootTag(const std::string& doc);
// The size the document declares: width/height, else the viewBox.
std::optional<Vec2> SvgDeclaredSize(const std::string& doc);
// The document with its root width/height set to the given pixels, and a
// viewBox added when it has none so that the drawing scales with them.
std::string SvgWithSize(const std::string& doc, Vec2 declared, int width, int height);
// The document showing only `part` of it (in its declared size's units),
// declared as that part's size: rasterised at the whole picture's scale,
// it is that part of the whole picture's pixels. Empty when the document
// has no root to change.
std::string SvgCut(const std::string& doc, Vec2 declared, Rect part);
// A PNG's pixel size from its header, without decoding it.
std::optional<Vec2> PngSize(const std::string& file);
bool ReadWholeFile(const std::string& file, std::string& out);
// The file of a content-relative picture, which content may name without
// its extension (.svg, then .png); empty when there is none.
std::string PictureFile(const std::string& contentDir, const std::string& picture);
// SVG sizes are rounded up to steps of 8 pixels for small pictures and of
// about a sixteenth of the size for large ones.
int SizeBucket(float pixels);

}  // namespace engine::drawing
