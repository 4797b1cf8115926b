/*
 * Measures the core WHOIS client against reference exchanges over a loopback BenchWhoisServer. For
 * a 2 KiB answer it compares latency with a blocking POSIX exchange and with two bare Asio
 * exchanges: one with a fresh io_context each time and one with a kept io_context. For a 64 MiB
 * answer it compares transfer time and peak memory. Memory is measured in child processes that
 * rerun this program through RunExchangeMemoryChild and print a key=value line. Every sample
 * checks that the full answer arrived before its time counts.
 */
#include "Scenarios.h"

#include <sys/syscall.h>
#include <unistd.h>
#include <asio/io_context.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "BenchWhoisServer.h"
#include "Measurement.h"
#include "Processes.h"
#include "ReferenceExchanges.h"
#include "Report.h"
#include "whois/WhoisClient.h"
#include "whois/WhoisSettings.h"

namespace quenbrook::bench {

namespace {

constexpr const char* kQuery = "example-bench.test";
constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kLargeAnswer = 64 * kMiB;

void Expect(const std::string& answer, const BenchWhoisServer& server, const char* side) {
    if (answer != server.Answer()) {
        throw std::runtime_error(std::string(side) + " got " + std::to_string(answer.size()) +
                                 " bytes instead of the answer");
    }
}

WhoisSettings LoopbackSettings(std::uint16_t port) {
    WhoisSettings settings;
    settings.port = port;
    return settings;
}

// The pair measured over one server, in one process, interleaved.
PairedSamples TimeBothSides(const BenchWhoisServer& server, int repetitions, int warmUps) {
    // One client is reused for every round, so its construction stays out of the timings.
    WhoisClient client(LoopbackSettings(server.Port()));
    return Interleave(
        repetitions, warmUps,
        [&] {
            std::string answer;
            const double ms =
                TimeMilliseconds([&] { answer = client.QueryWhois("127.0.0.1", kQuery); });
            Expect(answer, server, "QueryWhois");
            return ms;
        },
        [&] {
            std::string answer;
            const double ms =
                TimeMilliseconds([&] { answer = PosixExchange(server.Port(), kQuery); });
            Expect(answer, server, "the POSIX exchange");
            return ms;
        });
}

// What the kernel charges for entering and leaving a system call at all. Next to an exchange
// that makes a few dozen of them, it says how much of a difference is the call count alone.
double NullSystemCallMicroseconds() {
    constexpr int kCalls = 20'000;
    const double ms = TimeMilliseconds([] {
        // ::syscall enters the kernel directly. For example, 20000 calls in 4 ms give 4 * 1000 /
        // 20000 = 0.2 us per call.
        for (int i = 0; i < kCalls; ++i) {
            ::syscall(SYS_getppid);
        }
    });
    return ms * 1000.0 / kCalls;
}

double PeakExtraMiB(const char* side, std::uint16_t port) {
    const std::string output = RunSelf(
        {"--child", "exchange-memory", side, std::to_string(port), std::to_string(kLargeAnswer)});
    // The child prints bytes, converted here to MiB.
    return FieldOf(output, "extra_bytes") / static_cast<double>(kMiB);
}

}  // namespace

void RunExchangeLatency(Report& report) {
    const BenchWhoisServer server(SyntheticAnswer(2048, LineBreaks::Lf));
    PairedSamples samples = TimeBothSides(server, 400, 40);
    char cost[32];
    std::snprintf(cost, sizeof cost, "%.2f", NullSystemCallMicroseconds());
    report.Add({"exchange_latency_2k", "ms", std::move(samples), Goal::RatioAtMost(1.25),
                std::string("one 2 KiB exchange over loopback; ref: blocking connect, send, recv "
                            "to EOF; a null system call costs ") +
                    cost + " us here"});

    // How far down an exchange on Asio's reactor can go at all, with nothing of the core's own.
    const auto floor = [&server](asio::io_context* kept) {
        return [&server, kept] {
            std::string answer;
            const double ms = TimeMilliseconds([&] {
                if (kept != nullptr) {
                    answer = AsioExchange(*kept, server.Port(), kQuery);
                } else {
                    asio::io_context fresh{1};
                    answer = AsioExchange(fresh, server.Port(), kQuery);
                }
            });
            Expect(answer, server, "the Asio exchange");
            return ms;
        };
    };
    const auto posix = [&server] {
        return TimeMilliseconds(
            [&] { Expect(PosixExchange(server.Port(), kQuery), server, "POSIX"); });
    };
    report.Add({"exchange_latency_2k_asio_floor", "ms", Interleave(400, 40, floor(nullptr), posix),
                Goal::None(),
                "the least an Asio exchange does, a new io_context each time as in the core"});
    asio::io_context kept{1};
    report.Add({"exchange_latency_2k_asio_kept", "ms", Interleave(400, 40, floor(&kept), posix),
                Goal::None(), "the same with one io_context kept for every exchange"});
}

void RunExchangeThroughput(Report& report) {
    const BenchWhoisServer server(SyntheticAnswer(kLargeAnswer, LineBreaks::Lf));
    // With 64 MiB per exchange, 5 rounds per side and no warm-up.
    report.Add({"exchange_throughput_64m", "ms", TimeBothSides(server, 5, 0),
                Goal::RatioAtMost(1.2), "one 64 MiB exchange over loopback"});

    const std::uint16_t port = server.Port();
    // Each sample starts a new child process, so each side's peak is measured from a fresh start.
    // The goal is 2.5 x 64 = 160 MiB.
    report.Add({"exchange_peak_memory_64m", "MiB",
                Interleave(
                    3, 0, [port] { return PeakExtraMiB("ours", port); },
                    [port] { return PeakExtraMiB("ref", port); }),
                Goal::OursAtMost(2.5 * static_cast<double>(kLargeAnswer / kMiB)),
                "peak resident memory above the resident size before the exchange, in a "
                "process of its own per side; goal 2.5 x the answer"});
}

// Child side of the memory figure. It returns 2 on bad arguments and 1 when the peak cannot be
// reset or the answer size differs.
int RunExchangeMemoryChild(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3) {
        std::cerr << "exchange-memory needs: ours|ref PORT SIZE\n";
        return 2;
    }
    const std::string& side = arguments[0];
    const auto port = static_cast<std::uint16_t>(std::stoul(arguments[1]));
    const std::size_t size = std::stoul(arguments[2]);
    // The client is built before the reset, so its own setup is not in the peak.
    WhoisClient client(LoopbackSettings(port));
    if (!ResetPeakResident()) {
        std::cerr << "cannot reset the peak resident size\n";
        return 1;
    }
    // The baseline is read after the reset, so the peak minus it is what the exchange alone added.
    const std::size_t before = ResidentBytes();
    const std::string answer =
        side == "ours" ? client.QueryWhois("127.0.0.1", kQuery) : PosixExchange(port, kQuery);
    const std::size_t peak = PeakResidentBytes();
    if (answer.size() != size) {
        std::cerr << side << " got " << answer.size() << " bytes of " << size << "\n";
        return 1;
    }
    // The line is printed in key=value form for FieldOf in the parent.
    std::cout << "extra_bytes=" << (peak - before) << " answer_bytes=" << answer.size()
              << std::endl;
    return 0;
}

}  // namespace quenbrook::bench
