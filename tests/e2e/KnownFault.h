#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

// Skips a case that shows a fault of the game not mended yet, with what goes wrong, so the suite
// stays green. FROG_E2E_KNOWN_FAULTS=1 runs them anyway, to see whether a fix holds.
#define FROG_SKIP_KNOWN_FAULT(reason)                                                   \
    do {                                                                                \
        const char* all = std::getenv("FROG_E2E_KNOWN_FAULTS");                         \
        if (!all || std::string(all) != "1") GTEST_SKIP() << "known fault: " << reason; \
    } while (0)
