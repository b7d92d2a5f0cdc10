// The single-instance marker "Zenthor3DMutex". Windows: a named mutex; Linux: a
// lock on a file in the user's runtime directory held for the process's life.
#pragma once
#include <cstdint>

class CInstanceMarkers {
public:
    virtual ~CInstanceMarkers() {}
    // Creates (or opens) the marker and stores its handle in *handle even when it
    // already existed. Returns true when no other instance holds it.
    virtual bool Create(const char* name, uintptr_t* handle) = 0;
    virtual void Close(uintptr_t handle) = 0;
};

// The installed markers; without them every marker is free (handle 0).
CInstanceMarkers& GetInstanceMarkers();
void SetInstanceMarkers(CInstanceMarkers* markers);

inline bool CreateInstanceMarker(const char* name, uintptr_t* handle) {
    return GetInstanceMarkers().Create(name, handle);
}
inline void CloseInstanceMarker(uintptr_t handle) { GetInstanceMarkers().Close(handle); }
