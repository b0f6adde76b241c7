#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    // Tests never need a display or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // --bless: tests that compare with committed pictures write the new ones instead.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--bless") setenv("FROG_BLESS", "1", 1);
    return RUN_ALL_TESTS();
}
