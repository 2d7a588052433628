/*
 * Walks the story scripts and gives their lines read-mark and voice numbers, then writes the
 * tables and the list of voices as text. build() sorts the files and passes each to
 * addStoryFile(), which filters the subevents; addSubEvent() walks each one twice, under two
 * heroine names, and hands the resulting keys to readMarkNumber() and voiceNumber(). Those two
 * look in the tables first, then in the ledger, and only then count up. Problems are collected as
 * findings and do not stop the walk, so hasErrors() has to be asked afterwards. A ledger has to be
 * set before the walk, since it moves the starting numbers.
 */
#include "MarkTables.hpp"

#include "PackEventContext.hpp"
#include "engine/resources/FileUtils.hpp"
#include "story/script/Event.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/StringUtil.hpp"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

// One numbered or recording-related record of a walk, or another that was shown, copied so that it
// outlives the Event it was read from. addSubEvent() pairs the steps of two walks by their index.
struct MarkTables::Step {
    kEventFunctionID id = kEventFunctionID::Unknown;
    std::string key;
    EventElement::Attributes attributes;
    std::string speaker;          // 話者 as it stands when the record is shown
    std::string recordingSpeaker; // for 音声収録時: its 話者 attribute, evaluated ("" when absent)
    int line = 0;
};

namespace {

// A name the game's XML reader accepts as an element name (the tables use subevent names so).
bool isXmlName(const std::string& name)
{
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // Bytes from 0x80 up count as letters, so UTF-8 names such as "序章" pass without being
        // decoded. Digits, "." and "-" are refused only in first place.
        bool start = c >= 0x80 || std::isalpha(c) || c == '_' || c == ':';
        if (!start && (i == 0 || !(std::isdigit(c) || c == '.' || c == '-'))) return false;
    }
    return true;
}

void appendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // Line breaks are written as character references because an XML reader normalises raw
        // ones: a raw CR LF would come back as a single LF, and the key would no longer match.
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
    }
}

bool isSilentSpeaker(const std::string& speaker)
{
    return speaker == "なし" || speaker == "0" || speaker == "-1";
}

// Stands for any name other than the initial one: keys then take the "（間）" form.
constexpr const char* kOtherHeroineName = "＊別名＊";

} // namespace

const std::vector<int>& MarkTables::voicedSpeakers()
{
    static const std::vector<int> speakers = [] {
        std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 20, 22, 26, 27};
        for (int id = 50; id <= 79; ++id) list.push_back(id);
        return list;
    }();
    return speakers;
}

bool MarkTables::isVoicedSpeaker(int speaker)
{
    const auto& list = voicedSpeakers();
    return std::find(list.begin(), list.end(), speaker) != list.end();
}

const std::vector<MarkTables::EventTable>& MarkTables::voiceTable(int speaker) const
{
    static const std::vector<EventTable> none;
    auto found = m_voiceTables.find(speaker);
    return found == m_voiceTables.end() ? none : found->second;
}

bool MarkTables::hasErrors() const
{
    return std::any_of(m_findings.begin(), m_findings.end(), [](const Finding& f) { return f.isError; });
}

void MarkTables::report(const std::string& file, int line, bool isError, std::string message)
{
    m_findings.push_back({file, line, isError, std::move(message)});
}

void MarkTables::build()
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_tables.packDir() + "/story", error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".tg")
            files.push_back("story/" + entry.path().filename().string());
    }
    if (error) report("story", 0, true, "cannot list the story scripts: " + error.message());
    // The order of a directory listing is unspecified, and new numbers follow the order of the
    // walk, so without the sort the same pack could be numbered differently on another machine.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) addStoryFile(file);
    addListedSubEvents();
}

void MarkTables::addStoryFile(const std::string& relativePath)
{
    std::optional<std::string> text = engine::FileUtils::shared().readText(m_tables.packDir() + "/" + relativePath);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!text) {
        report(relativePath, 0, true, "cannot read the script");
        return;
    }
    if (document.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        report(relativePath, document.ErrorLineNum(), true, std::string("does not parse: ") + document.ErrorName());
        return;
    }
    std::set<std::string> seen;
    for (const tinyxml2::XMLElement* root = document.FirstChildElement("サブイベント"); root;
         root = root->NextSiblingElement("サブイベント")) {
        const char* attribute = root->Attribute("名前");
        std::string name = attribute ? attribute : "";
        const int line = root->GetLineNum();
        if (!isXmlName(name)) {
            report(relativePath, line, true, "subevent name \"" + name + "\" cannot name an element of the tables");
            continue;
        }
        if (!seen.insert(name).second) {
            report(relativePath, line, false, "subevent " + name + " is defined again; only the first is ever loaded");
            continue;
        }
        // A subevent without a row is walked wherever it stands. A listed one counts only in its
        // own file: with the file name "a", only the one in "story/a.tg" is walked.
        const PackTables::SubEventRow* row = m_tables.findSubEvent(name);
        if (row && "story/" + row->fileName + ".tg" != relativePath) {
            report(relativePath, line, false,
                   "subevent " + name + " is listed in another file (" + row->fileName + "); this one is never loaded");
            continue;
        }
        addSubEvent(relativePath, name);
    }
}

void MarkTables::addListedSubEvents()
{
    for (const PackTables::SubEventRow& row : m_tables.subEvents()) {
        if (!m_readMarkIndex.count(row.name) && isXmlName(row.name)) {
            m_readMarkIndex[row.name] = m_readMarks.size();
            m_readMarks.push_back({row.name, {}});
        }
    }
}

std::vector<MarkTables::Step> MarkTables::walk(const std::string& relativePath, const std::string& eventName,
                                               const std::string& heroineName)
{
    PackEventContext context(m_tables);
    context.setHeroineName(heroineName);
    auto event = Event::create(context);
    std::vector<Step> steps;
    if (!event->parse(relativePath, eventName)) {
        report(relativePath, 0, true, "subevent " + eventName + " cannot be loaded");
        return steps;
    }
    // Names of the subevent's own arguments. A speaker given through one of them has no value
    // here, because the walk has no caller.
    std::set<std::string> parameterNames;
    for (const char* attribute : {"引数1", "引数2"}) {
        if (auto name = event->getCurrentElement()->getAttribute(attribute)) parameterNames.insert(*name);
    }
    for (event->nextEvent(); !event->isEndEvent(); event->nextEvent()) {
        const EventElement& element = *event->getNowEventElement();
        const int line = event->getCurrentNode()->GetLineNum();
        // Such a record gives no step, but a change of speaker still has to be followed, since
        // later steps copy the speaker from the context.
        if (!event->isEnableNovel()) {
            if (element.getFunctionID() == kEventFunctionID::SpeakPerson) {
                const std::string& value = element.getValue();
                // A speaker passed in by the caller is not known here.
                context.setSpeaker(parameterNames.count(value) ? "?" : event->getEventValue(value).value_or("なし"));
            }
            continue;
        }
        Step step{element.getFunctionID(), element.getInvisible(), element.getAttributes(), context.speaker(), "", line};
        if (step.id == kEventFunctionID::VoiceRecording) {
            if (auto speaker = element.getAttribute("話者")) step.recordingSpeaker = event->getEventValue(*speaker).value_or("なし");
        }
        steps.push_back(std::move(step));
        // The step above has already copied its speaker, so the reset affects only later steps:
        // they have no speaker until the next SpeakPerson.
        if (element.getFunctionID() == kEventFunctionID::Fudo) context.setSpeaker("なし");
    }
    return steps;
}

void MarkTables::addSubEvent(const std::string& relativePath, const std::string& eventName)
{
    // Registered before the walks, so the subevent has its table even when it yields no keys or
    // cannot be loaded.
    if (!m_readMarkIndex.count(eventName)) {
        m_readMarkIndex[eventName] = m_readMarks.size();
        m_readMarks.push_back({eventName, {}});
    }
    // Steps are paired by index, so both walks have to yield the same number of records. Where the
    // text contains the heroine's name the two keys of a pair differ and both are used; elsewhere
    // they are equal and one is enough.
    std::vector<Step> named = walk(relativePath, eventName, m_tables.heroineInitialName());
    std::vector<Step> paused = walk(relativePath, eventName, kOtherHeroineName);
    if (paused.size() != named.size()) {
        report(relativePath, 0, false, "subevent " + eventName + " walks differently with another heroine name; "
                                       "only her initial name is keyed");
        paused = named;
    }

    // Points into named, which must not change during the loop. A pending recording survives Fudo,
    // Selection and records with an empty key; a Question with a key drops it, and the next
    // OutputDaihon with a key uses it up, even if that line then gets no voice.
    const Step* pendingRecording = nullptr;
    for (size_t i = 0; i < named.size(); ++i) {
        const Step& step = named[i];
        std::vector<std::string> keys = {step.key};
        if (paused[i].key != step.key) keys.push_back(paused[i].key);
        switch (step.id) {
        case kEventFunctionID::VoiceRecording:
            pendingRecording = &step;
            continue;
        case kEventFunctionID::OutputDaihon:
        case kEventFunctionID::Fudo:
        case kEventFunctionID::Question:
        case kEventFunctionID::Selection:
            break;
        default:
            continue;
        }
        if (step.key.empty()) continue;
        readMarkNumber(eventName, keys);
        if (step.id == kEventFunctionID::Question) pendingRecording = nullptr;
        if (step.id != kEventFunctionID::OutputDaihon) continue;

        std::string speaker = step.speaker;
        std::string voiceEvent = eventName;
        if (pendingRecording) {
            // The recording's key replaces both forms of the line, so the line gets one voice even
            // when it names the heroine. Its read mark, numbered above, keeps both keys.
            keys = {pendingRecording->key};
            if (auto recorded = pendingRecording->attributes.find("イベント名"); recorded != pendingRecording->attributes.end())
                voiceEvent = recorded->second;
            if (!pendingRecording->recordingSpeaker.empty()) speaker = pendingRecording->recordingSpeaker;
            pendingRecording = nullptr;
        }
        // The read mark is already numbered at this point, so a line skipped from here on lacks
        // only its voice.
        if (isSilentSpeaker(speaker)) continue;
        if (speaker == "?") {
            report(relativePath, step.line, false, "the speaker comes from an argument; this line gets no voice");
            continue;
        }
        if (!StringUtil::isIntegerString(speaker) || !isVoicedSpeaker(StringUtil::intValue(speaker))) continue;
        if (!isXmlName(voiceEvent)) {
            report(relativePath, step.line, true, "voice event \"" + voiceEvent + "\" cannot name an element of the tables");
            continue;
        }
        for (const std::string& key : keys) voiceNumber(StringUtil::intValue(speaker), voiceEvent, key, step, relativePath);
    }
}

int MarkTables::readMarkNumber(const std::string& eventName, const std::vector<std::string>& keys)
{
    EventTable& table = m_readMarks[m_readMarkIndex.at(eventName)];
    // Zero means "not found yet" and cannot be a real number, since counting starts at 1 and the
    // ledger's parser accepts only positive numbers.
    int number = 0;
    for (const std::string& key : keys) {
        for (const Entry& entry : table.entries) {
            if (entry.key == key && !number) number = entry.number;
        }
    }
    for (size_t i = 0; m_ledger && !number && i < keys.size(); ++i)
        number = m_ledger->take({0, eventName, keys[i]}).value_or(0);
    if (!number) {
        // With a ledger the counter starts at the highest number it holds, retired ones included:
        // if that is 41, the first new line gets 42, for both of its keys.
        number = ++m_lastMessageNumber;
        if (number > kMaxMessageNumber)
            report("idacc/reakmark.tg", 0, true, "more than " + std::to_string(kMaxMessageNumber) + " read marks");
    }
    for (const std::string& key : keys) {
        bool present = std::any_of(table.entries.begin(), table.entries.end(), [&](const Entry& e) { return e.key == key; });
        if (present) continue;
        table.entries.push_back({key, number});
        // take() is called for its side effect too: it marks a known key as used, so that settle()
        // does not retire it. Only a key the ledger lacks is added.
        if (m_ledger && !m_ledger->take({0, eventName, key})) m_ledger->add({0, eventName, key}, number);
    }
    return number;
}

int MarkTables::voiceNumber(int speaker, const std::string& eventName, const std::string& key, const Step& step,
                            const std::string& file)
{
    std::vector<EventTable>& tables = m_voiceTables[speaker];
    auto table = std::find_if(tables.begin(), tables.end(), [&](const EventTable& t) { return t.eventName == eventName; });
    if (table == tables.end()) {
        tables.push_back({eventName, {}});
        table = tables.end() - 1;
    }
    for (const Entry& entry : table->entries) {
        if (entry.key == key) return entry.number;
    }
    std::optional<int> known = m_ledger ? m_ledger->take({speaker, eventName, key}) : std::nullopt;
    // A speaker's counter is set up at its first voice; after that try_emplace ignores the start
    // value. A known key does not move the counter: with a highest number of 12, a known key keeps
    // its 5 and the next new key gets 13.
    auto last = m_lastVoiceNumber.try_emplace(speaker, m_ledger ? m_ledger->highest(speaker) : 0).first;
    int number = known ? *known : ++last->second;
    if (m_ledger && !known) m_ledger->add({speaker, eventName, key}, number);
    if (number > kMaxVoiceNumber)
        report(file, step.line, true, "speaker " + std::to_string(speaker) + " has more than " +
                                          std::to_string(kMaxVoiceNumber) + " voices");
    table->entries.push_back({key, number});
    m_voices.push_back({speaker, number, eventName, key, file, step.line});
    return number;
}

std::string MarkTables::document(const std::vector<EventTable>& tables)
{
    std::string out = "<root>\n";
    for (const EventTable& table : tables) {
        // Names go out unescaped, so each has to pass isXmlName() before it gets a table;
        // otherwise the document would not parse.
        out += "<" + table.eventName + ">\n";
        for (const Entry& entry : table.entries) {
            out += "<data><text>";
            appendEscaped(out, entry.key);
            out += "</text><num>" + std::to_string(entry.number) + "</num></data>\n";
        }
        out += "</" + table.eventName + ">\n";
    }
    out += "</root>\n";
    return out;
}

std::string MarkTables::voiceList() const
{
    std::string out;
    for (const Voice& voice : m_voices) {
        char path[32];
        // The last four digits hold the voice number: speaker 7, voice 12 gives 70012 and so
        // "voice/0070012.sg". kMaxVoiceNumber keeps speakers apart, as a voice 10000 of speaker 7
        // would run into the range of speaker 8.
        std::snprintf(path, sizeof path, "voice/%07d.sg", voice.speaker * 10000 + voice.number);
        out += path;
        out += "\t" + std::to_string(voice.speaker) + "\t" + voice.eventName + "\t";
        // A raw line break in a key would split its entry in two, and the list is read one voice
        // per line.
        out += StringUtil::replaceString(voice.key, "\n", "\\n");
        out += "\n";
    }
    return out;
}
