/*
 * Turns images and text on objects into draw commands for the frame's record. Each Draw leaves
 * early when nothing would show, works out its rectangle in local units, and sends it through
 * Place, which gives the pixel centre, size and angle. Image trims the rectangle and the picture
 * coordinates together before that step. Text sizes its font after it and breaks lines against the
 * pixel width, keeping the last result in mutable members because drawing is const.
 */
#include "engine/render/Graphic.h"

#include "engine/render/TextWrap.h"

#include <cmath>
#include <utility>

#include "engine/core/Object.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
std::string& LanguageHintStorage() {
  static std::string hint;
  return hint;
}

// Where an object's rectangle lands on screen.
struct ScreenRect {
  PixelPoint center;
  float width, height, angle;
  bool flipX;
};

// The determinant's sign tells a mirrored matrix from a turned one. A plain mirror with a = -1, d
// = 1 and b = c = 0 reads as turn 0 with flipX set. The angle is negated on return because world y
// runs up and pixel y runs down.
ScreenRect Place(const Object& o, const ViewportMapping& mapping, Rect local) {
  Affine2 m = o.WorldMatrix();
  float ppu = mapping.PixelsPerWorldUnit();
  float sx = m.ScaleX(), sy = m.ScaleY();
  bool mirrored = (m.a * m.d - m.b * m.c) < 0;
  // The back end flips the picture before turning it, so a mirrored matrix
  // is read as a flip along the local x axis followed by a turn.
  float turn = mirrored ? std::atan2(-m.b, -m.a) * kRadToDeg : m.RotationDeg();
  return {mapping.ToPixels(m.Apply(local.Center())), local.w * sx * ppu, local.h * sy * ppu, -turn, mirrored};
}
}  // namespace

Image* AddPicture(Object& object, const std::string& picture, Color color) {
  auto* image = object.AddComponent<Image>();
  image->SetPicture(picture);
  image->SetColor(color);
  image->SetRaycastTarget(false);
  return image;
}

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

void Image::SetNativeSize() {
  RenderBackend* backend = Renderer::ActiveBackend();
  // Without a live renderer there is nobody to ask for the size, so the rectangle stays as it is.
  if (!backend || picture_.empty()) return;
  if (auto size = backend->PictureNativeSize(picture_)) GetObject().SetSize(*size);
}

void Image::Draw(DrawContext& context) const {
  Color color = GetColor();
  if (color.a <= 0) return;
  Rect r = GetObject().LocalRect();
  if (r.w == 0 || r.h == 0) return;
  ImageDrawCommand cmd;
  cmd.picture = picture_;
  cmd.color = color;

  // Fitting comes before filling, so the fill is a share of the fitted picture and not of the
  // object's rectangle. A 50x50 picture in a 200x100 rectangle has aspect 1 against 2, so the
  // width becomes 100 and x moves in by 50 to keep the centre.
  if (preserveAspect_ && !picture_.empty()) {
    if (auto native = context.Backend().PictureNativeSize(picture_);
        native && native->x > 0 && native->y > 0) {
      float aspect = native->x / native->y;
      Vec2 c = r.Center();
      if (r.w / r.h > aspect) {
        r.w = r.h * aspect;
      } else {
        r.h = r.w / aspect;
      }
      r.x = c.x - r.w * 0.5f;
      r.y = c.y - r.h * 0.5f;
    }
  }

  // Fill: keep the part of the rectangle (and of the picture) that is filled.
  float fill = fillMethod_ == FillMethod::None ? 1.0f : fillAmount_;
  if (fill <= 0) return;
  // The rectangle and picture coordinates are cut by the same share, so the picture is cropped and
  // not squeezed. At fill 0.25 on a width of 200, Start keeps 50 units and ends at u1 = 0.25; End
  // moves x by 150 and begins at u0 = 0.75.
  if (fillMethod_ == FillMethod::Horizontal) {
    float w = r.w * fill;
    if (fillOrigin_ == FillOrigin::Start) {
      cmd.u1 = fill;
    } else {
      r.x += r.w - w;
      cmd.u0 = 1 - fill;
    }
    r.w = w;
  } else if (fillMethod_ == FillMethod::Vertical) {
    float h = r.h * fill;
    if (fillOrigin_ == FillOrigin::Start) {
      cmd.v0 = 1 - fill;  // picture rows run top-down
    } else {
      r.y += r.h - h;
      cmd.v1 = fill;
    }
    r.h = h;
  }

  ScreenRect s = Place(GetObject(), context.Mapping(), r);
  cmd.center = s.center;
  cmd.width = s.width;
  cmd.height = s.height;
  cmd.angleDegrees = s.angle;
  cmd.flipX = s.flipX;
  context.DrawImage(std::move(cmd));
}

void Text::SetLanguageHint(std::string language) { LanguageHintStorage() = std::move(language); }
const std::string& Text::LanguageHint() { return LanguageHintStorage(); }

const std::string& Text::LaidOutText(RenderBackend& backend, float fontPixels, float widthPixels) const {
  if (!wrap_) return text_;
  const std::string& language = LanguageHint();
  // Everything that can change the line breaks is part of the key, so a new input to the measuring
  // must be added here and below. Sizes are compared exactly, and a resized window therefore wraps
  // again. The returned reference points at a member that the next differing call overwrites.
  if (wrappedFrom_ == text_ && wrappedPixels_ == fontPixels && wrappedWidth_ == widthPixels &&
      wrappedBold_ == bold_ && wrappedLanguage_ == language && !wrapped_.empty())
    return wrapped_;
  wrapped_ = WrapText(text_, widthPixels, [&](const std::string& line) {
    return backend.MeasureText(line, fontPixels, bold_, language).x;
  });
  wrappedFrom_ = text_;
  wrappedPixels_ = fontPixels;
  wrappedWidth_ = widthPixels;
  wrappedBold_ = bold_;
  wrappedLanguage_ = language;
  return wrapped_;
}

void Text::Draw(DrawContext& context) const {
  if (text_.empty() || GetColor().a <= 0) return;
  const Object& o = GetObject();
  ScreenRect s = Place(o, context.Mapping(), o.LocalRect());
  // Font size and outline both scale with the object's vertical scale, so they grow together.
  float unitPixels = o.WorldMatrix().ScaleY() * context.Mapping().PixelsPerWorldUnit();
  TextDrawCommand cmd;
  cmd.fontPixels = fontSize_ * unitPixels;
  if (cmd.fontPixels < 1) return;
  cmd.text = wrap_ ? LaidOutText(context.Backend(), cmd.fontPixels, std::fabs(s.width)) : text_;
  cmd.color = GetColor();
  cmd.center = s.center;
  cmd.width = std::fabs(s.width);
  cmd.height = std::fabs(s.height);
  cmd.angleDegrees = s.angle;
  cmd.alignH = alignH_;
  cmd.alignV = alignV_;
  cmd.bold = bold_;
  cmd.outlinePixels = outline_ * unitPixels;
  cmd.outlineColor = outlineColor_;
  cmd.language = LanguageHint();
  context.DrawText(std::move(cmd));
}

}  // namespace engine
