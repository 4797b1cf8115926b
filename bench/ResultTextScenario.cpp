#include "Scenarios.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "BenchWhoisServer.h"
#include "BenchWindow.h"
#include "Measurement.h"
#include "MemoResultStorage.h"
#include "Report.h"
#include "ResultText.h"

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

class Area {
public:
    explicit Area(QPlainTextEdit& memo)
        : memo_(memo), storage_(memo), result_(storage_, [this] { ++changes_; }) {}

    // A lookup clears the text before its answer arrives; neither side times that.
    void Clear() {
        result_.Clear();
        Settle();
    }

    double Replace(const std::string& answer) {
        Clear();
        changes_ = 0;
        const double ms = TimeMilliseconds([&] {
            result_.Replace(answer);
            Settle();
        });
        if (changes_ != 1) {
            throw std::runtime_error("the replace raised " + std::to_string(changes_) +
                                     " change events");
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
    ResultText result_;
    int changes_ = 0;
};

}  // namespace

void RunResultText(Report& report) {
    BenchWindow window;
    QPlainTextEdit& memo = window.Memo1();
    Area area(memo);

    std::string lastNormalised;
    for (const Case& c : kCases) {
        const std::string answer = SyntheticAnswer(c.size, c.breaks);
        const std::string normalised = NormaliseLineBreaks(answer);
        const QString prepared = ui::TextFromBytes(normalised);
        PairedSamples samples = Interleave(
            c.repetitions, c.warmUps, [&] { return area.Replace(answer); },
            [&] { return area.SetPlainText(prepared); });
        area.Replace(answer);
        if (area.Text() != normalised) {
            throw std::runtime_error(std::string(c.name) + ": Memo1 does not hold the answer");
        }
        report.Add({c.name, "ms", std::move(samples), Goal::RatioAtMost(1.5),
                    "ref: setPlainText of the normalised text, prepared beforehand"});
        lastNormalised = normalised;
    }

    // Memo1 now holds the last, largest answer.
    const double mib = static_cast<double>(lastNormalised.size()) / static_cast<double>(kMiB);
    PairedSamples reads = Interleave(
        5, 1,
        [&] {
            std::string text;
            const double ms = TimeMilliseconds([&] { text = area.Text(); });
            if (text != lastNormalised) {
                throw std::runtime_error("reading Memo1 back gave other bytes");
            }
            return ms;
        },
        [&] {
            QByteArray bytes;
            const double ms =
                TimeMilliseconds([&] { bytes = memo.document()->toRawText().toLatin1(); });
            if (bytes.isEmpty()) {
                throw std::runtime_error("Qt's raw text is empty");
            }
            return ms;
        });
    report.Add({"result_text_read_16m", "ms", std::move(reads), Goal::OursAtMost(500),
                "Text() of " + std::to_string(mib).substr(0, 5) +
                    " MiB for a save; ref: toRawText().toLatin1(), without CR LF"});
}

}  // namespace quenbrook::bench
