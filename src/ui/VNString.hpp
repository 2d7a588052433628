// VNString: the text of a packaged text file (".tg": scripts, tables) as a string object. None
// when the host has no text for the path.
#pragma once

#include "engine/base/Ref.hpp"

#include <string>

class VNString : public engine::Ref {
public:
    static engine::RefPtr<VNString> createWithContentsOfFile(const std::string& path);
    bool init(std::string text)
    {
        m_text = std::move(text);
        return true;
    }

    const std::string& getString() const { return m_text; }
    const char* getCString() const { return m_text.c_str(); }

private:
    std::string m_text;
};
