#pragma once
#include <cstdint>

// A millisecond counter that wraps around at 2^32 like the system tick count (about every 49.7 days).
// The system clock counts whole milliseconds; a simulated one may stand between two, so that a frame at a
// fixed rate begins at its exact time (frame n of 60 per second at 16.666... ms x n).
class tick_source {
public:
    virtual ~tick_source() = default;
    // In [0, 2^32).
    virtual double now_ms() = 0;
};

inline constexpr double tick_wrap_ms = 4294967296.0;

// The real clock: a monotonic clock's whole milliseconds, cut to 32 bits.
class monotonic_ticks final : public tick_source {
public:
    double now_ms() override;
};

// The same monotonic clock with the fractions of its milliseconds, for measuring within a frame.
class precise_ticks final : public tick_source {
public:
    double now_ms() override;
};

// A clock its owner moves by hand: for headless runs and tests.
class simulated_ticks final : public tick_source {
public:
    double now_ms() override;
    void advance(double ms);  // wraps like the real count
    void set(double ms);      // taken modulo 2^32

private:
    double now_ = 0;
};
