#pragma once

#include <string>

#include "rdap/RdapError.h"

namespace quenbrook {

enum class NumberAnswerFailure {
    WrongClass,      // an RDAP object, but not of the class the query asks for
    NoStartAddress,  // an IP network without a start address to show
    NoStartAutnum,   // an AS number object without its first number
};

// A registry's answer that cannot be the IP network or AS number asked for. It is an
// RdapError of the kind NotDomain ("an RDAP object of another class"), so that every place
// that handles the client's failures handles it too; Failure() tells which it is.
class NumberAnswerError : public RdapError {
public:
    NumberAnswerError(NumberAnswerFailure failure, const std::string& message)
        : RdapError(RdapFailure::NotDomain, message), failure_(failure) {}

    NumberAnswerFailure Failure() const noexcept { return failure_; }

private:
    NumberAnswerFailure failure_;
};

}  // namespace quenbrook
