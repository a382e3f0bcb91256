#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep; a broken one ends the run loudly, so that the fuzzer keeps
// the input and a regression test that feeds it again fails.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
