#include "platform/data_check.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/intro.h"
#include "platform/preview_platform.h"

extern char** environ;

namespace {

constexpr int32_t check_fps = 60;

// The line that names the failure: the message box's text ("QX-Debug: ..."), else the last line written.
std::string failure_line(std::string_view output) {
    constexpr std::string_view caption = "QX-Debug: ";
    std::string_view last;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        const std::string_view line = output.substr(0, end);
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        if (line.starts_with(caption)) return std::string(line.substr(caption.size()));
        if (!line.empty()) last = line;
    }
    return std::string(last);
}

}  // namespace

void run_data_check(const std::string& dir, bool sound_off) {
    static preview_platform platform(check_fps, false);
    intro_settings settings;
    settings.full_screen = false;
    settings.sound_off = sound_off;
    settings.data_dir = dir;
    const loaded_show loaded = intro_load(platform, settings);
    if (loaded.failed()) {
        const load_report& report = loaded.report;
        // Every problem on a line of its own, as the message box would show it.
        for (const load_failure& failure : report.failures) std::fprintf(stderr, "QX-Debug: %s\n", failure.message.c_str());
        std::fprintf(stderr, "%s: %zu problem%s\n", dir.c_str(), report.failures.size(),
                     report.failures.size() == 1 ? "" : "s");
        std::fflush(stderr);
        std::exit(1);
    }
    intro_loop_turn(*loaded.show);
    std::printf("%s: the show loads and draws\n", dir.c_str());
    std::fflush(stdout);
    std::exit(0);
}

std::optional<std::string> check_data_folder(const std::string& dir, bool sound_off) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return std::string("cannot check the data: pipe: ") + std::strerror(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"carnival", "--check-data", dir};
    if (sound_off) args.push_back("--no-sound");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::string("cannot check the data: ") + std::strerror(spawned);
    }
    std::string output;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n > 0) output.append(chunk, std::size_t(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    std::string reason = failure_line(output);
    if (WIFSIGNALED(status)) reason = "the check of " + dir + " stopped on signal " + std::to_string(WTERMSIG(status));
    else if (reason.empty()) reason = "the check of " + dir + " failed";
    return reason;
}
