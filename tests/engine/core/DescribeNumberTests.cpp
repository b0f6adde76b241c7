#include <gtest/gtest.h>

#include <string>

#include "engine/core/FieldCodecs.h"

namespace {

// The shortest text that reads back as the same number, written plainly unless an exponent is shorter.
TEST(DescribeNumber, WritesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0.3f, "0.3"}, Case{1.0f, "1"}, Case{0.0f, "0"}, Case{-2.5f, "-2.5"}, Case{0.01f, "0.01"},
                          Case{10000.0f, "10000"}, Case{100000.0f, "1e+05"}, Case{1e6f, "1e+06"},
                          Case{1.0f / 3.0f, "0.33333334"}, Case{123456.7f, "123456.7"}})
        EXPECT_EQ(engine::DescribeNumber(c.value), c.text) << c.text;
    EXPECT_EQ(engine::DescribeNumber(0.1), "0.1");
    EXPECT_EQ(engine::DescribeNumber(1.0 / 3.0), "0.3333333333333333");
}

}  // namespace
