/*
 * Runs the command line: reads the options, loads the descriptions, then renders, checks and
 * reports in that fixed order, whichever were asked for. Check and report therefore see the files
 * that a render in the same run has just written. The status is 0 when all is well, 1 when a file
 * is unreadable, differs or has problems, and 2 for bad arguments, bad descriptions or a failed
 * write, which end the run at once.
 */
#include "tools/synth/Tool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "tools/synth/Render.h"
#include "tools/synth/Report.h"

namespace synth {
namespace {

namespace fs = std::filesystem;

bool ReadBytes(const fs::path& file, std::vector<std::uint8_t>* bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::path temp = file;
  temp += ".part";
  {
    // This block ends before the rename so that the stream is flushed and closed by then.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);  // a half-written file never replaces a good one
  return !ec;
}

std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// The width is a minimum: a longer number pushes the row out rather than losing digits, up to the
// 31 characters buf can hold.
std::string Num(double v, int digits, size_t width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*.*f", int(width), digits, v);
  return buf;
}

}  // namespace

const char* ToolUsage() {
  return "Usage: paddlenova_synth [--render] [--check] [--report] [--only NAME] SOUNDS_DIR WAV_DIR\n"
         "  renders every clip described by the .json files in SOUNDS_DIR to WAV_DIR/NAME.wav\n"
         "  --render      write the WAV files (the default when no other mode is given)\n"
         "  --check       render in memory and compare with the files in WAV_DIR byte for byte\n"
         "  --report      measure the files in WAV_DIR (length, peak, loudness, onset, end note)\n"
         "                and judge them against their descriptions\n"
         "  --only NAME   work on one clip\n";
}

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  bool render = false, check = false, report = false;
  std::string only;
  std::vector<std::string> dirs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--render") {
      render = true;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--report") {
      report = true;
    } else if (a == "--only") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "paddlenova_synth: --only needs a clip name\n" << ToolUsage();
        return 2;
      }
      // Takes the next argument whatever it looks like and steps over it, so the name is not read
      // again as an option or folder.
      only = args[++i];
    } else if (a == "--help" || a == "-h") {
      out << ToolUsage();
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      err << "paddlenova_synth: unknown option " << a << "\n" << ToolUsage();
      return 2;
    } else {
      dirs.push_back(a);
    }
  }
  if (dirs.size() != 2) {
    err << "paddlenova_synth: needs a folder of descriptions and a folder of WAV files\n" << ToolUsage();
    return 2;
  }
  // Writing is the default only when no mode is given: --check or --report alone leaves the folder
  // untouched.
  if (!render && !check && !report) render = true;

  // Must outlive `judged` below, which keeps pointers to these clips, so the vector is not changed
  // once loaded.
  std::vector<Clip> clips;
  try {
    clips = LoadDescriptions(dirs[0]);
  } catch (const DescriptionError& e) {
    err << "paddlenova_synth: " << e.what() << "\n";
    return 2;
  }
  if (!only.empty()) {
    // A mistyped name is an error; otherwise no clip would match and the run would seem to
    // succeed.
    bool found = false;
    for (const Clip& c : clips) found = found || c.name == only;
    if (!found) {
      err << "paddlenova_synth: no clip named " << only << " in " << dirs[0] << "\n";
      return 2;
    }
  }
  auto wanted = [&](const Clip& c) { return only.empty() || c.name == only; };
  const fs::path wavDir = dirs[1];
  std::error_code ec;
  int status = 0;

  if (render) {
    fs::create_directories(wavDir, ec);
    if (ec) {
      err << "paddlenova_synth: cannot make " << wavDir.string() << ": " << ec.message() << "\n";
      return 2;
    }
    for (const Clip& c : clips) {
      if (!wanted(c)) continue;
      fs::path file = wavDir / (c.name + ".wav");
      // The first failed write ends the run; files written before it stay.
      if (!WriteBytes(file, EncodeWav(RenderClip(c), c.rate))) {
        err << "paddlenova_synth: cannot write " << file.string() << "\n";
        return 2;
      }
    }
  }

  if (check) {
    int differ = 0;
    std::set<std::string> names;
    for (const Clip& c : clips) {
      names.insert(c.name + ".wav");
      if (!wanted(c)) continue;
      fs::path file = wavDir / (c.name + ".wav");
      std::vector<std::uint8_t> bytes;
      if (!ReadBytes(file, &bytes)) {
        err << c.name << ": " << file.string() << " is missing\n";
        ++differ;
      } else if (bytes != EncodeWav(RenderClip(c), c.rate)) {
        err << c.name << ": " << file.string() << " differs from its description (" << c.source
            << "); render again\n";
        ++differ;
      }
    }
    // Looks for stray WAV files only in a full run. With the error code, a missing folder reads as
    // false instead of throwing; its clips were already counted as missing above.
    if (only.empty() && fs::is_directory(wavDir, ec)) {
      for (const auto& entry : fs::directory_iterator(wavDir, ec))
        if (entry.path().extension() == ".wav" && !names.count(entry.path().filename().string())) {
          err << entry.path().string() << ": no description renders this file\n";
          ++differ;
        }
    }
    out << (differ ? "check: " + std::to_string(differ) + " files do not match their descriptions\n"
                   : "check: every file matches its description\n");
    if (differ) status = 1;
  }

  if (report) {
    std::map<std::string, Judged> judged;
    for (const Clip& c : clips) {
      fs::path file = wavDir / (c.name + ".wav");
      std::vector<std::uint8_t> bytes;
      WavData wav;
      std::string why;
      // Clips outside --only are read as well, because Judge may need their key or end note for
      // inKeyOf and risesAbove. If one of them cannot be read it is passed over here, and Judge
      // reports it only when the chosen clip refers to it.
      if (!ReadBytes(file, &bytes) || !DecodeWav(bytes, &wav, &why)) {
        if (!wanted(c)) continue;
        err << c.name << ": cannot read " << file.string() << (why.empty() ? "" : ": " + why) << "\n";
        status = 1;
        continue;
      }
      // Uses the rate stored in the file, not the one in the description.
      judged[c.name] = Judged{&c, Analyse(wav.samples, wav.rate, c.loop)};
    }
    out << Pad("clip", 20) << "  length  peak dB  rms dB  onset ms  end   gap s  verdict\n";
    int ok = 0, bad = 0;
    // Judging needs a second pass, because a clip may refer to one that comes later in the list.
    // Rows follow the description order; the map would sort by name.
    for (const Clip& c : clips) {
      auto it = judged.find(c.name);
      if (!wanted(c) || it == judged.end()) continue;
      const ClipStats& s = it->second.stats;
      std::vector<std::string> problems = Judge(it->second, judged);
      out << Pad(c.name, 20) << Num(s.seconds, 3, 8) << Num(s.peakDb, 1, 9) << Num(s.rmsDb, 1, 8)
          << Num(s.onsetMs, 1, 10) << "  "
          << Pad(c.loop         ? "loop"
                 : s.pitch >= 0 ? NoteName(s.pitch)
                                : "-",
                 4)
          << Num(s.longestGap, 2, 7) << "  ";
      if (problems.empty()) {
        out << "ok";
        ++ok;
      } else {
        for (size_t i = 0; i < problems.size(); ++i) out << (i ? "; " : "") << problems[i];
        ++bad;
      }
      out << "\n";
    }
    out << "report: " << ok << " ok, " << bad << " with problems\n";
    if (bad) status = 1;
  }
  return status;
}

}  // namespace synth
