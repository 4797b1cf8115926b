#include "rdap/RdapJson.h"

#include "rdap/RdapStopCheck.h"
#include "text/SingleByteText.h"

namespace quenbrook {

namespace {

using Json = nlohmann::json;

// The library's own tree builder, with a depth limit and the stop in front. Not the parse
// callback: at the end of every object that one scans the whole array holding it, so 100,000
// events took seconds.
class GuardedBuilder {
public:
    GuardedBuilder(Json& root, const StopFlag* stop) : builder_(root, false), stop_(stop) {}

    bool TooDeep() const { return tooDeep_; }

    bool null() { return Step() && builder_.null(); }
    bool boolean(bool value) { return Step() && builder_.boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return Step() && builder_.number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return Step() && builder_.number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return Step() && builder_.number_float(value, text);
    }
    bool string(Json::string_t& value) { return Step() && builder_.string(value); }
    bool binary(Json::binary_t& value) { return Step() && builder_.binary(value); }
    bool start_object(std::size_t elements) { return Deeper() && builder_.start_object(elements); }
    bool key(Json::string_t& value) { return Step() && builder_.key(value); }
    bool end_object() {
        --depth_;
        return builder_.end_object();
    }
    bool start_array(std::size_t elements) { return Deeper() && builder_.start_array(elements); }
    bool end_array() {
        --depth_;
        return builder_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        return builder_.parse_error(position, token, error);
    }

private:
    bool Step() {
        stop_.Step();
        return true;
    }
    bool Deeper() {
        Step();
        tooDeep_ = ++depth_ > kRdapMaxDepth;
        return !tooDeep_;
    }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    RdapStopCheck stop_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

RdapJsonResult ParseRdapJson(std::string_view body, const StopFlag* stop) {
    // The parser refuses a string with a byte that is not UTF-8, and with it the whole record:
    // one Latin-1 letter in a registrant's name would hide everything else. Each such byte reads
    // as U+FFFD instead, which the text shows as \u{FFFD}.
    std::string repaired;
    if (!IsWellFormedUtf8(body)) {
        repaired = WithMalformedUtf8Replaced(body);
        body = repaired;
    }
    RdapJsonResult result;
    GuardedBuilder builder(result.value, stop);
    if (!Json::sax_parse(body.begin(), body.end(), &builder)) {
        result.value = Json();
        result.problem = builder.TooDeep() ? "it nests more than " + std::to_string(kRdapMaxDepth) +
                                                 " levels deep"
                                           : "it is not valid JSON";
        return result;
    }
    if (!result.value.is_object()) {
        result.value = Json();
        result.problem = "it is JSON but not an object";
    }
    return result;
}

}  // namespace quenbrook
