#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers on a tool's command line. The whole text must be the number, finite and within its range;
// otherwise `error` names the option, what it wanted and the text given.

// A decimal number such as "2.5" or "1e3".
bool read_decimal(const char* text, double& out);

// Seconds: a decimal number >= 0.
bool parse_option_seconds(std::string_view option, const char* text, std::optional<double>& out, std::string& error);

// A whole number from low to high; `unit` ("frames per second") is named in the error when given.
bool parse_option_whole(std::string_view option, const char* text, long low, long high, int32_t& out,
                        std::string& error, const char* unit = nullptr);
