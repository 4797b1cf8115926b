#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "TestCertificates.h"

namespace quenbrook::test {

// An HTTP server on 127.0.0.1 and a free port: HTTPS with the given certificate, or plain HTTP
// without one. Tests add their routes before Start. The destructor releases held handlers,
// stops the server and joins it.
class LoopbackRdapServer {
public:
    explicit LoopbackRdapServer(const KeyAndCert* certificate);
    ~LoopbackRdapServer();
    LoopbackRdapServer(const LoopbackRdapServer&) = delete;
    LoopbackRdapServer& operator=(const LoopbackRdapServer&) = delete;

    httplib::Server& Routes() { return *server_; }
    void Start();
    std::uint16_t Port() const { return port_; }
    // "https://127.0.0.1:<port>" (or http), without a final "/".
    std::string Origin() const;
    // Called from a handler: waits until Release() or the server goes away, never answering.
    void Hold();
    void Release();
    // How many handlers have begun to hold, so that a test stops a client only once its
    // request is really waiting.
    std::size_t Held() const;

private:
    std::unique_ptr<httplib::Server> server_;
    bool https_;
    std::uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::size_t releases_ = 0;
    std::size_t held_ = 0;
};

}  // namespace quenbrook::test
