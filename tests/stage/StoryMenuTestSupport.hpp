// Shared by the suites of the in-story menu and the backlog: the picture fixture with a host
// that writes into one timeline what the game asked of it ("sound 5" for interface sounds,
// "play 3 voice/0010001.sg 0.80" and "stop 3" for the channels) and a menu delegate that writes
// every report into the same timeline, so a test reads the order of everything.
#pragma once

#include "StagePictureTestSupport.hpp"

#include "support/InputTestSupport.hpp"

#include "engine/input/TouchDispatcher.hpp"
#include "stage/EventMenuNode.hpp"

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace stagetest {

class TimelineHost : public host::DesktopHost {
public:
    TimelineHost(const host::DesktopHostConfig& config, std::vector<std::string>* timeline)
        : DesktopHost(config), m_timeline(timeline) {}
    void playEffect(const std::string& path, float volume) override
    {
        static const std::regex system("sound/sesy/SESY([0-9]{3})\\.sg");
        std::smatch number;
        if (std::regex_match(path, number, system)) m_timeline->push_back("sound " + std::to_string(std::stoi(number[1])));
        DesktopHost::playEffect(path, volume);
    }
    void playSound(const host::SoundRequest& request) override
    {
        char volume[16];
        std::snprintf(volume, sizeof volume, "%.2f", request.volume);
        m_timeline->push_back("play " + std::to_string(request.channel) + " " + request.path + " " + volume);
        DesktopHost::playSound(request);
    }
    void stopSoundWithFadeTime(int channel, float fadeSeconds) override
    {
        if (DesktopHost::isSoundPlaying(channel)) m_timeline->push_back("stop " + std::to_string(channel));
        DesktopHost::stopSoundWithFadeTime(channel, fadeSeconds);
    }

private:
    std::vector<std::string>* m_timeline;
};

class TimelineMenuDelegate : public EventMenuNodeDelegate {
public:
    explicit TimelineMenuDelegate(std::vector<std::string>* timeline) : m_timeline(timeline) {}
    void eventMenuWillShow(EventMenuNode*, bool bottom) override { add(bottom ? "will show column" : "will show panel"); }
    void eventMenuDidShow(EventMenuNode*) override { add("did show"); }
    void eventMenuWillDismiss(EventMenuNode*) override { add("will dismiss"); }
    void eventMenuDidDismiss(EventMenuNode*) override { add("did dismiss"); }
    void eventMenuDidSelectSave(EventMenuNode*) override { add("save"); }
    void eventMenuDidSelectLoad(EventMenuNode*) override { add("load"); }
    void eventMenuDidSelectSetting(EventMenuNode*) override { add("setting"); }
    void eventMenuDidSelectWord(EventMenuNode*) override { add("word"); }
    void eventMenuDidSelectManual(EventMenuNode*) override { add("manual"); }
    void eventMenuDidSelectHelp(EventMenuNode*) override { add("help"); }
    void eventMenuDidSelectTitle(EventMenuNode*) override { add("title"); }
    void eventMenuDidSelectHistory(EventMenuNode*) override { add("history"); }
    void eventMenuDidChangeSkipMode(EventMenuNode*, kEventSkipMode mode) override
    {
        add("mode " + std::to_string(static_cast<int>(mode)));
    }

private:
    void add(const std::string& entry) { m_timeline->push_back(entry); }
    std::vector<std::string>* m_timeline;
};

class StoryMenuTest : public PictureTest {
protected:
    std::unique_ptr<host::DesktopHost> makeHost(const host::DesktopHostConfig& config) override
    {
        return std::make_unique<TimelineHost>(config, &timeline);
    }
    // The menu button's place: (W − 25, H − 25).
    static constexpr engine::Vec2 kMenuButton{455, 245};

    void tap(engine::Vec2 point) { enginetest::tap(point); }
    // Takes what the timeline holds so far and empties it.
    std::vector<std::string> take() { return std::exchange(timeline, {}); }

    std::vector<std::string> timeline;
};

} // namespace stagetest
