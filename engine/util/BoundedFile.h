#pragma once

#include <cstddef>
#include <string>

namespace engine {

// A file read from outside the program's control (content, a folder the
// player points at): only a regular file, or a link to one, and no more than
// a given size. A folder, a FIFO or a device in its place is refused without
// reading from it, so nothing blocks or runs out of memory.
struct BoundedFile {
  enum class Status {
    Ok,
    Missing,     // nothing by that name
    Folder,      // a folder in its place
    Special,     // a FIFO, socket or device in its place
    TooLarge,    // more bytes than allowed
    Unreadable,  // there, but the system refuses to read it
  };
  Status status = Status::Missing;
  std::string text;    // the bytes, when Ok
  std::string reason;  // for an error line: "is a folder, not a file", ...

  bool Ok() const { return status == Status::Ok; }

  static BoundedFile Read(const std::string& path, std::size_t maxBytes);
};

}  // namespace engine
