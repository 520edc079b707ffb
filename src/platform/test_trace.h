#pragma once
#include "display/imagebuffer.h"

// What the GUI tests read: with CARNIVAL_TEST_DIR set, the program notes its steps as lines in
// "trace.txt" there and saves pictures it has shown as PPM files. Without the variable nothing happens.
bool test_trace_enabled();
void test_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void test_trace_picture(const char* name, const imagebuffer& picture);
