// ScoresInternal.h -- test seam of the progress file: the raw write used by saves.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Every byte a save writes goes through this function (default: write(2)).
// Tests swap it to simulate a full disk or a crash in the middle of a save.
using ScoresWriteFn = ssize_t (*)(int fd, const void* data, size_t size);
extern ScoresWriteFn gScoresWrite;
