// PreferenceStore in the browser: the same calls as on the desktop, backed
// by IndexedDB through preferences.js (linked with --js-library).

#include <emscripten.h>

#include <cstdlib>

#include "engine/prefs/PreferenceStore.h"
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

WebStore& TheStore() {
  static IndexedDbPort port;
  static WebStore store(port);
  return store;
}

template <typename T>
const T* Find(const std::string& key) {
  WebStore& s = TheStore();
  s.Ensure();
  return s.table.Find<T>(key);
}

}  // namespace

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) { TheStore().Write(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { TheStore().Write(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  TheStore().Write(key, value);
}

bool PreferenceStore::HasKey(const std::string& key) {
  WebStore& s = TheStore();
  s.Ensure();
  return s.table.Has(key);
}

void PreferenceStore::DeleteKey(const std::string& key) { TheStore().Erase(key); }

void PreferenceStore::EndFrame() { TheStore().Commit(); }
// IndexedDB has no log to fold: a commit is all there is.
void PreferenceStore::Flush() { TheStore().Commit(); }
void PreferenceStore::Close() { TheStore().Close(); }
void PreferenceStore::SetReadOnly(bool readOnly) { TheStore().readOnlyRequested = readOnly; }

bool PreferenceStore::Open(std::string* error) {
  WebStore& s = TheStore();
  bool ok = s.Ensure();
  if (!ok && error) *error = s.OpenError();
  return ok;
}

PreferenceStore::Backing PreferenceStore::CurrentBacking() { return TheStore().backing; }

// The page's database stands where the desktop's file would.
std::string PreferenceStore::FilePath() { return Take(pn_prefs_name()); }

}  // namespace engine
