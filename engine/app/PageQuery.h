#pragma once

// What a page around the game may ask it: its state as JSON text, and a
// few named commands. The browser build answers them to the page's
// script (and so to its tests); other builds keep them unused.

#include <functional>
#include <string>

namespace engine::PageQuery {

void SetState(std::function<std::string()> state);
// A command answers JSON text; unknown ones answer an error object.
void SetCommand(std::function<std::string(const std::string& name, const std::string& arg)> command);

std::string State();
std::string Command(const std::string& name, const std::string& arg);

}  // namespace engine::PageQuery
