// PrintableText.h -- text from a file or the command line made safe to print on a terminal.
#pragma once

#include <string>

// text with every control character (below 32, and 127) written as \xHH and backslashes doubled, so a
// file name or a field read from a file cannot move the cursor, clear the screen or fake a line.
// Bytes of 128 and above pass as they are (UTF-8 names stay readable).
std::string PrintableText(const std::string& text);
