/*
 * Builds the product's front. The base Lookup takes the result text and the runner, then each way
 * is registered under its LookupWay key; the registry way takes the RDAP, registry-WHOIS and
 * number settings.
 */
#include "route/ProductLookup.h"

#include <memory>
#include <utility>

#include "route/RegistryWay.h"
#include "whois/ChosenServerWay.h"

namespace quenbrook {

ProductLookup::ProductLookup(LookupSettings settings, ResultText& result, BackgroundRunner& runner)
    : Lookup(result, runner) {
    Register(LookupWay::ChosenServer, std::make_shared<ChosenServerWay>(settings.chosenServer));
    Register(LookupWay::Registry, std::make_shared<RegistryWay>(std::move(settings.registry),
                                                                std::move(settings.registryWhois),
                                                                std::move(settings.numbers)));
}

}  // namespace quenbrook
