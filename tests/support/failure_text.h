#pragma once
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/load_failure.h"

// The message a load returned (a report's first), empty when it returned none: tests compare it with
// the text the program's edge would show.
inline std::string failure_text(const load_failure& failure) { return failure.message; }
inline std::string failure_text(const load_report& report) { return report.first().message; }

// Whether the returned message contains a match of pattern (an extended regular expression).
template <class Failure>
testing::AssertionResult fails_with(const Failure& failure, const std::string& pattern) {
    const std::string text = failure_text(failure);
    if (std::regex_search(text, std::regex(pattern, std::regex::extended))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the failure \"" << text << "\" does not match \"" << pattern << "\"";
}

// Whether the failure is one the edge also writes to the debug log, and its message contains text as it
// stands.
template <class Failure>
testing::AssertionResult fails_logged(const Failure& failure, const std::string& text) {
    const std::string message = failure_text(failure);
    if (message.find(text) == std::string::npos)
        return testing::AssertionFailure() << "the failure \"" << message << "\" does not contain \"" << text << "\"";
    if (!failure.logged) return testing::AssertionFailure() << "the failure \"" << message << "\" is not logged";
    return testing::AssertionSuccess();
}
