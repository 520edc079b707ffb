#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Readers and loaders return what went wrong instead of ending the program: only the program's edge
// turns a failure into a message box, the debug log and an exit status.

// One reason data cannot be used: the file and what is wrong with it, in the words the edge shows.
// An empty message is no failure.
struct [[nodiscard]] load_failure {
    std::string message;
    bool logged = false;  // the edge also writes it to the debug log (picture files, texture registration)

    bool failed() const { return !message.empty(); }
};

// message followed by the file it is about: "<message> (<file>)".
load_failure failure_in(std::string_view message, std::string_view file, bool logged = false);

// Everything a load of several files found wrong, in the order found; a broken file does not stop the
// files after it from being read, so that a data check can name them all.
struct load_report {
    std::vector<load_failure> failures;

    void add(load_failure failure) {
        if (failure.failed()) failures.push_back(std::move(failure));
    }
    void add(const load_report& more) { failures.insert(failures.end(), more.failures.begin(), more.failures.end()); }
    bool failed() const { return !failures.empty(); }
    // The first failure found, or none.
    load_failure first() const { return failures.empty() ? load_failure{} : failures.front(); }
};
