#pragma once

#include <string>
#include <vector>

namespace game {

// The private key and the key strings that go into every stored check. Every
// build must use the same ones to read another build's data, so they come
// with a fixed default; a data folder may carry its own in "tamper-keys.json":
//   {"privateKey": "<20 letters or digits>",
//    "keys": ["<8>", "<8>", "<7>", "<7>", "<7>"]}
struct TamperKeys {
  std::string privateKey;
  std::vector<std::string> keys;

  static TamperKeys Defaults();
  static const char* FileName() { return "tamper-keys.json"; }
  // The setting of a data folder: the defaults when it has no file. A file
  // that cannot be used gives the defaults and the reason in `error`.
  static TamperKeys Load(const std::string& dataFolder, std::string* error);
  // Empty when the keys have the required form, else why not.
  std::string Problem() const;
};

// A thin layer over the preference store that writes a check beside every
// value: the MD5 of the type word, the private key, one of the key strings
// and the value text, and the index of the key string used. A value whose
// check fails reads as the caller's default, silently.
class EncryptedPlayerPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static int GetInt(const std::string& key, int defaultValue);
  static int GetInt(const std::string& key) { return GetInt(key, 0); }
  static float GetFloat(const std::string& key, float defaultValue);
  static float GetFloat(const std::string& key) { return GetFloat(key, 0.0f); }
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static std::string GetString(const std::string& key) { return GetString(key, std::string()); }
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);

  static std::string Md5(const std::string& strToEncrypt);
  static void SaveEncryption(const std::string& key, const std::string& type, const std::string& value);
  static bool CheckEncryption(const std::string& key, const std::string& type, const std::string& value);

  // The value text of a float: its value times 1000, rounded down, as the
  // default text of a single-precision number.
  static std::string FloatText(float value);

  // The key table starts empty and is installed by the player data.
  static void SetPrivateKey(const std::string& key) { privateKey = key; }
  static void SetKeys(std::vector<std::string> table) { keys = std::move(table); }
  static void Install(const TamperKeys& setting);
  static const std::vector<std::string>& Keys() { return keys; }

 private:
  static std::string CheckText(const std::string& type, int index, const std::string& value);

  static std::string privateKey;
  static std::vector<std::string> keys;
};

}  // namespace game
