// sys/random.h -- on Windows its calls are in ZKWin32Posix.h, included before every file of ours.
#pragma once
