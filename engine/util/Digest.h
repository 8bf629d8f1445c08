#pragma once

// Message digests and Base64 in plain C++, so that every build (the browser
// one too) has the same checks without a crypto library.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

std::array<uint8_t, 16> Md5(const void* data, size_t size);
std::array<uint8_t, 32> Sha256(const void* data, size_t size);

// Lower-case hexadecimal of any digest.
template <size_t N>
std::string HexText(const std::array<uint8_t, N>& digest) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(N * 2);
  for (uint8_t b : digest) {
    out += hex[b >> 4];
    out += hex[b & 0xf];
  }
  return out;
}

// Standard alphabet with '=' padding.
std::string Base64Encode(const uint8_t* data, size_t size);
// Empty for text that is not padded Base64 of the standard alphabet.
std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text);

}  // namespace engine
