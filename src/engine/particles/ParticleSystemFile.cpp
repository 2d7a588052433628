// ParticleSystem: reading a description file. The format is a property-list dictionary:
//   maxParticles, duration (-1 endless), emitterType (0 gravity, 1 radius), positionType (optional)
//   particleLifespan(+Variance), angle(+Variance), sourcePositionx/y, sourcePositionVariancex/y
//   startParticleSize(+Variance), finishParticleSize(+Variance) (-1: keep the start size)
//   rotationStart/End(+Variance), start/finishColor{Red,Green,Blue,Alpha}(+ "Variance" infix)
//   gravity: gravityx/y, speed(+Variance), radialAcceleration/radialAccelVariance,
//            tangentialAcceleration/tangentialAccelVariance, rotationIsDir
//   radius:  maxRadius(+Variance) = start radius, minRadius(+Variance) = end radius, rotatePerSecond(+Variance)
//   blendFuncSource/blendFuncDestination (GL enums), emissionRate (optional, else maxParticles / life)
//   textureFileName (beside the description, else on the search paths), textureImageData
//   (base64 of a PNG, usually gzip-compressed) when the file is absent.
#include "engine/particles/ParticleSystem.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/PlistFile.hpp"
#include "engine/resources/TextureCache.hpp"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// The most particles a description may ask for; a larger count is brought down to it.
constexpr long kMaxParticles = 10000;

float number(const Value& d, const char* key, float fallback = 0)
{
    const Value* v = d.find(key);
    return v && v->isString() && !v->asString().empty() ? v->asFloat() : fallback;
}

ParticleSystem::Ranged ranged(const Value& d, const char* key, const char* varianceKey)
{
    return {number(d, key), number(d, varianceKey)};
}

ParticleSystem::ColorRange colorRange(const Value& d, const std::string& prefix)
{
    ParticleSystem::ColorRange c;
    c.value = {number(d, (prefix + "Red").c_str()), number(d, (prefix + "Green").c_str()),
               number(d, (prefix + "Blue").c_str()), number(d, (prefix + "Alpha").c_str())};
    c.variance = {number(d, (prefix + "VarianceRed").c_str()), number(d, (prefix + "VarianceGreen").c_str()),
                  number(d, (prefix + "VarianceBlue").c_str()), number(d, (prefix + "VarianceAlpha").c_str())};
    return c;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text)
{
    auto digit = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = digit(c);
        if (v < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

// gzip or zlib streams are inflated, up to the size of the largest picture (a few bytes of a
// forged stream could otherwise fill the memory); anything else is taken as the image itself.
std::optional<std::vector<std::uint8_t>> inflateIfCompressed(const std::vector<std::uint8_t>& data,
                                                             const std::string& what)
{
    const bool gzip = data.size() > 2 && data[0] == 0x1f && data[1] == 0x8b;
    const bool zlibStream = data.size() > 2 && (data[0] & 0x0f) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
    if (!gzip && !zlibStream) return data;
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;   // +32: detect gzip or zlib
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (out.size() > Image::kMaxBytes) {
            log("[Error] -- particle texture of %s inflates past %zu bytes, not used", what.c_str(), Image::kMaxBytes);
            inflateEnd(&stream);
            return std::nullopt;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        log("[Error] -- particle texture of %s: its compressed data is damaged, not used", what.c_str());
        return std::nullopt;
    }
    return out;
}

std::string directoryOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A whole number of the description within [low, high]; one outside (or not a number at all) is
// brought to the nearest bound with a line, as an integer cast of it would be undefined.
long clampedInteger(const Value& d, const char* key, long fallback, long low, long high, const std::string& what)
{
    const Value* v = d.find(key);
    if (!v || !v->isString() || v->asString().empty()) return fallback;
    const double read = v->asDouble();
    const double bounded = std::isnan(read) ? static_cast<double>(fallback) : std::clamp(read, double(low), double(high));
    if (bounded != read)
        log("[Error] -- particle description %s: %s %s is out of range, %ld used", what.c_str(), key,
            v->asString().c_str(), static_cast<long>(bounded));
    return static_cast<long>(bounded);
}

// A blend factor the renderer can hand to GL; any other value takes the fallback, with a line.
std::uint32_t blendFactor(const Value& d, const char* key, std::uint32_t fallback, const std::string& what)
{
    static const std::uint32_t kFactors[] = {0,      1,      0x0300, 0x0301, 0x0302, 0x0303, 0x0304,
                                             0x0305, 0x0306, 0x0307, 0x0308, 0x8001, 0x8002, 0x8003, 0x8004};
    const Value* v = d.find(key);
    if (!v || !v->isString() || v->asString().empty()) return fallback;
    const double read = v->asDouble();
    for (std::uint32_t factor : kFactors)
        if (read == double(factor)) return factor;
    log("[Error] -- particle description %s: %s %s is no blend factor, 0x%04x used", what.c_str(), key,
        v->asString().c_str(), fallback);
    return fallback;
}

} // namespace

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    PlistError error;
    auto description = readPlistFile(plistFile, &error);
    if (!description || !description->isDictionary()) {
        if (error.message == "missing")
            log("[Error] -- particle description missing: %s, no particle system", plistFile.c_str());
        else
            log("[Error] -- particle description unreadable: %s line %d (%s), no particle system", plistFile.c_str(),
                error.line, error.message.c_str());
        return false;
    }
    return initWithDictionary(*description, directoryOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const Value& d, const std::string& directory)
{
    if (number(d, "maxParticles") < 1) {
        log("[Error] -- particle description without particles (maxParticles %s) in %s, no particle system",
            d.get("maxParticles").asString().c_str(), directory.c_str());
        return false;
    }
    const long maxParticles = clampedInteger(d, "maxParticles", 1, 1, kMaxParticles, directory);
    initWithTotalParticles(static_cast<unsigned>(maxParticles));

    m_duration = number(d, "duration", kDurationInfinity);
    m_mode = number(d, "emitterType") == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    if (d.contains("positionType")) {
        const float type = number(d, "positionType");
        m_positionType = type == 1 ? PositionType::Relative : type == 2 ? PositionType::Grouped : PositionType::Free;
    }
    life = ranged(d, "particleLifespan", "particleLifespanVariance");
    angle = ranged(d, "angle", "angleVariance");
    sourcePosition = {number(d, "sourcePositionx"), number(d, "sourcePositiony")};
    sourcePositionVariance = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
    startSize = ranged(d, "startParticleSize", "startParticleSizeVariance");
    endSize = ranged(d, "finishParticleSize", "finishParticleSizeVariance");
    startSpin = ranged(d, "rotationStart", "rotationStartVariance");
    endSpin = ranged(d, "rotationEnd", "rotationEndVariance");
    startColor = colorRange(d, "startColor");
    endColor = colorRange(d, "finishColor");

    gravityMode.gravity = {number(d, "gravityx"), number(d, "gravityy")};
    gravityMode.speed = ranged(d, "speed", "speedVariance");
    gravityMode.radialAcceleration = ranged(d, "radialAcceleration", "radialAccelVariance");
    gravityMode.tangentialAcceleration = ranged(d, "tangentialAcceleration", "tangentialAccelVariance");
    gravityMode.rotationIsDirection = d.get("rotationIsDir").asBool();
    radiusMode.startRadius = ranged(d, "maxRadius", "maxRadiusVariance");
    radiusMode.endRadius = ranged(d, "minRadius", "minRadiusVariance");
    radiusMode.rotatePerSecond = ranged(d, "rotatePerSecond", "rotatePerSecondVariance");

    const float lifespan = life.value > 0 ? life.value : 1.0f;
    m_emissionRate = d.contains("emissionRate") ? number(d, "emissionRate")
                                                : static_cast<float>(maxParticles) / lifespan;

    m_authoredBlend = {blendFactor(d, "blendFuncSource", 0x0302, directory),
                       blendFactor(d, "blendFuncDestination", 0x0303, directory)};

    // The texture: the named file beside the description, then on the search paths, then the
    // pixels carried in the description itself.
    std::string name = d.get("textureFileName").asString();
    if (!name.empty() && !FileUtils::isSafeRelativeName(name)) {
        log("[Error] -- refused the particle texture \"%s\" of %s: it is absolute or climbs out of the resource "
            "directories", name.c_str(), directory.c_str());
        name.clear();
    }
    Texture2D* texture = nullptr;
    std::string key;
    if (!name.empty()) {
        for (const std::string& candidate : {directory + name, name}) {
            if (FileUtils::shared().isFileExist(candidate)) {
                key = candidate;
                break;
            }
        }
        if (!key.empty()) texture = TextureCache::shared().addImage(key);
    }
    if (!texture) {
        const std::string& embedded = d.get("textureImageData").asString();
        if (!embedded.empty()) {
            key = directory + (name.empty() ? std::string("particle-texture") : name);
            texture = TextureCache::shared().textureForKey(key);
            if (!texture) {
                auto bytes = decodeBase64(embedded);
                if (bytes) bytes = inflateIfCompressed(*bytes, directory);
                if (bytes) texture = TextureCache::shared().addImage(*bytes, key);
            }
        }
    }
    if (!texture) {
        log("[Error] -- particle texture missing: \"%s\" of %s, no particle system", name.c_str(), directory.c_str());
        return false;
    }
    setTexture(texture);
    return true;
}

} // namespace engine
