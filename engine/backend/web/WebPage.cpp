// The game's state and commands for the page's script (window.paddlenova).

#include <emscripten/emscripten.h>

#include <string>

#include "engine/app/PageQuery.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* paddlenova_state() {
  static std::string answer;
  answer = engine::PageQuery::State();
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* paddlenova_command(const char* name, const char* arg) {
  static std::string answer;
  answer = engine::PageQuery::Command(name ? name : "", arg ? arg : "");
  return answer.c_str();
}

}
