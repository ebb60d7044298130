// Text files with DOS conventions: CR LF or LF ends a line, Ctrl-Z ends the file. Writes go
// straight to the file descriptor, so a line is on disk when WriteLine returns.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace dos {

namespace {

// Run-time error codes of file operations.
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;
constexpr int kFileNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr char kCtrlZ = 26;

constexpr std::size_t kUtf8Longest = 4;   // bytes of the longest UTF-8 character

// A line cut after a number of bytes may end inside a UTF-8 character: the incomplete
// character goes, so that the line can still read as UTF-8.
void DropCutCharacter(std::string& line) {
  std::size_t lead = line.size();
  for (std::size_t back = 1; back <= kUtf8Longest && back <= line.size(); ++back) {
    const auto b = static_cast<unsigned char>(line[line.size() - back]);
    if ((b & 0xC0) != 0x80) {   // not a continuation byte: the last character starts here
      lead = line.size() - back;
      break;
    }
  }
  if (lead == line.size()) return;
  std::size_t pos = lead;
  std::uint32_t cp = 0;
  if (!platform::DecodeUtf8(line, pos, cp) && static_cast<unsigned char>(line[lead]) >= 0xC0)
    line.resize(lead);
}

}  // namespace

struct TextFile::Impl {
  int fd = -1;
  bool owned = false;              // false for the standard streams
  bool forInput = false;
  std::unique_ptr<char[]> buffer;  // kReadBlock bytes for input, left unset: read fills it
  std::size_t pos = 0;             // next unread byte of the buffer
  std::size_t length = 0;          // bytes in the buffer
  bool atEnd = false;              // the file has nothing more (its end or a Ctrl-Z)
  int readError = 0;
  int linesRead = 0;               // for messages that name a line of a command file

  // Makes at least one unread byte available unless the file is at its end.
  bool Fill() {
    if (pos < length) return true;
    if (atEnd) return false;
    ssize_t got;
    do {
      got = ::read(fd, buffer.get(), kReadBlock);
    } while (got < 0 && errno == EINTR);
    pos = 0;
    length = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (got < 0) readError = kDiskReadError;
    if (got <= 0) atEnd = true;
    return length > 0;
  }

  // The next byte, or -1 at the end of the file (a Ctrl-Z is its end and stays unread).
  int Peek() {
    if (!Fill()) return -1;
    if (buffer[pos] == kCtrlZ) {
      atEnd = true;
      length = pos;
      return -1;
    }
    return static_cast<unsigned char>(buffer[pos]);
  }
};

TextFile::TextFile() = default;

TextFile::~TextFile() { Close(); }

int TextFile::OpenRead(std::string_view name) {
  Close();
  auto impl = std::make_unique<Impl>();
  impl->forInput = true;
  // Not zeroed (the browser build's library has no make_unique_for_overwrite).
  impl->buffer = std::unique_ptr<char[]>(new char[kReadBlock]);
  if (name.empty()) {
    impl->fd = STDIN_FILENO;
  } else {
    const std::string path = ResolveName(name);
    // A device is never opened (opening one can have effects of its own, a socket cannot be
    // opened at all), and a FIFO is opened without waiting for a writer, then refused.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) &&
        !S_ISFIFO(st.st_mode))
      return kNotAFile;
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return OpenErrorCode(errno, path);
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
      ::close(fd);
      if (!known || S_ISDIR(st.st_mode)) return 5;   // a directory is no text file
      return kNotAFile;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    impl->fd = fd;
    impl->owned = true;
  }
  impl_ = std::move(impl);
  return 0;
}

int TextFile::Rewrite(std::string_view name) {
  Close();
  auto impl = std::make_unique<Impl>();
  if (name.empty()) {
    std::fflush(stdout);
    impl->fd = STDOUT_FILENO;
  } else {
    // An existing file in another letter case is the one written.
    const std::string path = ResolveName(name);
    int fd;
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return OpenErrorCode(errno, path);
    // Another run recording into this file keeps it: it is neither emptied nor written.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(fd);
      return kFileLocked;
    }
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
      const int error = errno;
      ::close(fd);
      return OpenErrorCode(error, path);
    }
    impl->fd = fd;
    impl->owned = true;
  }
  impl_ = std::move(impl);
  return 0;
}

bool TextFile::IsOpen() const { return impl_ != nullptr; }

bool TextFile::Eof() {
  if (!impl_ || !impl_->forInput) return true;
  return impl_->Peek() < 0;
}

int TextFile::IoResult() {
  if (!impl_) return 0;
  const int error = impl_->readError;
  impl_->readError = 0;
  return error;
}

int TextFile::ReadLine(std::string& line, std::size_t maxLength) {
  line.clear();
  if (!impl_) return kFileNotOpen;
  if (!impl_->forInput) return kNotOpenForInput;
  Impl& f = *impl_;
  // A line longer than maxLength is cut; the rest of it is read and dropped, never held. The
  // limit counts the line's code page 437 bytes: a UTF-8 character takes up to four bytes
  // before it becomes one.
  const std::size_t rawLimit = maxLength * kUtf8Longest;
  bool cut = false;
  auto keep = [&](char c) {
    if (line.size() < rawLimit) {
      line += c;
    } else {
      cut = true;
    }
  };
  for (;;) {
    // The bytes up to the next line end or Ctrl-Z go in one piece.
    if (f.Fill()) {
      const char* begin = f.buffer.get() + f.pos;
      const char* stop = begin + (f.length - f.pos);
      for (const char special : {'\n', '\r', kCtrlZ}) {
        if (const void* at = std::memchr(begin, special, static_cast<std::size_t>(stop - begin)))
          stop = static_cast<const char*>(at);
      }
      const auto run = static_cast<std::size_t>(stop - begin);
      const std::size_t room = line.size() < rawLimit ? rawLimit - line.size() : 0;
      line.append(begin, std::min(run, room));
      if (run > room) cut = true;
      f.pos += run;
    }
    const int c = f.Peek();
    if (c < 0) break;
    ++f.pos;
    if (c == '\n') break;
    if (c == '\r') {
      if (f.Peek() == '\n') {
        ++f.pos;
        break;
      }
      keep('\r');  // a lone CR is part of the line
      continue;
    }
    keep(static_cast<char>(c));
  }
  if (cut) DropCutCharacter(line);
  line = platform::Cp437FromExternal(line);
  if (line.size() > maxLength) line.resize(maxLength);
  ++f.linesRead;
  const int error = f.readError;
  f.readError = 0;
  return error;
}

int TextFile::LinesRead() const { return impl_ ? impl_->linesRead : 0; }

int TextFile::WriteLine(std::string_view line) {
  if (!impl_) return kFileNotOpen;
  if (impl_->forInput) return kNotOpenForOutput;
  // A file whose name is gone (its folder removed meanwhile) would take lines that no one can
  // ever read: that is a failed write.
  struct stat st{};
  if (::fstat(impl_->fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0) return kDiskWriteError;
  std::string data(line);
  data += "\r\n";
  // One write for the whole line; a short write (a signal, a full pipe) goes on with the rest.
  const off_t lineStart = S_ISREG(st.st_mode) ? ::lseek(impl_->fd, 0, SEEK_CUR) : -1;
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(impl_->fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The disk filled up (or the file hit its size limit) inside the line: what was written
      // of it goes, and the file ends with the last whole line again.
      if (done > 0 && lineStart >= 0 && ::ftruncate(impl_->fd, lineStart) == 0) {
        ::lseek(impl_->fd, lineStart, SEEK_SET);
      }
      return kDiskWriteError;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int TextFile::Close() {
  if (!impl_) return kFileNotOpen;
  int result = 0;
  if (impl_->owned && ::close(impl_->fd) != 0 && errno != EINTR) {
    result = impl_->forInput ? kDiskReadError : kDiskWriteError;
  }
  impl_.reset();
  return result;
}

}  // namespace dos
