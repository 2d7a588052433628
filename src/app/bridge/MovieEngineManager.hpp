// MovieEngineManager: remembers the movie engine whose completion is pending. The host's end
// report reaches that engine once; a second report for the same movie finds no pending flag.
#pragma once

#include <mutex>

class MovieEngine;

class MovieEngineManager {
public:
    static MovieEngineManager* sharedMovieEngineManager();

    void setPendingEngine(MovieEngine* engine);   // borrowed; sets the pending flag
    // Forgets `engine` if it is the pending one (it stopped or is going away).
    void withdrawEngine(MovieEngine* engine);
    MovieEngine* getPendingEngine();
    bool isCompletionPending();

    void movieFinishPlay();

private:
    std::recursive_mutex m_mutex;
    MovieEngine* m_engine = nullptr;
    bool m_pending = false;
};
