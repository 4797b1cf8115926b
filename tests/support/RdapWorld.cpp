/*
 * Sets up loopback RDAP servers, a bootstrap file and a route for each case, plus the table of
 * outcomes a lookup of each case's domain should give. The constructor writes the CA certificate,
 * registers every route through AddRoutes and only then starts the four servers; Settings hands a
 * client the trusted server's bootstrap URL, the CA file and the host:port pairs it may visit.
 * RdapRows pairs each domain with its failure or registrar result and message text.
 */
#include "RdapWorld.h"

#include <fstream>
#include <thread>

#include "LoopbackWhoisServer.h"
#include "rdap/RdapUrl.h"

namespace quenbrook::test {

using namespace std::chrono_literals;

namespace {

// The media type set on the RDAP bodies here and the type a Link carries unless told otherwise.
constexpr const char* kRdap = "application/rdap+json";
// Must equal the drip body's length, which the static_assert in the drip route checks; the drip
// row then takes 28 × 20 ms = 560 ms as its atLeast.
constexpr std::size_t kDripBytes = 28;
constexpr auto kDripDelay = 20ms;

// Nothing is escaped, so name and extra must already be JSON text; extra begins with a comma and
// lands before the closing brace, e.g. Domain("a.test", ",\"port43\":\"w\"") ends in
// "ldhName":"a.test","port43":"w"}.
std::string Domain(const std::string& name, const std::string& extra = {}) {
    return R"({"objectClassName":"domain","ldhName":")" + name + R"(")" + extra + "}";
}

// A related link; no type at all when `type` is empty.
std::string Link(const std::string& url, const std::string& type = kRdap) {
    // rel is always related; an empty type leaves the member out altogether rather than sending an
    // empty string, which is how the untyped-link cases are built.
    return R"({"rel":"related",)" + (type.empty() ? "" : R"("type":")" + type + R"(",)") +
           R"("href":")" + url + R"("})";
}

std::string LinkedTo(const std::string& name, const std::vector<std::string>& links) {
    std::string list;
    for (const std::string& link : links) {
        list += (list.empty() ? "" : ",") + link;
    }
    return Domain(name, R"(,"links":[)" + list + "]");
}

std::string RelatedTo(const std::string& name, const std::string& url) {
    return LinkedTo(name, {Link(url)});
}

std::string Bootstrap(const std::string& publication, const std::vector<std::string>& services) {
    std::string json = R"({"version":"1.0","publication":")" + publication + R"(","services":[)";
    for (std::size_t i = 0; i < services.size(); ++i) {
        json += (i > 0 ? "," : "") + services[i];
    }
    return json + "]}";
}

// Bases keep their order, which the fallback cases rely on: Service("t", {"u1", "u2"}) gives
// [["t"],["u1","u2"]].
std::string Service(const std::string& tld, const std::vector<std::string>& bases) {
    std::string list;
    for (const std::string& base : bases) {
        list += (list.empty() ? "\"" : ",\"") + base + "\"";
    }
    return R"([[")" + tld + R"("],[)" + list + "]]";
}

}  // namespace

RdapWorld::RdapWorld() : caFile_(dir_.File("ca.pem")) {
    // The temporary stream is closed at the end of this statement, so the CA file is complete
    // before any server starts; every route is likewise added before the starts.
    std::ofstream(caFile_) << certificates_.CaPem();
    AddRoutes();
    trusted_.Start();
    otherHost_.Start();
    untrusted_.Start();
    plain_.Start();
}

RdapSettings RdapWorld::Settings() const {
    RdapSettings settings;
    settings.bootstrapUrl = trusted_.Origin() + "/dns.json";
    settings.caFile = caFile_;
    // The last entry matches the target of to-refused.test's redirect, whose row expects a failure
    // to connect rather than a refusal to follow.
    for (const LoopbackRdapServer* server : {&trusted_, &otherHost_, &untrusted_, &plain_}) {
        settings.permittedHops.push_back("127.0.0.1:" + std::to_string(UrlPort(server->Origin())));
    }
    settings.permittedHops.push_back("127.0.0.2:" + std::to_string(refusedPort_));
    return settings;
}

std::string RdapWorld::RegistryUrl(const std::string& name) const {
    return trusted_.Origin() + "/rdap/domain/" + name;
}

std::string RdapWorld::RegistrarUrl(const std::string& name) const {
    return trusted_.Origin() + "/registrar/domain/" + name;
}

void RdapWorld::AddRoutes() {
    const std::string origin = trusted_.Origin();
    // fallback puts a port with nothing listening before the trusted server, nofallback two live
    // bases, and downgrade a refused HTTPS base before the plain server, so rows can tell whether
    // a later base is tried after a refusal, a 404 or a change of scheme.
    const std::string bootstrap = Bootstrap(
        "2030-01-01T00:00:00Z",
        {Service("test", {origin + "/rdap/"}),
         Service("otherhost", {otherHost_.Origin() + "/rdap/"}),
         Service("untrusted", {untrusted_.Origin() + "/rdap/"}),
         Service("plain", {plain_.Origin() + "/rdap/"}),
         Service("fallback", {"https://127.0.0.1:" + std::to_string(RefusedPort()) + "/rdap/",
                              origin + "/rdap/"}),
         Service("nofallback", {origin + "/rdap/", origin + "/second/"}),
         Service("downgrade", {"https://127.0.0.1:" + std::to_string(RefusedPort()) + "/rdap/",
                               plain_.Origin() + "/rdap/"}),
         Service("banner", {"http://127.0.0.1:" + std::to_string(banner_.Port()) + "/rdap/"}),
         Service("bare", {"http://127.0.0.1:" + std::to_string(bareBody_.Port()) + "/rdap/"}),
         Service("longheader",
                 {"http://127.0.0.1:" + std::to_string(longHeader_.Port()) + "/rdap/"})});
    auto& routes = trusted_.Routes();
    // bootstrap is captured by value because the handler outlives this function; each fetch adds
    // one to bootstrapRequests_.
    routes.Get("/dns.json", [this, bootstrap](const httplib::Request&, httplib::Response& res) {
        ++bootstrapRequests_;
        res.set_content(bootstrap, "application/json");
    });
    // answer and redirect are used only inside this function, so holding routes by reference is
    // enough; the handlers they register copy their data. An empty body sends the status with no
    // content.
    const auto answer = [&routes](const std::string& path, std::string body, int status = 200) {
        routes.Get(path, [body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            if (!body.empty()) {
                res.set_content(body, kRdap);
            }
        });
    };
    const auto redirect = [&routes](const std::string& path, std::string to) {
        routes.Get(path, [to](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(to, 302);
        });
    };

    // The registry record links to the registrar path, whose record adds port43; the row expects
    // the registrar hop to succeed.
    answer("/rdap/domain/normal.test", RelatedTo("normal.test", RegistrarUrl("normal.test")));
    answer("/registrar/domain/normal.test", Domain("normal.test", R"(,"port43":"whois.test")"));
    answer("/rdap/domain/dated.test",
           Domain("dated.test", R"(,"links":[)" + Link(RegistrarUrl("dated.test")) +
                                    R"(],"events":[{"eventAction":"expiration",)"
                                    R"("eventDate":"2031-09-14T04:00:00Z"}])"));
    answer(
        "/registrar/domain/dated.test",
        Domain("dated.test",
               R"(,"events":[{"eventAction":"expiration","eventDate":"2032-01-02T00:00:00Z"}])"));
    // gone.test's registrar path answers 500 with no body; it is added before the catch-all
    // registrar route because httplib tries routes in the order they were added, and the catch-all
    // would otherwise answer it.
    answer("/rdap/domain/hop-fails.test", RelatedTo("hop-fails.test", RegistrarUrl("gone.test")));
    answer("/registrar/domain/gone.test", "", 500);
    answer("/rdap/domain/self.test", RelatedTo("self.test", RegistryUrl("self.test")));
    answer("/rdap/domain/missing.test",
           R"({"errorCode":404,"title":"Not Found","description":["No such domain."]})", 404);
    answer("/rdap/domain/missing-bare.test", "", 404);
    // The Retry-After of 30 shows in the expected message as a wait of 30 seconds.
    routes.Get("/rdap/domain/limited.test", [](const httplib::Request&, httplib::Response& res) {
        res.status = 429;
        res.set_header("Retry-After", "30");
        res.set_content(R"({"errorCode":429,"title":"Too Many Requests.",)"
                        R"("description":["Slow down.."]})",
                        kRdap);
    });
    answer("/rdap/domain/error-200.test",
           R"({"errorCode":404,"title":"Not Found","description":["No such domain."]})");
    answer("/rdap/domain/entity.test", R"({"objectClassName":"entity","handle":"E1"})");
    answer("/rdap/domain/classless.test", R"({"ldhName":"classless.test"})");
    // The registrar path "error" lacks a .test ending, so the catch-all does not match it and this
    // route answers an error object with 200.
    answer("/rdap/domain/hop-error.test", RelatedTo("hop-error.test", RegistrarUrl("error")));
    answer("/registrar/domain/error", R"({"errorCode":500,"title":"Internal"})");
    // The first link is typed text/html and leads to a path that answers 500; the row expects the
    // registrar found anyway, through the second link.
    answer("/rdap/domain/page-first.test",
           LinkedTo("page-first.test", {Link(RegistrarUrl("gone.test"), "text/html"),
                                        Link(RegistrarUrl("page-first.test"))}));
    // The untyped first link leads to the failing path; the second's type differs in case and
    // carries a parameter, and the row still expects the registrar found.
    answer("/rdap/domain/untyped-first.test",
           LinkedTo("untyped-first.test",
                    {Link(RegistrarUrl("gone.test"), ""),
                     Link(RegistrarUrl("untyped-first.test"), "Application/RDAP+JSON; x=1")}));
    // Both links are untyped; the first path matches no route, as about lacks the catch-all's
    // .test ending, and the row expects the second, a domain path, to be used.
    answer("/rdap/domain/untyped.test",
           LinkedTo("untyped.test", {Link(origin + "/registrar/about", ""),
                                     Link(RegistrarUrl("untyped.test"), "")}));
    answer("/rdap/domain/only-page.test",
           LinkedTo("only-page.test", {Link(RegistrarUrl("only-page.test"), "text/html")}));
    // Echoes the request's Accept header as port43, so a test can read what the client asked for.
    routes.Get("/rdap/domain/accept.test", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(
            Domain("accept.test", R"(,"port43":")" + req.get_header_value("Accept") + R"(")"),
            kRdap);
    });
    // Each is served only at its bootstrap entry's second base; for b.nofallback the first base
    // has no route and answers 404, which its row expects to end the lookup.
    answer("/rdap/domain/a.fallback", Domain("a.fallback"));
    answer("/second/domain/b.nofallback", Domain("b.nofallback"));
    plain_.Routes().Get("/rdap/domain/a.plain",
                        [](const httplib::Request&, httplib::Response& res) {
                            res.set_content(Domain("a.plain"), kRdap);
                        });
    // The plain server can answer a.downgrade, so its row's Connect failure shows that the HTTP
    // base after the refused HTTPS one was never asked.
    plain_.Routes().Get("/rdap/domain/a.downgrade",
                        [](const httplib::Request&, httplib::Response& res) {
                            res.set_content(Domain("a.downgrade"), kRdap);
                        });
    answer(
        "/rdap/domain/link-loopback.test",
        RelatedTo("link-loopback.test", "https://127.0.0.2/registrar/domain/link-loopback.test"));
    answer("/rdap/domain/link-whois-port.test",
           RelatedTo("link-whois-port.test",
                     "https://127.0.0.1:43/registrar/domain/link-whois-port.test"));
    // Of these three redirect targets the first two are refused as loopback; the third is a
    // permitted hop, which the row expects to fail at connect.
    redirect("/rdap/domain/to-localhost.test", "https://localhost/rdap/domain/to-localhost.test");
    redirect("/rdap/domain/to-whois-port.test",
             "https://127.0.0.1:43/rdap/domain/to-whois-port.test");
    redirect("/rdap/domain/to-refused.test",
             "https://127.0.0.2:" + std::to_string(refusedPort_) + "/rdap/domain/to-refused.test");
    answer("/rdap/domain/failing.test", "", 500);
    // The redirects carry the name, so that the record at their end is of the name asked.
    routes.Get(
        R"(/hop/(\d+)/([\w.-]+))", [origin](const httplib::Request& req, httplib::Response& res) {
            // matches[1] counts the redirects still to come: /hop/2/n sends to /hop/1/n, then
            // /hop/0/n, which answers with n's record.
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content(Domain(req.matches[2]), kRdap);
            } else {
                res.set_redirect(
                    origin + "/hop/" + std::to_string(left - 1) + "/" + std::string(req.matches[2]),
                    302);
            }
        });
    // Three redirects in all (to /hop/2, /hop/1, /hop/0) are followed; six-redirects makes six,
    // /hop/5 down to /hop/0, one more than its row's limit of five.
    redirect("/rdap/domain/three-redirects.test", origin + "/hop/2/three-redirects.test");
    redirect("/rdap/domain/six-redirects.test", origin + "/hop/5/six-redirects.test");
    // The plain server has a route for this name, so the refusal in the row comes from the scheme
    // and not from a missing page.
    redirect("/rdap/domain/to-http.test", plain_.Origin() + "/rdap/domain/to-http.test");
    plain_.Routes().Get("/rdap/domain/to-http.test",
                        [](const httplib::Request&, httplib::Response& res) {
                            res.set_content(Domain("to-http.test"), kRdap);
                        });
    redirect("/rdap/domain/loop.test", origin + "/rdap/domain/loop.test");
    // Records whose name does not match the query: another ldhName here, then a unicodeName of
    // another name, then a number in place of a name.
    answer("/rdap/domain/impostor.test", Domain("victim.test"));
    answer("/rdap/domain/two-names.test",
           Domain("two-names.test", R"(,"unicodeName":"other.test")"));
    answer("/rdap/domain/number-name.test", R"({"objectClassName":"domain","ldhName":5})");
    answer("/rdap/domain/capitals.test", Domain("CAPITALS.TEST."));
    // The literal is split after the \x9C escape because a hex escape would otherwise take the
    // following C in as a further digit.
    answer("/rdap/domain/xn--bcher-kva.test", Domain("B\xC3\x9C"
                                                     "CHER.TEST",
                                                     R"(,"unicodeName":"b\u00fccher.test")"));
    // The registrar link leads to decoy.test, which the catch-all answers with decoy.test's
    // record, so the hop brings back another name.
    answer("/rdap/domain/decoy-registrar.test",
           RelatedTo("decoy-registrar.test", RegistrarUrl("decoy.test")));
    // One Latin-1 letter, as a registry that writes its database in Latin-1 may send it.
    answer("/rdap/domain/latin1.test", Domain("latin1.test", ",\"port43\":\"whois.caf\xE9.test\""));
    answer("/rdap/domain/held-registrar.test",
           RelatedTo("held-registrar.test", RegistrarUrl("held-registrar.test")));
    // Added before the catch-all so that this handler takes the held registrar path; it calls
    // trusted_.Hold() and sets no content.
    routes.Get("/registrar/domain/held-registrar.test",
               [this](const httplib::Request&, httplib::Response&) { trusted_.Hold(); });
    routes.Get(R"(/registrar/domain/([\w.-]+\.test))",
               [](const httplib::Request& req, httplib::Response& res) {
                   res.set_content(Domain(req.matches[1]), kRdap);
               });
    for (LoopbackRdapServer* server : {&otherHost_, &untrusted_}) {
        server->Routes().Get(R"(/rdap/domain/(.*))",
                             [](const httplib::Request& req, httplib::Response& res) {
                                 res.set_content(Domain(req.matches[1]), kRdap);
                             });
    }
    // Declares 1,000 bytes but writes 100 on the first call and returns false on the next, so the
    // body ends short; the row expects a Receive failure.
    routes.Get("/rdap/domain/cut.test", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(1'000, kRdap,
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         return false;
                                     }
                                     const std::string half(100, ' ');
                                     sink.write(half.data(), half.size());
                                     return true;
                                 });
    });
    answer("/rdap/domain/not-json.test", "<html>Registry</html>");
    answer("/rdap/domain/array.test", R"([{"ldhName":"array.test"}])");
    // Valid JSON 100,000 arrays deep, far past the 100 levels the row's message names.
    answer("/rdap/domain/deep.test", std::string(100'000, '[') + std::string(100'000, ']'));
    answer("/rdap/domain/huge.test", std::string(kRdapCap + 1, ' '));
    routes.Get("/rdap/domain/drip.test", [](const httplib::Request&, httplib::Response& res) {
        const std::string body = R"({"objectClassName":"domain"})";
        static_assert(sizeof R"({"objectClassName":"domain"})" - 1 == kDripBytes);
        // The body is copied into the provider, which runs after this handler returns; each call
        // sleeps 20 ms and sends the byte at offset, so 28 calls come before done().
        res.set_chunked_content_provider(kRdap,
                                         [body](std::size_t offset, httplib::DataSink& sink) {
                                             if (offset >= body.size()) {
                                                 sink.done();
                                                 return true;
                                             }
                                             std::this_thread::sleep_for(kDripDelay);
                                             sink.write(body.data() + offset, 1);
                                             return true;
                                         });
    });
    // The handler calls trusted_.Hold() and sets nothing; its row sets stop and an atLeast of 300
    // ms.
    routes.Get("/rdap/domain/silent.test",
               [this](const httplib::Request&, httplib::Response&) { trusted_.Hold(); });
}

// ok rows carry no failure and an optional registrar result, failed rows a failure and none. Both
// return a pointer into rows for setting more fields; a push_back may move the vector, so each
// pointer is used before the next row is added, as silent and heldRegistrar are.
std::vector<RdapRow> RdapRows() {
    std::vector<RdapRow> rows;
    const auto ok = [&rows](std::string name, std::string domain, std::optional<bool> registrar,
                            std::string message = {}) {
        rows.push_back(
            {std::move(name), std::move(domain), std::nullopt, registrar, std::move(message)});
        return &rows.back();
    };
    const auto failed = [&rows](std::string name, std::string domain, RdapFailure failure,
                                std::string message) {
        rows.push_back(
            {std::move(name), std::move(domain), failure, std::nullopt, std::move(message)});
        return &rows.back();
    };
    ok("normal answer with the registrar hop", "normal.test", true);
    ok("registrar hop failing", "hop-fails.test", false, "answered with HTTP status 500");
    ok("related link to itself", "self.test", std::nullopt);
    failed("404 with an error body", "missing.test", RdapFailure::NotFound,
           "has no RDAP record of missing.test (404): Not Found. No such domain.");
    failed("404 without a body", "missing-bare.test", RdapFailure::NotFound,
           "has no RDAP record of missing-bare.test (404).");
    failed("429 with Retry-After and the server's words", "limited.test", RdapFailure::RateLimited,
           "is limiting requests (429): Too Many Requests. Slow down; it asks to wait 30 "
           "seconds.");
    failed("error body sent with 200", "error-200.test", RdapFailure::NotDomain,
           "sent an RDAP error 404 in place of the domain's record: Not Found. No such domain.");
    failed("an entity in place of the domain", "entity.test", RdapFailure::NotDomain,
           "is not a domain's record but one of class \"entity\".");
    failed("no object class", "classless.test", RdapFailure::NotDomain,
           "is not a domain's record: it names no object class.");
    ok("registrar hop answering an error body with 200", "hop-error.test", false,
       "sent an RDAP error 500 in place of the domain's record: Internal.");
    ok("a web page linked before the registrar's record", "page-first.test", true);
    ok("an untyped domain link before a typed one", "untyped-first.test", true);
    ok("only untyped links, one of them to a domain", "untyped.test", true);
    ok("only a web page linked, though its path is a domain's", "only-page.test", std::nullopt);
    ok("the first base URL refusing, the next answering", "a.fallback", std::nullopt);
    failed("404 at the first base URL, the next not asked", "b.nofallback", RdapFailure::NotFound,
           "has no RDAP record of b.nofallback (404).");
    failed("500", "failing.test", RdapFailure::HttpStatus, "answered with HTTP status 500.");
    ok("three redirects, followed", "three-redirects.test", std::nullopt);
    failed("six redirects, refused", "six-redirects.test", RdapFailure::Redirect,
           "redirected more than 5 times");
    failed("redirect to http, refused", "to-http.test", RdapFailure::Redirect,
           "redirected to an address that is not https");
    failed("redirect loop", "loop.test", RdapFailure::Redirect, "redirected more than 5 times");
    failed("https refused, the http base beside it not asked", "a.downgrade", RdapFailure::Connect,
           "Could not connect to 127.0.0.1: ");
    ok("registrar link to loopback", "link-loopback.test", false,
       "The link leads to 127.0.0.2, whose address 127.0.0.2 is loopback, this host itself; not "
       "followed.");
    ok("registrar link to the local WHOIS port", "link-whois-port.test", false,
       "The link leads to 127.0.0.1, whose address 127.0.0.1 is loopback, this host itself; not "
       "followed.");
    // localhost has both loopback addresses; which of them was tried last names the refusal.
    failed("redirect to a name for loopback", "to-localhost.test", RdapFailure::Redirect,
           "127.0.0.1 redirected to localhost, whose address ");
    failed("redirect to the local WHOIS port", "to-whois-port.test", RdapFailure::Redirect,
           "127.0.0.1 redirected to 127.0.0.1, whose address 127.0.0.1 is loopback, this host "
           "itself; not followed.");
    failed("redirect target refusing, named as the target", "to-refused.test", RdapFailure::Connect,
           "Could not connect to 127.0.0.2: ");
    failed("an SSH banner over http", "x.banner", RdapFailure::NotRdap,
           "127.0.0.1 answered with something that is not HTTP.");
    failed("a bare body without a status line", "x.bare", RdapFailure::NotRdap,
           "127.0.0.1 answered with something that is not HTTP.");
    failed("a header line of 1 MiB", "x.longheader", RdapFailure::TooLarge,
           "127.0.0.1 sent a header line too long to read");
    failed("untrusted certificate", "x.untrusted", RdapFailure::Certificate,
           "The certificate of 127.0.0.1 is not trusted");
    failed("certificate for another host", "x.otherhost", RdapFailure::Certificate,
           "The certificate of 127.0.0.1 is not trusted");
    failed("body cut short", "cut.test", RdapFailure::Receive, "broke off");
    failed("not JSON", "not-json.test", RdapFailure::NotRdap, "it is not valid JSON");
    failed("JSON that is not an object", "array.test", RdapFailure::NotRdap,
           "it is JSON but not an object");
    failed("nesting 100,000 levels deep", "deep.test", RdapFailure::NotRdap,
           "it nests more than 100 levels deep");
    failed("body past the cap", "huge.test", RdapFailure::TooLarge, "is larger than 4194304 bytes");
    failed("a record of another name", "impostor.test", RdapFailure::NotDomain,
           "The record that 127.0.0.1 sent is of \"victim.test\", not of impostor.test.")
        ->whole = true;
    failed("a Unicode name of another name", "two-names.test", RdapFailure::NotDomain,
           "The record that 127.0.0.1 sent is of \"other.test\", not of two-names.test.")
        ->whole = true;
    failed("a number for a name", "number-name.test", RdapFailure::NotDomain,
           "The record that 127.0.0.1 sent is of \"5\", not of number-name.test.")
        ->whole = true;
    ok("the name in capitals with a trailing dot", "capitals.test", std::nullopt);
    ok("the name in U-labels, in capitals", "xn--bcher-kva.test", std::nullopt);
    ok("the registrar's record of another name", "decoy-registrar.test", false,
       "The record that 127.0.0.1 sent is of \"decoy.test\", not of decoy-registrar.test.")
        ->whole = true;
    ok("a Latin-1 byte in a string", "latin1.test", std::nullopt);
    ok("one byte every 20 ms", "drip.test", std::nullopt)->atLeast =
        kDripDelay * static_cast<int>(kDripBytes);
    auto* silent = failed("never answers, stopped", "silent.test", RdapFailure::Stopped,
                          "The lookup was stopped.");
    silent->stop = true;
    silent->atLeast = 300ms;
    auto* heldRegistrar = ok("the registrar never answers, stopped", "held-registrar.test", false,
                             "The lookup was stopped before the registrar answered.");
    heldRegistrar->whole = true;
    heldRegistrar->stop = true;
    heldRegistrar->atLeast = 300ms;
    return rows;
}

}  // namespace quenbrook::test
