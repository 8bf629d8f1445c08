/*
 * Delivers push messages that are dropped as .json files into an inbox folder. A worker gives out
 * a token once, then scans the folder again and again: each file is parsed, removed and handed to
 * the subscriber, or put aside when it cannot be read as a message. Handlers and settings sit in
 * one shared state behind a mutex, and handlers are copied under the lock but called outside it.
 * In a web page a timer chain does the repeated scanning.
 */
#include "platform/push/PushMessages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/device/Device.h"
#include "engine/util/DataFolder.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/OffThread.h"

namespace platform::push {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSender = "paddlenova-push";

struct KitState {
  std::mutex lock;
  std::condition_variable wake;
  std::string inbox;  // guarded by lock
  PushMessages::TokenHandler onToken;
  PushMessages::MessageHandler onMessage;
  bool receiving = true;
  bool stop = false;
  engine::OffThread worker;
  // Joins the worker at process exit, before the lock and handlers it uses are gone.
  ~KitState() { Stop(); }
  // The flag is set under the lock so the worker cannot miss the wake-up between testing it and
  // going to sleep. The lock is released before the join, because the worker needs it to see the
  // flag.
  void Stop() {
    {
      std::lock_guard<std::mutex> guard(lock);
      stop = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
  }
};

KitState& Kit() {
  static KitState state;
  return state;
}

// Gives 32 hex digits, new for each run of the service; nothing here stores them.
std::string NewToken() {
  std::random_device device;
  static const char* hex = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token += hex[device() % 16];
  return token;
}

// The scan does not go into subfolders, so a file moved there is not read again. If the move fails
// the file is deleted, or it would be rejected anew at every poll.
void Reject(const fs::path& file, const std::string& why) {
  engine::LogWarning("push: ", file.filename().string(), " is no message (", why, "); moved aside");
  std::error_code ec;
  fs::path rejected = file.parent_path() / PushMessages::kRejectedName;
  fs::create_directories(rejected, ec);
  fs::rename(file, rejected / file.filename(), ec);
  if (ec) fs::remove(file, ec);
}

#ifdef __EMSCRIPTEN__
// A page has no threads: the inbox is looked at on a timer of the page's
// main loop instead, as often as the service thread would.
// Each subscription polls on its own chain; a stopped one's chain ends.
int g_pollChain = 0;
// The stop flag alone cannot end an old chain, since Reset clears it again. If chain 1 still has a
// timer pending when a new subscription starts chain 2, that timer finds 1 != 2 and ends.
void PollOnce(void* chain) {
  if (Kit().stop || reinterpret_cast<intptr_t>(chain) != g_pollChain) return;
  PushMessages::DeliverWaiting();
  emscripten_async_call(PollOnce, chain, PushMessages::kPollMillis);
}
#endif

// The token handler runs before the first scan, so the token comes ahead of any message this
// worker delivers.
void Run() {
  std::string token = NewToken();
  PushMessages::TokenHandler onToken;
  {
    std::lock_guard<std::mutex> guard(Kit().lock);
    onToken = Kit().onToken;
  }
  if (onToken) onToken(kSender, token);
#ifdef __EMSCRIPTEN__
  PollOnce(reinterpret_cast<void*>(intptr_t(++g_pollChain)));
  return;
#endif
  for (;;) {
    PushMessages::DeliverWaiting();
    std::unique_lock<std::mutex> guard(Kit().lock);
    // Sleeps for one poll interval but wakes at once on stop. The guard ends with each round,
    // which leaves the lock free for DeliverWaiting to take.
    Kit().wake.wait_for(guard, std::chrono::milliseconds(PushMessages::kPollMillis), [] { return Kit().stop; });
    if (Kit().stop) return;
  }
}

}  // namespace

void PushMessages::SetInbox(std::string folder) {
  std::lock_guard<std::mutex> guard(Kit().lock);
  Kit().inbox = std::move(folder);
}

std::string PushMessages::Inbox() {
  std::lock_guard<std::mutex> guard(Kit().lock);
  if (!Kit().inbox.empty()) return Kit().inbox;
  const std::string& data = engine::DataFolder::Get();
  return data.empty() ? std::string() : (fs::path(data) / kInboxName).string();
}

void PushMessages::Subscribe(TokenHandler onToken, MessageHandler onMessage) {
  // Read before locking, because Inbox takes the same lock and the mutex is not recursive.
  std::string inbox = Inbox();
  std::lock_guard<std::mutex> guard(Kit().lock);
  // Fixed now: the service thread does not read the data folder setting.
  if (Kit().inbox.empty()) Kit().inbox = inbox;
  Kit().onToken = std::move(onToken);
  Kit().onMessage = std::move(onMessage);
  // A running worker is kept: later messages go to the new handler, but no second token is made.
  if (Kit().worker.joinable()) return;
  Kit().stop = false;
  Kit().worker = engine::OffThread(Run);
}

bool PushMessages::Subscribed() {
  std::lock_guard<std::mutex> guard(Kit().lock);
  return static_cast<bool>(Kit().onMessage);
}

// While this is off, files stay in the inbox and are delivered once it is on again.
void PushMessages::SetReceiving(bool receiving) {
  std::lock_guard<std::mutex> guard(Kit().lock);
  Kit().receiving = receiving;
}

void PushMessages::Reset() {
  // Must come before the lock below, which Stop takes itself. Once it returns the worker has
  // ended, so clearing the handlers cannot disturb a delivery of its own.
  Kit().Stop();
  std::lock_guard<std::mutex> guard(Kit().lock);
  Kit().stop = false;
  Kit().onToken = nullptr;
  Kit().onMessage = nullptr;
  Kit().receiving = true;
  Kit().inbox.clear();
}

// Every part is optional, so "{}" gives an empty message, and unknown keys are ignored. One value
// of the wrong type refuses the whole message: {"level": "7"} is accepted as data, {"level": 7} is
// not. `error` may be null and is written only on failure.
std::optional<Message> PushMessages::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Message> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With exceptions turned off, broken text comes back as a discarded value.
  engine::Json j = engine::Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  Message m;
  if (j.contains("from")) {
    if (!j["from"].is_string()) return fail("\"from\" is not text");
    m.from = j["from"].get<std::string>();
  }
  if (j.contains("notification")) {
    const engine::Json& n = j["notification"];
    if (!n.is_object()) return fail("\"notification\" is not an object");
    Notification note;
    if (n.contains("title")) {
      if (!n["title"].is_string()) return fail("the title is not text");
      note.title = n["title"].get<std::string>();
    }
    if (n.contains("body")) {
      if (!n["body"].is_string()) return fail("the body is not text");
      note.body = n["body"].get<std::string>();
    }
    m.notification = note;
  }
  if (j.contains("data")) {
    const engine::Json& d = j["data"];
    if (!d.is_object()) return fail("\"data\" is not an object");
    for (auto it = d.begin(); it != d.end(); ++it) {
      if (!it.value().is_string()) return fail("a data value is not text");
      m.data[it.key()] = it.value().get<std::string>();
    }
  }
  return m;
}

// Returns how many messages were handed over. When receiving is off, the network is away or no
// handler is set, it returns 0 and leaves the files for a later call.
int PushMessages::DeliverWaiting() {
  MessageHandler onMessage;
  {
    std::lock_guard<std::mutex> guard(Kit().lock);
    if (!Kit().receiving || !Kit().onMessage) return 0;
    onMessage = Kit().onMessage;
  }
  if (!engine::Device::IsNetworkReachable()) return 0;
  std::string inbox = Inbox();
  std::error_code ec;
  if (inbox.empty() || !fs::is_directory(inbox, ec)) return 0;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(inbox, ec)) {
    std::string name = entry.path().filename().string();
    // Hidden files are still being written by whoever drops them.
    if (entry.is_regular_file(ec) && !name.empty() && name[0] != '.' && entry.path().extension() == ".json")
      files.push_back(entry.path());
  }
  // A directory is listed in no fixed order; sorting delivers by name, so "10.json" comes before
  // "2.json".
  std::sort(files.begin(), files.end());
  int delivered = 0;
  for (const fs::path& file : files) {
    auto size = fs::file_size(file, ec);
    if (ec) continue;
    // Checked before reading, so an oversized file is never loaded; one of exactly the limit still
    // passes.
    if (size > kMaxMessageBytes) {
      Reject(file, "too large");
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the file is moved or removed, which some systems refuse while it is open.
    in.close();
    std::string why;
    auto message = Parse(text, &why);
    if (!message) {
      Reject(file, why);
      continue;
    }
    // Gone from the inbox before delivery: a message is delivered once.
    if (!fs::remove(file, ec) || ec) continue;
    onMessage(message->from, *message);
    ++delivered;
  }
  return delivered;
}

}  // namespace platform::push
