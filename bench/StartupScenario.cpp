#include "Scenarios.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "EventWaits.h"
#include "Measurement.h"
#include "Processes.h"
#include "Report.h"
#include "Startup.h"
#include "Version.h"

namespace quenbrook::bench {

namespace {

using namespace std::chrono_literals;

double NanosecondsOf(Clock::time_point at) {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}

struct StartupFigures {
    Samples windowsMs;
    Samples processMs;
    Samples idleMiB;
};

double StartOnce(const char* kind, StartupFigures& figures) {
    const Clock::time_point spawned = Clock::now();
    const std::string output = RunSelf({"--child", "startup", kind});
    const double windowsMs = FieldOf(output, "windows_ms");
    figures.windowsMs.Add(windowsMs);
    figures.processMs.Add((FieldOf(output, "painted_ns") - NanosecondsOf(spawned)) / 1e6);
    figures.idleMiB.Add(FieldOf(output, "idle_rss_kib") / 1024.0);
    return windowsMs;
}

}  // namespace

void RunStartup(Report& report) {
    StartupFigures tool;
    StartupFigures bare;
    // The first start after a build pays for loading the libraries from disk; not counted.
    StartupFigures ignored;
    StartOnce("tool", ignored);
    StartOnce("bare", ignored);
    Interleave(
        7, 0, [&] { return StartOnce("tool", tool); }, [&] { return StartOnce("bare", bare); });

    report.Add({"startup_windows",
                "ms",
                {tool.windowsMs, bare.windowsMs},
                Goal::OursAtMost(150),
                "the program's start (name, icon, fonts, Form2 and Form1 built), Form1 shown, to "
                "its first painted frame; ref: a QWidget with one label; each in a fresh process"});
    report.Add({"startup_process",
                "ms",
                {tool.processMs, bare.processMs},
                Goal::None(),
                "the same, counted from spawning the process"});
    report.Add({"startup_idle_rss",
                "MiB",
                {tool.idleMiB, bare.idleMiB},
                Goal::OverheadAtMost(15),
                "resident memory 0.5 s after the first frame"});
}

int RunStartupChild(const std::vector<std::string>& arguments) {
    const bool isTool = !arguments.empty() && arguments.front() == "tool";
    if (arguments.size() != 1 || (!isTool && arguments.front() != "bare")) {
        std::cerr << "startup needs: tool|bare\n";
        return 2;
    }
    int argc = 1;
    char name[] = "quenbrook";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    const Clock::time_point start = Clock::now();
    std::unique_ptr<ui::Startup> program;
    std::unique_ptr<QWidget> plain;
    QWidget* window = nullptr;
    if (isTool) {
        // The program's own start, as its main() runs it.
        program = std::make_unique<ui::Startup>();
        window = &program->Form1();
    } else {
        plain = std::make_unique<QWidget>();
        new QLabel(QString::fromLatin1(kApplicationTitle), plain.get());
        window = plain.get();
    }
    EventStamp frame = WhenFirstFramePainted(*window);
    window->show();
    const std::optional<Clock::time_point> painted = frame.Wait(10s);
    if (!painted) {
        std::cerr << "no frame painted within 10 s\n";
        return 1;
    }
    Spin(500ms);
    std::cout << "windows_ms=" << MillisecondsBetween(start, *painted)
              << " painted_ns=" << static_cast<long long>(NanosecondsOf(*painted))
              << " idle_rss_kib=" << ResidentBytes() / 1024 << std::endl;
    return 0;
}

}  // namespace quenbrook::bench
