// JPEG entries into CDIB32 through libjpeg, reading straight from the pack's copy.
//
// libjpeg reports fatal errors through error_exit, which must not return; ours jumps
// back to the recovery point in DecodeJpeg. No object with a destructor may be alive
// in any frame that jump crosses, so DecodeJpeg holds only plain C data, and the C++
// work (creating the image in the caller's holder) runs in a helper that has finished,
// with its locals gone, before libjpeg is called again.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#include "resources/image_decode.h"
#include "resources/pack.h"

namespace {

// What libjpeg may set aside for one picture (its buffers, not our pixels).
constexpr long JPEG_WORK_MEMORY = 256L << 20;

struct SJpegError {
    jpeg_error_mgr pub;
    jmp_buf recovery;
};

struct SMemorySource {
    jpeg_source_mgr pub;
};

// What libjpeg is handed once the entry is used up: an end-of-image marker, so a
// truncated stream ends as a short picture instead of a read past the entry.
const JOCTET FAKE_EOI[2] = {0xFF, JPEG_EOI};

void JpegErrorExit(j_common_ptr cinfo) {
    SJpegError* error = reinterpret_cast<SJpegError*>(cinfo->err);
    longjmp(error->recovery, 1);
}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    // Only reached when every byte of the entry has been consumed.
    cinfo->err->msg_code = JWRN_JPEG_EOF;
    (*cinfo->err->emit_message)(reinterpret_cast<j_common_ptr>(cinfo), -1);
    cinfo->src->next_input_byte = FAKE_EOI;
    cinfo->src->bytes_in_buffer = sizeof(FAKE_EOI);
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer) {
        // Skipping past the end: what remains is the end-of-image marker.
        src->bytes_in_buffer = 0;
        FillInputBuffer(cinfo);
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void SetMemorySource(j_decompress_ptr cinfo, const uint8_t* data, uint32_t size) {
    if (!cinfo->src) {
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(SMemorySource)));
    }
    jpeg_source_mgr* src = cinfo->src;
    src->init_source = InitSource;
    src->fill_input_buffer = FillInputBuffer;
    src->skip_input_data = SkipInputData;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = TermSource;
    src->next_input_byte = data;
    src->bytes_in_buffer = size;
}

// The C++ side of the decode: a new image in the caller's holder. Returns its pixels,
// or null when there is no pixel memory (or an exception, kept in *thrown).
uint32_t* CreateImage(CSmartPtr<CDIB32>* holder, int32_t width, int32_t height,
                      std::exception_ptr* thrown) {
    try {
        CSmartPtr<CDIB32> created(new CSmartPtrWrap<CDIB32>);
        *holder = created;
        if (!(*holder)->Create(width, height)) return nullptr;
        return (*holder)->GetBits();
    } catch (...) {
        *thrown = std::current_exception();
        return nullptr;
    }
}

// Plain C data only (see the top of the file). Returns true when an image was decoded.
bool DecodeJpeg(const uint8_t* data, uint32_t size, CSmartPtr<CDIB32>* holder,
                std::exception_ptr* thrown) {
    jpeg_decompress_struct cinfo;
    SJpegError error;
    // Zeroed so that destroying after a failed create finds no memory manager.
    memset(&cinfo, 0, sizeof(cinfo));
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = JpegErrorExit;
    if (setjmp(error.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // A picture stored in several scans is buffered whole by libjpeg before a row comes
    // out, sized by what the frame header claims: a few damaged bytes can ask for
    // gigabytes before the pixel memory is ever asked. Our pictures need a few MB; past
    // this the decoder stops with an error (it has no backing store) and we return false.
    cinfo.mem->max_memory_to_use = JPEG_WORK_MEMORY;
    SetMemorySource(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space != JCS_GRAYSCALE) cinfo.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&cinfo);
    jpeg_start_decompress(&cinfo);

    const int32_t width = static_cast<int32_t>(cinfo.output_width);
    const int32_t height = static_cast<int32_t>(cinfo.output_height);
    const int components = cinfo.output_components;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                JDIMENSION(width * components), 1);

    uint32_t* bits = CreateImage(holder, width, height, thrown);
    if (!bits || (components != 1 && components != 3)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The picture's top goes into the last memory row, then each row one further down
    // (rows are the picture's own width apart, which only matters below 8 pixels).
    const ptrdiff_t lastRow = ptrdiff_t((*holder)->GetHeight() - 1) * (*holder)->GetWidth();
    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* out = bits + lastRow - ptrdiff_t(cinfo.output_scanline) * width;
        jpeg_read_scanlines(&cinfo, row, 1);
        const JSAMPLE* in = row[0];
        if (components == 1) {
            for (int32_t x = 0; x < width; ++x, ++in) {
                uint32_t g = *in;
                *out++ = g | (g << 8) | (g << 16) | 0xFF000000u;
            }
        } else {
            for (int32_t x = 0; x < width; ++x, in += 3) {
                *out++ = uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) |
                         0xFF000000u;
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool JPGResource2DIB32(const char* name, CSmartPtr<CDIB32>& image) {
    if (!GetPackResource(name, nullptr, nullptr)) return false;
    const uint8_t* data = GetLastPackData();
    uint32_t size = GetLastPackSize();
    std::exception_ptr thrown;
    bool decoded = DecodeJpeg(data, size, &image, &thrown);
    if (thrown) std::rethrow_exception(thrown);
    return decoded;
}
