// AppController: the application delegate. It sets the stage once at launch (design space,
// frame rate, search paths, the loading scene) and reacts to the app going to the background
// and coming back. It keeps no state of its own: everything it sets lives in the engine and in
// GameManager.
#pragma once

class AppController {
public:
    static constexpr float kDesignWidth = 480;
    static constexpr float kDesignHeight = 270;
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Runs the application: calls the launch callback.
    bool run();

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
