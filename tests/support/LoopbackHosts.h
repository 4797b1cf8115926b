#pragma once

#include <functional>
#include <initializer_list>
#include <set>
#include <string>

#include "referral/HopResolver.h"
#include "referral/RegistryWhoisSettings.h"

namespace quenbrook::test {

// The hosts of a world of loopback servers, each dialled at 127.0.0.1; every other name fails as
// one that cannot be resolved, so that a test never reaches a real host.
class LoopbackHosts final : public HopResolver {
public:
    explicit LoopbackHosts(std::set<std::string, std::less<>> hosts = {});

    std::string AddressOf(const std::string& host) const override;

    // Sends `hosts` to loopback besides those `settings` sends there already.
    static void AddTo(RegistryWhoisSettings& settings, std::initializer_list<std::string> hosts);

private:
    std::set<std::string, std::less<>> hosts_;
};

}  // namespace quenbrook::test
