// ZKMath4.cpp -- placeholder until the module is written.
