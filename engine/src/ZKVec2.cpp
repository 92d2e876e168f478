// ZKVec2.cpp -- placeholder until the module is written.
