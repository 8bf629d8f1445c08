// The preference store in the browser: IndexedDB through preferences.js
// (linked with --js-library) behind the same calls as on the desktop.

#include <emscripten.h>

#include <cstdlib>

#include "engine/prefs/web/WebStore.h"

extern "C" {
// Each returns text made with malloc, or null; the caller frees it.
char* pn_prefs_load();
char* pn_prefs_commit(const char* changes);  // null when queued
char* pn_prefs_name();
}

namespace engine {
namespace {

std::string Take(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

class IndexedDbPort final : public RecordPort {
 public:
  std::string Load() override { return Take(pn_prefs_load()); }
  bool Commit(const std::string& changes, std::string* why) override {
    char* failure = pn_prefs_commit(changes.c_str());
    if (!failure) return true;
    *why = Take(failure);
    return false;
  }
  std::string Name() const override { return Take(pn_prefs_name()); }
};

}  // namespace

PreferenceBackend& ThePreferenceBackend() {
  static IndexedDbPort port;
  static WebStore store(port);
  return store;
}

}  // namespace engine
