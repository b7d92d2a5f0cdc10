/*
 * Draws the scene's faces in stored order with immediate-mode OpenGL, switching texture only where
 * the material changes. A bad index throws in the middle of a run, so a flag tracks whether
 * glBegin is open and tells the handler if a glEnd is due before the pops.
 */
#include "base/trail.h"
#include "scene/scene.h"

namespace {

// The kind is the character before the first dot of the texture name: "lamp_E.tga" gives 'E' and
// is sphere-mapped.
inline bool IsEnvironmentKind(int32_t kind) { return kind == 'e' || kind == 'E'; }

}  // namespace

bool CScene::Draw() {
    glPushAttrib(GL_ENABLE_BIT);
    glPushMatrix();
    bool inBegin = false;
    try {
        // Vertices are scaled first, then moved, as FitToBox assumes. Bounds 2 to 6 fitted to 0 to
        // 1 give scale 0.25 and translation -0.5, so 6 lands on 1.5 - 0.5 = 1.
        glTranslatef(translation[0], translation[1], translation[2]);
        glScalef(scale[0], scale[1], scale[2]);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);

        glBegin(GL_TRIANGLES);
        inBegin = true;
        // Equals no valid material, so the first face with one binds it; a face with a negative
        // material keeps whatever is bound.
        int16_t current = -1;
        for (const SObject* object : objects) {
            const size_t vertexCount = object->vertices.size();
            const size_t normalCount = object->normals.size();
            for (const SFace& face : object->faces) {
                // Runs of one material share a glBegin and a bind, across objects too.
                if (face.material >= 0 && face.material != current) {
                    // Binding and enabling are not allowed between glBegin and glEnd.
                    glEnd();
                    inBegin = false;
                    if (size_t(face.material) >= materials.size()) throw CInvalidArgException();
                    const SMat& material = materials[size_t(face.material)];
                    if (IsEnvironmentKind(material.kind)) {
                        glEnable(GL_TEXTURE_GEN_S);
                        glEnable(GL_TEXTURE_GEN_T);
                    } else {
                        glDisable(GL_TEXTURE_GEN_S);
                        glDisable(GL_TEXTURE_GEN_T);
                    }
                    current = face.material;
                    glBindTexture(GL_TEXTURE_2D, material.texture);
                    glBegin(GL_TRIANGLES);
                    inBegin = true;
                }
                const uint16_t corners[3] = {face.a, face.b, face.c};
                const uint16_t normals[3] = {face.na, face.nb, face.nc};
                for (int c = 0; c < 3; ++c) {
                    if (corners[c] >= vertexCount || normals[c] >= normalCount) throw CInvalidArgException();
                    const SNormal& n = object->normals[normals[c]];
                    const SVertex& v = object->vertices[corners[c]];
                    // glVertex3f emits the corner with the current normal and coordinates, so it
                    // comes last.
                    glNormal3f(n.x, n.y, n.z);
                    glTexCoord2f(v.u, v.v);
                    glVertex3f(v.x, v.y, v.z);
                }
            }
        }
        glEnd();
        inBegin = false;
    } catch (...) {
        // The failure ends the run, but the caller's GL state goes back as it was first.
        if (inBegin) glEnd();
        glPopMatrix();
        glPopAttrib();
        throw;
    }
    glPopMatrix();
    glPopAttrib();
    return true;
}
