#pragma once

namespace quenbrook {

// A registry lookup that fails says why in one line: the client's sentence after this.
inline constexpr const char* kRdapFailurePrefix = "RDAP: ";

}  // namespace quenbrook
