// RuleDigest.h -- one number for the whole rule state of a level, for traces and replays.
#pragma once

#include <cstdint>

// A 64-bit hash of every value the play state's Update changes or reads back: the generator's
// state, the level and progress globals, the waves and the spawner, the build input, tiles,
// monsters and their paths, towers and their arrows, the crystal and its sparks, the health bars.
// What only Draw writes (animation cells, spark tints, textures) is left out. Needs no GL.
uint64_t LevelRuleDigest();
