// AppEntries: the system's side of the host's start-up calls, in the order a phone host makes
// them: the library load, then the renderer initialisation each time a GL surface is created
// (the first call launches the application; every later one means the GL context was lost and
// made again), and the host's request to refresh the story stage.
#pragma once

class AppController;

// The interface version the phone host's runtime is told at library load (JNI 1.4).
inline constexpr int kHostInterfaceVersion = 0x10004;

// Keeps the host runtime's VM handle (null on the desktop) and returns kHostInterfaceVersion.
int applicationDidLoadLibrary(void* hostVirtualMachine);
void* applicationHostVirtualMachine();

void nativeInit(int width, int height);
void nativeRefreshEventScene();

// The application delegate once launched, else null (the desktop host forwards window
// hide/restore to it as background/foreground).
AppController* applicationController();
