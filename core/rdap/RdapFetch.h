#pragma once

#include <chrono>
#include <string>

#include "rdap/RdapAnswer.h"
#include "rdap/RdapTransfer.h"

namespace quenbrook {

// One GET of `url` through `transfer`, its answer parsed as RdapAnswerBody does (throwing as it
// does, `what` naming the object asked for), and whether the request or a redirect went out in
// the clear. The record's class is left to the caller to check.
RdapRecord FetchRdapRecord(RdapTransfer& transfer, std::chrono::milliseconds timeout,
                           const std::string& url, const std::string& what);

// The answering server's host in single-byte form, as messages name it.
std::string AnsweringHost(const RdapRecord& record);

}  // namespace quenbrook
