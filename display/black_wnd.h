// The black cover window shown first and removed last by a saver run.
#pragma once
#include "platform/handles.h"

class CBlackWnd {
public:
    CBlackWnd();
    virtual ~CBlackWnd();
    bool Create(InstanceHandle instance);  // trail frame "CBlackWnd::Create"
    WindowHandle GetHandle() const { return hWnd; }

    WindowHandle hWnd;
};
