#pragma once
#include <string>

// A file written under a temporary name beside its own (NAME.partial) and given its name only when it is
// complete, so that a failed or interrupted run never leaves a half-written file under the name asked for.
class partial_file {
public:
    explicit partial_file(std::string path);
    ~partial_file();  // removes the temporary file unless it was committed
    partial_file(const partial_file&) = delete;
    partial_file& operator=(const partial_file&) = delete;

    const std::string& path() const { return path_; }            // the name asked for
    const std::string& temporary() const { return temporary_; }  // where it is written meanwhile

    // Gives the finished file its name, replacing an older file; false with the reason when it cannot.
    bool commit(std::string& error);

private:
    std::string path_;
    std::string temporary_;
    bool committed_ = false;
};
