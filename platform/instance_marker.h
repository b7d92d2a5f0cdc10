// The single-instance marker "Zenthor3DMutex". Windows: a named mutex; Linux: a
// lock on a file in the user's runtime directory held for the process's life.
#pragma once
#include <cstdint>

// Creates (or opens) the marker and stores its handle in *handle even when it
// already existed. Returns true when no other instance holds it.
bool CreateInstanceMarker(const char* name, uintptr_t* handle);
void CloseInstanceMarker(uintptr_t handle);
