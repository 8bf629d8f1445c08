/*
 * Keeps the browser's preferences in a table filled once from the port's JSON, and sends changed
 * keys back as one JSON batch per commit. Reads and writes go through Ensure, which opens the
 * store on first use. The backing state steers the rest: only File tracks and commits changes,
 * while Memory serves values that never leave the table.
 */
#include "engine/prefs/web/WebStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/util/Log.h"

namespace engine {
namespace {

using json = nlohmann::json;

StoredPreference Stored(const json& type, const json& value) {
  StoredPreference stored;
  stored.type = type.is_number_integer() ? type.get<int>() : -1;
  if (value.is_number_unsigned()) {
    // JSON's whole numbers beyond int64 stay numbers, out of int's range.
    const std::uint64_t u = value.get<std::uint64_t>();
    // Cast straight to int64, 18446744073709551615 would become -1 and pass as an int. As a Real
    // it is refused for an int entry but still serves a float one.
    if (u <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
      stored.form = StoredPreference::Form::Integer;
      stored.integer = std::int64_t(u);
    } else {
      stored.form = StoredPreference::Form::Real;
      stored.real = double(u);
    }
  } else if (value.is_number_integer()) {
    stored.form = StoredPreference::Form::Integer;
    stored.integer = value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    stored.form = StoredPreference::Form::Real;
    stored.real = value.get<double>();
  } else if (value.is_string()) {
    stored.form = StoredPreference::Form::Text;
    stored.text = value.get<std::string>();
  }
  return stored;
}

json Encoded(const PreferenceValue& value) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) {
    // JSON has no infinities or NaN: kept as null, read back as an
    // entry of an unknown form, as SQLite keeps NaN.
    if (!std::isfinite(*f)) return nullptr;
    // Widening is exact, so narrowing on the next load gives back the same float.
    return static_cast<double>(*f);
  }
  return std::get<std::string>(value);
}

}  // namespace

bool WebStore::Ensure() {
  // Open leaves Closed behind even when it fails, so a failure is remembered and not retried until
  // Close.
  if (backing == PreferenceStore::Backing::Closed) openOk_ = Open();
  return openOk_;
}

bool WebStore::Open() {
  table.Clear();
  openError_.clear();
  // Every early return below leaves the store in memory; File is set only after the records are
  // read.
  backing = PreferenceStore::Backing::Memory;
  const std::string name = port_.Name();
  // Text that does not parse gives a value that is not an object, so state stays empty and the
  // store counts as unavailable.
  json loaded = json::parse(port_.Load(), nullptr, /*allow_exceptions=*/false);
  const json* records = nullptr;
  std::string state, detail;
  if (loaded.is_object()) {
    state = loaded.value("state", "");
    detail = loaded.value("detail", "");
    auto it = loaded.find("records");
    if (it != loaded.end() && it->is_array()) records = &*it;
  }
  if (state != "ok" && state != "set-aside") {
    if (detail.empty()) detail = "the page did not read it";
    // A snapshot reports the failure to its caller; otherwise opening succeeds with an empty table
    // so that the game can run.
    if (readOnlyRequested) {
      openError_ = "the preference store " + name + " cannot be read: " + detail;
      return false;
    }
    LogWarning("the preference store ", name, " cannot be opened (", detail,
               "); progress is kept in memory and not saved");
    return true;
  }
  if (state == "set-aside")
    LogWarning("the preference store ", name, " could not be read (", detail, "); it was kept as ",
               loaded.value("aside", std::string("?")), " and the game starts with an empty store");
  int skipped = 0;
  if (records) {
    for (const json& record : *records) {
      std::optional<PreferenceValue> value;
      // ["coins", 0, 12] loads as the int 12, while ["coins", 0, "12"] is skipped because its form
      // does not match its tag.
      if (record.is_array() && record.size() == 3 && record[0].is_string())
        value = DecodePreference(Stored(record[1], record[2]));
      if (value)
        table.Load(record[0].get<std::string>(), std::move(*value));
      else
        ++skipped;
    }
  }
  if (skipped > 0)
    LogWarning("the preference store ", name, " has ", skipped, " entries of an unknown form; they are ignored");
  if (!readOnlyRequested) backing = PreferenceStore::Backing::File;
  return true;
}

void WebStore::Write(const std::string& key, PreferenceValue value) {
  Ensure();
  // Ensure has to come first: opening clears the table and decides the backing. In memory no
  // commit would ever clear the marks, so none are made.
  table.Set(key, std::move(value), backing == PreferenceStore::Backing::File);
}

void WebStore::Erase(const std::string& key) {
  Ensure();
  table.Erase(key, backing == PreferenceStore::Backing::File);
}

void WebStore::Commit() {
  if (backing != PreferenceStore::Backing::File || table.Changed().empty()) return;
  json changes = json::array();
  for (const std::string& key : table.Changed()) {
    const PreferenceValue* value = table.Get(key);
    // A key written several times in a frame is sent once with its last value; one set and then
    // erased is sent as a deletion.
    if (value)
      changes.push_back(json::array({key, static_cast<int>(value->index()), Encoded(*value)}));
    else
      changes.push_back(json::array({key}));
  }
  std::string why;
  // Text that is not UTF-8 cannot cross into the page: its bad bytes are
  // replaced rather than the frame lost.
  if (!port_.Commit(changes.dump(-1, ' ', false, json::error_handler_t::replace), &why))
    return GiveUpWriting(why);
  table.ClearChanges();
}

void WebStore::GiveUpWriting(const std::string& why) {
  LogWarning("the preference store ", port_.Name(), " cannot be written (", why,
             "); progress from now on is kept in memory and not saved");
  // Only the marks go; the values stay readable in the table.
  table.ClearChanges();
  backing = PreferenceStore::Backing::Memory;
}

void WebStore::Close() {
  // Must precede the clearing, which would drop changes not yet sent.
  Commit();
  table.Clear();
  openError_.clear();
  openOk_ = false;
  backing = PreferenceStore::Backing::Closed;
}

}  // namespace engine
