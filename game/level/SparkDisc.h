// SparkDisc.h -- what arrows and the crystal draw their sparks with: one quad and one disc image.
#pragma once

#include "GameObject.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"

// The spark quad: two triangles from (-0.5, -0.5) to (0.5, 0.5), white, spanning the whole image.
ZKGfxVertexList* BuildSparkDisc();

// The disc image every spark shows, one GL texture for all holders: white, opaque inside the
// 12-sided disc of radius 0.5 that sparks were once built from, clear outside. Acquire gives it
// (made at the first call) and counts a holder; Release drops one and unloads it after the last.
ZKGfxTexture* SparkDiscAcquire();
void SparkDiscRelease();

// Draws count sparks, each its quad under its transform and tint, additively blended.
void RenderSparkList(ZKGfxVertexList* quad, const ZKMtx33* transforms, const TintColor* tints, int count);
