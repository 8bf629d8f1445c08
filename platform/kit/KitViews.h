#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Graphic.h"

namespace engine {
class Object;
}

// The few pieces every kit's own screens are drawn with: positions are
// canvas units from the parent's centre.
namespace platform::kit {

engine::Object* Box(engine::Object& parent, const char* name, engine::Vec2 at, engine::Vec2 size);
// A coloured box; `picture` (content-relative) is tinted by the colour.
engine::Image* Fill(engine::Object& parent, const char* name, engine::Vec2 at, engine::Vec2 size,
                    engine::Color color, const char* picture = nullptr);
engine::Text* Label(engine::Object& parent, const char* name, const std::string& text, engine::Vec2 at,
                    engine::Vec2 size, float fontSize, engine::Color color, bool bold = false,
                    engine::TextAlignH align = engine::TextAlignH::Center);

}  // namespace platform::kit
