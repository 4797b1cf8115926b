#pragma once

#include <optional>

#include "record/DomainRecord.h"
#include "record/NumberRecord.h"

namespace quenbrook {

// The facts one lookup's answer gave, read once on the worker from what it received: a domain's
// or a number's, or neither where nothing came that could be read.
struct LookupRecord {
    std::optional<DomainRecord> domain;
    std::optional<NumberRecord> number;
};

}  // namespace quenbrook
