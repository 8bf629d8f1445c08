/*
 * Holds two replaceable callbacks, one for state and one for commands, and answers with fixed JSON
 * text while the one asked for is unset.
 */
#include "engine/app/PageQuery.h"

#include <utility>

namespace engine::PageQuery {
namespace {
// A function-local static is built on first use, so static initialisers elsewhere can already set
// the hook.
std::function<std::string()>& StateHook() {
  static std::function<std::string()> hook;
  return hook;
}
std::function<std::string(const std::string&, const std::string&)>& CommandHook() {
  static std::function<std::string(const std::string&, const std::string&)> hook;
  return hook;
}
}  // namespace

void SetState(std::function<std::string()> state) { StateHook() = std::move(state); }
void SetCommand(std::function<std::string(const std::string&, const std::string&)> command) {
  CommandHook() = std::move(command);
}

std::string State() { return StateHook() ? StateHook()() : "{}"; }

std::string Command(const std::string& name, const std::string& arg) {
  if (!CommandHook()) return "{\"error\":\"no commands\"}";
  return CommandHook()(name, arg);
}

}  // namespace engine::PageQuery
