/*
 * Checks stored entries before they become typed values, and keeps those values in memory beside
 * the set of keys a commit still has to write. Tracked changes mark their key until the owner
 * clears the marks.
 */
#include "engine/prefs/PreferenceTable.h"

#include <limits>

namespace engine {

std::optional<PreferenceValue> DecodePreference(const StoredPreference& stored) {
  using Form = StoredPreference::Form;
  switch (stored.type) {
    case kPreferenceInt:
      if (stored.form != Form::Integer || stored.integer < std::numeric_limits<int>::min() ||
          stored.integer > std::numeric_limits<int>::max())
        return std::nullopt;
      return PreferenceValue(static_cast<int>(stored.integer));
    case kPreferenceFloat:
      if (stored.form == Form::Real) return PreferenceValue(static_cast<float>(stored.real));
      // A float may arrive as a whole number, 3 for 3.0, and is still a float.
      if (stored.form == Form::Integer) return PreferenceValue(static_cast<float>(stored.integer));
      return std::nullopt;
    case kPreferenceString:
      if (stored.form != Form::Text) return std::nullopt;
      return PreferenceValue(stored.text);
    default:
      return std::nullopt;
  }
}

const PreferenceValue* PreferenceTable::Get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void PreferenceTable::Set(const std::string& key, PreferenceValue value, bool track) {
  values_[key] = std::move(value);
  if (track) changed_.insert(key);
}

void PreferenceTable::Erase(const std::string& key, bool track) {
  // Erasing an absent key leaves no mark. An erased key stays in changed_ without a value, which
  // tells a commit to delete it.
  if (values_.erase(key) == 0) return;
  if (track) changed_.insert(key);
}

void PreferenceTable::Clear() {
  values_.clear();
  changed_.clear();
}

}  // namespace engine
