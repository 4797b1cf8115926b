// Loaded into a test binary with LD_PRELOAD by with-silent-resolver: the system's resolver as it
// behaves when its name server has gone quiet. Every name that is not an address or localhost
// is sent, as a stub resolver sends it, to the SilentNameServer the test runs, and the call
// then waits 30 s for an answer that never comes. Built into the process this way rather than by
// pointing /etc/resolv.conf elsewhere, which needs a mount namespace that a chroot refuses.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "SilentNameServerAddress.h"

namespace {

using GetAddrInfo = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

bool GoesToTheNameServer(const char* node) {
    if (node == nullptr || std::string_view(node) == "localhost") {
        return false;
    }
    in6_addr address{};
    return inet_pton(AF_INET, node, &address) != 1 && inet_pton(AF_INET6, node, &address) != 1;
}

// One query out, then the wait a resolver with "timeout:30 attempts:1" makes.
int AskTheSilentServer(const char* node) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return EAI_SYSTEM;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(quenbrook::test::kSilentNameServerPort);
    inet_pton(AF_INET, quenbrook::test::kSilentNameServerAddress, &server.sin_addr);
    sendto(fd, node, std::strlen(node), 0, reinterpret_cast<const sockaddr*>(&server),
           sizeof server);
    pollfd answer{fd, POLLIN, 0};
    poll(&answer, 1, 30'000);
    close(fd);
    return EAI_AGAIN;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
    if (GoesToTheNameServer(node)) {
        return AskTheSilentServer(node);
    }
    static const auto real = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, result);
}
