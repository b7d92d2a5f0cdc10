#include "scene/scene.h"

#include <algorithm>
#include <memory>

#include "base/trail.h"
#include "resources/pack.h"
#include "resources/texture.h"
#include "scene/scene_stream.h"

namespace {

// Smallest number of bytes one item of each kind takes in the file.
const uint64_t VERTEX_BYTES = 20;
const uint64_t TRIANGLE_BYTES = 6;

// A count with its top bit set reads as negative: nothing follows for it and the
// load goes on with the next field.
int32_t ReadListCount(CSceneStream& stream) {
    int32_t count = stream.ReadInt32();
    return count < 0 ? 0 : count;
}

// For the face and group counts, whose items are reserved up front: a count that
// promises more items than the bytes left can hold is corrupt and stops the load.
int32_t ReadCount(CSceneStream& stream, uint64_t itemBytes) {
    int32_t count = ReadListCount(stream);
    if (uint64_t(count) * itemBytes > stream.Remaining()) throw CArchiveException();
    return count;
}

}  // namespace

int32_t MaterialKindFromName(const std::string& name) {
    size_t length = name.size();
    if (length == 0) return 0;
    size_t dot = name.find('.');
    if (dot == std::string::npos) dot = length;
    if (dot == 0) return 0;
    return static_cast<int32_t>(static_cast<signed char>(name[dot - 1]));
}

CScene::CScene() : hasBounds(false), plainSmoothing(false) {
    for (int i = 0; i < 3; ++i) {
        boundsMin[i] = 0.0f;
        boundsMax[i] = 0.0f;
        scale[i] = 1.0f;
        translation[i] = 0.0f;
    }
}

CScene::~CScene() {
    for (SObject* object : objects) delete object;
}

bool CScene::Load(const char* name) {
    try {
        if (!GetPackResource(name, nullptr, nullptr)) return false;
        CSceneStream stream(GetLastPackData(), GetLastPackSize());

        int32_t textureCount = ReadListCount(stream);
        std::string text;
        for (int32_t i = 0; i < textureCount; ++i) {
            ReadArchiveString(stream, text);
            SMat material;
            material.kind = MaterialKindFromName(text);
            material.texture = 0;
            if (!BindImage(text.c_str(), &material.texture, true, GL_REPEAT)) return false;
            materials.push_back(material);
        }

        int32_t objectCount = ReadListCount(stream);
        for (int32_t i = 0; i < objectCount; ++i) {
            ReadArchiveString(stream, text);
            std::unique_ptr<SObject> object(new SObject);

            // Vertices are read until the data runs out, each one widening the bounds;
            // no more room is reserved than the bytes left can fill.
            int32_t vertexCount = ReadListCount(stream);
            object->vertices.reserve(static_cast<size_t>(
                std::min<uint64_t>(uint64_t(vertexCount), stream.Remaining() / VERTEX_BYTES)));
            for (int32_t v = 0; v < vertexCount; ++v) {
                SVertex vertex;
                vertex.x = stream.ReadFloat();
                vertex.y = stream.ReadFloat();
                vertex.z = stream.ReadFloat();
                vertex.u = stream.ReadFloat();
                vertex.v = stream.ReadFloat();
                object->vertices.push_back(vertex);
                const float p[3] = {vertex.x, vertex.y, vertex.z};
                for (int a = 0; a < 3; ++a) {
                    if (!hasBounds) {
                        boundsMin[a] = p[a];
                        boundsMax[a] = p[a];
                    } else {
                        if (p[a] < boundsMin[a]) boundsMin[a] = p[a];
                        if (p[a] > boundsMax[a]) boundsMax[a] = p[a];
                    }
                }
                hasBounds = true;
            }

            int32_t faceCount = ReadCount(stream, TRIANGLE_BYTES);
            object->faces.reserve(static_cast<size_t>(faceCount));
            int32_t read = 0;
            while (read < faceCount) {
                int32_t material = stream.ReadInt32();
                int32_t groupCount = ReadCount(stream, TRIANGLE_BYTES);
                for (int32_t g = 0; g < groupCount; ++g) {
                    SFace face;
                    face.a = stream.ReadUInt16();
                    face.b = stream.ReadUInt16();
                    face.c = stream.ReadUInt16();
                    face.na = face.nb = face.nc = 0;
                    face.material = static_cast<int16_t>(static_cast<uint16_t>(material & 0xFFFF));
                    object->faces.push_back(face);
                    ++read;
                }
            }

            BuildNormals(*object);
            objects.push_back(object.get());
            object.release();
        }
        stream.Close();
        return true;
    } catch (...) {
        // Everything complete so far stays; the object being read is dropped.
        return false;
    }
}

bool CScene::FitToBox(const float boxMin[3], const float boxMax[3]) {
    for (int a = 0; a < 3; ++a) {
        float extent = boundsMax[a] - boundsMin[a];
        // A flat axis has nothing to stretch: keep it at its own size.
        scale[a] = extent != 0.0f ? (boxMax[a] - boxMin[a]) / extent : 1.0f;
        translation[a] = boxMin[a] + scale[a] * (-boundsMin[a]);
    }
    return true;
}
