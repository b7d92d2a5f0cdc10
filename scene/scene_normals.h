// The steps of CScene::BuildNormals, separately so that tests and benchmarks can
// compare the two smoothing passes.
#pragma once
#include "scene/scene.h"

// One unit normal per triangle, stored once per corner (na, nb, nc = 3i, 3i+1, 3i+2).
// Raises CInvalidArgException for more than MAX_OBJECT_TRIANGLES triangles.
void ComputeFlatNormals(SObject& object);
// Merges corner normals of triangles that share a position exactly, when their stored
// normals have a dot product above 0.7. Plain compares every ordered pair (j, k);
// indexed visits only pairs that share a position, in the same order, so both give
// bit-identical normals.
void SmoothNormalsPlain(SObject& object);
void SmoothNormalsIndexed(SObject& object);
// Merged normals grow long; this keeps their directions and makes them unit length.
// Where a sum overflowed, the infinite components give the direction; where it became
// not-a-number, the corner falls back to its triangle's flat normal (from `flat`).
void RescaleNormals(SObject& object, const std::vector<SNormal>& flat);
// A zero-area triangle has no direction of its own: each corner still without a
// finite normal takes the finished normal of the first other corner at its position
// that has one, or (0, 0, 1) when none does.
void SettleUndefinedNormals(SObject& object);
