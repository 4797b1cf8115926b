#include "Scenarios.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "BenchWhoisServer.h"
#include "BenchWindow.h"
#include "Measurement.h"
#include "Report.h"
#include "TextFromBytes.h"
#include "adapters/MemoResultStorage.h"
#include "result/ResultText.h"

namespace quenbrook::bench {

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct Case {
    const char* name;
    std::size_t size;
    LineBreaks breaks;
    int repetitions;
    int warmUps;
};

constexpr Case kCases[] = {
    {"result_text_1m_lf", kMiB, LineBreaks::Lf, 9, 1},
    {"result_text_1m_crlf", kMiB, LineBreaks::CrLf, 9, 1},
    // The small cases have warmed the code paths up; a 16 MiB warm-up would only cost time.
    {"result_text_16m_lf", 16 * kMiB, LineBreaks::Lf, 5, 0},
    {"result_text_16m_crlf", 16 * kMiB, LineBreaks::CrLf, 5, 0},
};

// What the area does after the call returns (layout of what shows, painting) belongs to the
// cost of putting text there, on both sides alike.
void Settle() {
    QCoreApplication::processEvents();
}

// Longer than the slowest fill of 16 MiB has taken on a loaded machine, many times over.
constexpr auto kFillLimit = std::chrono::seconds(60);

class Area {
public:
    explicit Area(QPlainTextEdit& memo)
        : memo_(memo), storage_(memo), result_(storage_, [this] {
              ++changes_;
              filled_.quit();
          }) {}

    // A lookup clears the text before its answer arrives; neither side times that.
    void Clear() {
        result_.Clear();
        Settle();
    }

    // The answer goes in a slice per turn of the event loop, as after a lookup, and is in once
    // the change event has come.
    double Replace(const std::string& answer) {
        Clear();
        changes_ = 0;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &filled_, &QEventLoop::quit);
        const double ms = TimeMilliseconds([&] {
            result_.Replace(answer);
            if (changes_ == 0) {
                limit.start(kFillLimit);
                filled_.exec();
            }
            Settle();
        });
        if (changes_ != 1 || result_.Filling()) {
            throw std::runtime_error("the fill ended with " + std::to_string(changes_) +
                                     " change events" +
                                     (result_.Filling() ? ", still filling" : ""));
        }
        return ms;
    }

    double SetPlainText(const QString& text) {
        Clear();
        return TimeMilliseconds([&] {
            memo_.setPlainText(text);
            Settle();
        });
    }

    std::string Text() const { return result_.Text(); }

private:
    QPlainTextEdit& memo_;
    ui::MemoResultStorage storage_;
    QEventLoop filled_;
    ResultText result_;
    int changes_ = 0;
};

}  // namespace

void RunResultText(Report& report) {
    const auto opened = OpenBenchWindow();
    test::WindowDriver& window = *opened;
    QPlainTextEdit& memo = window.Find<QPlainTextEdit>("Memo1");
    Area area(memo);

    // Each row on its own: one that cannot run is reported and the others still are.
    std::string lastNormalised;
    for (const Case& c : kCases) {
        lastNormalised.clear();
        try {
            const std::string answer = SyntheticAnswer(c.size, c.breaks);
            const std::string normalised = NormaliseLineBreaks(answer);
            const QString prepared = test::TextFromBytes(normalised);
            PairedSamples samples = Interleave(
                c.repetitions, c.warmUps, [&] { return area.Replace(answer); },
                [&] { return area.SetPlainText(prepared); });
            area.Replace(answer);
            if (area.Text() != normalised) {
                throw std::runtime_error("Memo1 does not hold the answer");
            }
            report.Add({c.name, "ms", std::move(samples), Goal::RatioAtMost(1.5),
                        "the fill a slice per turn of the event loop, to the change event; ref: "
                        "one setPlainText of the normalised text, prepared beforehand"});
            lastNormalised = normalised;
        } catch (const std::exception& error) {
            report.AddFailure(c.name, error.what());
        }
    }

    const char* const readRow = "result_text_read_16m";
    if (lastNormalised.empty()) {
        report.AddFailure(readRow, "the 16 MiB answer never went into Memo1");
        return;
    }
    // Memo1 now holds the last, largest answer.
    const double mib = static_cast<double>(lastNormalised.size()) / static_cast<double>(kMiB);
    PairedSamples reads = Interleave(
        5, 1,
        [&] {
            return TimeChecked([&] { return area.Text(); },
                               [&](const std::string& text) { return text == lastNormalised; },
                               "reading Memo1 back gave other bytes");
        },
        [&] {
            return TimeChecked([&] { return memo.document()->toRawText().toLatin1(); },
                               [](const QByteArray& bytes) { return !bytes.isEmpty(); },
                               "Qt's raw text is empty");
        });
    report.Add({readRow, "ms", std::move(reads), Goal::OursAtMost(500),
                "Text() of " + std::to_string(mib).substr(0, 5) +
                    " MiB for a save; ref: toRawText().toLatin1(), without CR LF"});
}

}  // namespace quenbrook::bench
