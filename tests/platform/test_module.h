#pragma once
#include <cstdint>
#include <vector>

// A minimal XM module for the sound tests: one pattern of 16 rows on two channels, one instrument whose
// looped 8-bit square wave starts on the first row and keeps sounding.
std::vector<uint8_t> make_test_module();

// Writes it to path; false when the file cannot be written.
bool write_test_module(const char* path);
