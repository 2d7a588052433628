// DataFixture: the common ground of the data suites: a FileHost over the given resource
// directories, a fresh writable directory, an empty store, and the log lines of the test.
#pragma once

#include "support/FileHost.hpp"

#include "data/GameData.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "support/ProcessDirectory.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace datatest {

// Gives each data test a known start although the engine and game objects behind it are
// process-wide singletons. SetUp points them at a directory of the test's own, empties the store
// and begins collecting log lines; the test then picks its resources, loads data and checks the
// store or the log.
class DataFixture : public ::testing::Test {
protected:
    // SetUp leaves the search paths alone, so a test that reads resources has to call this or
    // startDemoGame first.
    void useResources(const std::vector<std::string>& directories)
    {
        engine::FileUtils::shared().setSearchPaths(directories);
    }

    // The built demo pack's tables, and a new game in the store.
    void startDemoGame()
    {
        // The paths come before the loads, which look their files up through them.
        useResources({MIRAV_CONTENT_DIR});
        GameDataUtil::loadGameData();
        GameDataUtil::loadEventData(-1);
    }

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together keep the directories of two tests apart.
        m_writable = miravtest::freshDirectory(std::string(info->test_suite_name()) + "." + info->name());
        engine::FileUtils::shared().setWritablePath(m_writable.string());
        engine::UserDefaults::shared().setFilePath("");
        // Reloading after the path change makes it act on the new setting, not on the previous
        // test's file.
        engine::UserDefaults::shared().reload();
        GameManager::sharedGameManager().getGameData().clear();
        GameManager::sharedGameManager().inStoryScene = false;
        engine::logging::setQuiet(true);
        m_listener = engine::logging::addListener([this](const std::string& line) { m_lines.push_back(line); });
    }

    void TearDown() override
    {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        engine::logging::removeListener(m_listener);
        engine::logging::setQuiet(false);
    }

    GameData& store() { return GameManager::sharedGameManager().getGameData(); }
    FileHost& host() { return m_host; }
    const std::filesystem::path& writable() const { return m_writable; }

    // Taking the lines also empties the record, so later checks see only what is logged
    // afterwards.
    std::vector<std::string> takeLines() { return std::exchange(m_lines, {}); }
    bool logged(const std::string& text) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::vector<std::string> linesContaining(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    // Its constructor makes it the current host, so it is in place before SetUp runs and until
    // after TearDown.
    FileHost m_host;
    std::filesystem::path m_writable;
    std::vector<std::string> m_lines;
    int m_listener = 0;
};

} // namespace datatest
