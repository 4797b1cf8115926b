/*
 * Builds the limits shared by every registry hop: 10 s to connect, 30 s of silence, 60 s in all,
 * and an answer cap of 4 × 1024 × 1024 bytes.
 */
#include "referral/RegistryWhoisSettings.h"

#include <chrono>
#include <cstddef>

namespace quenbrook {

namespace {

constexpr std::size_t kHopAnswerCap = std::size_t{4} * 1024 * 1024;

}  // namespace

WhoisSettings RegistryHopSettings() {
    WhoisSettings settings;
    settings.connectTimeout = std::chrono::seconds(10);
    settings.silenceTimeout = std::chrono::seconds(30);
    settings.totalTimeout = std::chrono::seconds(60);
    settings.answerLimit = kHopAnswerCap;
    return settings;
}

}  // namespace quenbrook
