/*
 * Times a click on the lookup button until the change event has shown a 2 KiB answer in Memo1.
 * These rounds are interleaved with bare POSIX exchanges of the same answer from the same loopback
 * server. Both series go into the report with an overhead goal of 5.
 */
#include "Scenarios.h"

#include <QToolButton>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "BenchWhoisServer.h"
#include "BenchWindow.h"
#include "EventWaits.h"
#include "Measurement.h"
#include "ReferenceExchanges.h"
#include "Report.h"
#include "result/ResultText.h"
#include "whois/WhoisSettings.h"

namespace quenbrook::bench {

namespace {

using namespace std::chrono_literals;

constexpr const char* kQuery = "example-bench.test";

// One click on "Domain Whois", timed until the change event has run with `shown` in Memo1.
double ClickUntilChanged(test::WindowDriver& window, const std::string& shown) {
    // Only the change event enables the button again.
    window.Find<QToolButton>("SaveBtn").setEnabled(false);
    // The stamp is installed before the click, so an enable that happens while the click is
    // handled is still caught.
    EventStamp changed = WhenEnabled(window.Find<QToolButton>("SaveBtn"));
    const Clock::time_point start = Clock::now();
    window.Click("g_infoClick");
    const std::optional<Clock::time_point> at = changed.Wait(5s);
    if (!at) {
        throw std::runtime_error("no change event within 5 s of the click");
    }
    // shown is the server's answer passed through NormaliseLineBreaks once, outside the timed
    // rounds.
    if (window.MemoBytes() != shown) {
        throw std::runtime_error("Memo1 does not hold the answer after the change event");
    }
    // The interval ends at the stamped moment inside the event, not when Wait returned.
    return MillisecondsBetween(start, *at);
}

double BareExchange(const BenchWhoisServer& server) {
    return TimeMilliseconds([&] {
        if (PosixExchange(server.Port(), kQuery) != server.Answer()) {
            throw std::runtime_error("the POSIX exchange got another answer");
        }
    });
}

}  // namespace

void RunClickToAnswer(Report& report) {
    const BenchWhoisServer server(SyntheticAnswer(2048, LineBreaks::Lf));
    const std::string shown = NormaliseLineBreaks(server.Answer());
    WhoisSettings settings;
    settings.port = server.Port();
    const auto opened = OpenBenchWindow(settings);
    test::WindowDriver& window = *opened;
    // 40 measured rounds per side after 3 warm-ups, as Interleave takes repetitions and then
    // warm-ups.
    report.Add({"click_to_answer_2k", "ms",
                Interleave(
                    40, 3, [&] { return ClickUntilChanged(window, shown); },
                    [&] { return BareExchange(server); }),
                Goal::OverheadAtMost(5),
                "offscreen window, click to change event; ref: the bare exchange"});
}

}  // namespace quenbrook::bench
