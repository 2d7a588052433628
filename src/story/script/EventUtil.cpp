/*
 * Translates script names and character numbers into the forms other code needs: a definition's
 * kind, a command's id, a character's names and voice credit, and the text for sharing an event.
 * The character functions look the type up through characterOf, so a type outside its table gives
 * an empty string. Names and prefixes are compiled in, but the voice credit is read from the
 * package on each call, and the sharing text is put together from the short name and that credit.
 */
#include "story/script/EventUtil.hpp"

#include "story/script/EventCommand.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

#include <array>
#include <optional>
#include <utility>

namespace {
// Order matters only where one prefix starts another ("エンディング鑑賞済フラグ・" before "エンディング・").
constexpr std::pair<std::string_view, std::string_view> kDefinitionPrefixes[] = {
    {"人物・", "人物ＩＤ"},
    {"縁上限・", "縁上限"},
    {"縁下限・", "縁下限"},
    {"疑念上限・", "疑念上限"},
    {"名前知り・", "名前知りフラグ"},
    {"特別名・", "特別名表示フラグ"},
    {"情報表示・", "情報表示フラグ"},
    {"人物選択・", "人物選択フラグ"},
    {"恋愛失敗・", "恋愛失敗フラグ"},
    {"花の好み認知・", "花の好み認知フラグ"},
    {"エンディング鑑賞済フラグ・", "エンディング鑑賞済フラグ"},
    {"エンディング・", "エンディングＩＤ"},
    {"輝度・", "輝度型"},
    {"顔座標・", "顔表示座標"},
    {"表情・", "顔ＩＤ"},
    {"表示位置・", "WU表示位置"},
    {"時間待ち・", "時間待ち型"},
    {"パン・", "パン型"},
    {"音量・", "音量型"},
    {"フェード時間・", "フェード時間型"},
    {"曲・", "ＢＧＭＩＤ"},
    {"効果音・", "単発ＳＥＩＤ"},
    {"ループ効果音・", "ループＳＥＩＤ"},
    {"背景・", "背景ＩＤ"},
    {"スチル・", "スチルＩＤ"},
    {"ミニスチル・", "ミニスチルＩＤ"},
    {"カットイン・", "ミニスチルＩＤ"},
    {"ミニスチル座標・", "位置ＩＤ"},
    {"スライドイン速度・", "スライドイン速度"},
    {"枠・", "背景枠ＩＤ"},
    {"ムービー・", "ムービーＩＤ"},
    {"用語・", "用語ＩＤ"},
    {"ルビ・", "ルビＩＤ"},
    {"ヘルプ・", "ヘルプＩＤ"},
    {"ヘルプ画像・", "ヘルプ画像"},
    {"フラグ・", "イベントフラグ"},
    {"想い出汎用フラグ・", "想い出汎用フラグ"},
    {"ストーリー・", "ストーリーＩＤ"},
    {"ポイント・", "ポイントＩＤ"},
    {"選択可能・", "選択可能フラグ"},
    {"認知・", "認知フラグ"},
    {"選択時イベント・", "選択時イベントＩＤ"},
    {"選択時イベント数・", "選択時イベント数"},
    {"到達時イベント・", "到達時イベントＩＤ"},
    {"自動服変更・", "自動服変更"},
    {"服番号・", "服番号"},
    {"変化・", "変化ID"},
    {"変化回数・", "変化回数"},
    {"入手経験・", "入手経験フラグ"},
    {"使用不可・", "使用不可フラグ"},
    {"発生済・", "恋愛EV発生済フラグ"},
    {"成功・", "恋愛EV成功フラグ"},
    {"イベント名表示・", "イベント名表示フラグ"},
    {"恋愛イベント・", "恋愛イベントID"},
    {"密命状態・", "密命状態"},
    {"密命・", "密命ID"},
};


// The short name is stored separately because it cannot always be cut from the full one: 白蛇公 goes
// with 師匠.
struct CharacterNames {
    const char* fullName;
    const char* shortName;
};

// Types 1 to 7.
constexpr std::array<CharacterNames, 7> kCharacters = {{
    {"朱雀公", "朱雀"},
    {"白虎公", "白虎"},
    {"玄武公", "玄武"},
    {"青龍公", "青龍"},
    {"麒麟公", "麒麟"},
    {"白蛇公", "師匠"},
    {"鳳凰公", "鳳凰"},
}};

// The voice cast is the package's: line n of the cast list credits type n.
constexpr const char* kCastNamesPath = "other/cast_names.tg";

const CharacterNames* characterOf(int type)
{
    // Types count from 1 and the array from 0, so type 7 reads index 6, while 0 and 8 give null.
    // Callers must test the result before using it.
    if (type < 1 || type > static_cast<int>(kCharacters.size())) return nullptr;
    return &kCharacters[static_cast<size_t>(type - 1)];
}

} // namespace

std::string_view EventUtil::getDefinitionToKind(std::string_view name)
{
    // The first matching row wins. Each prefix includes its closing "・", which keeps names with a
    // common beginning apart: "変化回数・" does not match the row "変化・". A name without the separator,
    // such as "背景" alone, matches nothing and gives an empty view.
    for (const auto& [prefix, kind] : kDefinitionPrefixes)
        if (name.starts_with(prefix)) return kind;
    return {};
}

kEventFunctionID EventUtil::getFunctionNameToID(std::string_view name)
{
    return EventCommand::idOf(name);
}

std::string EventUtil::getCharacterTypeToName(int type)
{
    const CharacterNames* names = characterOf(type);
    return names ? names->fullName : "";
}

std::string EventUtil::getCharacterTypeToFistName(int type)
{
    const CharacterNames* names = characterOf(type);
    return names ? names->shortName : "";
}

std::string EventUtil::getCharacterTypeToCvName(int type)
{
    // Tested before the read, so an unknown type neither touches the package nor logs an error.
    if (!characterOf(type)) return "";
    const std::optional<std::string> text = engine::FileUtils::shared().readText(kCastNamesPath);
    if (!text) {
        engine::log("[Error] -- %s could not be read: no voice cast is credited", kCastNamesPath);
        return "";
    }
    // The views below point into text, which must stay alive until the chosen line has been copied
    // into the returned string.
    std::string_view rest = *text;
    for (int line = 1;; ++line) {
        // For type 2 and the text "A\r\nB", the first pass finds the newline at 2, strips "\r"
        // from "A" and moves on. The second finds no newline, so substr takes the remaining "B",
        // which is returned.
        const std::size_t end = rest.find('\n');
        std::string_view name = rest.substr(0, end);
        if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
        // Compared before the end test below, so a last line without a newline still counts. A
        // blank line of the right number is returned as empty, without a log entry.
        if (line == type) return std::string(name);
        // Without this exit, end + 1 would wrap to 0, nothing would be removed and the loop would
        // read the last line again until line reached type.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    engine::log("[Error] -- %s credits no voice cast for character %d", kCastNamesPath, type);
    return "";
}

std::string EventUtil::getCharacterTypeToTwitterText(int type, std::string_view eventTitle)
{
    const CharacterNames* names = characterOf(type);
    if (!names) return "";
    std::string text = names->shortName;
    text += "（ＣＶ：";
    text += getCharacterTypeToCvName(type);
    text += "）";
    if (!eventTitle.empty()) {
        text += "　「";
        text += eventTitle;
        text += "」を見ました";
    }
    text += "　新しいボイスが録音されました！四神の都で、あなたも物語の続きを→";
    text += "　https://mirav.example/";
    text += "　#ミラヴ";
    return text;
}
