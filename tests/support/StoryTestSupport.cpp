/*
 * Runs story scenes from scripts that a test writes into a scratch pack, on a headless host that
 * stands in for the device. The pack has to be written before start(), which loads the game data
 * once, puts the scene on the director and runs frames until the script reaches a function. From
 * there, input goes in through the host and frames() moves the game on, while the text and
 * variable helpers read the outcome. The fixture resets the singletons it uses around each test.
 */
#include "support/StoryTestSupport.hpp"

#include "support/PackHost.hpp"

#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "stage/EventNovelNode.hpp"

#include <map>
#include <regex>

namespace storytest {

namespace {

// Quotes stay as they are, since the result is used as element content and not in attributes.
// Going byte by byte is fine for UTF-8, whose multibyte characters contain none of these ASCII
// values.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '\n': out += "&#10;"; break;
        default: out += c;
        }
    }
    return out;
}

template <typename Entry>
std::string markDocument(const std::vector<Entry>& entries)
{
    // Groups by event, so entries for A, B, A give one A element with two data children, in their
    // given order, and one B element. The event becomes the element name unescaped, so it must be
    // a valid XML name.
    std::map<std::string, std::string> byEvent;
    for (const Entry& e : entries)
        byEvent[e.event] += "<data><text>" + escape(e.text) + "</text><num>" + std::to_string(e.num) + "</num></data>";
    std::string xml = "<root>";
    for (const auto& [event, data] : byEvent) xml += "<" + event + ">" + data + "</" + event + ">";
    return xml + "</root>";
}

} // namespace

void StoryTest::SetUp()
{
    GLTest::SetUp();
    // The skip returns only from GLTest::SetUp(), so it has to be checked here. m_host then stays
    // empty, which TearDown() tests for.
    if (IsSkipped()) return;
    m_loaded = false;
    m_log.clear();
    useScreen(480, 270, engine::Size(480, 270));
    engine::Director::shared().reset();

    m_host = std::make_unique<RecordingHost>(hosttest::packHostConfig(m_pack.str(), m_data.str()));
    hosttest::attachPackHost(*m_host, m_pack.str());

    engine::FileUtils::shared().setWritablePath(m_data.str());
    engine::UserDefaults::shared().setFilePath("");
    engine::UserDefaults::shared().reload();
    // The manager outlives a test, so variables, heroine name and scene flag from an earlier one
    // are cleared here.
    GameManager& manager = GameManager::sharedGameManager();
    manager.getGameData().clear();
    manager.setTmpHeroineName(std::nullopt);
    manager.inStoryScene = false;
}

void StoryTest::TearDown()
{
    if (!m_host) return;
    for (int channel = 0; channel < 4; ++channel) {
        // Cleared before the stop, so that stopMusic() finds no delegate belonging to a scene
        // about to go.
        GameManager::sharedGameManager().setMusicDelegate(channel, nullptr);
        GameManager::sharedGameManager().stopMusic(channel, 0);
    }
    // m_story points into m_scene without owning it, so it is dropped first. The scene goes while
    // host and GL context still exist, and the host is detached from the entry points before it is
    // destroyed.
    m_story = nullptr;
    m_scene.reset();
    engine::Director::shared().reset();
    HostEntryPoints::attach(nullptr);
    m_host.reset();
    GLTest::TearDown();
}

void StoryTest::writeText(const std::string& path, const std::string& text)
{
    hosttest::writeText(m_pack.path() / path, text);
}

void StoryTest::writePack(const std::string& script, const std::vector<Mark>& marks, const std::vector<Voice>& voices)
{
    std::string document = script;
    // Adds an empty initialization event when the script has none, so a test only writes one if it
    // matters to it.
    if (document.find("名前=\"イベント・データ初期化\"") == std::string::npos)
        document += "<サブイベント 名前=\"イベント・データ初期化\"></サブイベント>";
    writeText("story/start.tg", document);

    std::string table = "<table>";
    // Lists the sub-events in document order with ids from 0, all pointing at the file "start": a
    // script with one event of its own gets id 0 for it and 1 for the added initialization. The
    // name must be the first attribute, after a single space, to be found.
    const std::regex name("<サブイベント 名前=\"([^\"]+)\"");
    int id = 0;
    for (auto it = std::sregex_iterator(document.begin(), document.end(), name); it != std::sregex_iterator(); ++it)
        table += "<row><名前>" + (*it)[1].str() + "</名前><ファイル名>start</ファイル名><ID番号>" + std::to_string(id++) +
                 "</ID番号></row>";
    writeText("other/eventlist.tg", table + "</table>");

    writeText("idacc/reakmark.tg", markDocument(marks));
    // One file per speaker, so speaker 7 gets idacc/voice007.tg and a speaker without voices gets
    // none. Voices are reduced to marks because both files share one layout.
    std::map<int, std::vector<Mark>> bySpeaker;
    for (const Voice& v : voices) bySpeaker[v.speaker].push_back({v.event, v.text, v.num});
    for (const auto& [speaker, entries] : bySpeaker) {
        char path[32];
        std::snprintf(path, sizeof path, "idacc/voice%03d.tg", speaker);
        writeText(path, markDocument(entries));
    }
}

void StoryTest::writeVoice(int voiceNumber, int syllables)
{
    hosttest::Signal voice;
    for (int i = 0; i < syllables; ++i) {
        // Silence goes only between tones: 3 syllables last 3 * 0.1 + 2 * 0.2 = 0.7 seconds.
        if (i) voice.silence(0.2);
        voice.tone(0.1, 0.5f, 240);
    }
    char path[32];
    std::snprintf(path, sizeof path, "voice/%07d.sg", voiceNumber);
    // A failed ASSERT in a helper leaves only the helper; the calling test is marked failed but
    // goes on.
    ASSERT_TRUE(hosttest::writeSound(m_pack.path() / path, voice));
}

void StoryTest::writeSound(const std::string& path, double seconds)
{
    hosttest::Signal sound;
    sound.tone(seconds, 0.3f, 330);
    ASSERT_TRUE(hosttest::writeSound(m_pack.path() / path, sound));
}

void StoryTest::loadData()
{
    GameDataUtil::loadGameData();
    // start() skips its own load once this is set, so a test can load, change values and then
    // start.
    m_loaded = true;
}

EventScene& StoryTest::start(int loadNumber, engine::Scene* below)
{
    if (!m_loaded) loadData();
    m_scene = EventScene::sceneWithLoadNumber(loadNumber);
    m_story = static_cast<EventScene*>(m_scene->getChildByTag(EventScene::kLayerTag));
    if (below) {
        // The lower scene gets one frame of its own before the story is pushed on top of it.
        engine::Director::shared().runWithScene(below);
        frames(1);
        engine::Director::shared().pushScene(m_scene.get());
    } else {
        engine::Director::shared().runWithScene(m_scene.get());
    }
    runUntil([this] { return m_story->getFunctionId() != kEventFunctionID::Unknown; }, 200);
    return *m_story;
}

void StoryTest::frames(int n)
{
    for (int i = 0; i < n; ++i) {
        m_host->beginFrame();
        engine::Director::shared().mainLoop();
    }
}

void StoryTest::tap(engine::Vec2 point)
{
    m_host->touchBegan(point.x, point.y);
    m_host->touchEnded(point.x, point.y);
    frames(1);
}

void StoryTest::swipe(int direction)
{
    const engine::Vec2 from(240, 135);
    // Indexed by direction, which must be 0 to 3: x up, x down, y down, y up, in host coordinates.
    // Direction 1 starts at (240, 135), moves through (200, 135) and ends at (160, 135).
    const engine::Vec2 step[] = {{80, 0}, {-80, 0}, {0, -80}, {0, 80}};
    const engine::Vec2 to(from.x + step[direction].x, from.y + step[direction].y);
    m_host->touchBegan(from.x, from.y);
    m_host->touchMoved((from.x + to.x) / 2, (from.y + to.y) / 2);
    m_host->touchMoved(to.x, to.y);
    m_host->touchEnded(to.x, to.y);
    frames(1);
}

void StoryTest::advanceLine()
{
    const std::string before = shownText();
    // Text still being shown takes an extra tap first, so this sends one tap or two. It then waits
    // until the scene is running again with a frame counted.
    if (!m_story->getNovelNode()->getNovelLabel()->isEndText()) tap();
    tap();
    runUntil([&] { return m_story->getState() == EventScene::State::Run && m_story->getFrameCount() > 0; }, 10);
    (void)before;
}

std::string StoryTest::var(const std::string& path)
{
    // A missing value and one that is not a string both read as "(none)", which keeps them apart
    // from an empty string.
    engine::Value value = GameDataUtil::getGameDataObject(path);
    return value.isString() ? value.asString() : "(none)";
}

void StoryTest::setVar(const std::string& path, const std::string& value)
{
    GameDataUtil::setSubstituteGameData(engine::Value(value), path);
}

void StoryTest::setSetting(const std::string& key, const std::string& value)
{
    // Writes straight into the settings object, which must already exist because the result is
    // used unchecked.
    GameDataUtil::getCoreDataObject("環境設定")->set(key, engine::Value(value));
}

std::string StoryTest::shownText() const
{
    const NovelLabel* label = m_story->getNovelNode()->getNovelLabel();
    if (!label->isVisible()) return "";
    std::string text;
    for (int i = 0; i < label->getTextLines(); ++i) {
        const std::string& line = label->getLine(i)->getBaseLabel()->getString();
        // Empty lines leave no gap: "one", "" and "two" come back as two lines, so tests cannot
        // see blank lines in the label.
        if (line.empty()) continue;
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

} // namespace storytest
