// A clean world for each voice clock test: a fresh writable directory (the database and the
// user defaults live there), a resource directory for talk lists, a fixed clock and a fixed
// random seed, and the log lines collected for the test to read.
#pragma once

#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "support/ProcessDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class VoiceClockFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A memory file system where there is one: the database syncs on every commit, which on a
        // disk costs more than the rest of a draw.
        m_root = miravtest::freshDirectory(std::string(info->test_suite_name()) + "." + info->name(),
                                           miravtest::Storage::Memory);
        std::filesystem::create_directories(m_root / "data");
        std::filesystem::create_directories(m_root / "resources" / "crono");
        auto& files = engine::FileUtils::shared();
        files.setWritablePath((m_root / "data").string() + "/");
        files.setSearchPaths({(m_root / "resources").string()});
        engine::UserDefaults::shared().setFilePath("");
        engine::UserDefaults::shared().reload();
        engine::Random::shared().seed(7);
        setClock("2026-04-15 12:00");
        engine::logging::setQuiet(true);
        m_listener = engine::logging::addListener([this](const std::string& line) { m_log.push_back(line); });
    }

    void TearDown() override
    {
        engine::logging::removeListener(m_listener);
        engine::logging::setQuiet(false);
        engine::Clock::shared().setSystem();
        // A test may take the write permission away; the test main removes the directory later.
        std::filesystem::permissions(m_root / "data", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, m_ignored);
    }

    static void setClock(const std::string& when)
    {
        auto time = engine::Clock::parse(when);
        ASSERT_TRUE(time) << when;
        engine::Clock::shared().setFixed(*time);
    }

    // Writes a resource file (a talk list) under the resource directory.
    void writeResource(const std::string& name, const std::string& text)
    {
        std::ofstream out(m_root / "resources" / name, std::ios::binary);
        out << text;
    }

    std::string databaseFile() const { return (m_root / "data" / "databases" / "ovg_mirav.db").string(); }

    bool logged(const std::string& part) const
    {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    int countLogged(const std::string& part) const
    {
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    std::filesystem::path m_root;
    std::vector<std::string> m_log;
    int m_listener = 0;
    std::error_code m_ignored;
};
