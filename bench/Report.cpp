/*
 * Collects benchmark rows, printing a progress line for each one as it is added. At the end it
 * prints a Markdown table, then one key=value line per row for scripts, then the counts. Ratios,
 * verdicts and missed goals all come from the medians of the ours and reference samples, judged by
 * Goal::Met. Scenarios that could not run are kept apart as failures and listed after the measured
 * rows in both outputs.
 */
#include "Report.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <utility>

namespace quenbrook::bench {

namespace {

// About four significant digits without exponents, whatever the magnitude.
std::string Number(double value) {
    // The number of decimals depends on magnitude: 1234.56 prints as "1235", 42.123 as "42.12" and
    // 0.5 as "0.500".
    const double size = std::fabs(value);
    const int decimals = size >= 1000 ? 0 : size >= 100 ? 1 : size >= 10 ? 2 : 3;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A zero reference median, such as in rows whose reference side records only zeros, prints a ratio
// of 0 instead of dividing by zero.
double Ratio(const PairedSamples& samples) {
    const double reference = samples.reference.Median();
    return reference == 0.0 ? 0.0 : samples.ours.Median() / reference;
}

// The interquartile range is written as "q1-q3", each part passed through Number.
std::string Spread(const Samples& samples) {
    return Number(samples.LowerQuartile()) + "-" + Number(samples.UpperQuartile());
}

// Uses the same test as Missed, so the "met" column and the summary's count of missed goals agree.
const char* Verdict(const Row& row) {
    if (!row.goal.Judged()) {
        return "n/a";
    }
    return row.goal.Met(row.samples.ours.Median(), row.samples.reference.Median()) ? "yes" : "no";
}

// Text in a key="value" field may not hold the quote it is wrapped in.
std::string Quoted(std::string text) {
    // A double quote in the text becomes a single quote, so a script reading the field ends it
    // only at the closing quote that wraps it.
    for (char& c : text) {
        if (c == '"') {
            c = '\'';
        }
    }
    return '"' + text + '"';
}

}  // namespace

// With ours 12, reference 10 and a limit of 1.5, RatioAtMost gives 1.2, which is met. A reference
// of 0 or below always fails that goal. OverheadAtMost with ours 30, reference 12 and a limit of
// 20 gives 18, which is met.
bool Goal::Met(double ours, double reference) const {
    switch (kind) {
        case Kind::None:
            return true;
        case Kind::RatioAtMost:
            return reference > 0.0 && ours / reference <= limit;
        case Kind::OursAtMost:
            return ours <= limit;
        case Kind::OverheadAtMost:
            return ours - reference <= limit;
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

// The unit is added to every kind except the ratio, which has none.
std::string Goal::Text(const std::string& unit) const {
    switch (kind) {
        case Kind::None:
            return "-";
        case Kind::RatioAtMost:
            return "ratio <= " + Number(limit);
        case Kind::OursAtMost:
            return "<= " + Number(limit) + " " + unit;
        case Kind::OverheadAtMost:
            return "ours - ref <= " + Number(limit) + " " + unit;
    }
    return "-";
}

Report::Report(std::ostream& out) : out_(out) {}

void Report::Add(Row row) {
    // Printed before the move, while `row` still holds its contents.
    PrintProgress(row);
    rows_.push_back(std::move(row));
}

void Report::AddFailure(const std::string& name, const std::string& message) {
    // endl flushes, so the message appears at once during a long run.
    out_ << name << ": could not run: " << message << std::endl;
    failures_.push_back({name, message});
}

int Report::Missed() const {
    int missed = 0;
    for (const Row& row : rows_) {
        if (row.goal.Judged() &&
            !row.goal.Met(row.samples.ours.Median(), row.samples.reference.Median())) {
            ++missed;
        }
    }
    return missed;
}

void Report::PrintProgress(const Row& row) const {
    const PairedSamples& s = row.samples;
    out_ << row.name << ": ours " << Number(s.ours.Median()) << " " << row.unit << " (IQR "
         << Spread(s.ours) << ", n=" << s.ours.Count() << "), ref " << Number(s.reference.Median())
         << " " << row.unit << " (IQR " << Spread(s.reference) << "), ratio " << Number(Ratio(s))
         << ", goal " << row.goal.Text(row.unit) << ": " << Verdict(row);
    if (!row.note.empty()) {
        out_ << "\n    " << row.note;
    }
    out_ << std::endl;
}

void Report::PrintSummary() const {
    out_ << "\n";
    PrintTable();
    out_ << "\n";
    PrintMachineLines();
    out_ << "\n"
         << rows_.size() << " rows, " << Missed() << " goals missed, " << failures_.size()
         << " scenarios could not run" << std::endl;
}

// Failure rows are padded with empty cells so that they keep all nine columns.
void Report::PrintTable() const {
    out_
        << "| scenario | ours median | ours IQR | ref median | ref IQR | n | ratio | goal | met |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
    for (const Row& row : rows_) {
        const PairedSamples& s = row.samples;
        out_ << "| " << row.name << " | " << Number(s.ours.Median()) << " " << row.unit << " | "
             << Spread(s.ours) << " | " << Number(s.reference.Median()) << " " << row.unit << " | "
             << Spread(s.reference) << " | " << s.ours.Count() << " | " << Number(Ratio(s)) << " | "
             << row.goal.Text(row.unit) << " | " << Verdict(row) << " |\n";
    }
    for (const Failure& failure : failures_) {
        out_ << "| " << failure.name << " | could not run: " << failure.message
             << " | | | | | | | |\n";
    }
    out_.flush();
}

void Report::PrintMachineLines() const {
    for (const Row& row : rows_) {
        const PairedSamples& s = row.samples;
        // The unit "MiB" becomes lower case in key names, e.g. ours_mib; any other unit such as
        // "ms" is used as it is.
        const std::string& u = row.unit == "MiB" ? "mib" : row.unit;
        out_ << row.name << " ratio=" << Number(Ratio(s)) << " ours_" << u << "="
             << Number(s.ours.Median()) << " ref_" << u << "=" << Number(s.reference.Median())
             << " ours_q1_" << u << "=" << Number(s.ours.LowerQuartile()) << " ours_q3_" << u << "="
             << Number(s.ours.UpperQuartile()) << " ref_q1_" << u << "="
             << Number(s.reference.LowerQuartile()) << " ref_q3_" << u << "="
             << Number(s.reference.UpperQuartile()) << " n=" << s.ours.Count()
             << " goal=" << Quoted(row.goal.Text(row.unit)) << " met=" << Verdict(row) << "\n";
    }
    for (const Failure& failure : failures_) {
        out_ << failure.name << " error=" << Quoted(failure.message) << "\n";
    }
    out_.flush();
}

}  // namespace quenbrook::bench
