// The loopback camera serves GigE Vision on the protocol's fixed port (3956) of 127.0.0.1, which
// one process at a time can hold: two runs of these tests on one machine (a developer's and CI's,
// two build folders) would answer each other's discoveries and take each other's port; and a test
// that checks a port is left free (the GStreamer tests) would find it taken by another run's. So
// each test process that links this file gets a network namespace of its own, with only its own
// loopback interface, before main() starts a thread: every thread, socket and child program
// (lumograb) of the test lives in it. Where the machine does not allow one, the tests share the
// machine's network as before and say so.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <errno.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool bringLoopbackUp()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(socket, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ioctl(socket, SIOCSIFFLAGS, &request) == 0;
    close(socket);
    return up;
}

struct NetworkOfItsOwn {
    NetworkOfItsOwn()
    {
        if (unshare(CLONE_NEWNET) != 0) {
            std::fprintf(stderr, "%s: sharing the machine's network (no namespace of our own: %s)\n",
                program_invocation_short_name, std::strerror(errno));
            return;
        }
        if (!bringLoopbackUp())
            std::fprintf(stderr, "%s: the loopback interface of our namespace is down (%s)\n",
                program_invocation_short_name, std::strerror(errno));
    }
};

const NetworkOfItsOwn g_network;

} // namespace
