// quenbrook-bench: each scenario runs our code and its reference in turn in the same run, and
// reports medians, spreads, ratios and whether the scenario's goal is met. A missed goal is a
// finding, not a failure: the exit status is non-zero only when a row could not run.
#include <QApplication>
#include <QByteArray>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Measurement.h"
#include "Report.h"
#include "Scenarios.h"

namespace {

using namespace quenbrook::bench;

struct Scenario {
    const char* name;
    void (*run)(Report&);
};

constexpr Scenario kScenarios[] = {
    {"exchange_latency", RunExchangeLatency},
    {"exchange_throughput", RunExchangeThroughput},
    {"result_text", RunResultText},
    {"click_to_answer", RunClickToAnswer},
    {"responsiveness", RunResponsiveness},
    {"startup", RunStartup},
    {"rdap", RunRdap},
    {"number", RunNumber},
    {"route", RunRoute},
};

int RunChild(const std::vector<std::string>& arguments) {
    const std::string mode = arguments.empty() ? "" : arguments.front();
    const std::vector<std::string> rest(arguments.begin() + (arguments.empty() ? 0 : 1),
                                        arguments.end());
    if (mode == "exchange-memory") {
        return RunExchangeMemoryChild(rest);
    }
    if (mode == "startup") {
        return RunStartupChild(rest);
    }
    if (mode == "show") {
        return RunShowChild(rest);
    }
    std::cerr << "unknown child mode '" << mode << "'\n";
    return 2;
}

void PrintUsage() {
    std::cout << "usage: quenbrook-bench [--only SCENARIO]...\nscenarios:";
    for (const Scenario& scenario : kScenarios) {
        std::cout << " " << scenario.name;
    }
    std::cout << std::endl;
}

bool Selected(const Scenario& scenario, const std::vector<std::string>& only) {
    if (only.empty()) {
        return true;
    }
    for (const std::string& name : only) {
        if (name == scenario.name) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Windows are measured without a display, the same on every machine; child processes
    // inherit this.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        if (!arguments.empty() && arguments.front() == "--child") {
            return RunChild({arguments.begin() + 1, arguments.end()});
        }
        std::vector<std::string> only;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i] == "--only" && i + 1 < arguments.size()) {
                only.push_back(arguments[++i]);
            } else {
                PrintUsage();
                return arguments[i] == "--help" ? 0 : 2;
            }
        }

        // Like the program's, and the windows measured are built by the program's own start.
        int qtArgc = 1;
        QApplication application(qtArgc, argv);
        Report report(std::cout);
        for (const Scenario& scenario : kScenarios) {
            if (!Selected(scenario, only)) {
                continue;
            }
            const Clock::time_point start = Clock::now();
            try {
                scenario.run(report);
            } catch (const std::exception& error) {
                report.AddFailure(scenario.name, error.what());
            }
            std::cout << "-- " << scenario.name << " took "
                      << static_cast<int>(MillisecondsBetween(start, Clock::now()) / 1000) << " s"
                      << std::endl;
        }
        report.PrintSummary();
        return report.AnyFailure() ? 1 : 0;
    } catch (const std::exception& error) {
        std::cerr << "quenbrook-bench: " << error.what() << std::endl;
        return 1;
    }
}
