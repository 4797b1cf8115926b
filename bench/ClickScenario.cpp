#include "ClickScenario.h"

#include <QToolButton>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "BenchWhoisServer.h"
#include "BenchWindow.h"
#include "EnabledStamp.h"
#include "MemoResultStorage.h"
#include "PosixExchange.h"
#include "Report.h"
#include "ResultText.h"
#include "Stopwatch.h"
#include "SyntheticAnswer.h"
#include "WhoisSettings.h"

namespace quenbrook::bench {

void RunClickToAnswer(Report& report) {
    using namespace std::chrono_literals;
    const BenchWhoisServer server(SyntheticAnswer(2048, LineBreaks::Lf));
    const std::string shown = NormaliseLineBreaks(server.Answer());
    WhoisSettings settings;
    settings.port = server.Port();
    BenchWindow window(settings);

    const auto click = [&] {
        // Only the change event enables the button again.
        window.SaveButton().setEnabled(false);
        EnabledStamp changed(window.SaveButton());
        const Clock::time_point start = Clock::now();
        window.ClickLookup();
        const std::optional<Clock::time_point> at = changed.Wait(5s);
        if (!at) {
            throw std::runtime_error("no change event within 5 s of the click");
        }
        if (ui::MemoResultStorage(window.Memo1()).Text() != shown) {
            throw std::runtime_error("Memo1 does not hold the answer after the change event");
        }
        return MillisecondsBetween(start, *at);
    };
    const auto exchange = [&] {
        return TimeMilliseconds([&] {
            if (PosixExchange(server.Port(), "example-bench.test") != server.Answer()) {
                throw std::runtime_error("the POSIX exchange got another answer");
            }
        });
    };
    report.Add({"click_to_answer_2k", "ms", Interleave(40, 3, click, exchange),
                Goal::OverheadAtMost(5),
                "offscreen window, click to change event; ref: the bare exchange"});
}

}  // namespace quenbrook::bench
