/*
 * Measures how long the window's thread goes without running a 1 ms tick while the application
 * does slow work: a connect that is never accepted, receiving and showing a 64 MiB answer, showing
 * answers of costly shapes, and showing a hover hint. Each measurement is interleaved with a
 * reference, mostly the same window left idle and measured with the same TickGapMeter, and becomes
 * Report rows with goals on the medians. The shaped answers are shown in a child process that
 * RunSelf starts with "--child show" and that RunShowChild serves. The child prints gap, work and
 * extra resident bytes as key=value fields, which the parent reads back with FieldOf.
 */
#include "Scenarios.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <cstddef>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchWhoisServer.h"
#include "BenchWindow.h"
#include "EventWaits.h"
#include "FailureLines.h"
#include "LoopbackWhoisServer.h"
#include "Measurement.h"
#include "Processes.h"
#include "RepeatedBytes.h"
#include "Report.h"
#include "TextFromBytes.h"
#include "TickGapMeter.h"
#include "adapters/MemoResultStorage.h"
#include "hint/HintWindow.h"
#include "result/ResultText.h"
#include "whois/WhoisSettings.h"

namespace quenbrook::bench {

namespace {

using namespace std::chrono_literals;
using test::Repeated;

// 64 MiB is 67108864 bytes; shifting right by 20 gives the 64 used for the memory goal.
constexpr std::size_t kLargeAnswer = std::size_t{64} * 1024 * 1024;
constexpr auto kIdleSpan = 1000ms;
// The gap goal for ordinary waits; showing a large answer gets the looser kShowGoalMs.
constexpr double kGoalMs = 20;
constexpr double kShowGoalMs = 50;

// The meter runs across a Spin of kIdleSpan, giving the idle reference for every responsiveness
// row.
void MeasureIdle(TickGapMeter& meter) {
    meter.Start();
    Spin(kIdleSpan);
    meter.Stop();
}

double IdleGap() {
    TickGapMeter meter;
    MeasureIdle(meter);
    return meter.LongestGapMs();
}

// Clicks "Domain Whois" and waits for the change event, with the meter running from the click.
Clock::time_point MeasureLookup(test::WindowDriver& window, TickGapMeter& meter,
                                std::chrono::milliseconds limit) {
    // Disabling SaveBtn first makes the re-enabling after this lookup a fresh event. The stamp is
    // set up before the click, so an early change cannot be missed.
    window.Find<QToolButton>("SaveBtn").setEnabled(false);
    EventStamp changed = WhenEnabled(window.Find<QToolButton>("SaveBtn"));
    meter.Start();
    window.Click("g_infoClick");
    const std::optional<Clock::time_point> at = changed.Wait(limit);
    // Stopped before the check, so the meter is never left running when the lookup times out.
    meter.Stop();
    if (!at) {
        throw std::runtime_error("the lookup raised no change event");
    }
    return *at;
}

// The listener never accepts. With a 1.5 s connect time-out each lookup ends well inside the 10 s
// wait and must leave exactly test::kFailureLines in the memo.
void RunConnectWait(Report& report) {
    const test::UnansweredListener listener;
    WhoisSettings settings;
    settings.port = listener.Port();
    settings.connectTimeout = 1500ms;
    const auto opened = OpenBenchWindow(settings);
    test::WindowDriver& window = *opened;
    const auto waitForConnection = [&] {
        TickGapMeter meter;
        MeasureLookup(window, meter, 10s);
        if (window.MemoBytes() != test::kFailureLines) {
            throw std::runtime_error("the unanswered lookup did not end in the failure lines");
        }
        return meter.LongestGapMs();
    };
    // Three rounds with no warm-up, each pairing a lookup with an idle span.
    report.Add({"responsiveness_connect_wait", "ms", Interleave(3, 0, waitForConnection, IdleGap),
                Goal::OursAtMost(kGoalMs),
                "a connect that is never accepted, until its 1.5 s time-out; ref: idle window"});
}

void RunReceive(Report& report) {
    // The answer is prepared as a QString ahead of time, so the reference side times only
    // setPlainText.
    const BenchWhoisServer server(SyntheticAnswer(kLargeAnswer, LineBreaks::Lf));
    const QString prepared = test::TextFromBytes(NormaliseLineBreaks(server.Answer()));
    WhoisSettings settings;
    settings.port = server.Port();
    const auto opened = OpenBenchWindow(settings);
    test::WindowDriver& window = *opened;
    QPlainTextEdit& memo = window.Find<QPlainTextEdit>("Memo1");
    ui::MemoResultStorage storage(memo);
    // Clearing the previous 64 MiB is no part of either wait.
    const auto clear = [&] {
        storage.SetText({});
        QCoreApplication::processEvents();
    };
    PairedSamples showing;
    PairedSamples working;
    PairedSamples filling;
    Samples receiving;
    // Two meters run on the same lookup: `meter` covers the click until the completion starts
    // (receiving), and `whole` runs on to the change event (receiving plus filling). The four
    // sample sets are filled from these stamps.
    const auto lookup = [&] {
        clear();
        TickGapMeter meter;
        TickGapMeter whole;
        // The callback stops `meter` the moment the completion begins, which ends the receiving
        // phase.
        EventStamp completion = WhenCompletionStarts([&meter] { meter.Stop(); });
        const Clock::time_point start = Clock::now();
        whole.Start();
        const Clock::time_point changed = MeasureLookup(window, meter, 120s);
        whole.Stop();
        if (!completion.At()) {
            throw std::runtime_error("the lookup's completion was never seen");
        }
        // A guard that the memo holds at least as many characters as the answer has bytes.
        if (memo.document()->characterCount() < static_cast<int>(kLargeAnswer)) {
            throw std::runtime_error("Memo1 does not hold the 64 MiB answer");
        }
        receiving.Add(MillisecondsBetween(start, *completion.At()));
        // The answer goes into Memo1 in slices from the event loop, up to the change event.
        filling.ours.Add(MillisecondsBetween(*completion.At(), changed));
        showing.ours.Add(whole.LongestGapMs());
        working.ours.Add(whole.LongestWorkMs());
        return meter.LongestGapMs();
    };
    // Each reference round does two things: it times one setPlainText of the prepared text for the
    // fill row, then clears the memo and measures the idle window for the show and work rows.
    const auto reference = [&] {
        clear();
        filling.reference.Add(TimeMilliseconds([&] {
            memo.setPlainText(prepared);
            QCoreApplication::processEvents();
        }));
        clear();
        TickGapMeter idle;
        MeasureIdle(idle);
        showing.reference.Add(idle.LongestGapMs());
        working.reference.Add(idle.LongestWorkMs());
        return idle.LongestGapMs();
    };
    PairedSamples samples = Interleave(3, 0, lookup, reference);
    // Clears the memo so the 64 MiB text is released before the next scenario.
    clear();
    // The cast truncates, so a median of 1834.7 ms appears in the note as "1834 ms".
    report.Add({"responsiveness_receive_64m", "ms", std::move(samples), Goal::OursAtMost(kGoalMs),
                "from the click until the answer has arrived (" +
                    std::to_string(static_cast<int>(receiving.Median())) +
                    " ms); ref: idle window"});
    report.Add({"responsiveness_show_64m", "ms", std::move(showing), Goal::OursAtMost(kShowGoalMs),
                "longest gap from the click until the 64 MiB answer is all in Memo1, by the wall "
                "clock, which on a busy machine also counts other processes' turns; ref: idle "
                "window"});
    report.Add({"responsiveness_show_64m_work", "ms", std::move(working),
                Goal::OursAtMost(kShowGoalMs),
                "the same lookup: the most processor time the window's thread spent between two "
                "ticks; ref: idle window"});
    report.Add({"responsiveness_fill_64m", "ms", std::move(filling), Goal::RatioAtMost(1.5),
                "from the completion's start until the change event, the answer going into Memo1 "
                "a slice at a time; ref: one setPlainText of the same text, prepared beforehand"});
}

// Looks through the top-level widgets for one that is a HintWindow and is visible.
bool HintShowing() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ui::HintWindow*>(widget) != nullptr && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

void RunHint(Report& report) {
    const auto opened = OpenBenchWindow();
    test::WindowDriver& window = *opened;
    // The status guide is the longest hint there is.
    QWidget& guide = window.Find<QWidget>("Label9");
    Samples delays;
    const auto showHint = [&] {
        // Moving the pointer to (2, 2) on the form and waiting 600 ms lets any earlier hint go
        // away, so the delay measured below belongs to a new hint.
        QTest::mouseMove(&window.Form1(), QPoint(2, 2));
        Spin(600ms);
        if (HintShowing()) {
            throw std::runtime_error("a hint still shows away from every control");
        }
        TickGapMeter meter;
        std::optional<Clock::time_point> shown;
        QTimer poll;
        // The first 2 ms poll that sees the hint marks when it was shown, so the delay is accurate
        // to about one poll period plus event-loop latency.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!shown && HintShowing()) {
                shown = Clock::now();
            }
        });
        meter.Start();
        poll.start(2);
        const Clock::time_point start = Clock::now();
        QTest::mouseMove(&guide, guide.rect().center());
        Spin(1500ms);
        meter.Stop();
        // The hint must both have appeared and still be showing after the 1.5 s spin.
        if (!shown || !HintShowing()) {
            throw std::runtime_error("the status guide's hint did not show");
        }
        delays.Add(MillisecondsBetween(start, *shown));
        return meter.LongestGapMs();
    };
    PairedSamples samples = Interleave(3, 0, showHint, IdleGap);
    report.Add({"responsiveness_hint", "ms", std::move(samples), Goal::OursAtMost(kGoalMs),
                "pointer onto the status guide for 1.5 s; its hint showed after " +
                    std::to_string(static_cast<int>(delays.Median())) + " ms; ref: idle window"});
}

// The answers that cost a result area most for their size, at their caps: breaks alone (a line
// a byte), one line without a blank (at the registry's 4 MiB and the chosen server's 64 MiB),
// and a mixture of breaks of every kind with short and long lines.
std::string ShapedAnswer(const std::string& shape) {
    // 4 MiB is 4194304 bytes.
    constexpr std::size_t kRegistryCap = std::size_t{4} * 1024 * 1024;
    if (shape == "64m_lf") {
        return std::string(kLargeAnswer, '\n');
    }
    if (shape == "64m_cr") {
        return std::string(kLargeAnswer, '\r');
    }
    if (shape == "4m_one_line") {
        return Repeated("abcdefghij", kRegistryCap);
    }
    if (shape == "64m_one_line") {
        return Repeated("abcdefghij", kLargeAnswer);
    }
    if (shape == "64m_mixture") {
        // One pattern holds a lone LF, two lone CRs, a CR LF, a lone CR, a 9000-byte line and a
        // 3000-byte line. Repeated is given this pattern with the 64 MiB size.
        return Repeated("\n\r\r\nx\nDomain Name: EXAMPLE.TEST\r" + std::string(9000, 'y') + "\n\n" +
                            std::string(3000, 'z'),
                        kLargeAnswer);
    }
    // Any other name throws, including a mistyped shape given to the child.
    throw std::invalid_argument("no such answer shape: " + shape);
}

// Each round starts a separate process and reads its three fields. extra_bytes is divided by
// 1048576 to give MiB. The memory reference is always 0, so Report prints a ratio of 0 for the
// peak memory row.
void RunShowShape(Report& report, const std::string& shape, std::size_t answerMiB) {
    PairedSamples work;
    PairedSamples memory;
    const auto once = [&] {
        const std::string output = RunSelf({"--child", "show", shape});
        work.ours.Add(FieldOf(output, "work_ms"));
        memory.ours.Add(FieldOf(output, "extra_bytes") / static_cast<double>(1024 * 1024));
        return FieldOf(output, "gap_ms");
    };
    const auto idle = [&] {
        TickGapMeter meter;
        MeasureIdle(meter);
        work.reference.Add(meter.LongestWorkMs());
        memory.reference.Add(0.0);
        return meter.LongestGapMs();
    };
    PairedSamples gaps = Interleave(3, 0, once, idle);
    report.Add({"responsiveness_show_" + shape, "ms", std::move(gaps),
                Goal::OursAtMost(kShowGoalMs),
                "longest gap between 1 ms ticks from the click until the answer is all in Memo1, "
                "by the wall clock, in a process of its own; ref: idle window"});
    report.Add({"responsiveness_show_" + shape + "_work", "ms", std::move(work),
                Goal::OursAtMost(kShowGoalMs),
                "the same lookup: the most processor time the window's thread spent between two "
                "ticks; ref: idle window"});
    report.Add({"responsiveness_show_" + shape + "_peak_memory", "MiB", std::move(memory),
                Goal::OursAtMost(3.0 * static_cast<double>(answerMiB) + 100.0),
                "the same lookup: peak resident memory above the resident size before the click "
                "(which holds the server's copy of the answer); goal 3 x the answer + 100 MiB; "
                "ref: none"});
}

}  // namespace

void RunResponsiveness(Report& report) {
    RunConnectWait(report);
    RunReceive(report);
    RunShowShape(report, "64m_lf", kLargeAnswer >> 20);
    RunShowShape(report, "4m_one_line", 4);
    for (const char* shape : {"64m_cr", "64m_one_line", "64m_mixture"}) {
        RunShowShape(report, shape, kLargeAnswer >> 20);
    }
    RunHint(report);
}

// Returns 2 for wrong usage, 1 when a check fails, and 0 after printing its one result line.
int RunShowChild(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        std::cerr << "show needs: 64m_lf|64m_cr|4m_one_line|64m_one_line|64m_mixture\n";
        return 2;
    }
    // QApplication keeps the argc reference and the argv pointers, so both live here for the
    // application's whole lifetime; `name` is a mutable array because argv holds char*.
    int qtArgc = 1;
    char name[] = "quenbrook-bench";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    const BenchWhoisServer server(ShapedAnswer(arguments[0]));
    WhoisSettings settings;
    settings.port = server.Port();
    const auto opened = OpenBenchWindow(settings);
    test::WindowDriver& window = *opened;
    // Lets the newly opened window settle before the resident-size baseline is taken.
    Spin(200ms);
    // Resetting the peak first makes PeakResidentBytes reflect only the lookup. The baseline in
    // `before` already holds the server's copy of the answer.
    if (!ResetPeakResident()) {
        std::cerr << "cannot reset the peak resident size\n";
        return 1;
    }
    const std::size_t before = ResidentBytes();
    TickGapMeter meter;
    MeasureLookup(window, meter, 300s);
    const std::size_t peak = PeakResidentBytes();
    // The memo is compared with the normalised answer, since line breaks are normalised on their
    // way into Memo1.
    if (window.MemoBytes() != NormaliseLineBreaks(server.Answer())) {
        std::cerr << "Memo1 does not read back the answer\n";
        return 1;
    }
    // These field names are the ones RunShowShape reads back with FieldOf.
    std::cout << "gap_ms=" << meter.LongestGapMs() << " work_ms=" << meter.LongestWorkMs()
              << " extra_bytes=" << (peak - before) << std::endl;
    return 0;
}

}  // namespace quenbrook::bench
