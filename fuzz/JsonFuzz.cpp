// The voice clock's JSON lists (talk lists, the gallery list): the list, each talk entry, and the
// members the gallery reads.
#include "FuzzSupport.hpp"

#include "voiceclock/JsonList.hpp"
#include "voiceclock/RoraziTalkEntry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    JsonList list = JsonList::parse(fuzz::textOf(data, size), "fuzz.json");
    for (std::size_t i = 0; i < list.size() && i < 4096; ++i) {
        (void)RoraziTalkEntry::fromList(list, i);
        (void)list.getString(i, "fileName");
        (void)list.getInt(i, "id", -1);
    }
    return 0;
}
