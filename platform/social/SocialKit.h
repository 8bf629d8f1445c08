#pragma once

#include <functional>
#include <string>

// A local stand-in for a social-network SDK: initialisation (which needs
// the network) and the application-activation event, each written to the
// kit's log file in the data folder.
namespace platform::social {

class SocialKit {
 public:
  static constexpr const char* kLogName = "social.log";

  static bool IsInitialized();
  // The completion comes later; offline the start fails and nothing follows.
  static void Init(std::function<void()> onInitComplete);
  static void ActivateApp();
  static int Activations();
  static std::string LogPath();
  static void Reset();
};

}  // namespace platform::social
