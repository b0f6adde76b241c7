#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

// The process's address space now, in bytes.
std::size_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

std::string Sprite(const std::string& name, float x, const std::string& file) {
    return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) +
           R"(,0],"components":[{"type":"SpriteRenderer","Sprite":"sprites/)" + file + R"(","Size":[2,2]}]})";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;  // its shadow memory needs far more address space than any limit here
#else
constexpr bool Sanitized = false;
#endif

// With too little memory left for a thread's stack, the rasters a frame waits for are made on the
// frame's own thread: the game draws on instead of aborting (a thread that cannot start throws).
class NoThreads : public RenderTest {
protected:
    [[noreturn]] void DrawWithoutThreads() {
        Load(std::string(BlueCamera) + "," + Sprite("A", -3, "frog_idle.svg") + "," + Sprite("B", 0, "bg_sun.svg") +
             "," + Sprite("C", 3, "explosion.svg"));
        // Room for the rasters, none for a thread's stack of 8 MB.
        const rlimit limit{AddressSpace() + (4u << 20), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
        renderer->DrawFrame();
        const bool drawn = renderer->TexturesMade() == 3 && !(renderer->ReadPixels().At(24, 96) == Blue);
        std::exit(drawn ? 0 : 1);
    }
};

TEST_F(NoThreads, RastersAreMadeOnTheFramesOwnThread) {
    if (Sanitized) GTEST_SKIP() << "under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawWithoutThreads(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace frogtest
