// Test helpers for the host suites: a scratch resource directory with sound files written by
// libsndfile, and a log recorder. Sounds are built from segments so each test states its shape.
#pragma once

#include "engine/base/Log.hpp"

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace hosttest {

// A mono signal at `rate`: tones (a sine at `level`) and silences, in frames.
struct Signal {
    int rate = 44100;
    std::vector<float> samples;

    Signal& tone(double seconds, float level = 0.5f, double hz = 220)
    {
        auto n = static_cast<std::size_t>(std::lround(seconds * rate));
        for (std::size_t i = 0; i < n; ++i)
            samples.push_back(level * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
        return *this;
    }
    Signal& silence(double seconds)
    {
        samples.insert(samples.end(), static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
        return *this;
    }
    Signal& frames(std::size_t n, float value)
    {
        samples.insert(samples.end(), n, value);
        return *this;
    }
};

inline bool writeSound(const std::filesystem::path& path, const Signal& signal, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
{
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = signal.rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    sf_writef_float(file, signal.samples.data(), static_cast<sf_count_t>(signal.samples.size()));
    sf_close(file);
    return true;
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A fresh directory under the system's temporary directory, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("mirav-host-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

// Collects every log line while it lives.
class LogRecorder {
public:
    LogRecorder()
    {
        engine::logging::setQuiet(true);
        m_id = engine::logging::addListener([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogRecorder()
    {
        engine::logging::removeListener(m_id);
        engine::logging::setQuiet(false);
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    int count(const std::string& part) const
    {
        int n = 0;
        for (const auto& line : lines()) n += line.find(part) != std::string::npos;
        return n;
    }
    bool has(const std::string& part) const { return count(part) > 0; }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    int m_id = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace hosttest
