// EventMovieNode: the full-screen layer that stands over the story while the host plays a movie.
// It swallows every touch; a tap, or the host's report that the movie ended, dismisses it, which
// tells the delegate exactly once and takes the layer off the stage. A tap does not stop the
// host's movie (the phone host has no call for it).
#pragma once

#include "app/bridge/MovieEngine.hpp"
#include "engine/scene/Layer.hpp"

class EventMovieNode;

class EventMovieNodeDelegate {
public:
    virtual ~EventMovieNodeDelegate() = default;
    virtual void eventMovieNodeDidFinished(EventMovieNode* node) = 0;
};

class EventMovieNode : public engine::Layer, public MovieEngineDelegate {
public:
    static constexpr int kTouchPriority = -128;

    static engine::RefPtr<EventMovieNode> createWithMovieId(int movieId);
    bool initWithMovieId(int movieId);
    ~EventMovieNode() override;

    // The movie file of a movie number (StoryAssets::kMovie).
    static std::string moviePath(int movieId);

    void setDelegate(EventMovieNodeDelegate* delegate) { m_delegate = delegate; }   // borrowed
    int getMovieId() const { return m_movieId; }
    void show();
    void dismiss();

    void movieEngineDidStoped(MovieEngine* engine) override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

protected:
    EventMovieNode() = default;

private:
    EventMovieNodeDelegate* m_delegate = nullptr;   // borrowed: the story scene
    int m_movieId = 0;
    engine::RefPtr<MovieEngine> m_engine;
    bool m_dismissed = false;
};
