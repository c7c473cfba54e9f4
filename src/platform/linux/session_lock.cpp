// The session's lock file and hand-over socket; the running copy reads hand-overs from the Qt
// event loop.
#include "platform/linux/session_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/linux/file_descriptor.h"

namespace linuxqt {

namespace {

constexpr char kLockName[] = "/tavorix.lock";
constexpr char kSocketName[] = "/tavorix.socket";
constexpr char kRequest = 'S';
constexpr char kAcknowledgement = 'K';
// Long enough for a copy starting under load to get to its loop.
constexpr auto kHandOverPatience = std::chrono::seconds(10);

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

sockaddr_un socketAddress(const std::string& folder) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string path = folder + kSocketName;
  if (path.size() >= sizeof address.sun_path) {
    throw std::runtime_error("the session folder's path is too long for a socket: " + folder);
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

class LinuxSessionLock : public platform::SessionLock {
 public:
  LinuxSessionLock(FileDescriptor lock, FileDescriptor listening, std::string socketPath)
      : lock_(std::move(lock)),
        listening_(std::move(listening)),
        socketPath_(std::move(socketPath)) {}
  ~LinuxSessionLock() override { stopListening(); }

  void listenForHandOver(std::function<void()> handOver) override {
    handOver_ = std::move(handOver);
    notifier_ = std::make_unique<QSocketNotifier>(listening_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { answer(); });
  }

  // Still holding the lock, so that the socket removed is ours and not a next copy's. The
  // requests waiting unaccepted are refused as the socket closes, and a later connect finds no
  // socket: either start stops waiting at once.
  void stopListening() noexcept override {
    notifier_.reset();
    handOver_ = nullptr;
    if (listening_.get() < 0) return;
    ::unlink(socketPath_.c_str());
    listening_.close();
  }

 private:
  // One connection a request: acknowledged at once, so that the later start can end, then
  // handled. A connection that sends nothing is dropped.
  void answer() {
    FileDescriptor peer(
        ::accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (peer.get() < 0) return;
    pollfd wait = {peer.get(), POLLIN, 0};
    if (::poll(&wait, 1, 1000) != 1) return;
    char request = 0;
    if (::read(peer.get(), &request, 1) != 1 || request != kRequest) return;
    const ssize_t sent = ::send(peer.get(), &kAcknowledgement, 1, MSG_NOSIGNAL);
    (void)sent;  // a start that gave up waiting needs no answer
    peer.close();
    handOver_();
  }

  FileDescriptor lock_;
  FileDescriptor listening_;
  std::string socketPath_;
  std::function<void()> handOver_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

FileDescriptor listenBeside(const std::string& folder) {
  const sockaddr_un address = socketAddress(folder);
  // Left by a copy that was killed: the lock is ours, so nobody listens there.
  ::unlink(address.sun_path);
  FileDescriptor listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (listening.get() < 0) fail("cannot make the hand-over socket");
  if (::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    fail(std::string("cannot open ") + address.sun_path);
  }
  if (::listen(listening.get(), 8) != 0) fail(std::string("cannot listen on ") + address.sun_path);
  return listening;
}

}  // namespace

std::string sessionFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return runtime;
  return privateFolder("/tmp/tavorix-" + std::to_string(::getuid()));
}

std::string privateFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot make " + folder);
  struct stat made = {};
  if (::lstat(folder.c_str(), &made) != 0) fail("cannot look at " + folder);
  // Another user's folder, or one others may write, could hand our lock to them.
  if (!S_ISDIR(made.st_mode) || made.st_uid != ::getuid() || (made.st_mode & 077) != 0) {
    throw std::runtime_error(folder + " is not a folder of this user's alone");
  }
  return folder;
}

std::unique_ptr<platform::SessionLock> lockSession(const std::string& folder) {
  const std::string path = folder + kLockName;
  // Read only and readable by all: flock needs no more, and a file left by another user (root
  // running the program with this folder, say) still serves the user whose folder it is.
  FileDescriptor lock(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (lock.get() < 0) fail("cannot open " + path);
  while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return nullptr;
    if (errno != EINTR) fail("cannot lock " + path);
  }
  FileDescriptor listening = listenBeside(folder);
  return std::make_unique<LinuxSessionLock>(std::move(lock), std::move(listening),
                                            socketAddress(folder).sun_path);
}

void handOver(const std::string& folder) {
  const sockaddr_un address = socketAddress(folder);
  FileDescriptor peer(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (peer.get() < 0) fail("cannot make a socket");
  if (::connect(peer.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // The holder is on its way out, or was killed: the caller asks for the lock again rather
    // than wait here for a socket that will not come.
    if (errno == ENOENT || errno == ECONNREFUSED) {
      throw std::runtime_error("the running copy does not answer");
    }
    fail(std::string("cannot reach the running copy through ") + address.sun_path);
  }
  if (::send(peer.get(), &kRequest, 1, MSG_NOSIGNAL) != 1) {
    fail(std::string("cannot reach the running copy through ") + address.sun_path);
  }
  const auto deadline = std::chrono::steady_clock::now() + kHandOverPatience;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd wait = {peer.get(), POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 1)));
    if (ready < 0 && errno == EINTR) continue;
    char answer = 0;
    // Refused as the holder stops listening (it is ending), or no answer in time.
    if (ready == 1 && ::read(peer.get(), &answer, 1) == 1 && answer == kAcknowledgement) return;
    throw std::runtime_error("the running copy does not answer");
  }
}

}  // namespace linuxqt
