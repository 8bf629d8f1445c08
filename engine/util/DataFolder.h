#pragma once

#include <string>

namespace engine {

// The folder where the game keeps what it writes (the preference store).
class DataFolder {
 public:
  static void Set(std::string path) { Path() = std::move(path); }
  static const std::string& Get() { return Path(); }

 private:
  static std::string& Path() {
    static std::string path;
    return path;
  }
};

}  // namespace engine
