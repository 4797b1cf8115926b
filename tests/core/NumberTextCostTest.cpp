#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "RdapTextRule.h"
#include "SchedulerFreeClock.h"
#include "TimeBounds.h"
#include "number/render/AutnumText.h"
#include "number/render/IpNetworkText.h"
#include "rdap/render/RdapLabels.h"
#include "rdap/render/RdapText.h"

namespace quenbrook {
namespace {

using Json = nlohmann::json;

// n contacts, each with a name, mail, phone and the nested contact of its own that a registry
// may give, all of one role so that none is left out of the text.
Json Entities(int n) {
    Json entities = Json::array();
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(i);
        entities.push_back({{"handle", "H" + id},
                            {"roles", {i % 2 == 0 ? "abuse" : "technical"}},
                            {"vcardArray",
                             {"vcard",
                              {{"fn", Json::object(), "text", "Contact " + id},
                               {"email", Json::object(), "text", "c" + id + "@example.test"},
                               {"tel", Json::object(), "uri", "tel:+1-555-" + id}}}},
                            {"entities", {{{"handle", "N" + id}, {"roles", {"noc"}}}}}});
    }
    return entities;
}

// A network of 10,000 contacts, and one whose range needs as many CIDR blocks as IPv6 allows:
// the text stays within a fixed multiple of the answer and takes a fraction of a second.
TEST(NumberTextCost, StaysInProportionToTheAnswer) {
    Json network = {{"objectClassName", "ip network"},
                    {"startAddress", "::1"},
                    {"endAddress", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe"},
                    {"entities", Entities(10000)}};
    Json autnum = {
        {"objectClassName", "autnum"}, {"startAutnum", 1}, {"entities", network["entities"]}};
    for (const Json* answer : {&network, &autnum}) {
        const std::size_t body = answer->dump().size();
        // On the thread's own clock, so that other processes' share of a loaded machine is left
        // out.
        const test::SchedulerFreeClock clock;
        const std::string text = answer == &network ? IpNetworkText(*answer, "https://r.test/")
                                                    : AutnumText(*answer, "https://r.test/");
        const std::int64_t took = clock.ElapsedMs();
        EXPECT_LE(text.size(), test::kRdapTextGrowth * body + test::kRdapTextFixedPart);
        EXPECT_NE(text.find("Abuse Email: c9998@example.test"), std::string::npos);
        EXPECT_NE(text.find("NOC ID: N9999"), std::string::npos);
        EXPECT_EQ(test::RdapTextRuleBreak(text), "");
        if (!test::kInstrumentedBuild) {
            EXPECT_LT(took, 500) << body << " bytes";
        }
    }
}

// Remarks that render to more than a record's limit: the text ends in the cut line, within it.
TEST(NumberTextCost, EndsAtTheRecordLimitWithTheCutLine) {
    const Json line = std::string(1000, 'r');
    Json network = {{"objectClassName", "ip network"},
                    {"startAddress", "192.0.2.0"},
                    {"remarks", {{{"description", Json::array()}}}}};
    for (int i = 0; i < 5000; ++i) {
        network["remarks"][0]["description"].push_back(line);
    }
    const std::string text = IpNetworkText(network, "https://r.test/");
    EXPECT_TRUE(text.ends_with(std::string(kRdapTextCutLine) + "\r\n"));
    EXPECT_LE(text.size(), kRdapRecordTextLimit + kRdapTextCutLine.size() + 2);
    EXPECT_EQ(test::RdapTextRuleBreak(text), "");
}

}  // namespace
}  // namespace quenbrook
