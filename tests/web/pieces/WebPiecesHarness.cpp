// A page that drives the browser's preference store and Web Audio back end
// for the checks in check.js: each call of harness_run takes one JSON
// command and answers in JSON, with the log written since the last call.

#include <emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/backend/web/audio/WebAudio.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/util/Log.h"

// Commands enter through harness_run, which parses the text, sends set, get and state to Prefs and
// everything else to Audio, then adds the pending count and the captured log to the reply. main
// has to run first, since it points the log at captured and creates the back end that Audio and
// Frame use without a null check. Between commands the browser's main loop calls Frame, so audio
// time moves on independently of them.
extern "C" int pn_prefs_pending();

namespace {

using json = nlohmann::json;
using engine::PreferenceStore;

std::string captured;
std::unique_ptr<engine::AudioBackend> audio;
// Milliseconds at the previous frame; 0 means none has run, so the first Frame only records the
// time.
double lastFrame = 0;

// The frame loop's share: the back end hears of the time passed.
void Frame() {
  double now = emscripten_get_now();
  // Update takes seconds: a step from 1000 to 1016 ms is passed as 0.016.
  if (lastFrame > 0) audio->Update(float((now - lastFrame) / 1000.0));
  lastFrame = now;
}

const char* BackingName() {
  switch (PreferenceStore::CurrentBacking()) {
    case PreferenceStore::Backing::File:
      return "file";
    case PreferenceStore::Backing::Memory:
      return "memory";
    default:
      return "closed";
  }
}

// [key, type] -> the value, or null when the key holds none of that type.
json Value(const json& entry) {
  const std::string key = entry[0];
  if (!PreferenceStore::HasKey(key)) return nullptr;
  switch (entry[1].get<int>()) {
    case 0:
      // Two different defaults tell a stored value from a fallback: a stored -1 reads as -1 both
      // times and is reported, while a fallback reads as -1 and then 1 and becomes null.
      return PreferenceStore::GetInt(key, -1) == PreferenceStore::GetInt(key, 1) ? json(PreferenceStore::GetInt(key))
                                                                                  : json(nullptr);
    case 1:
      return PreferenceStore::GetFloat(key, -1) == PreferenceStore::GetFloat(key, 1)
                 ? json(PreferenceStore::GetFloat(key))
                 : json(nullptr);
    default:
      return PreferenceStore::GetString(key, "\x01") == PreferenceStore::GetString(key, "\x02")
                 ? json(PreferenceStore::GetString(key))
                 : json(nullptr);
  }
}

// The op "state" matches neither branch, so its reply holds only the backing and the place.
json Prefs(const std::string& op, const json& c) {
  json out = json::object();
  if (op == "set") {
    for (const json& e : c["values"]) {
      const std::string key = e[0];
      switch (e[1].get<int>()) {
        case 0:
          PreferenceStore::SetInt(key, e[2].get<int>());
          break;
        case 1:
          PreferenceStore::SetFloat(key, e[2].get<float>());
          break;
        default:
          PreferenceStore::SetString(key, e[2].get<std::string>());
      }
    }
    // Deletes follow the sets, so a key in both lists ends up deleted.
    for (const json& key : c.value("delete", json::array())) PreferenceStore::DeleteKey(key.get<std::string>());
    if (c.value("end", false)) PreferenceStore::EndFrame();
  } else if (op == "get") {
    json values = json::array();
    for (const json& e : c["values"]) values.push_back(Value(e));
    out["values"] = values;
  }
  out["backing"] = BackingName();
  out["place"] = PreferenceStore::FilePath();
  return out;
}

json Audio(const std::string& op, const json& c) {
  json out = json::object();
  const int voice = c.value("voice", -1);
  if (op == "audio-open") {
    out["open"] = audio->Open();
    out["silent"] = audio->IsSilent();
  } else if (op == "load") {
    int clip = audio->LoadClip(c.value("path", ""));
    out["clip"] = clip;
    out["length"] = audio->ClipLength(clip);
  } else if (op == "voice") {
    out["voice"] = audio->CreateVoice();
  } else if (op == "play") {
    audio->Play(voice, c.value("clip", -1), c.value("loop", false));
  } else if (op == "oneshot") {
    audio->PlayOneShot(voice, c.value("clip", -1), c.value("scale", 1.0f));
  } else if (op == "pause") {
    audio->Pause(voice);
  } else if (op == "resume") {
    audio->Resume(voice);
  } else if (op == "stop") {
    audio->Stop(voice);
  } else if (op == "volume") {
    audio->SetVolume(voice, c.value("volume", 1.0f));
  }
  // Asked after the command has run, so the reply to a stop shows its effect.
  if (voice >= 0) out["playing"] = audio->IsPlaying(voice);
  return out;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* harness_run(const char* command) {
  // Static, so the returned pointer outlives the call; the next call overwrites the text.
  static std::string reply;
  // With exceptions off, malformed text gives a discarded value, which fails the object test just
  // as [1] does.
  json c = json::parse(command, nullptr, false);
  json out;
  if (!c.is_object()) {
    out = {{"error", "not a JSON object"}};
  } else {
    const std::string op = c.value("do", "");
    out = op == "set" || op == "get" || op == "state" ? Prefs(op, c) : Audio(op, c);
  }
  out["pending"] = pn_prefs_pending();
  out["log"] = captured;
  captured.clear();
  // The replace handler substitutes invalid UTF-8, where the default one would throw.
  reply = out.dump(-1, ' ', false, json::error_handler_t::replace);
  return reply.c_str();
}

int main() {
  engine::Log::SetCapture(&captured);
  audio = engine::CreateWebAudioBackend("/content");
  // The last 0 lets this call return, so that main can go on to set harnessReady.
  emscripten_set_main_loop(Frame, 0, 0);
  EM_ASM({ Module['harnessReady'] = true; });
  return 0;
}
