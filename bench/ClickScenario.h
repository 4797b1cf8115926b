#pragma once

namespace quenbrook::bench {

class Report;

// From the click on "Domain Whois" to the change event with a 2 KiB answer in Memo1, against
// the bare exchange of the same answer.
void RunClickToAnswer(Report& report);

}  // namespace quenbrook::bench
