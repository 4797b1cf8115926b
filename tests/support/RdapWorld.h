#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackRdapServer.h"
#include "LoopbackWhoisServer.h"
#include "TempDir.h"
#include "TestCertificates.h"
#include "rdap/RdapError.h"
#include "rdap/RdapSettings.h"

namespace quenbrook::test {

// Loopback RDAP servers for the hostile rows: a trusted one that carries the routes, one whose
// certificate names another host, one nobody trusts and one on plain http, and raw servers
// that answer a request with something that is not HTTP. Its live bootstrap file (/dns.json,
// newer than the built-in one) points .test at the trusted server, .otherhost and .untrusted
// at the other two. Its settings let redirects and links reach these servers, and one
// refused port of 127.0.0.2, and nothing else on loopback.
class RdapWorld {
public:
    RdapWorld();

    RdapSettings Settings() const;
    std::string RegistryUrl(const std::string& name) const;
    std::string RegistrarUrl(const std::string& name) const;
    std::size_t BootstrapRequests() const { return bootstrapRequests_; }
    // Lets every held request end.
    void Release() { trusted_.Release(); }
    std::size_t Held() const { return trusted_.Held(); }

private:
    void AddRoutes();

    // One port for the routes and the settings: each call finds another.
    std::uint16_t refusedPort_ = RefusedPort();
    TestCertificates certificates_;
    TempDir dir_;
    std::string caFile_;
    LoopbackRdapServer trusted_{&certificates_.Loopback()};
    LoopbackRdapServer otherHost_{&certificates_.OtherHost()};
    LoopbackRdapServer untrusted_{&certificates_.Untrusted()};
    LoopbackRdapServer plain_{nullptr};
    LoopbackWhoisServer banner_{Behaviour::Answer("SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n")};
    LoopbackWhoisServer bareBody_{Behaviour::Answer(R"({"objectClassName":"domain"})")};
    LoopbackWhoisServer longHeader_{Behaviour::Answer(
        "HTTP/1.1 200 OK\r\nX-Filler: " + std::string(std::size_t{1} << 20, 'a') + "\r\n\r\n")};
    std::atomic<std::size_t> bootstrapRequests_{0};
};

// One server's behaviour and the exact end the lookup of its name must come to.
struct RdapRow {
    std::string name;
    std::string domain;
    std::optional<RdapFailure> failure;
    // For a success: the registrar's record came (true), failed with a reason (false), or was
    // not asked for (nullopt).
    std::optional<bool> registrar;
    // A piece of the failure's message (or of the registrar's failure) that the row fixes.
    std::string message;
    // The message is the whole sentence, not a piece of it.
    bool whole = false;
    bool stop = false;
    // As the WHOIS matrix's rows: the least, and the most beyond it in every build.
    std::chrono::milliseconds atLeast{0};
    std::chrono::milliseconds slack{3'000};
};

std::vector<RdapRow> RdapRows();

// The 4 MiB cap plus one byte.
inline constexpr std::size_t kRdapCap = std::size_t{4} * 1024 * 1024;

}  // namespace quenbrook::test
