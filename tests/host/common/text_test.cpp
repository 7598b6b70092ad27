// Byte strings: the decimal numbers the programs write into their texts.
#include "../../../common/text.h"

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>

// Checks that NumberText appends a number's decimal digits after the bytes already in a Text. Each
// case writes "x" first, appends the number, compares the bytes with "x" followed by the expected
// digits, then releases the text. The cases cover zero, one digit, a sign, and both int32_t ends.
struct NumberTextCase {
  int32_t number;
  std::string text;
};

class NumberTextCases : public testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTextCases, WritesDecimalWithoutLeadingZeros) {
  Text text{};
  TextAppend(text, "x");
  NumberText(text, GetParam().number);
  EXPECT_EQ(TextBytes(text), "x" + GetParam().text);
  TextRelease(text);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberTextCases,
                         testing::Values(NumberTextCase{0, "0"}, NumberTextCase{7, "7"}, NumberTextCase{2007, "2007"},
                                         NumberTextCase{-5, "-5"}, NumberTextCase{2147483647, "2147483647"},
                                         NumberTextCase{INT32_MIN, "-2147483648"}));
