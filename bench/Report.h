#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Measurement.h"

namespace quenbrook::bench {

// What a scenario must show, judged on the medians.
struct Goal {
    enum class Kind {
        None,            // reported for context only
        RatioAtMost,     // ours / reference <= limit
        OursAtMost,      // ours <= limit, in the row's unit
        OverheadAtMost,  // ours - reference <= limit, in the row's unit
    };

    static Goal None() { return {Kind::None, 0.0}; }
    static Goal RatioAtMost(double limit) { return {Kind::RatioAtMost, limit}; }
    static Goal OursAtMost(double limit) { return {Kind::OursAtMost, limit}; }
    static Goal OverheadAtMost(double limit) { return {Kind::OverheadAtMost, limit}; }

    bool Judged() const { return kind != Kind::None; }
    bool Met(double ours, double reference) const;
    std::string Text(const std::string& unit) const;

    Kind kind;
    double limit;
};

struct Row {
    std::string name;
    std::string unit;  // "ms" or "MiB"
    PairedSamples samples;
    Goal goal = Goal::None();
    // Anything the figures alone don't say, such as what the reference side was.
    std::string note;
};

// Collects the scenarios' rows, prints each as it comes in and all of them at the end: a
// Markdown table for people and one key=value line per row for scripts.
class Report {
public:
    explicit Report(std::ostream& out);

    void Add(Row row);
    // A scenario that could not run at all.
    void AddFailure(const std::string& name, const std::string& message);

    void PrintSummary() const;
    int Missed() const;
    bool AnyFailure() const { return !failures_.empty(); }

private:
    struct Failure {
        std::string name;
        std::string message;
    };

    void PrintProgress(const Row& row) const;
    void PrintTable() const;
    void PrintMachineLines() const;

    std::ostream& out_;
    std::vector<Row> rows_;
    std::vector<Failure> failures_;
};

}  // namespace quenbrook::bench
