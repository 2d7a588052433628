// GameDataUtil, part one: expressions and paths over the store, definitions and flag strings.
#include "data/GameDataUtil.hpp"

#include "data/GameData.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"
#include "story/script/EventUtil.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

using engine::Value;

namespace {
// Strips spaces and tabs only, and returns a view into the caller's text without copying.
std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A whole decimal integer (blanks around allowed).
bool parseInteger(std::string_view text, long long& number)
{
    // strtoll needs a terminated string, which a view does not promise, hence the copy.
    std::string digits(trimBlanks(text));
    if (digits.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    number = std::strtoll(digits.c_str(), &end, 10);
    // The end pointer must reach the terminator: "12" passes, "12a" does not, and a number too
    // large for long long fails through errno.
    return errno == 0 && end && *end == '\0';
}

// "NAME[INDEX]" split into its name and index text; false when there is no '['.
bool splitIndexed(std::string_view part, std::string_view& name, std::string_view& index)
{
    // A missing ']' is tolerated, so "A[3" gives name "A" and index "3". Text after the first ']'
    // is dropped.
    std::size_t open = part.find('[');
    if (open == std::string_view::npos) return false;
    std::size_t close = part.find(']', open + 1);
    name = part.substr(0, open);
    index = part.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    return true;
}

// Names in indexSource win over definitions of the same name; without a match the text goes
// through getIndexStringToNumber, where -1 means an unknown subevent.
int resolveIndex(std::string_view index, const Value* indexSource)
{
    if (indexSource) {
        if (const Value* given = indexSource->find(index)) return given->asInt();
    }
    return GameDataUtil::getIndexStringToNumber(index);
}

// A name without '.' stands for the path of its definition, or for itself.
std::string_view resolvePath(std::string_view expression)
{
    // Definitions are followed one step only: the meaning found is not looked up again. The view
    // returned points into the argument or into the store's own string, so it must not outlive
    // either.
    if (expression.find('.') != std::string_view::npos) return expression;
    const std::string* meaning = GameDataUtil::findDefinitionToValue(expression);
    return meaning ? std::string_view(*meaning) : expression;
}

// Exactly one '.' splits a path into category part and field part.
bool splitPath(std::string_view path, std::string_view& category, std::string_view& field)
{
    // A text with no dot or with two dots, such as "A.B.C", is not a path, and the outputs are
    // then left untouched.
    std::size_t dot = path.find('.');
    if (dot == std::string_view::npos || path.find('.', dot + 1) != std::string_view::npos) return false;
    category = path.substr(0, dot);
    field = path.substr(dot + 1);
    return true;
}

// Finds the container that holds the field: the category itself, or one element when the part has
// an index. An index on a category that is not an array gives nullptr.
Value* findParent(std::string_view part, const Value* indexSource)
{
    std::string_view name, index;
    if (!splitIndexed(part, name, index)) return GameDataUtil::getCoreDataObject(part);
    Value* category = GameDataUtil::getCoreDataObject(name);
    if (!category || !category->isArray()) return nullptr;
    int position = resolveIndex(index, indexSource);
    // The sign is tested before the cast, since -1 as size_t would become a huge position.
    return position < 0 ? nullptr : category->atOrNull(static_cast<std::size_t>(position));
}

// a + b held within the range of long long: a script or a save may carry any number, and a sum
// that does not fit is brought to the nearest end with a line instead of wrapping.
long long saturatedSum(long long a, long long b, std::string_view expression)
{
    // Overflow needs both numbers to have the same sign, so the sign of b alone tells which end
    // was passed: LLONG_MAX + 5 stays LLONG_MAX.
    long long sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    sum = b > 0 ? LLONG_MAX : LLONG_MIN;
    engine::log("[Error] -- %.*s: the result does not fit a number, %lld used", static_cast<int>(expression.size()),
                expression.data(), sum);
    return sum;
}

// "乱数(a,b)": a + (r mod (b + 1)) with r an unsigned 32-bit draw; nullopt when the form does not fit.
std::optional<std::string> evaluateRandom(std::string_view expression)
{
    // The second number is a span added to the first, not an upper limit. For "乱数(5,9)" a draw of
    // 23 gives 23 % 10 = 3, so the result is 8, and the possible range is 5 to 14.
    std::size_t open = expression.find('(');
    std::size_t close = open == std::string_view::npos ? open : expression.find(')', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view inside = expression.substr(open + 1, close - open - 1);
    std::size_t comma = inside.find(',');
    if (comma == std::string_view::npos || inside.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
    long long low = 0, span = 0;
    if (!parseInteger(inside.substr(0, comma), low) || !parseInteger(inside.substr(comma + 1), span))
        return std::nullopt;
    // Held in a long long, the draw is never negative, so the remainder is not negative either,
    // even for a negative span: with b = -4, a draw of 8 gives 8 % -3 = 2. A span of -1 must skip
    // the remainder, as it would divide by zero.
    long long draw = engine::Random::shared().next32();
    // A span of the whole 32-bit range or more keeps the draw as it is (b + 1 may not even fit).
    long long offset = span == -1 || span >= 0xffffffffLL ? draw : draw % (span + 1);
    return std::to_string(saturatedSum(low, offset, expression));
}

std::string joined(std::string_view a, std::string_view b)
{
    std::string text(a);
    text.append(b);
    return text;
}
} // namespace

GameData& GameDataUtil::store() { return GameManager::sharedGameManager().getGameData(); }

Value* GameDataUtil::getCoreDataObject(std::string_view category) { return store().getCategory(category); }

const std::string* GameDataUtil::findDefinitionToValue(std::string_view name)
{
    // The kind comes from the name itself; the overload below lets the caller fix it.
    return store().findDefinition(name, EventUtil::getDefinitionToKind(name));
}

const std::string* GameDataUtil::findDefinitionToValue(std::string_view name, std::string_view kind)
{
    return store().findDefinition(name, kind);
}

int GameDataUtil::getIndexStringToNumber(std::string_view text)
{
    if (text.starts_with("イベントID取得")) {
        // The name is whatever stands between the parentheses with every double quote removed, so
        // quoted and bare names match alike. Without '(' the name stays empty.
        std::size_t open = text.find('(');
        std::size_t close = open == std::string_view::npos ? open : text.find(')', open + 1);
        std::string name;
        if (open != std::string_view::npos)
            for (char c : text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1))
                if (c != '"') name.push_back(c);
        const Value* list = getCoreDataObject("サブイベント定義");
        const Value* row = list ? findDictionaryWithList(*list, "名前", name) : nullptr;
        if (!row) {
            engine::log("[Error] -- Subevent Not Found : %.*s", static_cast<int>(text.size()), text.data());
            // Callers test for -1 to tell an unknown subevent from a real index.
            return -1;
        }
        return row->get("ID番号").asInt();
    }
    // A definition is tried before the text is read as a number, so a defined name is never taken
    // for 0. A name that matches nothing does read as 0, not as -1.
    if (const std::string* meaning = findDefinitionToValue(text)) return Value(*meaning).asInt();
    return Value(text).asInt();
}

// The forms are tried in a fixed order: literal, built-in call, random draw, path. Text that is no
// path, or whose category cannot be found, comes back as text, while a missing field in a found
// category gives Null; callers can rely on that difference.
Value GameDataUtil::getGameDataObject(std::string_view expression, const Value* indexSource)
{
    // Anything starting with a digit is a literal, so "3.5" is not split at its dot. A text like
    // "-5" passes this test and, unless it is defined, returns as its own text further down.
    if (!expression.empty() && std::isdigit(static_cast<unsigned char>(expression.front()))) return Value(expression);
    if (expression == "主人公呼び名()") {
        const Value* heroine = getCoreDataObject("主人公");
        if (!heroine) return Value();
        // Speaker id 6 uses 名 and every other speaker uses 愛称, including "なし", which reads as 0.
        return heroine->get(Value(getNowWashaId()).asInt() == 6 ? "名" : "愛称");
    }
    if (expression == "主人公姓名()") {
        const Value* heroine = getCoreDataObject("主人公");
        if (!heroine) return Value();
        return Value(joined(heroine->get("姓").asString(), heroine->get("名").asString()));
    }
    // A malformed call is not an error here: it falls through to the path handling below.
    if (expression.starts_with("乱数")) {
        if (auto drawn = evaluateRandom(expression)) return Value(*drawn);
    }

    std::string_view path = resolvePath(expression);
    std::string_view categoryPart, fieldPart;
    // This is the resolved text, so a defined name yields its meaning and an undefined one yields
    // itself.
    if (!splitPath(path, categoryPart, fieldPart)) return Value(path);
    Value* parent = findParent(categoryPart, indexSource);
    if (!parent) return Value(path);

    std::string_view fieldName, index;
    // Brackets are handled before signs, so a '-' or '+' inside an index is never taken for an
    // offset.
    if (splitIndexed(fieldPart, fieldName, index)) {
        int position = resolveIndex(index, indexSource);
        if (position == -1) {
            engine::log("[Error] -- Not Set Array Number : %.*s", static_cast<int>(fieldPart.size()), fieldPart.data());
            return Value();
        }
        const Value* field = parent->find(fieldName);
        if (!field) return Value();
        // A string field is a run of flags, and the result is one digit as a number: index 2 of
        // "0120" gives 2. Past the end it gives Null, where getStringToFlg alone would give 0.
        if (field->isString()) {
            const std::string& flags = field->asString();
            if (position < 0 || static_cast<std::size_t>(position) >= flags.size()) return Value();
            return Value::fromInt(getStringToFlg(flags, position));
        }
        if (field->isArray() && position >= 0) {
            const Value* element = field->atOrNull(static_cast<std::size_t>(position));
            return element ? *element : Value();
        }
        return Value();
    }
    // "FIELD+3" on a stored 12 gives 15. The first '-' or '+' splits the name, so a field whose
    // own name holds one of these signs cannot be read this way. The sum is only returned; the
    // store keeps its value.
    for (char sign : {'-', '+'}) {
        std::size_t at = fieldPart.find(sign);
        if (at == std::string_view::npos) continue;
        if (fieldPart.find(sign, at + 1) != std::string_view::npos) return Value();
        const Value* field = parent->find(fieldPart.substr(0, at));
        if (!field) return Value();
        // The offset is digits only (a second sign makes no path), so it is never below 0.
        long long offset = Value(fieldPart.substr(at + 1)).asLongLong();
        return Value::fromInt(saturatedSum(field->asLongLong(), sign == '+' ? offset : -offset, expression));
    }
    const Value* field = parent->find(fieldPart);
    return field ? *field : Value();
}

// Resolves the target as getGameDataObject does, but a target that is no path, or has no
// container, is logged and dropped instead of standing for its own text.
void GameDataUtil::setSubstituteGameData(const Value& value, std::string_view target, const Value* indexSource)
{
    const int targetLength = static_cast<int>(target.size());
    std::string_view path = resolvePath(target);
    std::string_view categoryPart, fieldPart;
    if (!splitPath(path, categoryPart, fieldPart)) {
        engine::log("[Error] -- Set Substitute : %.*s", targetLength, target.data());
        return;
    }
    Value* parent = findParent(categoryPart, indexSource);
    if (!parent) {
        engine::log("[Error] -- Not Set Define key : %.*s", targetLength, target.data());
        return;
    }
    std::string categoryText(categoryPart);
    std::string_view fieldName, index;
    if (!splitIndexed(fieldPart, fieldName, index)) {
        // A plain field needs a dictionary to live in. It is created if absent, whereas an indexed
        // write below changes existing elements only.
        if (!parent->isDictionary()) {
            engine::log("[Error] -- Not Set Define key : %.*s", targetLength, target.data());
            return;
        }
        parent->set(fieldPart, value);
        engine::log("[Function] -- Substitute %s.%.*s = %s", categoryText.c_str(), static_cast<int>(fieldPart.size()),
                    fieldPart.data(), value.asString().c_str());
        return;
    }
    int position = resolveIndex(index, indexSource);
    if (position == -1) {
        engine::log("[Error] -- Not Set Array Number : %.*s", static_cast<int>(fieldPart.size()), fieldPart.data());
        return;
    }
    Value* field = parent->find(fieldName);
    // For a flag string the limit is its character count, for an array its element count; a field
    // of another type is never in range.
    bool inRange = field && position >= 0 &&
                   ((field->isString() && static_cast<std::size_t>(position) < field->asString().size()) ||
                    (field->isArray() && static_cast<std::size_t>(position) < field->size()));
    if (!inRange) {
        // Left open by the rules: a write outside the stored length, or to a missing field, does nothing.
        engine::log("[Error] -- Substitute index out of range : %.*s", targetLength, target.data());
        return;
    }
    // A flag string is rebuilt with one digit changed, which copies all of it; setKidokuFlg edits
    // its long string in place for that reason. An array element takes the whole value.
    if (field->isString()) *field = Value(changeFlgString(field->asString(), position, value.asInt()));
    else *field->atOrNull(static_cast<std::size_t>(position)) = value;
    engine::log("[Function] -- Substitute %s.%.*s[%d] = %s", categoryText.c_str(), static_cast<int>(fieldName.size()),
                fieldName.data(), position, value.asString().c_str());
}

int GameDataUtil::getStringToFlg(std::string_view flags, int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= flags.size()) return 0;
    char c = flags[static_cast<std::size_t>(position)];
    // Other characters count as 0, including a '-' left by storing a negative value.
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string GameDataUtil::changeFlgString(std::string_view flags, int position, int value)
{
    std::string changed(flags);
    if (position < 0 || static_cast<std::size_t>(position) >= changed.size()) return changed;
    // One character is kept so that later flags do not shift: 12 is stored as '1' and -3 as '-'.
    changed[static_cast<std::size_t>(position)] = std::to_string(value).front();
    return changed;
}

// The pointer returned leads into the list, so it is good only while the list is alive and
// unchanged.
const Value* GameDataUtil::findDictionaryWithList(const Value& list, std::string_view key, std::string_view text)
{
    for (const Value& item : list.arrayItems()) {
        const Value* field = item.find(key);
        // Only text fields can match, so an id stored as a number is passed over.
        if (field && field->isString() && field->asString() == text) return &item;
    }
    return nullptr;
}

std::string GameDataUtil::getNowWashaId()
{
    const Value* status = getCoreDataObject("進行状況");
    return status ? status->get("話者").asString() : std::string();
}

int GameDataUtil::getNowCharacterType()
{
    // The entry at i belongs to flag 400 + i, and the order is not ascending: flag 402 gives type
    // 5 and flag 403 gives type 3.
    static const int kTypeOfFlag[] = {1, 2, 5, 3, 4, 6, 7};  // flags 400..406
    const Value* status = getCoreDataObject("進行状況");
    if (!status) return 0;
    const std::string& flags = status->get("イベントフラグ").asString();
    // The lowest flag wins when several are set: with 401 and 404 both 1 the result is 2. Only the
    // digit 1 counts as set.
    for (int i = 0; i < 7; ++i)
        if (getStringToFlg(flags, 400 + i) == 1) return kTypeOfFlag[i];
    return 0;
}

bool GameDataUtil::getEnableSepia()
{
    if (!GameManager::sharedGameManager().inStoryScene) return false;
    const Value* status = getCoreDataObject("進行状況");
    const Value* filter = status ? status->find("現在フィルター") : nullptr;
    // With no status or no filter field the answer is false, the same as for "なし".
    return filter && filter->asString() != "なし";
}

bool GameDataUtil::getPersonVoiceFlg(int person)
{
    // Position 12 is the shared switch, kept for every id not listed below.
    int position = 12;
    // The mapping cannot be computed from the id: person 7 has position 5 and person 6 has
    // position 6. The positions must match the flag string built in GameDataDefaults::settings().
    switch (person) {
    case 1: position = 0; break;
    case 2: position = 1; break;
    case 3: position = 2; break;
    case 4: position = 3; break;
    case 5: position = 4; break;
    case 7: position = 5; break;
    case 6: position = 6; break;
    case 22: position = 7; break;
    case 26: position = 8; break;
    case 27: position = 9; break;
    case 68: position = 10; break;
    case 67: position = 11; break;
    default: break;
    }
    const Value* settings = getCoreDataObject("環境設定");
    const Value* switches = settings ? settings->find("人物別音声フラグ") : nullptr;
    // Only a missing setting counts as on; a stored string too short for the position reads 0 and
    // so counts as off.
    if (!switches) return true;
    return getStringToFlg(switches->asString(), position) != 0;
}

void GameDataUtil::removeUnusedCacheData()
{
    // Frames hold their textures: they go first, or no texture of a sheet would count as unused.
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    engine::TextureCache::shared().removeUnusedTextures();
}
