// The desk scene: textured triangle meshes with per-corner normals, loaded from "out.3db".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl.h"

struct SVertex {
    float x, y, z, u, v;
};

struct SNormal {
    float x, y, z;
};

struct SFace {
    uint16_t a, b, c;
    uint16_t na, nb, nc;
    int16_t material;
};

struct SMat {
    int32_t kind;
    GLuint texture;
};

// Corner normals are indexed with 16 bits, three per triangle: an object with more
// triangles would wrap them and mix up the normals of unrelated triangles.
constexpr size_t MAX_OBJECT_TRIANGLES = 21845;

struct SObject {
    std::vector<SVertex> vertices;
    std::vector<SNormal> normals;
    std::vector<SFace> faces;
};

class CScene {
public:
    CScene();
    virtual ~CScene();
    CScene(const CScene&) = delete;  // owns its objects
    CScene& operator=(const CScene&) = delete;
    // True when the whole entry was read; what was complete before a failure stays.
    bool Load(const char* name);
    // Per-corner normals for an object whose vertices and faces are read; raises
    // CInvalidArgException for an index outside the vertices or for more than
    // MAX_OBJECT_TRIANGLES triangles. Finished normals are unit length and finite.
    void BuildNormals(SObject& object);
    bool FitToBox(const float boxMin[3], const float boxMax[3]);
    // Draws every face; raises CInvalidArgException for an index outside the materials,
    // vertices or normals (the GL state is restored first).
    bool Draw();

    float boundsMin[3];
    float boundsMax[3];
    float scale[3];
    float translation[3];
    std::vector<SObject*> objects;
    std::vector<SMat> materials;
    bool hasBounds;        // set by the first vertex loaded
    bool plainSmoothing;   // compare every triangle pair (the reference for the indexed pass)
};

int32_t MaterialKindFromName(const std::string& name);
