// Asset-side viewer: draws the scene of a pack offscreen from any camera, lit
// like the saver lights it, so single objects can be judged up close.
//   scene_view <pack> <out.png> [--eye x y z] [--at x y z] [--size w h]
//              [--only name,name] [--light x y z] [--bg grey]
#include <GL/osmesa.h>
#include <GL/glu.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "assets/gen/pack_file.h"
#include "base/scene_facts.h"

namespace {

// A decoded image in the one form the upload in main takes: four bytes per pixel, tightly packed,
// and the bottom row first because OpenGL puts texture row 0 at t = 0. Both decoders expand to
// this, whatever their source held, so main needs a single upload call.
struct STexture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // bottom row first
};

// ProbeTga judges the header and fills info; a false return lets main try the same bytes as a
// JPEG. Rows are copied in file order, without a flip.
bool DecodeTga(const Bytes& d, STexture& t) {
    SImageInfo info;
    if (!ProbeTga(d, info)) return false;
    t.width = info.width;
    t.height = info.height;
    t.rgba.resize(size_t(t.width) * t.height * 4);
    // The pixels follow the 18-byte header and an id field whose length is in byte 0: with d[0] =
    // 4 they start at byte 22.
    const uint8_t* p = d.data() + 18 + d[0];
    for (size_t i = 0; i < size_t(t.width) * t.height; ++i) {
        uint8_t* o = &t.rgba[i * 4];
        if (info.bits == 8) {
            // A single channel becomes the alpha of a white texel, not a grey.
            o[0] = o[1] = o[2] = 255;
            o[3] = p[i];
        } else if (info.bits == 24) {
            // TGA stores blue first, so bytes 0 and 2 change places.
            o[0] = p[i * 3 + 2], o[1] = p[i * 3 + 1], o[2] = p[i * 3], o[3] = 255;
        } else {
            o[0] = p[i * 4 + 2], o[1] = p[i * 4 + 1], o[2] = p[i * 4], o[3] = p[i * 4 + 3];
        }
    }
    return true;
}

bool DecodeJpeg(const Bytes& d, STexture& t) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, d.data(), static_cast<unsigned long>(d.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    // Grey stays at one component and everything else is asked for as RGB, so the row loop has
    // only these two layouts to unpack. It must be set before decompression starts, which fixes
    // output_components.
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    t.width = static_cast<int>(cinfo.output_width);
    t.height = static_cast<int>(cinfo.output_height);
    t.rgba.resize(size_t(t.width) * t.height * 4);
    std::vector<uint8_t> row(size_t(t.width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        // JPEG rows come top first, so they are stored from the end: in a picture 4 high, scanline
        // 0 goes to row 3. The row is worked out before the read, because the read advances
        // output_scanline.
        int y = t.height - 1 - static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < t.width; ++x) {
            uint8_t* o = &t.rgba[(size_t(y) * t.width + x) * 4];
            if (cinfo.output_components == 1) o[0] = o[1] = o[2] = row[x];
            else o[0] = row[x * 3], o[1] = row[x * 3 + 1], o[2] = row[x * 3 + 2];
            o[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// One object of the scene: v holds five floats per vertex, so vertex i starts at v[i * 5], and idx
// holds three vertex numbers per triangle.
struct SObj {
    std::string name;
    int material = 0;
    std::vector<float> v;  // x y z u v
    std::vector<uint16_t> idx;
};

// Reads the texture names, then the objects, in the order they are stored. Each loop also tests
// r.Ok(), so a failed read ends it instead of running on to a count taken from the data.
bool ParseScene(const Bytes& data, std::vector<std::string>& textures, std::vector<SObj>& objects) {
    CByteReader r(data.data(), data.size());
    int32_t nt = r.I32();
    for (int i = 0; r.Ok() && i < nt; ++i) {
        std::string s;
        r.Str(s);
        textures.push_back(s);
    }
    int32_t no = r.I32();
    for (int o = 0; r.Ok() && o < no; ++o) {
        SObj obj;
        r.Str(obj.name);
        int32_t nv = r.I32();
        for (int i = 0; r.Ok() && i < nv * 5; ++i) obj.v.push_back(r.F32());
        int32_t nf = r.I32(), got = 0;
        // Faces come in groups, each with its own material and count, until the counts add up to
        // nf: 12 faces may come as 8 and then 4. The indices run on in one list, and the object
        // keeps the last group's material.
        while (r.Ok() && got < nf) {
            obj.material = static_cast<int>(r.U32());
            int32_t g = r.I32();
            for (int i = 0; r.Ok() && i < g * 3; ++i) obj.idx.push_back(static_cast<uint16_t>(r.U16()));
            got += g;
        }
        objects.push_back(obj);
    }
    return r.Ok();
}

// Corner normals: flat per face, then averaged with every face that shares the
// corner's exact position within the smoothing angle.
std::vector<float> CornerNormals(const SObj& o) {
    // The result has one normal per corner, in the order of idx and not per vertex, since one
    // vertex can need different normals on different faces.
    size_t nf = o.idx.size() / 3;
    std::vector<float> flat(nf * 3);
    std::map<std::array<float, 3>, std::vector<size_t>> at;
    for (size_t f = 0; f < nf; ++f) {
        const float* a = &o.v[o.idx[f * 3] * 5];
        const float* b = &o.v[o.idx[f * 3 + 1] * 5];
        const float* c = &o.v[o.idx[f * 3 + 2] * 5];
        float e1[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]}, e2[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
        // The cross product (c - b) x (a - b), which points to the side from which the corners run
        // counter-clockwise: (0,0,0), (1,0,0), (0,1,0) gives +z.
        float n[3] = {e2[1] * e1[2] - e2[2] * e1[1], e2[2] * e1[0] - e2[0] * e1[2], e2[0] * e1[1] - e2[1] * e1[0]};
        float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A face without area gets a zero normal, which adds nothing to its neighbours' sums.
        for (int k = 0; k < 3; ++k) flat[f * 3 + k] = l > 0 ? n[k] / l : 0;
        for (int k = 0; k < 3; ++k) {
            const float* p = &o.v[o.idx[f * 3 + k] * 5];
            at[{p[0], p[1], p[2]}].push_back(f);
        }
    }
    std::vector<float> out(nf * 9);
    for (size_t f = 0; f < nf; ++f)
        for (int k = 0; k < 3; ++k) {
            const float* p = &o.v[o.idx[f * 3 + k] * 5];
            float s[3] = {0, 0, 0};
            for (size_t g : at[{p[0], p[1], p[2]}]) {
                float d = flat[f * 3] * flat[g * 3] + flat[f * 3 + 1] * flat[g * 3 + 1] + flat[f * 3 + 2] * flat[g * 3 + 2];
                // 0.7 is the cosine of about 45.6 degrees. The faces of a cube meet with d = 0 and
                // keep a hard edge, while those of a 16-sided cylinder, 22.5 degrees apart with d
                // = 0.92, blend.
                if (g == f || d > 0.7f)
                    for (int c = 0; c < 3; ++c) s[c] += flat[g * 3 + c];
            }
            // The sum is left at its own length; GL_NORMALIZE in main brings it to unit length.
            for (int c = 0; c < 3; ++c) out[f * 9 + k * 3 + c] = s[c];
        }
    return out;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this has to stand before the calls that
    // write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // OSMesa's buffer starts with the bottom row and PNG with the top one, so the rows go out
    // backwards.
    for (int y = h - 1; y >= 0; --y) png_write_row(png, const_cast<png_bytep>(&rgba[size_t(y) * w * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: scene_view <pack> <out.png> [--eye x y z] [--at x y z] [--size w h] [--only a,b] [--light x y z] [--bg g]\n");
        return 2;
    }
    double eye[3] = {0, -19.6, 3.97}, at[3] = {0, 0, 0}, light[4] = {3, 0, 5, 1}, bg = 0.0;
    int w = 1024, h = 768;
    std::set<std::string> only;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        // An option short of its values fails the count test and ends as a bad argument. The last
        // ++i leaves i on the final value, and the loop steps past it.
        if (a == "--eye" && i + 3 < argc) for (int k = 0; k < 3; ++k) eye[k] = std::atof(argv[++i]);
        else if (a == "--at" && i + 3 < argc) for (int k = 0; k < 3; ++k) at[k] = std::atof(argv[++i]);
        else if (a == "--light" && i + 3 < argc) for (int k = 0; k < 3; ++k) light[k] = std::atof(argv[++i]);
        else if (a == "--size" && i + 2 < argc) { w = std::atoi(argv[++i]); h = std::atoi(argv[++i]); }
        else if (a == "--bg" && i + 1 < argc) bg = std::atof(argv[++i]);
        else if (a == "--only" && i + 1 < argc) {
            std::stringstream ss(argv[++i]);
            std::string n;
            while (std::getline(ss, n, ',')) only.insert(n);
        } else {
            std::fprintf(stderr, "scene_view: bad argument %s\n", a.c_str());
            return 2;
        }
    }
    std::ifstream f(argv[1], std::ios::binary);
    Bytes image((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<SPackEntry> entries;
    if (!DecodePack(image, entries)) return 1;
    // Points into entries, which must stay unchanged while the map is in use.
    std::map<std::string, const Bytes*> byName;
    for (const SPackEntry& e : entries) byName[e.name] = &e.data;
    if (!byName.count(PACK_SCENE)) return 1;
    std::vector<std::string> textures;
    std::vector<SObj> objects;
    if (!ParseScene(*byName[PACK_SCENE], textures, objects)) return 1;

    OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    // OSMesa draws straight into this memory, so it must keep its size and place until the picture
    // is written.
    std::vector<uint8_t> buffer(size_t(w) * h * 4);
    if (!ctx || !OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, w, h)) return 1;
    std::vector<GLuint> names(textures.size());
    glGenTextures(static_cast<GLsizei>(names.size()), names.data());
    for (size_t i = 0; i < textures.size(); ++i) {
        STexture t;
        // A texture skipped here keeps a name without an image; OpenGL then draws its objects
        // untextured, in plain lit white.
        if (!byName.count(textures[i])) continue;
        const Bytes& d = *byName[textures[i]];
        if (!DecodeTga(d, t) && !DecodeJpeg(d, t)) continue;
        glBindTexture(GL_TEXTURE_2D, names[i]);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glViewport(0, 0, w, h);
    glClearColor(float(bg), float(bg), float(bg), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(60, double(w) / h, 0.3, 100);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(eye[0], eye[1], eye[2], at[0], at[1], at[2], 0, 0, 1);
    float lp[4] = {float(light[0]), float(light[1]), float(light[2]), 1};
    float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1}, amb[4] = {0.2f, 0.2f, 0.2f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, amb);
    // The position is transformed by the modelview matrix of this moment, so it has to follow
    // gluLookAt to be a place in the scene and not one relative to the eye.
    glLightfv(GL_LIGHT0, GL_POSITION, lp);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    // With the default constant term of 1 the light falls to 1 / (1 + 0.1 d): two thirds at
    // distance 5, half at 10.
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.1f);
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_TEXTURE_2D);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    for (const SObj& o : objects) {
        if (!only.empty() && !only.count(o.name)) continue;
        const std::string& tex = textures[size_t(o.material)];
        // A name containing "_e." marks a sphere map: its coordinates are generated from normal
        // and view, and override the s and t given below.
        bool env = tex.find("_e.") != std::string::npos;
        if (env) {
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        } else {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
        glBindTexture(GL_TEXTURE_2D, names[size_t(o.material)]);
        std::vector<float> n = CornerNormals(o);
        glBegin(GL_TRIANGLES);
        for (size_t c = 0; c < o.idx.size(); ++c) {
            const float* v = &o.v[o.idx[c] * 5];
            // Normals go by corner number c, vertices by the index stored there.
            glNormal3fv(&n[c * 3]);
            glTexCoord2f(v[3], v[4]);
            glVertex3fv(v);
        }
        glEnd();
    }
    glFinish();
    bool ok = WritePng(argv[2], w, h, buffer);
    OSMesaDestroyContext(ctx);
    return ok ? 0 : 1;
}
