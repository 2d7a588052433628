// A HostListener that writes down what the host reported, in order, one word per report.
#pragma once

#include "host/Host.hpp"

#include <string>
#include <vector>

namespace hosttest {

// Turns each report into one string in a single list, so that kinds, arguments and order are
// compared together: hostSoundDidFinish(2) followed by hostMovieDidFinish() leaves "finished 2",
// "movie".
struct RecordingListener : host::HostListener {
    std::vector<std::string> heard;
    void hostSoundDidFinish(int c) override { heard.push_back("finished " + std::to_string(c)); }
    void hostSoundInToSound(int c) override { heard.push_back("in " + std::to_string(c)); }
    void hostSoundOutOfSound(int c) override { heard.push_back("out " + std::to_string(c)); }
    void hostMovieDidFinish() override { heard.push_back("movie"); }
    void hostTextEntryDidFinish(const std::string& text) override { heard.push_back("text " + text); }
    void hostPostDidSucceed() override { heard.push_back("posted"); }
    void hostAlarmsDidChange() override { heard.push_back("alarms"); }
    std::vector<std::string> take()
    {
        // Swapping with an empty vector hands over the reports and clears the list, so the next
        // take holds only newer ones.
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }
};

} // namespace hosttest
