/*
 * Keeps process-wide atomic counts of prepares and executions, and sleeps for a configurable delay
 * on each one counted.
 */
#include "db/RoundTrips.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<quint64> preparedCount{0};
std::atomic<quint64> executedCount{0};
std::atomic<long long> delayMicroseconds{0};

void wait() {
    // A relaxed load is enough here, because only the latest delay value is needed and nothing
    // else must be ordered around it.
    const long long us = delayMicroseconds.load(std::memory_order_relaxed);
    if (us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace

namespace RoundTrips {

Counts counts() {
    return {preparedCount.load(), executedCount.load()};
}

void setDelay(std::chrono::microseconds delay) {
    delayMicroseconds.store(delay.count());
}

std::chrono::microseconds delay() {
    return std::chrono::microseconds(delayMicroseconds.load());
}

void prepared() {
    // The count rises before the sleep, so a reading taken during the delay already includes this
    // round trip.
    preparedCount.fetch_add(1, std::memory_order_relaxed);
    wait();
}

void executed() {
    executedCount.fetch_add(1, std::memory_order_relaxed);
    wait();
}

}  // namespace RoundTrips
