/*
 * Feeds strings built to pass for structure into every place a domain body can carry text, renders
 * the answer and requires test::RdapTextRuleBreak to find nothing in the text. HostileStrings
 * supplies the values, each Position writes one value into a fresh domain object, and AnswerWith
 * sends that domain either as the registry's body or, behind a bare registry body, as the
 * registrar's. A sentinel render first checks that the value shows in the text exactly when the
 * position says so, so a position whose value is dropped cannot pass the rule check for nothing. A
 * second test puts the same strings into the answer's URLs instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ParsedRdapRecord.h"
#include "RdapTextRule.h"
#include "rdap/render/RdapText.h"
#include "text/SingleByteText.h"

namespace quenbrook {
namespace {

using Json = nlohmann::json;

// Strings a server may send to pass for structure: fake field lines, a NUL that would cut the
// shown text, a CR alone, the registrar heading, separators Qt breaks lines at, escapes for a
// terminal, a label without its colon, and a long run of fake lines.
std::vector<std::string> HostileStrings() {
    // 2,500 lines of 26 bytes each, 65,000 bytes of fake field lines in one value.
    std::string longRun;
    for (int i = 0; i < 2500; ++i) {
        longRun += "Domain Name: evil.example\n";
    }
    // The two strings holding NUL are built with an explicit length (11 + 26 + 1 = 38 for the
    // first), since a plain literal would end at the NUL; the NEL literal is split so that the hex
    // escape does not swallow the "D" that follows.
    return {
        std::string("registrant\nDomain Name: evil.example\n\0", 38),
        "\r",
        "a\rRegistrar: evil.example",
        "Registrar's record",
        "\r\nRegistrar's record\r\n",
        "\n\nRDAP URL: https://evil.example/\n",
        "\xE2\x80\xA8Name Server: ns.evil.example\xE2\x80\xA9",
        "\xC2\x85"
        "Domain Status: ok",
        "\t\x0B\x0C\x1B[2J\x7F",
        "Registrant Name",
        "  Domain Name: evil.example",
        std::string("\0", 1),
        longRun,
    };
}

// One place in a domain body where a string can go, named for failure messages.
struct Position {
    const char* name;
    bool shown;  // whether the text shows what is put there, so that the rule is put to the test
    // Some writers put the value in more than one field at once (both street lines, all four
    // trailing adr parts, fn and url together), so one render covers them together.
    std::function<void(Json& domain, const std::string& value)> put;
};

// An entity with one role, a fixed handle and a jCard of the given properties.
Json Entity(const std::string& role, Json properties) {
    return {{"roles", {role}}, {"handle", "C1"}, {"vcardArray", {"vcard", std::move(properties)}}};
}

// A registrant whose jCard holds a version line and the one property under test; the value may be
// a string or an array.
Json Card(const char* property, Json parameters, Json value) {
    return Entity("registrant", {{"version", Json::object(), "text", "4.0"},
                                 {property, std::move(parameters), "text", std::move(value)}});
}

// The entities member is always present, empty unless nested entities are given.
Json Registrar(Json properties, Json nested = Json::array()) {
    return {{"roles", {"registrar"}},
            {"vcardArray", {"vcard", std::move(properties)}},
            {"entities", std::move(nested)}};
}

// Built once on first call and handed out by reference to every test.
const std::vector<Position>& Positions() {
    using S = const std::string&;
    // The three positions marked false (link title, tel type, property name) are ones the text
    // does not show, so the sentinel must be absent there.
    static const std::vector<Position> positions = {
        {"role", true,
         [](Json& d, S v) {
             d["entities"] = {{{"roles", {v}}}};
         }},
        {"role beside known ones", true,
         [](Json& d, S v) {
             d["entities"] = {{{"roles", {"registrant", v, "technical"}}}};
         }},
        {"event action", true,
         [](Json& d, S v) {
             d["events"] = {{{"eventAction", v}, {"eventDate", "2020"}}};
         }},
        {"event date", true,
         [](Json& d, S v) {
             d["events"] = {{{"eventAction", "expiration"}, {"eventDate", v}}};
         }},
        {"database date", true,
         [](Json& d, S v) {
             // This event action is checked apart from the others because it is its own position
             // in the text.
             d["events"] = {{{"eventAction", "last update of RDAP database"}, {"eventDate", v}}};
         }},
        {"notice title", true,
         [](Json& d, S v) {
             d["notices"] = {{{"title", v}}};
         }},
        {"notice description", true,
         [](Json& d, S v) {
             d["notices"] = {{{"description", {"a", v}}}};
         }},
        {"remark", true,
         [](Json& d, S v) {
             d["remarks"] = {{{"description", {v}}}};
         }},
        {"link title", false,
         [](Json& d, S v) {
             d["notices"] = {{{"links", {{{"title", v}, {"href", "h"}}}}}};
         }},
        {"link href", true,
         [](Json& d, S v) {
             d["notices"] = {{{"links", {{{"href", v}}}}}};
         }},
        {"vCard fn", true,
         [](Json& d, S v) { d["entities"] = Json::array({Card("fn", Json::object(), v)}); }},
        {"vCard org array", true,
         [](Json& d, S v) {
             d["entities"] = Json::array({Card("org", Json::object(), {v, v})});
         }},
        {"vCard street", true,
         [](Json& d, S v) {
             d["entities"] =
                 Json::array({Card("adr", Json::object(), {"", "", {v, v}, "", "", "", ""})});
         }},
        {"vCard city and country", true,
         [](Json& d, S v) {
             // jCard adr parts run post box, extended, street, locality, region, postal code,
             // country: the value fills the last four.
             d["entities"] = Json::array({Card("adr", Json::object(), {"", "", "", v, v, v, v})});
         }},
        {"vCard adr label", true,
         [](Json& d, S v) {
             // The adr value is empty, so the label parameter is the only text the server sends.
             d["entities"] = Json::array({Card("adr", {{"label", v}}, Json::array())});
         }},
        {"vCard adr cc", true,
         [](Json& d, S v) {
             // Only a locality is given beside the cc parameter.
             d["entities"] = Json::array({Card("adr", {{"cc", v}}, {"", "", "", "c"})});
         }},
        {"vCard email", true,
         [](Json& d, S v) { d["entities"] = Json::array({Card("email", Json::object(), v)}); }},
        {"vCard tel", true,
         [](Json& d, S v) { d["entities"] = Json::array({Card("tel", Json::object(), v)}); }},
        {"vCard tel type", false,
         [](Json& d, S v) {
             d["entities"] = Json::array({Card("tel", {{"type", {v}}}, "tel:+1")});
         }},
        {"vCard contact-uri", true,
         [](Json& d, S v) {
             d["entities"] = Json::array({Card("contact-uri", Json::object(), v)});
         }},
        {"vCard property name", false,
         [](Json& d, S v) { d["entities"] = Json::array({Card(v.c_str(), Json::object(), "x")}); }},
        {"handle", true,
         [](Json& d, S v) {
             d["entities"] = {{{"roles", {"noc"}}, {"handle", v}}};
         }},
        {"registrar fn and url", true,
         [](Json& d, S v) {
             d["entities"] = Json::array({Registrar(
                 {{"fn", Json::object(), "text", v}, {"url", Json::object(), "uri", v}})});
         }},
        {"registrar address", true,
         [](Json& d, S v) {
             d["entities"] =
                 Json::array({Registrar({{"adr", {{"cc", v}}, "text", {"", "", v, v, v, v, ""}},
                                         {"email", Json::object(), "text", v}})});
         }},
        {"registrar abuse contact", true,
         [](Json& d, S v) {
             d["entities"] = Json::array(
                 {Registrar(Json::array(), {{{"roles", {"abuse"}},
                                             {"vcardArray",
                                              {"vcard",
                                               {{"email", Json::object(), "text", v},
                                                {"tel", Json::object(), "uri", v}}}}}})});
         }},
        {"registrar IANA ID", true,
         [](Json& d, S v) {
             // The ID goes in publicIds under the IANA Registrar ID type, not in the jCard.
             d["entities"] = {
                 {{"roles", {"registrar"}},
                  {"publicIds", {{{"type", "IANA Registrar ID"}, {"identifier", v}}}}}};
         }},
        {"status", true, [](Json& d, S v) { d["status"] = {v}; }},
        {"ldhName", true, [](Json& d, S v) { d["ldhName"] = v; }},
        {"unicodeName", true, [](Json& d, S v) { d["unicodeName"] = v; }},
        {"domain handle and port43", true,
         [](Json& d, S v) {
             d["handle"] = v;
             d["port43"] = v;
         }},
        {"name server", true,
         [](Json& d, S v) {
             d["nameservers"] = {{{"ldhName", v}}};
         }},
        {"name server address", true,
         [](Json& d, S v) {
             // The same value goes in as both an IPv4 and an IPv6 address.
             d["nameservers"] = {{{"ldhName", "ns"}, {"ipAddresses", {{"v4", {v}}, {"v6", {v}}}}}};
         }},
        {"DS data", true,
         [](Json& d, S v) {
             d["secureDNS"] = {{"dsData", {{{"keyTag", v}, {"digest", v}}}}};
         }},
        {"redaction", true,
         [](Json& d, S v) {
             d["redacted"] = {{{"name", {{"type", v}}}, {"method", v}, {"reason", {{"type", v}}}}};
         }},
    };
    return positions;
}

// Without inRegistrar the domain is the registry's body; with it the registry gets a body of just
// its name, and the domain with the value becomes the registrar's record under a set registrarUrl.
RdapAnswer AnswerWith(const Position& position, const std::string& value, bool inRegistrar) {
    Json domain = {{"objectClassName", "domain"}, {"ldhName", "hostile.test"}};
    position.put(domain, value);
    RdapAnswer answer;
    answer.name = "hostile.test";
    const std::string registry = "https://registry.test/domain/hostile.test";
    answer.registry = test::ParsedRdapRecord(
        registry, inRegistrar ? R"({"ldhName":"hostile.test"})" : domain.dump());
    if (inRegistrar) {
        answer.registrarUrl = "https://registrar.test/domain/hostile.test";
        answer.registrar = test::ParsedRdapRecord(answer.registrarUrl, domain.dump());
    }
    return answer;
}

TEST(RdapTextHostileTest, NoStringInAnyPositionBecomesStructure) {
    for (const Position& position : Positions()) {
        for (const bool inRegistrar : {false, true}) {
            // The sentinel passes through ToSingleByte before it is written in and searched for,
            // so both sides compare the same bytes.
            const std::string sentinel = ToSingleByte("sentinel");
            const std::string shown = RdapResultText(AnswerWith(position, sentinel, inRegistrar));
            // Found must equal shown: a hidden position that leaks the value fails here, and so
            // does a shown one that drops it.
            EXPECT_EQ(shown.find(sentinel) != std::string::npos, position.shown) << position.name;
            for (const std::string& hostile : HostileStrings()) {
                const std::string text = RdapResultText(AnswerWith(position, hostile, inRegistrar));
                // Only the first 80 bytes go into the message, since the long run alone is 65,000.
                EXPECT_EQ(test::RdapTextRuleBreak(text), "")
                    << position.name << (inRegistrar ? " (registrar)" : "") << " holding \""
                    << ToSingleByte(hostile.substr(0, 80)) << "\"";
            }
        }
    }
}

// What the client passes on from the servers beside the bodies: the registrar link the registry
// gave, and where the redirects led.
TEST(RdapTextHostileTest, NoStringInTheAnswersUrlsBecomesStructure) {
    // Each hostile string here goes into URLs, never into a body, whose JSON stays an empty
    // object.
    for (const std::string& hostile : HostileStrings()) {
        RdapAnswer answer;
        // Both URL fields of the registry record hold the hostile string.
        answer.registry = {"https://registry.test/domain/a.test", hostile, Json::object()};
        answer.registrarUrl = hostile;
        // With a failure text and no registrar record, the first render shows the registrar as
        // failed beside the hostile link.
        answer.registrarFailure = "The registrar could not be reached.";
        EXPECT_EQ(test::RdapTextRuleBreak(RdapResultText(answer)), "") << ToSingleByte(hostile);
        // The second render adds a registrar record whose own URLs are hostile too.
        answer.registrar = RdapRecord{hostile, hostile, Json::object()};
        EXPECT_EQ(test::RdapTextRuleBreak(RdapResultText(answer)), "") << ToSingleByte(hostile);
    }
}

}  // namespace
}  // namespace quenbrook
