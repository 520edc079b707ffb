#pragma once
#include <functional>
#include <string>

// Runs action in a death-test child whose working folder is folder, and expects it to end with status
// 1 after printing message, leaving exactly "Debug_Error: <message>\n" in folder/debug_error.txt.
void expect_logged_fatal(const std::string& folder, const std::function<void()>& action, const std::string& message);

// Escapes a literal text for a death-test pattern.
std::string literal(const std::string& text);
