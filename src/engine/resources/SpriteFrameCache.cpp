/*
 * Turns sprite sheets into named frames and hands them out by name. A load reads the property
 * list, settles which picture goes with it, gets the texture and passes both to
 * addSpriteFramesWithDictionary, which builds the frames and stores them in m_frames. A failure
 * before that point leaves the map untouched; after it, a bad entry costs only itself. Null frames
 * are kept out on both ways in, and the removal methods rely on that when they dereference
 * entries.
 */
#include "engine/resources/SpriteFrameCache.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/PlistFile.hpp"
#include "engine/resources/TextureCache.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

namespace engine {
namespace {
// The numbers of "{{x,y},{w,h}}" or "{x,y}" in order; nullopt unless exactly `count` are found.
std::optional<std::vector<float>> numbersOf(const std::string& text, std::size_t count)
{
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        // Braces, commas and blanks are mere separators, so nesting is not checked:
        // "{{2,4},{30,40}}" gives 2, 4, 30, 40, and the final count tells a rectangle from a pair.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        // strtof leaves end at p when it finds no number; without this return p would stop
        // advancing and the loop would not end.
        if (end == p) return std::nullopt;
        numbers.push_back(value);
        p = end;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

// Swaps the extension for .png, or appends it when the last dot is missing or belongs to a
// directory: "ui/hero.plist" gives "ui/hero.png", while "v1.2/hero" has its dot before the slash
// and gives "v1.2/hero.png".
std::string pictureBeside(const std::string& plistFile)
{
    const auto dot = plistFile.rfind('.');
    const auto slash = plistFile.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plistFile + ".png";
    return plistFile.substr(0, dot) + ".png";
}

std::optional<Value> readSheet(const std::string& plistFile)
{
    PlistError error;
    auto sheet = readPlistFile(plistFile, &error);
    if (!sheet)
        log("[Error] -- load sprite sheet failed: %s (line %d: %s), no frames", plistFile.c_str(), error.line,
            error.message.c_str());
    return sheet;
}
} // namespace

SpriteFrameCache& SpriteFrameCache::shared()
{
    // Never destroyed: textures and programs released during exit still reach it.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile)
{
    auto sheet = readSheet(plistFile);
    if (!sheet) return false;
    std::string picture;
    // A non-empty textureFileName wins and is resolved against the sheet's own path; if pathBeside
    // gives nothing for it, the load ends rather than falling back to the sheet's name.
    if (const Value* meta = sheet->find("metadata"); meta && meta->isDictionary())
        if (const Value* name = meta->find("textureFileName"); name && name->isString() && !name->asString().empty())
        {
            picture = FileUtils::pathBeside(plistFile, name->asString());
            if (picture.empty()) {
                log("[Error] -- load sprite sheet failed: %s (picture \"%s\" is absolute or climbs out of the "
                    "sheet's directory), no frames", plistFile.c_str(), name->asString().c_str());
                return false;
            }
        }
    if (picture.empty()) picture = pictureBeside(plistFile);
    Texture2D* texture = TextureCache::shared().addImage(picture);
    if (!texture) {
        log("[Error] -- load sprite sheet failed: %s (picture %s), no frames", plistFile.c_str(), picture.c_str());
        return false;
    }
    // A sheet that yields zero frames still counts as loaded; only -1 becomes false.
    return addSpriteFramesWithDictionary(*sheet, texture, plistFile) >= 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile, Texture2D* texture)
{
    if (!texture) {
        log("[Error] -- load sprite sheet failed: %s (no picture given), no frames", plistFile.c_str());
        return false;
    }
    auto sheet = readSheet(plistFile);
    if (!sheet) return false;
    return addSpriteFramesWithDictionary(*sheet, texture, plistFile) >= 0;
}

int SpriteFrameCache::addSpriteFramesWithDictionary(const Value& sheet, Texture2D* texture, const std::string& what)
{
    const Value* frames = sheet.isDictionary() ? sheet.find("frames") : nullptr;
    if (!frames || !frames->isDictionary() || !texture) {
        log("[Error] -- load sprite sheet failed: %s (no \"frames\" dictionary), no frames", what.c_str());
        return -1;
    }
    int added = 0;
    for (const auto& [name, entry] : frames->dictionaryEntries()) {
        std::optional<std::vector<float>> rect, offset, source;
        if (entry.isDictionary()) {
            rect = numbersOf(entry.get("frame").asString(), 4);
            // A missing offset means {0,0} and a missing sourceSize means the frame's own size, so
            // "{{0,0},{30,40}}" alone gives an untrimmed 30 by 40 sprite. A string that is present
            // but unreadable gets no default: it leaves nullopt and the entry is skipped below.
            offset = entry.contains("offset") ? numbersOf(entry.get("offset").asString(), 2)
                                              : std::optional<std::vector<float>>(std::vector<float>{0, 0});
            if (rect) {
                source = entry.contains("sourceSize") ? numbersOf(entry.get("sourceSize").asString(), 2)
                                                      : std::optional<std::vector<float>>(
                                                            std::vector<float>{(*rect)[2], (*rect)[3]});
            }
        }
        if (!rect || !offset || !source) {
            log("[Error] -- sprite sheet %s: frame \"%s\" has no readable frame/offset/sourceSize, skipped",
                what.c_str(), name.c_str());
            continue;
        }
        const bool rotated = entry.contains("rotated") && entry.get("rotated").asBool();
        auto frame = SpriteFrame::create(texture, Rect((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]), rotated,
                                         Vec2((*offset)[0], (*offset)[1]), Size((*source)[0], (*source)[1]));
        if (!frame) continue;
        // A name already in the map goes to the newer frame; whoever holds the old one through a
        // RefPtr keeps it.
        m_frames[name] = frame;
        ++added;
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) {
        log("[Error] -- add sprite frame failed: null frame for \"%s\", cache unchanged", name.c_str());
        return;
    }
    m_frames[name] = frame;
}

// The pointer is borrowed: it stays good while the cache or another owner holds the frame, so a
// caller that keeps it past a removal needs its own reference.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture)
{
    // Compares texture identity, so frames on another texture made from the same picture stay.
    std::erase_if(m_frames, [&](const auto& entry) { return entry.second->getTexture() == texture; });
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    std::erase_if(m_frames, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFrames() { m_frames.clear(); }

} // namespace engine
