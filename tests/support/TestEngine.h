// TestEngine.h -- starts the real engine (window and GL context) once per test process.
#pragma once

// Runs ZKSysInit(800, 600, 0, 0) the first time it is called (frame rate 0: frame ends never wait) and
// returns whether the engine is up; later calls return the first answer. Needs an X display (the tests
// run under scripts/test-env.sh), except in zk_test_support_headless, which starts the headless engine
// (no window, inert meshes and textures). Use in a fixture's SetUp: if (!TestEngineStart()) GTEST_SKIP()
// or FAIL().
bool TestEngineStart();
