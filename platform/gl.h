// OpenGL 1.1 and GLU for portable code, without <windows.h>: MinGW's headers
// only need the calling-convention and import macros that windows.h would define.
#pragma once
#if defined(_WIN32) && !defined(_WINDOWS_)
#ifndef APIENTRY
#define APIENTRY __stdcall
#define ZENTHOR_DEFINED_APIENTRY
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#define ZENTHOR_DEFINED_WINGDIAPI
#endif
#ifndef CALLBACK
#define CALLBACK __stdcall
#define ZENTHOR_DEFINED_CALLBACK
#endif
#endif
#include <GL/gl.h>
#include <GL/glu.h>
#ifndef GL_CLAMP
#define GL_CLAMP 0x2900
#endif
