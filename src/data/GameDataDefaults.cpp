/*
 * Builds the starting dictionaries from scratch on each call, so a caller may change the result
 * freely. The key names are the FIELD parts that path expressions look up, so renaming one here
 * breaks the scripts and code that address it. The length of a flag string fixes how many flags
 * exist, because reads past it give 0 or none and writes past it are dropped. readSystemData takes
 * settings() and memory() when a file yields no value, without merging them into a stored
 * dictionary.
 */
#include "data/GameDataDefaults.hpp"

using engine::Value;

namespace {
Value filled(std::size_t count, const char* text) { return Value::filledArray(count, Value(text)); }
Value emptyDictionaries(std::size_t count) { return Value::filledArray(count, Value::makeDictionary()); }
} // namespace

Value GameDataDefaults::status()
{
    Value s = Value::makeDictionary();
    s.set("プレイ時間", "0");
    s.set("セーブ日時", filled(6, "0"));
    s.set("フェイズ", "1");
    s.set("イベント見出し", "なし");
    s.set("現在会話背景", "なし");
    s.set("現在会話背景属性", Value::makeDictionary());
    s.set("現在会話背景枠", "なし");
    s.set("現在スチル", "なし");
    s.set("現在スチル属性", Value::makeDictionary());
    // Each list here has a list of attribute dictionaries of the same length beside it, so one
    // index serves both; resize them together.
    s.set("現在WU", filled(3, "なし"));
    s.set("現在WU属性", emptyDictionaries(3));
    s.set("現在顔", "なし");
    s.set("現在顔属性", Value::makeDictionary());
    s.set("現在ミニスチル", filled(4, "なし"));
    s.set("現在ミニスチル属性", emptyDictionaries(4));
    s.set("現在ループエフェクト", filled(4, "なし"));
    s.set("現在ループエフェクト属性", emptyDictionaries(4));
    s.set("現在画面遷移", "なし");
    s.set("現在フィルター", "なし");
    s.set("画面揺れ", "なし");
    s.set("話者", "なし");
    s.set("イベントＢＧＭ", "なし");
    s.set("現在ＢＧＭ", "なし");
    s.set("現在ＢＧＭ属性", Value::makeDictionary());
    s.set("継続ＢＧＭ", "なし");
    s.set("継続ＢＧＭ属性", Value::makeDictionary());
    s.set("会話人数", "2");
    s.set("顔一人目x座標", "240");
    s.set("顔二人時x座標", filled(2, "240"));
    s.set("現在ストーリー", "なし");
    s.set("次ストーリー", "なし");
    s.set("経過日数", "0");
    s.set("密命期限", "なし");
    s.set("現在密命", "なし");
    s.set("密命状態", "0");
    s.set("行動回数", "0");
    s.set("現在ポイント", "なし");
    s.set("調査前ポイント", "なし");
    s.set("パートナー", "なし");
    s.set("ルートキャラ", "なし");
    s.set("選択時イベント数", "0");
    s.set("エンディングID", "なし");
    s.set("交流話題", filled(3, "なし"));
    s.set("ボタンアクション結果", "0");
    s.set("修行回数", "0");
    s.set("アイテム所持数", filled(3, "0"));
    s.set("人数カウンタ", "0");
    s.set("イベント状態フラグ", flags(8192));
    // getNowCharacterType reads positions 400 to 406 of this string, so it must stay longer than
    // 406.
    s.set("イベントフラグ", flags(1024));
    for (const char* zero : {"システム報告禁止フラグ", "見出しクリア禁止フラグ", "継続顔表示フラグ", "継続背景表示フラグ",
                             "人物情報許可フラグ", "変化情報許可フラグ", "拾遺録情報許可フラグ", "ヘルプ許可フラグ",
                             "変化入手許可フラグ", "日数表示許可フラグ", "主人公情報許可フラグ", "密命情報許可フラグ",
                             "アイテム情報許可フラグ", "ボタンアクションミスフラグ", "ストーリー終了フラグ"})
        s.set(zero, "0");
    for (const char* one : {"用語辞典許可フラグ", "環境設定許可フラグ", "記録許可フラグ", "用語数表示許可フラグ"})
        s.set(one, "1");
    return s;
}

Value GameDataDefaults::settings()
{
    // replaceMalformedSettings uses this dictionary as its template and accepts decimal text only,
    // so a new setting needs a decimal default.
    Value s = Value::makeDictionary();
    s.set("台詞速度", "3");
    s.set("スキップ速度", "3");
    s.set("自動送り速度", "3");
    s.set("BGM音量", "500");
    s.set("SE音量", "999");
    s.set("音声音量", "999");
    s.set("ムービー音量", "999");
    s.set("デバッグマーク", "0");
    s.set("切換方法", "0");
    s.set("間隔", "0");
    s.set("表示エフェクト", "0");
    s.set("音楽", "0");
    s.set("台詞ウィンドウの濃さ", "3");
    s.set("主人公ミニ顔表示フラグ", "1");
    s.set("チュートリアル表示禁止フラグ", "0");
    // Positions 0 to 11 belong to single people and 12 is shared by everyone else, as mapped in
    // getPersonVoiceFlg.
    s.set("人物別音声フラグ", flags(13, '1'));
    s.set("エンディングフラグ", "0");
    s.set("既読表示フラグ", "1");
    s.set("シャッフルフラグ", "0");
    return s;
}

Value GameDataDefaults::memory()
{
    Value m = Value::makeDictionary();
    m.set("想い出用姓", "沢霧");
    m.set("想い出用名", "さやね");
    m.set("想い出用愛称", "山吹");
    m.set("ヘルプ状態", flags(256));
    m.set("エンディング時アイテム所持数", flags(3));
    // The position is the row index in 想い出イベント, so this must be at least as long as that table.
    m.set("イベント鑑賞済フラグ", flags(300));
    m.set("アルバム鑑賞済フラグ", flags(300));
    m.set("曲鑑賞済フラグ", flags(40));
    m.set("用語辞典フラグ", flags(512));
    // getEnableHououSei scans exactly these 16 positions.
    m.set("エンディング鑑賞済フラグ", flags(16));
    m.set("スペシャル入手フラグ", flags(16));
    m.set("汎用フラグ", flags(200));
    m.set("記録初めてフラグ", "0");
    m.set("恋愛EV表示フラグ", flags(167));
    m.set("花の好み認知フラグ", flags(7));
    // Message numbers 0 to 99999 fit; setKidokuFlg ignores the rest.
    m.set("既読メッセージフラグ", flags(100000));
    return m;
}

Value GameDataDefaults::platform()
{
    Value p = Value::makeDictionary();
    p.set("iOSフラグ", "0");
    return p;
}
