/*
 * Keeps each preference value together with an MD5 check and the index of the key string that went
 * into it, both under suffixed names. The setters write the value and then its check; the getters
 * read the value, rebuild the check from the same type name and text form, and hand back the
 * caller's default when it does not match. The key strings are shared static state that starts out
 * empty, so Install has to run before the first read or write. They come from TamperKeys, either
 * built in or loaded from a file in the data folder.
 */
#include "game/progress/EncryptedPlayerPrefs.h"


#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/prefs/PreferenceStore.h"
#include "engine/util/BoundedFile.h"
#include "engine/util/Digest.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace game {
namespace {

using Store = engine::PreferenceStore;

const char* const kCheckSuffix = "_encryption_check";
const char* const kUsedKeySuffix = "_used_key";

// Which key string signs a write has no bearing on play, so it does not
// draw from the game's seeded random numbers.
std::mt19937& KeyChooser() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

bool IsAlnum(const std::string& s) {
  // The characters are taken as unsigned because isalnum is undefined for negative values. An
  // empty string passes, so callers test the length as well.
  for (unsigned char c : s)
    if (!std::isalnum(c)) return false;
  return true;
}

}  // namespace

TamperKeys TamperKeys::Defaults() {
  return {"Pn7rQ2vX9kLm4sTz8wYb", {"hB3nK8qW", "Zt5cR1mV", "gP4xL9d", "sN2jF6u", "yE7aH3k"}};
}

// Returns the first problem found, or an empty text when the set can be used.
std::string TamperKeys::Problem() const {
  if (privateKey.size() != 20 || !IsAlnum(privateKey)) return "\"privateKey\" must be 20 letters or digits";
  if (keys.size() != 5) return "\"keys\" must hold 5 key strings";
  for (size_t i = 0; i < keys.size(); ++i) {
    // The first two key strings have 8 characters and the other three 7, so a wrong third one is
    // reported as "key string 3 must be 7 letters or digits".
    size_t want = i < 2 ? 8 : 7;
    if (keys[i].size() != want || !IsAlnum(keys[i]))
      return "key string " + std::to_string(i + 1) + " must be " + std::to_string(want) +
             " letters or digits";
  }
  return {};
}

// Loading is all or nothing: one bad entry rejects the whole file, and keys from the file are
// never mixed with built-in ones. A missing folder or file is a normal case and leaves the error
// empty, while other failures explain themselves there. The error pointer may be null.
TamperKeys TamperKeys::Load(const std::string& dataFolder, std::string* error) {
  if (error) error->clear();
  if (dataFolder.empty()) return Defaults();
  std::filesystem::path file = std::filesystem::path(dataFolder) / FileName();
  auto refuse = [&](const std::string& why) {
    if (error) *error = engine::EscapeForLog(file.string()) + ": " + why + "; the built-in keys are used";
    return Defaults();
  };
  // The setting is a few dozen bytes; anything much larger is not one.
  const engine::BoundedFile text = engine::BoundedFile::Read(file.string(), 64 * 1024);
  if (text.status == engine::BoundedFile::Status::Missing) return Defaults();
  if (!text.Ok()) return refuse(text.reason);
  TamperKeys loaded;
  try {
    engine::Json j = engine::Json::parse(text.text);
    if (!j.is_object()) return refuse("is not a JSON object");
    if (!j.contains("privateKey") || !j["privateKey"].is_string())
      return refuse("has no \"privateKey\" text");
    if (!j.contains("keys") || !j["keys"].is_array()) return refuse("has no \"keys\" list");
    loaded.privateKey = j["privateKey"].get<std::string>();
    for (const auto& k : j["keys"]) {
      if (!k.is_string()) return refuse("\"keys\" must hold texts");
      loaded.keys.push_back(k.get<std::string>());
    }
  } catch (const std::exception& e) {
    return refuse("is not valid JSON (" + engine::EscapeForLog(e.what()) + ")");
  }
  // The types were checked while reading; lengths, characters and the number of keys are checked
  // here, before the set can reach Install.
  std::string problem = loaded.Problem();
  if (!problem.empty()) return refuse(problem);
  return loaded;
}

std::string EncryptedPlayerPrefs::privateKey = TamperKeys::Defaults().privateKey;
// Stays empty until Install; SaveEncryption and CheckEncryption both test for that before using an
// index.
std::vector<std::string> EncryptedPlayerPrefs::keys;

// Values signed under a different set no longer match after this and read as their defaults, so
// changing the keys amounts to resetting what players have stored.
void EncryptedPlayerPrefs::Install(const TamperKeys& setting) {
  privateKey = setting.privateKey;
  keys = setting.keys;
}

std::string EncryptedPlayerPrefs::Md5(const std::string& strToEncrypt) {
  return engine::HexText(engine::Md5(strToEncrypt.data(), strToEncrypt.size()));
}

// The text that stands for a float in its check, in whole thousandths rounded down: 0.25 gives
// "250" and -0.0005 gives "-1". 12345.678 becomes 12345678 and, at seven digits, "1.234568E+07".
// Writing and reading must share this form, so any change to it makes stored floats fail their
// check.
std::string EncryptedPlayerPrefs::FloatText(float value) {
  float whole = std::floor(value * 1000.0f);
  // Handled before snprintf, whose spelling of these values differs between C libraries.
  if (std::isnan(whole)) return "NaN";
  if (std::isinf(whole)) return whole < 0 ? "-Infinity" : "Infinity";
  if (whole == 0.0f) return "0";  // no "-0"
  // Seven significant digits; from 10^7 on in exponent form ("1.234568E+07").
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(whole));
  return text;
}

// Joins the parts with underscores; an int 50 under index 2 reads "int_", the private key, the
// third key string and "_50". The index is not tested here, so callers must pass one that lies
// inside keys.
std::string EncryptedPlayerPrefs::CheckText(const std::string& type, int index, const std::string& value) {
  return type + "_" + privateKey + "_" + keys[static_cast<size_t>(index)] + "_" + value;
}

void EncryptedPlayerPrefs::SaveEncryption(const std::string& key, const std::string& type,
                                          const std::string& value) {
  if (keys.empty()) {
    // A write before the player data installed the table: the value is kept,
    // but no check can vouch for it, so an older check must not either.
    engine::Log::Once(engine::LogLevel::Error, "progress.nokeys",
                      "a value was stored before the tamper-check keys were installed; it will read as its "
                      "default");
    Store::DeleteKey(key + kCheckSuffix);
    Store::DeleteKey(key + kUsedKeySuffix);
    return;
  }
  // Both bounds are inclusive, hence the minus one; the early return above rules out an upper
  // bound of -1.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(keys.size()) - 1);
  int index = pick(KeyChooser());
  Store::SetString(key + kCheckSuffix, Md5(CheckText(type, index, value)));
  // The index is stored because the choice is random and the reader could not otherwise tell which
  // key string to use.
  Store::SetInt(key + kUsedKeySuffix, index);
}

bool EncryptedPlayerPrefs::CheckEncryption(const std::string& key, const std::string& type,
                                           const std::string& value) {
  int index = Store::GetInt(key + kUsedKeySuffix, 0);
  // The stored index may come from a longer table or be damaged, so it is tested before it reaches
  // CheckText. With no keys installed, every index fails here.
  if (index < 0 || static_cast<size_t>(index) >= keys.size()) return false;
  const std::string checkKey = key + kCheckSuffix;
  if (!Store::HasKey(checkKey)) return false;
  std::string stored = Store::GetString(checkKey, std::string());
  return !stored.empty() && stored == Md5(CheckText(type, index, value));
}

void EncryptedPlayerPrefs::SetInt(const std::string& key, int value) {
  Store::SetInt(key, value);
  SaveEncryption(key, "int", std::to_string(value));
}

void EncryptedPlayerPrefs::SetFloat(const std::string& key, float value) {
  Store::SetFloat(key, value);
  SaveEncryption(key, "float", FloatText(value));
}

void EncryptedPlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store::SetString(key, value);
  SaveEncryption(key, "string", value);
}

// A missing value reads as 0 but has no check, so the default is returned, whereas a stored 0 with
// a matching check comes back as 0. The type name is part of the check, so a value written by
// SetInt does not pass in GetFloat or GetString.
int EncryptedPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  int value = Store::GetInt(key, 0);
  return CheckEncryption(key, "int", std::to_string(value)) ? value : defaultValue;
}

float EncryptedPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  float value = Store::GetFloat(key, 0.0f);
  return CheckEncryption(key, "float", FloatText(value)) ? value : defaultValue;
}

std::string EncryptedPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::string value = Store::GetString(key, std::string());
  return CheckEncryption(key, "string", value) ? value : defaultValue;
}

// Looks at the value alone: it can be true for a key whose check fails and whose getter therefore
// returns the default.
bool EncryptedPlayerPrefs::HasKey(const std::string& key) { return Store::HasKey(key); }

// Removes all three entries, so that no check or index outlives its value.
void EncryptedPlayerPrefs::DeleteKey(const std::string& key) {
  Store::DeleteKey(key);
  Store::DeleteKey(key + kCheckSuffix);
  Store::DeleteKey(key + kUsedKeySuffix);
}

}  // namespace game
