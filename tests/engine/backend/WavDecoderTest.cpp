/*
 * Checks the WAV decoder against files built in memory, byte by byte, so that no sound files are
 * needed. Small helpers nest into each other: numbers go into chunks, and chunks go into a RIFF
 * file. One table lists files that must decode, with the exact samples expected; another lists
 * files that must be refused, with the exact reason. A last test checks the length worked out from
 * frames and rate.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/web/audio/WavDecoder.h"

namespace engine {
namespace {

// Writes the low byte first, as RIFF files do: 0x4000 becomes 00 40. Bits above the lowest 16 are
// dropped.
void Put16(std::string& s, unsigned v) {
  s += char(v & 0xff);
  s += char((v >> 8) & 0xff);
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}
std::string Chunk(const char* id, const std::string& body, std::uint32_t sizeField = UINT32_MAX) {
  std::string s(id, 4);
  Put32(s, sizeField == UINT32_MAX ? std::uint32_t(body.size()) : sizeField);
  s += body;
  // RIFF chunks start at even offsets, so an odd body gets a padding byte that the size does not
  // count: "abc" takes four bytes but is recorded as three. A reader that forgets the padding
  // looks for the next chunk one byte too early.
  if (body.size() & 1) s += '\0';
  return s;
}
std::string Format(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, unsigned subTag = 0) {
  std::string f;
  Put16(f, tag);
  Put16(f, channels);
  Put32(f, rate);
  // Bytes per second, then bytes per frame below: 22050 Hz in 16-bit stereo gives 88200 and 4.
  Put32(f, rate * channels * bits / 8);
  Put16(f, channels * bits / 8);
  Put16(f, bits);
  // The extensible form keeps its real sample format in subTag. The 22 counts the bytes that
  // follow it: 2 for the valid bits, 4 for the channel mask and 16 for the GUID, whose first two
  // bytes are subTag.
  if (tag == 0xFFFE) {
    Put16(f, 22);
    Put16(f, bits);
    Put32(f, 0);
    Put16(f, subTag);
    f += std::string(14, '\x11');  // the rest of the sub-format's GUID
  }
  return Chunk("fmt ", f);
}
std::string Riff(const std::string& chunks) {
  std::string s = "RIFF";
  // The RIFF size counts the four letters of "WAVE" as well as the chunks, but not the eight bytes
  // before them.
  Put32(s, std::uint32_t(4 + chunks.size()));
  return s + "WAVE" + chunks;
}
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v);
  return s;
}

TEST(WavDecoderTest, ReadsEverySampleFormatTheGameMayShip) {
  struct Case {
    const char* name;
    std::string file;
    int channels, rate;
    std::vector<float> samples;  // channel by channel
  };
  std::string floats;
  Put32(floats, 0x3f000000);  // 0.5
  Put32(floats, 0xbf800000);  // -1
  // Samples of 8 bits are unsigned around 128, so 0x80 is 0 and 0xff is 127/128; wider integers
  // are signed. The 24-bit bytes 00 00 c0 are -4194304, and divided by 8388608 that is -0.5. In
  // the stereo case the file interleaves the channels and the result does not: the first two
  // floats are the left channel, the last two the right.
  const std::vector<Case> cases = {
      {"8-bit", Riff(Format(1, 1, 8000, 8) + Chunk("data", Bytes({0x80, 0xff, 0x00}))), 1, 8000,
       {0.0f, 127 / 128.0f, -1.0f}},
      {"16-bit stereo, channels apart",
       Riff(Format(1, 2, 22050, 16) + Chunk("data", Bytes({0x00, 0x40, 0x00, 0x80, 0xff, 0x7f, 0x00, 0x00}))), 2,
       22050, {0.5f, 32767 / 32768.0f, -1.0f, 0.0f}},
      {"24-bit", Riff(Format(1, 1, 48000, 24) + Chunk("data", Bytes({0x00, 0x00, 0xc0, 0xff, 0xff, 0x7f}))), 1,
       48000, {-0.5f, 8388607 / 8388608.0f}},
      {"32-bit integers", Riff(Format(1, 1, 44100, 32) + Chunk("data", Bytes({0, 0, 0, 0x40}))), 1, 44100,
       {0.5f}},
      {"32-bit floats", Riff(Format(3, 1, 44100, 32) + Chunk("data", floats)), 1, 44100, {0.5f, -1.0f}},
      {"extensible integers", Riff(Format(0xFFFE, 1, 16000, 16, 1) + Chunk("data", Bytes({0x00, 0xc0}))), 1,
       16000, {-0.5f}},
      {"other chunks first, one of odd size",
       Riff(Chunk("LIST", "abc") + Format(1, 1, 8000, 16) + Chunk("data", Bytes({0x00, 0x40}))), 1, 8000, {0.5f}},
      {"a data size the writer never set",
       Riff(Format(1, 1, 8000, 16) + Chunk("data", Bytes({0x00, 0x40, 0x00, 0x20}), 0xffffffff)), 1, 8000,
       {0.5f, 0.25f}},
      {"half a frame at the end", Riff(Format(1, 1, 8000, 16) + Chunk("data", Bytes({0x00, 0x40, 0x00}))), 1,
       8000, {0.5f}},
  };
  for (const Case& c : cases) {
    DecodedClip clip;
    std::string why;
    ASSERT_TRUE(DecodeWav(c.file, &clip, &why)) << c.name << ": " << why;
    EXPECT_EQ(clip.channels, c.channels) << c.name;
    EXPECT_EQ(clip.rate, c.rate) << c.name;
    // Frames count once for all channels: the stereo case has four samples and so two frames.
    EXPECT_EQ(clip.frames, c.samples.size() / size_t(c.channels)) << c.name;
    // Exact comparison works because the integer samples are divided by powers of two, which a
    // float holds without rounding.
    EXPECT_EQ(clip.samples, c.samples) << c.name;
  }
}

TEST(WavDecoderTest, RefusesWhatItCannotPlayAndSaysWhy) {
  const std::string data = Chunk("data", Bytes({0, 0}));
  struct Case {
    const char* name;
    std::string file;
    std::string why;
  };
  // For the extensible form the message names the sub-format, 2, and not the outer tag, so the
  // reason points at what really cannot be read.
  const std::vector<Case> cases = {
      {"empty", "", "not a WAVE file"},
      {"another kind of RIFF", "RIFF\x04\0\0\0AVI ", "not a WAVE file"},
      {"no format", Riff(data), "no format chunk"},
      {"no samples", Riff(Format(1, 1, 8000, 16)), "no data chunk"},
      {"compressed", Riff(Format(2, 1, 8000, 4) + data), "sample format 2 of 4 bits is not read"},
      {"12-bit", Riff(Format(1, 1, 8000, 12) + data), "sample format 1 of 12 bits is not read"},
      {"64-bit floats", Riff(Format(3, 1, 8000, 64) + data), "sample format 3 of 64 bits is not read"},
      {"extensible, compressed", Riff(Format(0xFFFE, 1, 8000, 16, 2) + data),
       "sample format 2 of 16 bits is not read"},
      {"rate below Web Audio's", Riff(Format(1, 1, 1000, 16) + data),
       "a format of 1 channels at 1000 Hz is not played"},
      {"no channels", Riff(Format(1, 0, 8000, 16) + data), "a format of 0 channels at 8000 Hz is not played"},
  };
  for (const Case& c : cases) {
    DecodedClip clip;
    std::string why;
    EXPECT_FALSE(DecodeWav(c.file, &clip, &why)) << c.name;
    // The whole text is compared, so rewording a message in the decoder means changing this table
    // too.
    EXPECT_EQ(why, c.why) << c.name;
  }
}

TEST(WavDecoderTest, KnowsTheLengthOfACommittedSound) {
  // 7224 frames at 22050 Hz.
  std::string file = Riff(Format(1, 1, 22050, 16) + Chunk("data", std::string(7224 * 2, '\0')));
  DecodedClip clip;
  std::string why;
  ASSERT_TRUE(DecodeWav(file, &clip, &why));
  EXPECT_NEAR(clip.Seconds(), 0.327619f, 1e-5f);
  // A clip that nothing was decoded into has to give zero and not the NaN of a division by
  // nothing.
  EXPECT_FLOAT_EQ(DecodedClip().Seconds(), 0.0f);
}

}  // namespace
}  // namespace engine
