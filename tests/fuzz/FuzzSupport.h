#pragma once

// Shared by the fuzz targets: a quiet log, no window or sound, and a scratch
// folder of the process's own.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/util/Log.h"

namespace fuzz {

inline void Quiet() {
  engine::Log::SetLevel(engine::LogLevel::Off);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Created on first use, removed when the process ends.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "paddlenova-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    return std::filesystem::path(pattern);
  }();
  static const struct Remover {
    ~Remover() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } remover;
  return folder;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A property of the code under test that does not hold: a crash the fuzzer keeps.
#define PADDLENOVA_FUZZ_REQUIRE(condition, what)                   \
  do {                                                             \
    if (!(condition)) {                                            \
      std::fprintf(stderr, "property broken: %s\n", what);        \
      std::abort();                                                \
    }                                                              \
  } while (0)

}  // namespace fuzz
