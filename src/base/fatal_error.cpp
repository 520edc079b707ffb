/*
 * Holds the message-box hook and the error owner as process-wide state, and ends the program on
 * errors. Debug_Error writes the log file and then calls fatal_error, which writes stderr, shows
 * the box and exits with status 1. check_dx_error and both stop_on overloads route into these two.
 */
#include "base/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Null until set_message_box_hook is called; both globals are plain pointers read on every
// message.
message_box_hook g_hook = nullptr;
window_handle g_error_owner = nullptr;
constexpr const char* kCaption = "QX-Debug";
}  // namespace

void set_message_box_hook(message_box_hook hook) { g_hook = hook; }
void set_error_owner(window_handle owner) { g_error_owner = owner; }
window_handle error_owner() { return g_error_owner; }

void show_message(window_handle owner, const char* text) {
    if (g_hook) g_hook(owner, text, kCaption);
}

void fatal_error(window_handle owner, const char* text) {
    // Written and flushed before the box, because the hook may wait for the user to dismiss it.
    std::fprintf(stderr, "%s: %s\n", kCaption, text);
    std::fflush(stderr);
    show_message(owner, text);
    // A fatal error is a failure: the status says so (the normal end and Cancel exit 0 elsewhere).
    std::exit(1);
}

void Debug_Error(window_handle owner, const char* text) {
    // "wt" truncates, so the log holds only the latest error; if the file cannot be opened, the
    // program still ends through fatal_error.
    if (std::FILE* log = std::fopen("debug_error.txt", "wt")) {
        std::fprintf(log, "Debug_Error: %s\n", text);
        std::fclose(log);
    }
    fatal_error(owner, text);
}

const char* dx_error_name(uint32_t result) {
    struct entry { uint32_t code; const char* name; };
    static constexpr entry table[] = {
        {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"},
        {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
        {0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG"},
        {0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
        {0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG"},
        {0x8876081D, "D3DERR_TOOMANYOPERATIONS"},
        {0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER"},
        {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE"},
        {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
        {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
        {0x88760866, "D3DERR_NOTFOUND"},
        {0x88760867, "D3DERR_MOREDATA"},
        {0x88760868, "D3DERR_DEVICELOST"},
        {0x88760869, "D3DERR_DEVICENOTRESET"},
        {0x8876086A, "D3DERR_NOTAVAILABLE"},
        {0x8876086B, "D3DERR_INVALIDDEVICE"},
        {0x8876086C, "D3DERR_INVALIDCALL"},
        {0x8876086D, "D3DERR_DRIVERINVALIDCALL"},
        {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"},
    };
    // Linear scan over the table; the first entry with an equal code wins.
    for (const entry& e : table)
        if (e.code == result) return e.name;
    return "? UNKNOWN DX ERROR";
}

void check_dx_error(window_handle owner, uint32_t result, const char* call) {
    // A zero result means success.
    if (result == 0) return;
    std::string message = std::string("QX-DX Error: ") + call + " - " + dx_error_name(result);
    Debug_Error(owner, message.c_str());
}

void stop_on(const load_failure& failure) {
    if (!failure.failed()) return;
    // Debug_Error never returns, so the fatal_error call below runs only for failures that are not
    // logged.
    if (failure.logged) Debug_Error(error_owner(), failure.message.c_str());
    fatal_error(error_owner(), failure.message.c_str());
}

void stop_on(const load_report& report) {
    if (!report.failed()) return;
    // The box and the log hold the first failure; the rest would otherwise go unseen.
    for (std::size_t i = 1; i < report.failures.size(); ++i)
        std::fprintf(stderr, "also: %s\n", report.failures[i].message.c_str());
    stop_on(report.failures.front());
}
