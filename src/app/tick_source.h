#pragma once
#include <cstdint>

// A millisecond counter of 32 bits that wraps around like the system tick count (about every 49.7 days).
class tick_source {
public:
    virtual ~tick_source() = default;
    virtual uint32_t now_ms() = 0;
};

// The real clock: a monotonic clock's milliseconds, cut to 32 bits.
class monotonic_ticks final : public tick_source {
public:
    uint32_t now_ms() override;
};

// A clock its owner moves by hand: for headless runs and tests.
class simulated_ticks final : public tick_source {
public:
    uint32_t now_ms() override;
    void advance(uint32_t ms);  // wraps like the real count
    void set(uint32_t ms);

private:
    uint32_t now_ = 0;
};
