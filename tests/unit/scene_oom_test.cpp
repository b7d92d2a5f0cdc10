// Memory running out while an image is made: the exception passes the trail frames of
// the decoders and textures, nothing leaks (ASan), and the scene loader turns it into
// false. The one global operator new here can be told to fail once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "base/trail.h"
#include "resources/image_decode.h"
#include "resources/texture.h"
#include "scene/scene.h"
#include "tests/unit/file_fixtures.h"

namespace {
int FailAllocation = 0;  // the n-th allocation from now fails (once); 0: none
}

// Not inlined, so the optimiser does not pair the malloc and free inside them with the
// new and delete expressions of the callers.
__attribute__((noinline)) void* operator new(size_t size) {
    if (FailAllocation > 0 && --FailAllocation == 0) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

class OutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGlobalPack().Clear();
        ErrorTrail.clear();
        AddPackEntry("pic.tga", MakeTGA(24, 0, 8, 8, std::vector<uint8_t>(8 * 8 * 3, 0x40)));
        AddPackEntry("pic.jpg", EncodeJPEG(16, 16, 3, [](int, int, uint8_t* o) { o[0] = o[1] = o[2] = 90; }));
    }
    void TearDown() override {
        FailAllocation = 0;
        GetGlobalPack().Clear();
        ErrorTrail.clear();
    }
};

TEST_F(OutOfMemoryTest, TgaDecoderAddsItsFrame) {
    CSmartPtr<CDIB32> image;
    FailAllocation = 1;
    EXPECT_THROW(TGAResource2DIB32("pic.tga", image), std::bad_alloc);
    EXPECT_EQ(ErrorTrail, "TGAResource2DIB32()");
    EXPECT_TRUE(image.IsEmpty());
}

TEST_F(OutOfMemoryTest, JpegDecoderPassesItOnWithoutAFrameAndFreesLibjpeg) {
    CSmartPtr<CDIB32> image;
    FailAllocation = 1;
    EXPECT_THROW(JPGResource2DIB32("pic.jpg", image), std::bad_alloc);
    EXPECT_EQ(ErrorTrail, "");
    // And the decoder still works afterwards.
    EXPECT_TRUE(JPGResource2DIB32("pic.jpg", image));
}

TEST_F(OutOfMemoryTest, TexturesAddBindImageOnlyForBindImage) {
    GLuint texture = 77;
    FailAllocation = 1;
    EXPECT_THROW(BindImage("pic.tga", &texture, true, GL_REPEAT), std::bad_alloc);
    EXPECT_EQ(ErrorTrail, "BindImage() -> TGAResource2DIB32()");
    EXPECT_EQ(texture, 0u);

    ErrorTrail.clear();
    CGLTexture object;
    FailAllocation = 1;
    EXPECT_THROW(object.Load("pic.tga"), std::bad_alloc);
    EXPECT_EQ(ErrorTrail, "TGAResource2DIB32()");
    EXPECT_EQ(object.loaded, 0);
}

TEST_F(OutOfMemoryTest, SceneLoaderTurnsItIntoFalse) {
    // The first allocation of the load is the material's image (the short name needs none).
    CSceneWriter textured;
    textured.Int(1).Str("pic.tga").Int(1).SquareObject("sq", 0, 0);
    AddPackEntry("textured.3db", textured.bytes);
    CScene scene;
    FailAllocation = 1;
    EXPECT_FALSE(scene.Load("textured.3db"));
    EXPECT_TRUE(scene.materials.empty());
    EXPECT_TRUE(scene.objects.empty());
    EXPECT_EQ(ErrorTrail, "BindImage() -> TGAResource2DIB32()");

    // Without textures, running out anywhere in an object drops that object.
    CSceneWriter plain;
    plain.NoTextures().Int(2).SquareObject("first", 0, -1).SquareObject("second", 1, -1);
    AddPackEntry("plain.3db", plain.bytes);
    for (int n = 1; n <= 6; ++n) {
        CScene attempt;
        FailAllocation = n;
        bool loaded = attempt.Load("plain.3db");
        bool failed = FailAllocation == 0;  // the countdown was reached
        FailAllocation = 0;
        EXPECT_EQ(loaded, !failed) << n;
        if (failed) {
            EXPECT_LT(attempt.objects.size(), 2u) << n;
        }
    }
}

}  // namespace
