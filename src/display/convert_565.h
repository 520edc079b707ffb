#pragma once
#include <cstdint>

// Converts count pixels 0x00RRGGBB to 16-bit 5-6-5 values, dropping the low bits of each channel
// (no rounding). Handles four pixels per step: count must be a multiple of 4.
void convert_to_565(uint16_t* destination, const uint32_t* source, int32_t count);

// The same to 16-bit 1-5-5-5 values (the top bit 0), five bits a channel.
void convert_to_555(uint16_t* destination, const uint32_t* source, int32_t count);
