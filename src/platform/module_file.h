#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include <libopenmpt/libopenmpt.hpp>

// A module file held in memory, parsed by libopenmpt and set to repeat for ever (the show loops, and so
// does its music); null when libopenmpt reads no module in it. Never ends the program.
std::unique_ptr<openmpt::module> parse_module(std::span<const uint8_t> file);
