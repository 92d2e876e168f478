// ZKMath.cpp -- placeholder until the module is written.
