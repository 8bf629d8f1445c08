#pragma once

#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Component.h"

namespace engine {

class DrawContext;

// Something drawn in an object's rectangle.
class Graphic : public Component {
 public:
  Graphic() { AddDrawRole(draw_roles::kGraphic); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // Takes part in pointer ray casts.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  virtual void Draw(DrawContext& context) const = 0;

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

enum class FillMethod { None, Horizontal, Vertical };
enum class FillOrigin { Start, End };  // left or bottom; right or top

class Image : public Graphic {
 public:
  const std::string& Picture() const { return picture_; }
  // Content-relative path; empty draws a plain coloured rectangle.
  void SetPicture(std::string picture) { picture_ = std::move(picture); }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }
  // Sizes the rectangle to the picture's own size, when it is known.
  void SetNativeSize();

  void Draw(DrawContext& context) const override;

 private:
  std::string picture_;
  FillMethod fillMethod_ = FillMethod::None;
  FillOrigin fillOrigin_ = FillOrigin::Start;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

// A decorative picture on an object: drawn, but no target for the pointer.
Image* AddPicture(Object& object, const std::string& picture, Color color = Color::White());

class Text : public Graphic {
 public:
  Text() { SetRaycastTarget(false); }
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }  // canvas units
  bool Bold() const { return bold_; }
  void SetBold(bool v) { bold_ = v; }
  TextAlignH AlignH() const { return alignH_; }
  TextAlignV AlignV() const { return alignV_; }
  void SetAlignment(TextAlignH h, TextAlignV v) {
    alignH_ = h;
    alignV_ = v;
  }
  void SetOutline(float width, Color color) {
    outline_ = width;
    outlineColor_ = color;
  }
  // Too long for its box, the text breaks into lines before it shrinks.
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v) { wrap_ = v; }
  // The text as drawn at `fontPixels` in a box `widthPixels` wide: broken into
  // lines when it wraps (remembered while nothing changes).
  const std::string& LaidOutText(RenderBackend& backend, float fontPixels, float widthPixels) const;
  // Picks the face of shared CJK fonts; empty follows the text itself.
  static void SetLanguageHint(std::string language);
  static const std::string& LanguageHint();

  void Draw(DrawContext& context) const override;

 private:
  std::string text_;
  float fontSize_ = 32;
  bool bold_ = false;
  TextAlignH alignH_ = TextAlignH::Center;
  TextAlignV alignV_ = TextAlignV::Middle;
  float outline_ = 0;
  Color outlineColor_ = Color::Black();
  bool wrap_ = false;
  mutable std::string wrapped_, wrappedFrom_;
  mutable float wrappedPixels_ = 0, wrappedWidth_ = 0;
  mutable bool wrappedBold_ = false;
  mutable std::string wrappedLanguage_;
};

}  // namespace engine
