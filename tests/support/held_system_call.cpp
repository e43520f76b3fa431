/*
 * Forks a child that puts a seccomp filter on itself and sends the filter's listener descriptor to
 * the parent over a socket pair. The parent answers the trapped calls through it: it runs the
 * caller's function while the first one waits, then lets that one and the later ones continue. The
 * filter stays on the child until it ends, so the parent keeps answering until then. A child that
 * cannot install the filter says so by a reserved exit status.
 */
#include "support/held_system_call.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace tessaro::testing {

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArchitecture = 0;
#endif

constexpr int kAllowedMilliseconds = 60000;
// work must not return this value itself: RunHoldingFirstCall would take it for a missing filter
// and return nothing.
constexpr int kUnsupported = 77;  // the child's exit status where no call can be held

// A filter that hands the calls of the given numbers to a listener and lets all others run.
std::vector<sock_filter> HandingOver(const std::vector<long>& calls) {
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // A BPF jump counts from the instruction after it, and the handing over is the filter's last
    // one. With three calls the offsets are 3, 2 and 1, each landing just past the ALLOW that
    // follows the comparisons.
    const auto toHandOver = static_cast<unsigned char>(calls.size() - i);
    filter.push_back(
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(calls[i]), toHandOver, 0));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
  return filter;
}

// In the child: installs the filter and returns its listener's descriptor, or -1.
int InstallFilter(const std::vector<long>& calls) {
  if (kArchitecture == 0 || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  std::vector<sock_filter> filter = HandingOver(calls);
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  return static_cast<int>(
      ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// A message of one byte that carries a descriptor.
struct DescriptorMessage {
  DescriptorMessage() {
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
  }
  // message points into this object's own members, so a copy would point into the original.
  DescriptorMessage(const DescriptorMessage&) = delete;
  DescriptorMessage& operator=(const DescriptorMessage&) = delete;

  // A stream socket needs at least one byte of ordinary data to carry a descriptor, and a recvmsg
  // of 0 can then only mean a closed socket.
  char byte = 0;
  iovec data{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
};

void SendDescriptor(int socket, int descriptor) {
  DescriptorMessage sent;
  cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
  ::sendmsg(socket, &sent.message, 0);
}

// The descriptor sent, or -1 where the child closed the socket without one.
int ReceiveDescriptor(int socket) {
  DescriptorMessage received;
  if (::recvmsg(socket, &received.message, 0) <= 0) return -1;
  const cmsghdr* header = CMSG_FIRSTHDR(&received.message);
  if (header == nullptr || header->cmsg_type != SCM_RIGHTS) return -1;
  int descriptor = -1;
  std::memcpy(&descriptor, CMSG_DATA(header), sizeof(int));
  return descriptor;
}

// Waits for the child's next handed-over call; false once the child is gone or after a minute.
bool NextCall(int listener, seccomp_notif& call) {
  pollfd ready{listener, POLLIN, 0};
  if (::poll(&ready, 1, kAllowedMilliseconds) <= 0 || (ready.revents & POLLIN) == 0) return false;
  // The kernel expects a zeroed structure here, and RunHoldingFirstCall passes the same one again
  // for each later call.
  std::memset(&call, 0, sizeof call);
  return ::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) == 0;
}

void LetCallGoOn(int listener, const seccomp_notif& call) {
  seccomp_notif_resp response{};
  response.id = call.id;
  response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
  ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
}

}  // namespace

std::vector<long> RenamingCalls() {
  std::vector<long> calls = {SYS_renameat, SYS_renameat2};
#ifdef SYS_rename
  calls.push_back(SYS_rename);
#endif
  return calls;
}

std::vector<long> UnlinkingCalls() {
  std::vector<long> calls = {SYS_unlinkat};
#ifdef SYS_unlink
  calls.push_back(SYS_unlink);
#endif
  return calls;
}

std::optional<int> RunHoldingFirstCall(const std::vector<long>& calls,
                                       const std::function<int()>& work,
                                       const std::function<void()>& meanwhile) {
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(sockets[0]);
    // The filter comes after the fork, so calls that meanwhile() makes in the parent are not held.
    // calls must not name sendmsg, which would wait before the parent has the listener to answer
    // it.
    const int listener = InstallFilter(calls);
    if (listener < 0) ::_exit(kUnsupported);
    SendDescriptor(sockets[1], listener);
    ::close(listener);
    ::close(sockets[1]);
    ::_exit(work());
  }
  ::close(sockets[1]);
  // The parent's copy of the child's end is closed by now; while it was open, a child exiting
  // without sending would leave recvmsg waiting.
  const int listener = child < 0 ? -1 : ReceiveDescriptor(sockets[0]);
  ::close(sockets[0]);
  bool held = false;
  if (listener >= 0) {
    seccomp_notif call{};
    held = NextCall(listener, call);
    if (held) {
      meanwhile();
      LetCallGoOn(listener, call);
      while (NextCall(listener, call)) LetCallGoOn(listener, call);
    }
    ::close(listener);
  }
  if (child < 0) return std::nullopt;
  // The listener is closed before this wait, so a filtered call still to come fails with ENOSYS
  // instead of blocking the child.
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kUnsupported) return std::nullopt;
  if (!held) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace tessaro::testing
