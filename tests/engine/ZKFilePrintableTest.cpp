// ZKFilePrintableTest.cpp -- text from files escaped before it reaches a terminal.
#include <gtest/gtest.h>

#include <string>

#include "zorvik/ZKFile.h"

namespace {

// Input and output are std::string rather than C strings, so that a case can hold a NUL in the
// middle of its text.
struct PrintCase {
    const char* name;
    std::string in;
    std::string out;
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class ZKFilePrintableTest : public testing::TestWithParam<PrintCase> {};

TEST_P(ZKFilePrintableTest, EscapesWhatCouldDriveATerminal) { EXPECT_EQ(ZKFilePrintable(GetParam().in), GetParam().out); }

// The explicit lengths 6 and 3 take the texts whole; without its length "a\0b" would stop at the
// NUL and test only "a". The backslash case starts with four plain characters, \x1B, and must come
// out as \\x1B, which differs from the \x1B written for a real escape byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, ZKFilePrintableTest,
    testing::Values(PrintCase{"Plain", "replays/20270102-level3.qmreplay", "replays/20270102-level3.qmreplay"},
                    PrintCase{"ClearScreenAndFakeLine", "1.0\x1b[2J\rreplay ok\n", "1.0\\x1B[2J\\x0Dreplay ok\\x0A"},
                    PrintCase{"BellTabDelete", std::string("a\ab\tc\x7f", 6), "a\\x07b\\x09c\\x7F"},
                    PrintCase{"NulInside", std::string("a\0b", 3), "a\\x00b"},
                    PrintCase{"BackslashDoubledSoEscapesStayUnambiguous", "C:\\x1B", "C:\\\\x1B"},
                    PrintCase{"Utf8Kept", "caf\xc3\xa9", "caf\xc3\xa9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
