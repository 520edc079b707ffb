// Writes the sound tests' module to the path given.
#include "test_module.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_test_module PATH\n");
        return 2;
    }
    if (!write_test_module(argv[1])) {
        std::fprintf(stderr, "write_test_module: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
