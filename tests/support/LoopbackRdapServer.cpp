#include "LoopbackRdapServer.h"

#include <chrono>
#include <stdexcept>

namespace quenbrook::test {

LoopbackRdapServer::LoopbackRdapServer(const KeyAndCert* certificate)
    : https_(certificate != nullptr) {
    if (certificate != nullptr) {
        server_ =
            std::make_unique<httplib::SSLServer>(certificate->cert.get(), certificate->key.get());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // One request per connection: a kept-alive connection would stay open on the server's side
    // for its keep-alive time after the client has gone, and blur the count of descriptors.
    server_->set_keep_alive_max_count(1);
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        throw std::runtime_error("the loopback RDAP server could not bind");
    }
    port_ = static_cast<std::uint16_t>(port);
}

LoopbackRdapServer::~LoopbackRdapServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void LoopbackRdapServer::Start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Connections wait in the backlog from the bind on; the wait is for stop(), which does
    // nothing to a server that has not begun to listen.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string LoopbackRdapServer::Origin() const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void LoopbackRdapServer::Hold() {
    std::unique_lock lock(mutex_);
    const std::size_t releases = releases_;
    ++held_;
    released_.wait(lock, [&] { return stopping_ || releases_ != releases; });
}

void LoopbackRdapServer::Release() {
    {
        const std::lock_guard lock(mutex_);
        ++releases_;
    }
    released_.notify_all();
}

}  // namespace quenbrook::test

namespace quenbrook::test {

std::size_t LoopbackRdapServer::Held() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

}  // namespace quenbrook::test
