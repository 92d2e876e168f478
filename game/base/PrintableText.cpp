// PrintableText.cpp -- control characters escaped for printing, as the engine escapes them.
#include "PrintableText.h"

#include "zorvik/ZKFile.h"

std::string PrintableText(const std::string& text) { return ZKFilePrintable(text); }
