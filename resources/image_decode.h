// TGA and JPEG pack entries into 32-bit images.
#pragma once
#include "base/holders.h"
#include "resources/dib32.h"

bool TGAResource2DIB32(const char* name, CSmartPtr<CDIB32>& image);
bool JPGResource2DIB32(const char* name, CSmartPtr<CDIB32>& image);
