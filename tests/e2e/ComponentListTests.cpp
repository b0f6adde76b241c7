#include <gtest/gtest.h>

#include <string>

#include "e2e/FrogProcess.h"

namespace e2e {
namespace {

// Each field says its kind of value, its unit, its range or entries and its default, as registered.
TEST(ComponentList, EachFieldSaysItsKindUnitRangeAndDefault) {
    const FrogRun run = RunFrog({"--list-components"});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    for (const char* line : {
             "VevevodMover:\n  Frog: path of an object with a Rigidbody2D, default null\n"
             "  Speed: number, radians per second of game time, default 1\n",
             "  Size: [x, y], local units, 0.01 to 10000, default [1, 1]\n",
             "  Count: integer, particles, 0 to 1000, default 12\n",
             "  BgStacks: list of template \"$Name\", 4 entries, default []\n",
             "  Type: one of Dynamic|Kinematic|Static, default Dynamic\n",
             "  Clear: one of SolidColor|Nothing, default SolidColor\n",
         })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin:\n" << run.out;
}

}  // namespace
}  // namespace e2e
