// ZKMtx33.cpp -- placeholder until the module is written.
