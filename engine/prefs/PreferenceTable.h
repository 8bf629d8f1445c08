#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine {

// The stored type tag of a preference; PreferenceValue's index follows it.
enum PreferenceType : int { kPreferenceInt = 0, kPreferenceFloat = 1, kPreferenceString = 2 };
using PreferenceValue = std::variant<int, float, std::string>;

// One entry as a store holds it, before it is known to be one of ours.
struct StoredPreference {
  enum class Form { Integer, Real, Text, Other };
  int type = -1;
  Form form = Form::Other;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;
};

// The value a stored entry stands for; empty for an entry of an unknown
// form (a type tag its value does not match, an integer beyond int).
std::optional<PreferenceValue> DecodePreference(const StoredPreference& stored);

// The store's values in memory and the keys changed since the last commit,
// shared by every kind of store so that they read and write alike.
class PreferenceTable {
 public:
  template <typename T>
  const T* Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
  }
  const PreferenceValue* Get(const std::string& key) const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }

  // `track`: the change is to reach the store at the next commit.
  void Set(const std::string& key, PreferenceValue value, bool track);
  void Erase(const std::string& key, bool track);
  // A value read from the store: nothing to commit.
  void Load(const std::string& key, PreferenceValue value) { values_[key] = std::move(value); }

  const std::unordered_set<std::string>& Changed() const { return changed_; }
  void ClearChanges() { changed_.clear(); }
  void Clear();

 private:
  std::unordered_map<std::string, PreferenceValue> values_;
  std::unordered_set<std::string> changed_;
};

}  // namespace engine
