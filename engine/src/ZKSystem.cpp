// ZKSystem.cpp -- placeholder until the module is written.
