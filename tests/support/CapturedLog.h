#pragma once

#include <string>

#include "engine/util/Log.h"

namespace testsupport {

// Takes the log while it lives: a test that expects warnings holds one and
// checks what was written, so they do not count as unexpected.
class CapturedLog {
 public:
  CapturedLog() { engine::Log::SetCapture(&text_); }
  ~CapturedLog() { engine::Log::SetCapture(nullptr); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;
  const std::string& Text() const { return text_; }
  bool Has(const std::string& part) const { return text_.find(part) != std::string::npos; }

 private:
  std::string text_;
};

}  // namespace testsupport
