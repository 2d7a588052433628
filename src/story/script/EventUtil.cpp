#include "story/script/EventUtil.hpp"

#include "story/script/EventCommand.hpp"

#include <array>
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


struct CharacterNames {
    const char* fullName;
    const char* shortName;
    const char* performer;
};

// Types 1 to 7. The performers are the demo cast's credits, configuration of this build.
constexpr std::array<CharacterNames, 7> kCharacters = {{
    {"朱雀公", "朱雀", "緋野 陽向"},
    {"白虎公", "白虎", "白峰 透"},
    {"玄武公", "玄武", "黒須 岳"},
    {"青龍公", "青龍", "蒼井 湊"},
    {"麒麟公", "麒麟", "金城 輝"},
    {"白蛇公", "師匠", "白瀬 静"},
    {"鳳凰公", "鳳凰", "朱鷺 奏"},
}};

const CharacterNames* characterOf(int type)
{
    if (type < 1 || type > static_cast<int>(kCharacters.size())) return nullptr;
    return &kCharacters[static_cast<size_t>(type - 1)];
}

} // namespace

std::string_view EventUtil::getDefinitionToKind(std::string_view name)
{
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
    const CharacterNames* names = characterOf(type);
    return names ? names->performer : "";
}

std::string EventUtil::getCharacterTypeToTwitterText(int type, std::string_view eventTitle)
{
    const CharacterNames* names = characterOf(type);
    if (!names) return "";
    std::string text = names->shortName;
    text += "（ＣＶ：";
    text += names->performer;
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
