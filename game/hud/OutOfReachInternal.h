// OutOfReachInternal.h -- the out-of-reach hint's seam for tests: switched off, it counts and draws nothing.
#pragma once

void OutOfReachTestSetEnabled(bool enabled);
