// MovieEngine: asks the host to play one movie and tells its delegate, exactly once, that it
// ended. The delegate is borrowed; either side going away withdraws itself (the engine from the
// MovieEngineManager, the delegate from its engine), so a late completion is dropped. An engine
// destroyed while its movie plays stops it as stop() does.
#pragma once

#include "engine/base/Ref.hpp"

#include <string>

class MovieEngine;

class MovieEngineDelegate {
public:
    virtual ~MovieEngineDelegate();
    virtual void movieEngineDidStoped(MovieEngine* engine) = 0;

private:
    friend class MovieEngine;
    MovieEngine* m_movieEngine = nullptr;   // borrowed: the engine this delegate is set on
};

class MovieEngine : public engine::Ref {
public:
    static engine::RefPtr<MovieEngine> create();
    bool init() { return true; }
    ~MovieEngine() override;

    void setDelegate(MovieEngineDelegate* delegate);
    MovieEngineDelegate* getDelegate() const { return m_delegate; }

    // Logs "path:%s", becomes the manager's pending engine and asks the host to play.
    void playWithContentsOfFile(const std::string& path);
    // Withdraws from the manager so no completion reaches the delegate. On the phone the movie on
    // screen is not touched (the host has no call for it); the desktop host takes it off screen.
    void stop();

    // The host reported the end (through MovieEngineManager::movieFinishPlay).
    void movieDidFinishPlaying();

private:
    MovieEngineDelegate* m_delegate = nullptr;   // borrowed
};
