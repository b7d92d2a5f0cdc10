// Synthesized sounds, each a canonical 44-byte-header 8-bit mono PCM WAV.
#pragma once
#include <string>
#include <vector>

#include "assets/gen/bytes.h"

// Wraps unsigned 8-bit mono samples in the canonical RIFF/WAVE header.
Bytes EncodeWav8Mono(const std::vector<uint8_t>& samples, uint32_t rate);
// The pack's sounds, each a whole WAV file.
Bytes NightLoopSound();
Bytes Bird1Sound();
Bytes Bird3Sound();
Bytes Thunder1Sound();
Bytes Thunder2Sound();
