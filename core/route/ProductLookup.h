#pragma once

#include "lookup/BackgroundRunner.h"
#include "lookup/Lookup.h"
#include "result/ResultText.h"
#include "route/LookupSettings.h"

namespace quenbrook {

// The front with every way the product offers: the chosen server's WHOIS exchange behind
// "Domain Whois", and the registry way behind the registry button. Composed here, above the
// ways, so that the front itself knows none of them.
class ProductLookup : public Lookup {
public:
    ProductLookup(LookupSettings settings, ResultText& result, BackgroundRunner& runner);
};

}  // namespace quenbrook
