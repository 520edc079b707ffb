#include "import_limits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// A signal handler can only reach what lives outside it; the message is made before the clock starts.
char give_up_message[512];
std::size_t give_up_length = 0;

extern "C" void give_up(int) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, give_up_message, give_up_length);
    _exit(1);
}

}  // namespace

void limit_import(const std::string& model, int32_t seconds, int32_t megabytes) {
    const int length = std::snprintf(give_up_message, sizeof give_up_message,
                                     "q3d-import: %s: gave up after %d s (--time-limit): the model keeps the reader busy\n",
                                     model.c_str(), static_cast<int>(seconds));
    give_up_length = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof give_up_message - 1);
    std::signal(SIGALRM, give_up);
    alarm(static_cast<unsigned>(seconds));
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space for itself: there the limit would stop
    // every run, so sanitized builds go without it.
    const rlim_t bytes = static_cast<rlim_t>(megabytes) << 20;
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) == 0 && (space.rlim_max == RLIM_INFINITY || bytes < space.rlim_max)) {
        space.rlim_cur = bytes;
        setrlimit(RLIMIT_AS, &space);
    }
#else
    (void)megabytes;
#endif
}
