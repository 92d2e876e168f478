// ZKMtx33.h -- placeholder until the module is written.
#pragma once
