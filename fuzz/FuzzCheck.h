#pragma once
// The fuzz targets' check of a promise of the code under test.
#include <cstdio>
#include <cstdlib>

/// A broken promise of the code under test: named on stderr, then a crash for the fuzzer to keep.
#define CHECK(condition)                                                   \
    do {                                                                   \
        if (!(condition)) {                                                \
            std::fprintf(stderr, "check failed: %s\n", #condition);        \
            std::abort();                                                  \
        }                                                                  \
    } while (false)
