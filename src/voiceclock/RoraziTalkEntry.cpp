/*
 * Copies one entry of a talk list into a plain struct, so that users of a voice need neither the
 * list nor its keys. No range is applied here: each field holds what the list's getter returned.
 */
#include "voiceclock/RoraziTalkEntry.hpp"

#include "voiceclock/JsonList.hpp"

RoraziTalkEntry RoraziTalkEntry::fromList(const JsonList& list, std::size_t index)
{
    RoraziTalkEntry entry;
    entry.id = list.getInt(index, "id");
    entry.alarm = list.getInt(index, "alarm");
    entry.friendPoint = list.getInt(index, "friendPoint");
    entry.time = list.getInt(index, "time");
    entry.season = list.getInt(index, "season");
    entry.series = list.getInt(index, "series");
    entry.seriesId = list.getInt(index, "seriesId");
    entry.open = list.getInt(index, "open");
    // The one key that is spelled differently from its member.
    entry.wuId = list.getString(index, "wu_id");
    entry.fileName = list.getString(index, "fileName");
    entry.title = list.getString(index, "title");
    entry.voiceLength = list.getInt(index, "voiceLength");
    entry.talkString = list.getString(index, "talkString");
    return entry;
}
