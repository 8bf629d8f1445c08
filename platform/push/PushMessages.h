#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

// A local stand-in for a device push-message service: message files
// dropped into an inbox folder are delivered to the game, at start and
// while it runs, from a service thread, while the device is online and the
// game receives. Delivered files leave the inbox; files that are no
// message are moved aside to "rejected".
namespace platform::push {

struct Notification {
  std::string title;
  std::string body;
};

struct Message {
  std::string from;
  std::optional<Notification> notification;
  std::map<std::string, std::string> data;
};

class PushMessages {
 public:
  static constexpr const char* kInboxName = "push-inbox";
  static constexpr const char* kRejectedName = "rejected";
  static constexpr size_t kMaxMessageBytes = 16 * 1024;
  static constexpr int kPollMillis = 250;

  using TokenHandler = std::function<void(const std::string& sender, const std::string& token)>;
  using MessageHandler = std::function<void(const std::string& sender, const Message& message)>;

  // The inbox; empty means kInboxName in the data folder.
  static void SetInbox(std::string folder);
  static std::string Inbox();
  // Thread-safe. Subscribing starts the service thread, which first hands
  // over a registration token.
  static void Subscribe(TokenHandler onToken, MessageHandler onMessage);
  static bool Subscribed();
  // Off: messages wait in the inbox.
  static void SetReceiving(bool receiving);
  // Stops the service thread and forgets the handlers.
  static void Reset();

  // One look at the inbox, on the calling thread: delivers every waiting
  // message in name order and returns how many.
  static int DeliverWaiting();
  // Reads one message text; empty with a reason when it is none.
  static std::optional<Message> Parse(const std::string& text, std::string* error = nullptr);
};

}  // namespace platform::push
