// RoraziTalkEntry: one entry of a character's talk list "crono/rorazi_talk_%02d.json", the voice
// with the conditions under which the draw may choose it. Every member defaults to 0 or "".
//   id          voice id, unique over all characters; its range names the character
//   alarm       1 = for alarms only, never drawn on the talk screen
//   friendPoint friendship class needed, 0 to 5 (0 = any)
//   time        time class 0 to 5 (0 = any time)
//   season      0 any, 1 to 4 season class, 1MMDD one calendar day
//   series      1 = drawn only as the follower of another voice
//   seriesId    the voice drawn next after this one (0 = none)
//   open        unlock slot 0 to 18
//   wu_id       waist-up picture "prefix_NNNNNNNN"; fileName, title, voiceLength, talkString
#pragma once

#include <cstddef>
#include <string>

class JsonList;

struct RoraziTalkEntry {
    int id = 0;
    int alarm = 0;
    int friendPoint = 0;
    int time = 0;
    int season = 0;
    int series = 0;
    int seriesId = 0;
    int open = 0;
    std::string wuId;
    std::string fileName;
    std::string title;
    int voiceLength = 0;
    std::string talkString;

    static RoraziTalkEntry fromList(const JsonList& list, std::size_t index);
};
