#include "referral/RegistryWhois.h"

#include <utility>

#include "lookup/FailureLines.h"
#include "referral/IanaRecord.h"
#include "referral/RegistryWhoisError.h"
#include "text/AsciiCase.h"
#include "text/SingleByteText.h"
#include "text/TldOf.h"
#include "whois/WhoisError.h"

namespace quenbrook {

namespace {

// A hop connected but not yet answered is still asking its server.
LookupPhase PhaseOf(const LookupProgress& progress) {
    if (progress.phase == LookupPhase::Receiving && progress.bytesReceived == 0) {
        return LookupPhase::Asking;
    }
    return progress.phase;
}

// Lower case letters, digits, hyphens and dots only: nothing else may reach a query line.
bool IsALabelName(const std::string& domain) {
    if (domain.empty() || domain.front() == '.' || domain.back() == '.') {
        return false;
    }
    for (const char c : domain) {
        if (!IsAsciiAlnum(c) && c != '-' && c != '.') {
            return false;
        }
    }
    return domain.find("..") == std::string::npos;
}

[[noreturn]] void Fail(RegistryWhoisFailure kind, const std::string& message,
                       const std::string& host = {}) {
    throw RegistryWhoisError(kind, message, {}, host);
}

[[noreturn]] void FailHop(const WhoisError& error, const std::string& host) {
    switch (error.Kind()) {
        case WhoisFailure::Resolve:
            Fail(RegistryWhoisFailure::Resolve, "The name " + host + " could not be resolved.",
                 host);
        case WhoisFailure::Connect:
        case WhoisFailure::AlreadyConnected:
            Fail(RegistryWhoisFailure::Connect, "No connection could be made to " + host + ".",
                 host);
        case WhoisFailure::TimedOut:
            Fail(RegistryWhoisFailure::TimedOut, host + " did not answer in time.", host);
        case WhoisFailure::Send:
        case WhoisFailure::Receive:
            Fail(RegistryWhoisFailure::Receive, "The answer from " + host + " broke off.", host);
        case WhoisFailure::TooLarge:
            Fail(RegistryWhoisFailure::TooLarge,
                 "The answer from " + host + " is larger than the 4 MiB a registry may send.",
                 host);
        case WhoisFailure::Stopped:
            break;
    }
    Fail(RegistryWhoisFailure::Stopped, kLookupStopped, host);
}

// IANA's record cut short may have lost the very line that names the server, or end in the
// middle of it: only the built-in lists may name one then. `how` says how the answer ended.
WhoisStep AfterPartialIanaAnswer(const std::string& domain, const std::string& how) {
    WhoisStep step = StepFromBuiltIn(domain);
    if (step.kind == WhoisStep::Kind::NoService) {
        const std::string tld(TldOf(domain));
        Fail(RegistryWhoisFailure::IanaIncomplete,
             std::string(kIanaWhoisHost) + "'s answer for ." + tld + " came only in part (" + how +
                 "), and the built-in lists name no WHOIS server for ." + tld + ".",
             kIanaWhoisHost);
    }
    if (step.source == WhoisSource::BuiltInIanaMap) {
        step.source = WhoisSource::BuiltInIanaMapAfterPartialAnswer;
    }
    return step;
}

}  // namespace

RegistryWhois::RegistryWhois(RegistryWhoisSettings settings)
    : settings_(std::move(settings)), iana_(settings_.ianaHop), registry_(settings_.registryHop) {
    // Both clients report on the lookup's own thread, the only one that touches these members.
    const auto relay = [this](const LookupProgress& progress) {
        if (hopProgress_) {
            hopProgress_(LookupProgress{PhaseOf(progress), hopHost_, progress.bytesReceived});
        }
    };
    iana_.SetProgressHandler(relay);
    registry_.SetProgressHandler(relay);
}

class RegistryWhois::Session {
public:
    Session(RegistryWhois& owner, const StopFlag* stop)
        : call_(owner.guard_, stop, [](CallGuard::Refusal refusal) {
              if (refusal == CallGuard::Refusal::Busy) {
                  Fail(RegistryWhoisFailure::Busy, "Another lookup is still running.");
              }
              Fail(RegistryWhoisFailure::Stopped, kLookupStopped);
          }) {
        {
            const std::lock_guard lock(owner.progressMutex_);
            owner.hopProgress_ = owner.progress_;
        }
        // A stop that comes before this is armed is found by the hop's own look at the flags.
        owner.guard_.Arm([&owner] {
            owner.iana_.Stop();
            owner.registry_.Stop();
        });
    }

private:
    const CallGuard::Call call_;
};

RegistryWhoisAnswer RegistryWhois::Query(const std::string& domain, const StopFlag* stop) {
    const Session session(*this, stop);
    const std::string name = AsciiLower(domain);
    if (!IsALabelName(name)) {
        Fail(
            RegistryWhoisFailure::InvalidName,
            "\"" + ToSingleByte(domain) + "\" is not a domain name its registry can be asked for.");
    }
    std::string registrationUrl;
    WhoisStep step = StepBelowTld(name);
    if (step.kind != WhoisStep::Kind::Ask) {
        step = AskIana(name, registrationUrl);
    }
    switch (step.kind) {
        case WhoisStep::Kind::Ask:
            break;
        case WhoisStep::Kind::NoService:
            throw RegistryWhoisError(
                RegistryWhoisFailure::NoService,
                "No WHOIS server is published for ." + std::string(TldOf(name)) + ".",
                registrationUrl);
        case WhoisStep::Kind::Refused:
            Fail(RegistryWhoisFailure::Refused,
                 std::string(kIanaWhoisHost) + " named a server for ." + std::string(TldOf(name)) +
                     " that may not be asked: not a plain host name, or itself.",
                 kIanaWhoisHost);
    }
    RegistryWhoisAnswer answer;
    answer.bytes = AskRegistry(step.host, step.query);
    answer.end = EndOfRegistryAnswer();
    answer.host = std::move(step.host);
    answer.source = step.source;
    return answer;
}

RegistryWhoisAnswer RegistryWhois::QueryServer(const std::string& host, const std::string& query,
                                               const StopFlag* stop) {
    const Session session(*this, stop);
    RegistryWhoisAnswer answer;
    answer.bytes = AskRegistry(host, query);
    answer.end = EndOfRegistryAnswer();
    answer.host = host;
    answer.source = WhoisSource::RegionalRegistry;
    return answer;
}

std::string RegistryWhois::AskRegistry(const std::string& host, const std::string& query) {
    std::string bytes = Hop(registry_, host, query);
    if (bytes.empty()) {
        if (StopRequested()) {
            Fail(RegistryWhoisFailure::Stopped, kLookupStopped, host);
        }
        Fail(RegistryWhoisFailure::NoAnswer, host + " closed the connection without an answer.",
             host);
    }
    return bytes;
}

// Whatever keeps IANA from answering with its whole record (no name, no connection, silence, a
// reset, an answer cut short or past the cap, or not a record) leaves the built-in copy of its
// map to answer; a stop ends the lookup instead. Only an answer that the server closed is whole.
WhoisStep RegistryWhois::AskIana(const std::string& domain, std::string& registrationUrl) {
    std::string answer;
    try {
        answer = Hop(iana_, kIanaWhoisHost, std::string(TldOf(domain)));
    } catch (const RegistryWhoisError& error) {
        if (error.Kind() == RegistryWhoisFailure::Stopped) {
            throw;
        }
        if (error.Kind() == RegistryWhoisFailure::TooLarge) {
            return AfterPartialIanaAnswer(domain,
                                          "it was larger than the 4 MiB a registry may send");
        }
        return StepFromBuiltIn(domain);
    }
    // A stop while IANA's answer arrived leaves part of a record, which must not decide.
    if (StopRequested()) {
        Fail(RegistryWhoisFailure::Stopped, kLookupStopped, kIanaWhoisHost);
    }
    switch (iana_.LastEnd()) {
        case WhoisExchangeEnd::Closed:
            break;
        case WhoisExchangeEnd::Stopped:
            Fail(RegistryWhoisFailure::Stopped, kLookupStopped, kIanaWhoisHost);
        case WhoisExchangeEnd::Silent:
            return AfterPartialIanaAnswer(domain, "it fell silent before it closed");
        case WhoisExchangeEnd::TimeLimit:
            return AfterPartialIanaAnswer(domain,
                                          "it was still arriving when the hop's time ran out");
    }
    IanaRecord record = ParseIanaRecord(answer);
    if (!record.isRecord) {
        return StepFromBuiltIn(domain);
    }
    registrationUrl = std::move(record.registrationUrl);
    return StepFromIana(domain, record);
}

std::string RegistryWhois::Hop(WhoisClient& client, const std::string& host,
                               const std::string& query) {
    hopHost_ = host;
    try {
        if (StopRequested()) {
            throw WhoisError(WhoisFailure::Stopped, "stopped between hops");
        }
        const std::string address = settings_.resolver ? settings_.resolver->AddressOf(host) : host;
        return client.QueryWhois(address, query, guard_.OwnFlag());
    } catch (const WhoisError& error) {
        FailHop(error, host);
    }
}

// The client returns what came when the server closes, and also when it stops, falls silent or
// runs out of time after some bytes.
WhoisAnswerEnd RegistryWhois::EndOfRegistryAnswer() const {
    if (StopRequested()) {
        return WhoisAnswerEnd::Stopped;
    }
    return registry_.LastEnd();
}

bool RegistryWhois::StopRequested() const {
    return guard_.StopRequested();
}

void RegistryWhois::Stop() {
    guard_.Stop();
}

void RegistryWhois::SetProgressHandler(ProgressHandler handler) {
    const std::lock_guard lock(progressMutex_);
    progress_ = std::move(handler);
}

}  // namespace quenbrook
