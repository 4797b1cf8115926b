#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "rdap/RdapAnswer.h"
#include "rdap/RdapError.h"
#include "rdap/RdapTransfer.h"

namespace quenbrook {

// One GET of `url` through `transfer`, its answer parsed as RdapAnswerBody does (throwing as it
// does, `what` naming the object asked for), and whether the request or a redirect went out in
// the clear. The record's class is left to the caller to check.
RdapRecord FetchRdapRecord(RdapTransfer& transfer, std::chrono::milliseconds timeout,
                           const std::string& url, const std::string& what,
                           RdapOrigin origin = RdapOrigin::Composed);

// The bases of a service that may be asked: its https ones alone where it lists any. Else one
// who can block port 443 would have the lookup go on over plain http, and choose its answer.
std::vector<std::string> BasesToAsk(const std::vector<std::string>& listed);

// The answering server's host in single-byte form, as messages name it.
std::string AnsweringHost(const RdapRecord& record);

// `ask` of the first of a service's base URLs (BasesToAsk) whose server can be reached: a server
// that answers, even with a failure, is the one that counts. Throws the last base's RdapError.
template <typename Ask>
auto FromFirstReachable(const std::vector<std::string>& listed, Ask ask) {
    const std::vector<std::string> bases = BasesToAsk(listed);
    for (std::size_t i = 0;; ++i) {
        try {
            return ask(bases.at(i));
        } catch (const RdapError& error) {
            const bool unreachable =
                error.Kind() == RdapFailure::Resolve || error.Kind() == RdapFailure::Connect;
            if (!unreachable || i + 1 >= bases.size()) {
                throw;
            }
        }
    }
}

}  // namespace quenbrook
