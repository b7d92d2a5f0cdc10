// The record a back end fills at start-up: one pointer per service of platform/*.h.
// The program's entry installs it whole; a null entry keeps that service's portable
// stand-in. Tests fill single services with the setters instead.
#pragma once

class CAudioDeviceFactory;
class CClockSource;
class CDialogBox;
class CDisplayModeSwitch;
class CGLFramebuffers;
class CInstanceMarkers;
class CKeyStore;
class CMessageBoxSink;
class CMessagePump;
class CPixelMemory;
class CResourceSource;
class CSystemSaver;
class CWindowSystem;

struct SPlatformServices {
    CClockSource* clock = nullptr;
    CKeyStore* keyStore = nullptr;
    CMessageBoxSink* messageBox = nullptr;
    CResourceSource* resources = nullptr;
    CAudioDeviceFactory* audio = nullptr;
    CInstanceMarkers* markers = nullptr;
    CMessagePump* pump = nullptr;
    CPixelMemory* pixels = nullptr;
    CSystemSaver* systemSaver = nullptr;
    CDisplayModeSwitch* modes = nullptr;
    CWindowSystem* windows = nullptr;
    CDialogBox* dialogs = nullptr;
    CGLFramebuffers* framebuffers = nullptr;
};

// Installs every entry of the record, replacing whatever was installed before.
void InstallServices(const SPlatformServices& services);
