/*
 * Makes the building blocks of the kit screens: Box creates a sized child in its parent's world,
 * and Fill and Label each put one graphic on such a box and return it for further changes.
 */
#include "platform/kit/KitViews.h"

#include "engine/core/World.h"

namespace platform::kit {

engine::Object* Box(engine::Object& parent, const char* name, engine::Vec2 at, engine::Vec2 size) {
  engine::Object* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetSize(size);
  o->SetLocalPosition(at);
  return o;
}

engine::Image* Fill(engine::Object& parent, const char* name, engine::Vec2 at, engine::Vec2 size,
                    engine::Color color, const char* picture) {
  auto* image = Box(parent, name, at, size)->AddComponent<engine::Image>();
  image->SetColor(color);
  if (picture) image->SetPicture(picture);
  return image;
}

engine::Text* Label(engine::Object& parent, const char* name, const std::string& text, engine::Vec2 at,
                    engine::Vec2 size, float fontSize, engine::Color color, bool bold, engine::TextAlignH align) {
  auto* label = Box(parent, name, at, size)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetBold(bold);
  // Only the horizontal alignment is the caller's choice; vertically the text is centred on `at`,
  // whatever its font size.
  label->SetAlignment(align, engine::TextAlignV::Middle);
  return label;
}

}  // namespace platform::kit
