// The PreferenceStore calls, the same over every kind of store.

#include "engine/prefs/PreferenceBackend.h"

namespace engine {
namespace {

// The result of Ensure is not checked: when a read-only snapshot can't be read, the SQLite store
// leaves the table empty, so lookups find nothing and the getters return their defaults.
template <typename T>
const T* Find(const std::string& key) {
  PreferenceBackend& s = ThePreferenceBackend();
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

void PreferenceStore::SetInt(const std::string& key, int value) { ThePreferenceBackend().Write(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { ThePreferenceBackend().Write(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  ThePreferenceBackend().Write(key, value);
}

// Opens first, since before the first use the table holds nothing and every key would seem absent.
bool PreferenceStore::HasKey(const std::string& key) {
  PreferenceBackend& s = ThePreferenceBackend();
  s.Ensure();
  return s.table.Has(key);
}

void PreferenceStore::DeleteKey(const std::string& key) { ThePreferenceBackend().Erase(key); }
// With SQLite, writes change only the table until this commits them; if the file is busy they stay
// pending for the next call.
void PreferenceStore::EndFrame() { ThePreferenceBackend().Commit(); }
void PreferenceStore::Flush() { ThePreferenceBackend().Flush(); }
void PreferenceStore::Close() { ThePreferenceBackend().Close(); }
// Read only while opening, so set it before the first get or set; an open store keeps its mode
// until it is reopened.
void PreferenceStore::SetReadOnly(bool readOnly) { ThePreferenceBackend().readOnlyRequested = readOnly; }

// True doesn't promise saving: the SQLite store also returns it when it falls back to memory,
// which CurrentBacking reveals.
bool PreferenceStore::Open(std::string* error) {
  PreferenceBackend& s = ThePreferenceBackend();
  bool ok = s.Ensure();
  if (!ok && error) *error = s.OpenError();
  return ok;
}

PreferenceStore::Backing PreferenceStore::CurrentBacking() { return ThePreferenceBackend().backing; }
std::string PreferenceStore::FilePath() { return ThePreferenceBackend().Place(); }

}  // namespace engine
