/*
 * Reads a whole file into memory under a size limit and turns each failed check or system call
 * into a status with a reason. The path is opened first and the checks are made on the open
 * descriptor, so the file checked is the file read. Size is tested from the file's metadata and
 * again as bytes arrive.
 */
#include "engine/util/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The result starts with empty text, so bytes gathered before a failure are not handed out.
BoundedFile Refused(BoundedFile::Status status, std::string reason) {
  BoundedFile file;
  file.status = status;
  file.reason = std::move(reason);
  return file;
}

std::string TooLargeReason(unsigned long long size, std::size_t maxBytes) {
  return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
}

}  // namespace

BoundedFile BoundedFile::Read(const std::string& path, std::size_t maxBytes) {
  // Not blocking: opening a FIFO for reading would otherwise wait for a
  // writer. The type is then taken from the open file itself.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Copied at once, since later calls may overwrite errno.
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return Refused(Status::Missing, "not found");
    return Refused(Status::Unreadable, std::string("cannot be read: ") + std::strerror(err));
  }
  // Closes the descriptor on each return below, early or not.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return Refused(Status::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return Refused(Status::Folder, "is a folder, not a file");
  if (!S_ISREG(info.st_mode)) return Refused(Status::Special, "is not a regular file (a FIFO, socket or device)");
  if (static_cast<unsigned long long>(info.st_size) > maxBytes)
    return Refused(Status::TooLarge, TooLargeReason(static_cast<unsigned long long>(info.st_size), maxBytes));

  BoundedFile file;
  file.status = Status::Ok;
  // The size has passed the limit test by now, so this reserves at most maxBytes.
  file.text.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[16384];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      // A signal interrupted the read before it delivered data, so trying again loses nothing.
      if (errno == EINTR) continue;
      return Refused(Status::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (file.text.size() + static_cast<std::size_t>(n) > maxBytes)
      return Refused(Status::TooLarge, "grew beyond the " + std::to_string(maxBytes) + " bytes allowed");
    file.text.append(chunk, static_cast<std::size_t>(n));
  }
  return file;
}

}  // namespace engine
