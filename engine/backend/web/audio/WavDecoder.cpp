/*
 * Turns the bytes of a RIFF WAVE file into float samples grouped by channel. DecodeWav walks the
 * chunks to find the format and the sample data, then checks the format, and writes the clip only
 * after that, so a refused file leaves the clip untouched. U16 and U32 put little-endian values
 * together byte by byte, so neither alignment nor the host's byte order matters.
 */
#include "engine/backend/web/audio/WavDecoder.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
// Web Audio's own bounds for a buffer's rate and channels.
constexpr std::uint32_t kLowestRate = 3000, kHighestRate = 768000;
constexpr int kMostChannels = 32;

std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

float Sample(const unsigned char* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::uint32_t u = U32(p);
    std::memcpy(&f, &u, sizeof f);
    return f;
  }
  switch (bits) {
    case 8:
      // Eight-bit samples are unsigned around 128: 0 gives -1, 128 gives silence.
      return (int(p[0]) - 128) / 128.0f;
    case 16:
      return std::int16_t(U16(p)) / 32768.0f;
    case 24: {
      // The bytes sit at the top of the word so that the shift back down spreads the sign: FF FF
      // FF becomes -1, not 16777215.
      std::int32_t v = std::int32_t((std::uint32_t(p[0]) << 8) | (std::uint32_t(p[1]) << 16) |
                                    (std::uint32_t(p[2]) << 24)) >> 8;
      return float(v / 8388608.0);
    }
    default:
      return float(std::int32_t(U32(p)) / 2147483648.0);
  }
}

}  // namespace

bool DecodeWav(const std::string& bytes, DecodedClip* out, std::string* why) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    *why = "not a WAVE file";
    return false;
  }
  const unsigned char* format = nullptr;
  size_t formatLength = 0;
  const unsigned char* pcm = nullptr;
  size_t pcmBytes = 0;
  for (size_t at = 12; at + 8 <= size;) {
    size_t length = U32(data + at + 4);
    size_t body = at + 8;
    size_t available = size - body;
    if (std::memcmp(data + at, "fmt ", 4) == 0 && length >= 16 && length <= available) {
      format = data + body;
      formatLength = length;
    }
    if (std::memcmp(data + at, "data", 4) == 0) {
      pcm = data + body;
      // A writer that never came back to fix the size: take what is there.
      pcmBytes = length < available ? length : available;
      // A format chunk after the data is never reached, so such a file is refused.
      break;
    }
    // Chunks start on even offsets, so an odd length has a pad byte: a body of 5 moves on by 14
    // from the chunk's start.
    at = body + length + (length & 1);
  }
  if (!format) {
    *why = "no format chunk";
    return false;
  }
  if (!pcm) {
    *why = "no data chunk";
    return false;
  }
  std::uint16_t tag = U16(format);
  const int channels = U16(format + 2);
  const std::uint32_t rate = U32(format + 4);
  const int blockAlign = U16(format + 12);
  const int bits = U16(format + 14);
  if (tag == kExtensible && formatLength >= 40) tag = U16(format + 24);  // the sub-format's first word
  const bool isFloat = tag == kFloat;
  const bool known = (tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                     (isFloat && bits == 32);
  if (!known) {
    *why = "sample format " + std::to_string(tag) + " of " + std::to_string(bits) + " bits is not read";
    return false;
  }
  // The block check also keeps the division below from meeting zero: two channels of 16 bits must
  // make 4.
  if (channels < 1 || channels > kMostChannels || rate < kLowestRate || rate > kHighestRate ||
      blockAlign != channels * (bits / 8)) {
    *why = "a format of " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz is not played";
    return false;
  }
  out->channels = channels;
  out->rate = int(rate);
  // A cut-off last frame is dropped: 10 bytes at 4 a frame give 2 frames.
  out->frames = pcmBytes / size_t(blockAlign);
  out->samples.assign(out->frames * size_t(channels), 0.0f);
  const int step = bits / 8;
  for (size_t f = 0; f < out->frames; ++f)
    for (int c = 0; c < channels; ++c)
      out->samples[size_t(c) * out->frames + f] = Sample(pcm + f * size_t(blockAlign) + size_t(c * step), bits, isFloat);
  return true;
}

}  // namespace engine
