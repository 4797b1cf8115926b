#pragma once

namespace quenbrook {

// What an answer says about the name or number asked for. NotRegistered only when the registry
// says so in its own words; an answer that fails or has no form the reader knows cannot tell.
enum class RecordVerdict { Registered, NotRegistered, CannotTell };

// Who answered: the fields are the same whichever protocol brought them.
enum class RecordSource { Whois, Rdap };

}  // namespace quenbrook
