#include "SyntheticAnswer.h"

#include <array>
#include <string_view>

namespace quenbrook::bench {

std::string SyntheticAnswer(std::size_t size, LineBreaks breaks) {
    static constexpr std::array<std::string_view, 8> kLines = {
        "Domain Name: EXAMPLE-BENCH.TEST",
        "Registry Domain ID: 2336799_DOMAIN_COM-VRSN",
        "Registrar WHOIS Server: whois.registrar.example",
        "Updated Date: 2024-08-14T07:01:44Z",
        "Domain Status: clientTransferProhibited "
        "https://icann.example/epp#clientTransferProhibited",
        "Name Server: A.IANA-SERVERS.NET",
        "",
        "% This query returned 1 object.",
    };
    const std::string_view lineBreak = breaks == LineBreaks::CrLf ? "\r\n" : "\n";
    std::string answer;
    answer.reserve(size + 128);
    for (std::size_t i = 0; answer.size() < size; ++i) {
        answer.append(kLines[i % kLines.size()]);
        answer.append(lineBreak);
    }
    answer.resize(size);
    return answer;
}

}  // namespace quenbrook::bench
