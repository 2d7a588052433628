/*
 * Checks what GameDataUtil puts on disk and what it makes of the files it finds there: save slots,
 * settings, memory data and thumbnails. Some tests pass files to and from Python's plistlib, with
 * JSON as the carrier, so the format is judged by a second implementation. Others cut short,
 * damage or block files and check that the old contents survive. The fixture starts a demo game
 * and drops its log lines before each test. Store, log and files carry over from one call to the
 * next, so the order of steps within a test matters.
 */
#include "data/GameDataDefaults.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/resources/PlistFile.hpp"
#include "support/DataFixture.hpp"
#include "support/FileLimits.hpp"

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Value;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps line ends and image bytes as they are. A file that cannot be opened also gives
// an empty text, so a test that must tell "empty" from "missing" checks existence separately.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rebuilds the nested value from JSON, calling itself for dictionaries and lists. The game's data
// holds its leaves as text, so a number or boolean from the reader becomes a marker text that
// matches no expected value and shows up in the failure.
Value fromJson(const nlohmann::json& json)
{
    if (json.is_object()) {
        Value dict = Value::makeDictionary();
        for (auto it = json.begin(); it != json.end(); ++it) dict.set(it.key(), fromJson(it.value()));
        return dict;
    }
    if (json.is_array()) {
        Value list = Value::makeArray();
        for (const auto& item : json) list.push(fromJson(item));
        return list;
    }
    return json.is_string() ? Value(json.get<std::string>()) : Value("<not a string: " + json.dump() + ">");
}

// The counterpart of fromJson: dictionaries and lists keep their shape and a leaf is written as
// text, so the second writer produces the string leaves the game expects.
nlohmann::json toJson(const Value& value)
{
    if (value.isDictionary()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, item] : value.dictionaryEntries()) object[key] = toJson(item);
        return object;
    }
    if (value.isArray()) {
        nlohmann::json list = nlohmann::json::array();
        for (const Value& item : value.arrayItems()) list.push_back(toJson(item));
        return list;
    }
    return value.asString();
}

std::string plistTool() { return std::string(MIRAV_SOURCE_DIR) + "/tests/data/plist_reader.py"; }

// What Python's plistlib reads from each file, as Values.
std::map<std::string, Value> readWithPlistlib(const std::vector<fs::path>& files)
{
    std::string command = "python3 '" + plistTool() + "' dump";
    for (const auto& file : files) command += " '" + file.string() + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        // pclose waits for the reader and returns its exit status, so a file that plistlib rejects
        // can fail the test here and not only through a missing entry.
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    std::map<std::string, Value> result;
    // The last argument turns exceptions off, so output that is not JSON gives a discarded value,
    // reported below with its first 200 characters.
    auto json = nlohmann::json::parse(output, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << output.substr(0, 200);
    // Entries are keyed by file path, which is why the callers look them up with the same path
    // text they passed in.
    if (json.is_object())
        for (auto it = json.begin(); it != json.end(); ++it) result[it.key()] = fromJson(it.value());
    return result;
}

bool writeWithPlistlib(const fs::path& file, const Value& value)
{
    std::string command = "python3 '" + plistTool() + "' write '" + file.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "w");
    if (!pipe) return false;
    std::string text = toJson(value).dump();
    // The value goes to the tool through its standard input and only the path is on the command
    // line, so large texts and quotes in the data need no shell escaping.
    std::fwrite(text.data(), 1, text.size(), pipe);
    // Closing the pipe tells the tool that its input has ended and then waits for it, so the file
    // is finished when this returns true.
    return ::pclose(pipe) == 0;
}

class Files : public datatest::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        startDemoGame();
        takeLines();
    }

    // Builds resume data with nesting and awkward text. The history is a list inside a list, and
    // its text already contains "&amp;", so it must be escaped again on writing and decoded just
    // once on reading to come back unchanged.
    static Value snapshot(const std::string& text)
    {
        Value backup = Value::makeDictionary();
        backup.set("シーン", "0");
        backup.set("本文", Value(text));
        Value history = Value::makeArray();
        history.push(Value::filledArray(2, Value("<b>&amp;</b>")));
        backup.set("履歴", history);
        return backup;
    }

    // Returns a copy, so a test can keep the earlier state while the store changes. The pointer is
    // followed unchecked: the category has to exist.
    Value category(const char* name) { return *GameDataUtil::getCoreDataObject(name); }
};
} // namespace

TEST_F(Files, SecondReaderSeesWhatTheStoreHolds)
{
    GameDataUtil::setSubstituteGameData(Value("7"), "進行状況.イベントフラグ[400]");
    // A tab, markup characters and a CR LF pair. An XML reader turns a plain CR LF into LF, so the
    // CR survives only if the writer escapes it.
    GameDataUtil::getCoreDataObject("主人公")->set("名", "あかね\t<&>\r\n");
    GameDataUtil::setAlbumFlg(3, 1);
    // 99999 is the last of the 100000 read marks, which is why the check at the end looks at the
    // last character of the text.
    GameDataUtil::setKidokuFlg(99999, true);
    GameDataUtil::getCoreDataObject("環境設定")->set("BGM音量", "120");
    const Value backup = snapshot("春の朝。");
    ASSERT_TRUE(GameDataUtil::saveEventData(backup, 3));
    ASSERT_TRUE(GameDataUtil::saveSystemSettingData());
    ASSERT_TRUE(GameDataUtil::saveSystemMemoryData());
    EXPECT_TRUE(logged("save Success:" + GameDataUtil::getSaveDataPath(3)));

    fs::path save = GameDataUtil::getSaveDataPath(3), settings = writable() / "settingdata.plist",
             memory = writable() / "memorydata.plist";
    auto read = readWithPlistlib({save, settings, memory});
    ASSERT_EQ(read.size(), 3u);
    const Value& slot = read[save.string()];
    // The slot file carries these five categories and the resume data. Settings and memory data
    // are compared from their own files below.
    for (const char* name : {"進行状況", "変化", "主人公", "主要キャラ", "NPC"}) EXPECT_EQ(slot.get(name), category(name)) << name;
    EXPECT_EQ(slot.get("復帰データ"), backup);
    EXPECT_EQ(read[settings.string()], category("環境設定"));
    EXPECT_EQ(read[memory.string()], category("想い出"));
    EXPECT_EQ(read[memory.string()].get("既読メッセージフラグ").asString().back(), '1');
}

TEST_F(Files, FilesWrittenBySecondWriterLoadBack)
{
    Value settings = GameDataDefaults::settings();
    // One value differs from the defaults, here and in the memory data below, so falling back to
    // the defaults would not pass for a successful read.
    settings.set("台詞速度", "5");
    ASSERT_TRUE(writeWithPlistlib(writable() / "settingdata.plist", settings));
    Value memory = GameDataDefaults::memory();
    memory.set("想い出用名", "すず");
    ASSERT_TRUE(writeWithPlistlib(writable() / "memorydata.plist", memory));

    Value save = Value::makeDictionary();
    Value status = GameDataDefaults::status();
    status.set("現在ストーリー", "4");
    // A list of empty dictionaries, so containers with nothing in them also have to survive the
    // way from the second writer into the game.
    status.set("現在WU属性", Value::filledArray(3, Value::makeDictionary()));
    save.set("進行状況", status);
    save.set("変化", category("変化"));
    save.set("主人公", category("主人公"));
    save.set("主要キャラ", category("主要キャラ"));
    save.set("NPC", category("NPC"));
    save.set("復帰データ", snapshot("written elsewhere"));
    ASSERT_TRUE(writeWithPlistlib(GameDataUtil::getSaveDataPath(7), save));

    GameDataUtil::readSystemData();
    EXPECT_EQ(category("環境設定"), settings);
    EXPECT_EQ(category("想い出"), memory);
    // The slot is read three ways: whole through getSaveData, into the store through
    // loadEventData, and through getBackupData for its resume data alone. The first must equal
    // what was written, with nothing added or dropped.
    auto loaded = GameDataUtil::getSaveData(7);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, save);
    GameDataUtil::loadEventData(7);
    EXPECT_EQ(GameDataUtil::getGameDataObject("進行状況.現在ストーリー").asString(), "4");
    EXPECT_EQ(GameDataUtil::getBackupData(7).value_or(Value()), snapshot("written elsewhere"));
}

TEST_F(Files, AnOlderSaveTakesTheFreshValueOfEveryKeyItLacks)
{
    // Written before the tables gained 現在WU and a character field: those come fresh, what the
    // save holds stays, and a saved list longer than the fresh one keeps all its entries.
    Value status = GameDataDefaults::status();
    status.erase("現在WU");
    status.set("現在ストーリー", "4");
    // Twelve entries, more than the fresh list has, so a merge that walked only the fresh entries
    // would lose the rest.
    status.set("セーブ日時", Value::filledArray(12, Value("7")));
    Value characters = category("主要キャラ");
    ASSERT_GT(characters.size(), 1u);
    const std::vector<std::string> fields = characters.at(0).keys();
    ASSERT_FALSE(fields.empty());
    const std::string lost = fields.front();
    // Taken before the field is erased below, because this is the value the loaded game has to
    // show for it.
    Value freshRow = characters.at(0);
    characters.mutableArray()->at(0).erase(lost);
    // The last row goes too, so the merge is tested at two depths: a field missing from row 0 and
    // a whole row missing from the list.
    characters.mutableArray()->pop_back();
    Value save = Value::makeDictionary();
    save.set("進行状況", status);
    save.set("変化", category("変化"));
    save.set("主人公", category("主人公"));
    save.set("主要キャラ", characters);
    save.set("NPC", category("NPC"));
    ASSERT_TRUE(writeWithPlistlib(GameDataUtil::getSaveDataPath(8), save));

    // Recorded before loadEventData replaces the category in the store, since afterwards there
    // would be nothing to compare the number of rows with.
    const Value freshCharacters = category("主要キャラ");
    GameDataUtil::loadEventData(8);
    EXPECT_EQ(GameDataUtil::getGameDataObject("進行状況.現在ストーリー").asString(), "4");
    EXPECT_EQ(category("進行状況").get("現在WU"), GameDataDefaults::status().get("現在WU"));
    EXPECT_EQ(category("進行状況").get("セーブ日時").size(), 12u);
    EXPECT_EQ(category("主要キャラ").at(0).get(lost), freshRow.get(lost));
    EXPECT_EQ(category("主要キャラ").size(), freshCharacters.size()) << "the row the save lacks is fresh";
}

TEST_F(Files, KilledWriterLeavesTheOldSaveWhole)
{
    // A writer killed while it writes must leave a slot that reads as the old save, never a
    // truncated one. The writer is a child process whose file-size limit stops it with SIGXFSZ
    // once the temporary file holds `limit` bytes: the same place every run, whatever the load.
    const std::string big(1 << 20, 'x');
    // The texts differ in their first three letters and have the same length, so the check tells
    // old from new by content and not by size.
    const Value oldBackup = snapshot("old" + big), newBackup = snapshot("new" + big);
    const std::string slot = GameDataUtil::getSaveDataPath(5);
    ASSERT_TRUE(GameDataUtil::saveEventData(newBackup, 5));
    // Measured on a save of newBackup, the same data the child writes, so the limits below fall
    // inside its file. The next line then puts oldBackup in the slot, and that is what must
    // survive each kill.
    const auto fullSize = static_cast<rlim_t>(fs::file_size(slot));
    ASSERT_TRUE(GameDataUtil::saveEventData(oldBackup, 5));

    auto writeInChild = [&](std::optional<rlim_t> limit) {
        // A killed writer cannot clean up after itself. Removing what the previous round left
        // means that the one temporary file found later belongs to this round.
        for (const auto& left : miravtest::temporariesOf(slot)) fs::remove(left);
        // The child gets its own copy of the store, so it can save the running game without
        // touching the parent's state. It leaves through _exit, which skips the exit handlers and
        // buffered output inherited from the test program.
        pid_t child = ::fork();
        if (child == 0) {
            // Nothing but the save may reach a file: stdout or stderr may be redirected to one.
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::signal(SIGXFSZ, SIG_DFL);
            // SIGXFSZ dumps core by default. A core size of zero keeps the child from leaving a
            // core file behind.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            // Without a limit the child runs to the end and reports through its exit status
            // whether the save succeeded.
            if (limit) {
                const rlimit size{*limit, *limit};
                ::setrlimit(RLIMIT_FSIZE, &size);
            }
            ::_exit(GameDataUtil::saveEventData(newBackup, 5) ? 0 : 1);
        }
        // If fork fails, the status stays -1, which on Linux reads as neither killed nor exited,
        // so the callers' assertions fail instead of passing by accident.
        int status = -1;
        if (child > 0) ::waitpid(child, &status, 0);
        return status;
    };

    // The kills fall before the first byte, after one byte, after 4096 bytes, halfway, and one
    // byte before the end, where the file is nearly complete.
    for (rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(4096), fullSize / 2, fullSize - 1}) {
        SCOPED_TRACE("killed at byte " + std::to_string(limit) + " of " + std::to_string(fullSize));
        const int status = writeInChild(limit);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
        auto save = GameDataUtil::getSaveData(5);
        ASSERT_TRUE(save);
        // The values are compared inside EXPECT_TRUE because EXPECT_EQ would print both on a
        // failure, each with over a megabyte of text.
        EXPECT_TRUE(save->get("復帰データ") == oldBackup);
        const auto left = miravtest::temporariesOf(slot);
        ASSERT_EQ(left.size(), 1u);
        // The leftover holds exactly as many bytes as the limit allowed, which shows that the kill
        // struck while the temporary file was being written and not before or after.
        EXPECT_EQ(fs::file_size(left[0]), limit);
    }
    // The same writer left to finish replaces the save, so the slot above was the one it wrote.
    const int status = writeInChild(std::nullopt);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(miravtest::temporariesOf(slot).empty());
    auto save = GameDataUtil::getSaveData(5);
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->get("復帰データ") == newBackup);
}

TEST_F(Files, FailedWriteKeepsTheOldFiles)
{
    const Value backup = snapshot("kept");
    ASSERT_TRUE(GameDataUtil::saveEventData(backup, 4));
    ASSERT_TRUE(GameDataUtil::saveSystemMemoryData());
    const std::string oldMemory = readFile(writable() / "memorydata.plist");

    // Changes the memory data in the store, so a write that did get through would alter the file
    // and fail the comparison with oldMemory.
    GameDataUtil::setKidokuFlg(5, true);
    {
        // The braces bound the life of this object, so that the limit applies to the two saves and
        // not to the checks after them.
        miravtest::FileSizeLimit full(100);  // a disk that fills up in the middle of each write
        EXPECT_FALSE(GameDataUtil::saveEventData(snapshot("lost"), 4));
        EXPECT_FALSE(GameDataUtil::saveSystemMemoryData());
    }
    EXPECT_TRUE(logged("save Failed:" + GameDataUtil::getSaveDataPath(4)));
    EXPECT_EQ(GameDataUtil::getBackupData(4).value_or(Value()), backup);
    EXPECT_EQ(readFile(writable() / "memorydata.plist"), oldMemory);
    EXPECT_TRUE(GameDataUtil::getKidokuFlg(5));  // the store keeps its values
}

TEST_F(Files, UnreadableFilesAreKeptAndNeverOverwritten)
{
    struct Case {
        const char* file;
        const char* category;
        const char* text;
        Value (*defaults)();
    };
    // Three kinds of damage: a file cut off inside an element, a well-formed one whose root is a
    // list where a dictionary is needed, and an empty one. Each must give the defaults for its
    // category.
    const Case cases[] = {
        {"memorydata.plist", "想い出", "<plist><dict><key>既読メッセージフラグ</key><string>0110", &GameDataDefaults::memory},
        {"settingdata.plist", "環境設定", "<plist><array><string>1</string></array></plist>", &GameDataDefaults::settings},
        {"memorydata.plist", "想い出", "", &GameDataDefaults::memory},
    };
    for (const Case& c : cases) {
        fs::path file = writable() / c.file;
        // Frees the ".corrupt" name for this case. The third case uses the same file as the first,
        // and with the old copy in place the new one would go to ".corrupt.2".
        fs::remove(fs::path(file.string() + ".corrupt"));
        { std::ofstream(file) << c.text; }
        takeLines();
        GameDataUtil::readSystemData();
        EXPECT_EQ(category(c.category), c.defaults()) << c.text;
        auto lines = linesContaining(std::string(c.file) + ".corrupt");
        // Exactly one line may name the kept copy, so the player's file is reported once and not
        // at each step of the read.
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_NE(lines[0].find("[Error]"), std::string::npos);
        EXPECT_EQ(readFile(file.string() + ".corrupt"), c.text);
        // Both files are saved again after the damage. The new file takes the original name, and
        // the copy must still hold the damaged text afterwards.
        ASSERT_TRUE(GameDataUtil::saveSystemMemoryData());
        ASSERT_TRUE(GameDataUtil::saveSystemSettingData());
        EXPECT_EQ(readFile(file.string() + ".corrupt"), c.text);
    }
    // A second unreadable file does not replace the first kept copy.
    { std::ofstream(writable() / "memorydata.plist") << "<broken"; }
    GameDataUtil::readSystemData();
    // The first copy is still the empty text from the last case above, and the new file takes the
    // next free number.
    EXPECT_EQ(readFile(writable() / "memorydata.plist.corrupt"), "");
    EXPECT_EQ(readFile(writable() / "memorydata.plist.corrupt.2"), "<broken");

    // An unreadable save reads as no save, gives fresh data, and stays as it is.
    const std::string brokenSave = "<plist><dict><key>進行状況</key>";
    { std::ofstream(GameDataUtil::getSaveDataPath(6)) << brokenSave; }
    takeLines();
    EXPECT_FALSE(GameDataUtil::getSaveData(6));
    EXPECT_TRUE(logged("[Error] -- save data unreadable: " + GameDataUtil::getSaveDataPath(6)));
    // Puts a value other than the default 2 in the store, so reading 2 after the load shows that
    // the store was reset and not simply left alone.
    GameDataUtil::setSubstituteGameData(Value("9"), "進行状況.会話人数");
    GameDataUtil::loadEventData(6);
    EXPECT_EQ(GameDataUtil::getGameDataObject("進行状況.会話人数").asString(), "2");
    EXPECT_EQ(readFile(GameDataUtil::getSaveDataPath(6)), brokenSave);
}

// Regression: a memory file that was unreadable and could not be moved aside (every ".corrupt"
// name taken, no permission) was replaced by the defaults at the next automatic save, and the
// player's read marks were gone for good. A file the game may not read used to be logged as
// "(missing)" and moved; a directory in a file's place was read as no file without a word.
TEST_F(Files, AnUnreadableMemoryFileThatStaysInPlaceIsNeverWrittenOver)
{
    const fs::path memory = writable() / "memorydata.plist";
    // Takes ".corrupt" and ".corrupt.2" to ".corrupt.999", so there is no free name left for the
    // damaged file.
    auto takeEveryCorruptName = [&] {
        std::ofstream(memory) << "<broken";
        std::ofstream(memory.string() + ".corrupt") << "";
        for (int copy = 2; copy < 1000; ++copy) std::ofstream(memory.string() + ".corrupt." + std::to_string(copy)) << "";
    };
    auto forbidReading = [&] {
        // Permissions do not bind the superuser; this file of /proc refuses reading to everyone.
        if (::geteuid() == 0) {
            fs::create_symlink("/proc/sys/vm/compact_memory", memory);
        } else {
            // The contents are a valid property list, so the missing permission is the one reason
            // this file cannot be read.
            std::ofstream(memory) << "<plist><dict/></plist>";
            fs::permissions(memory, fs::perms::none);
        }
    };
    struct Case {
        const char* damage;
        std::function<void()> make;
        const char* line;
    };
    const Case cases[] = {
        {"no name left to move it to", takeEveryCorruptName, "could not move it aside: kept untouched"},
        {"no permission to read it", forbidReading, "unreadable (Permission denied), left in place"},
        {"a directory in its place", [&] { fs::create_directories(memory / "inside"); }, "is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Clears what earlier cases left, the numbered copies included. rfind with position 0
        // matches only at the start of the name, and remove_all is needed because one case leaves
        // a directory with something in it.
        for (const auto& entry : fs::directory_iterator(writable()))
            if (entry.path().filename().string().rfind("memorydata.plist", 0) == 0) fs::remove_all(entry.path());
        c.make();
        // symlink_status looks at the link and not its target, so the link into /proc is recorded
        // as a link. The contents are then compared only where a regular file was there to begin
        // with.
        const auto type = fs::symlink_status(memory).type();
        const std::string contents = type == fs::file_type::regular ? readFile(memory) : "";
        takeLines();
        host().dialogs.clear();

        GameDataUtil::readSystemData();
        EXPECT_EQ(category("想い出"), GameDataDefaults::memory());
        const auto lines = linesContaining("memorydata.plist");
        // One line and one dialog are expected for each case, even with 999 other names in the
        // way: the failed attempts to find a name are not reported singly.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("[Error] -- memory data " + memory.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        ASSERT_EQ(host().dialogs.size(), 1u);
        EXPECT_NE(host().dialogs[0].find(memory.string()), std::string::npos);

        GameDataUtil::setKidokuFlg(5, true);
        // The failed read is remembered: the save is refused although the store holds a changed
        // mark. Writing the defaults plus this one mark would wipe out whatever the file still
        // holds.
        EXPECT_FALSE(GameDataUtil::saveSystemMemoryData());
        EXPECT_EQ(linesContaining("memorydata.plist").size(), 1u);  // said once
        EXPECT_EQ(fs::symlink_status(memory).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(readFile(memory), contents);
        }
        EXPECT_TRUE(GameDataUtil::saveSystemSettingData());  // the other file is written as usual
    }
    // Read again without the damage (the next start), the file is written as usual.
    fs::remove_all(memory);
    // A read that finds nothing wrong lifts the refusal. A missing file counts as such, so the
    // save after it succeeds.
    GameDataUtil::readSystemData();
    EXPECT_TRUE(GameDataUtil::saveSystemMemoryData());
}

// Regression: a setting of the wrong type (a list, a word) was used silently as 0.
TEST_F(Files, MalformedSettingsAreLoggedAndReplacedByTheirDefaults)
{
    // Four settings, four situations: a word where a number belongs, a list, a valid number that
    // is not the default, and a missing key. Only the first two are to be replaced.
    Value settings = GameDataDefaults::settings();
    settings.set("台詞速度", "fast");
    settings.set("BGM音量", Value::filledArray(2, Value("1")));
    settings.set("SE音量", "250");
    settings.erase("音声音量");
    ASSERT_TRUE(engine::writePlistFile((writable() / "settingdata.plist").string(), settings));

    GameDataUtil::readSystemData();
    // category returns a copy, and binding it to a const reference keeps that copy alive to the
    // end of the test.
    const Value& read = category("環境設定");
    EXPECT_EQ(read.get("台詞速度").asString(), "3");
    EXPECT_EQ(read.get("BGM音量").asString(), "500");
    EXPECT_EQ(read.get("SE音量").asString(), "250");
    EXPECT_FALSE(read.contains("音声音量"));  // a key missing from an old file stays missing
    EXPECT_TRUE(logged("台詞速度 is \"fast\", not a number: the default \"3\" used"));
    EXPECT_TRUE(logged("BGM音量 is not a text, not a number: the default \"500\" used"));
    // Exactly two errors: neither the valid 250 nor the missing key may be reported.
    EXPECT_EQ(linesContaining("[Error]").size(), 2u);
}

// Regression: a save without a screenshot kept the older thumbnail, which showed another moment;
// and a thumbnail was written even when its slot could not be.
TEST_F(Files, TheThumbnailBelongsToTheSaveJustWritten)
{
    // Only the first bytes look like a PNG. The thumbnail is expected to hold these bytes exactly
    // as passed, so no real picture is needed.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    const std::string thumbnail = GameDataUtil::getSaveThumbnailPath(12);
    ASSERT_TRUE(GameDataUtil::saveEventData(snapshot("a"), 12, &png));
    EXPECT_EQ(readFile(thumbnail), std::string(png.begin(), png.end()));
    // Saving the same slot without a picture has to delete the thumbnail of the save before it,
    // while the slot itself stays readable.
    ASSERT_TRUE(GameDataUtil::saveEventData(snapshot("b"), 12));
    EXPECT_FALSE(fs::exists(thumbnail));
    EXPECT_TRUE(GameDataUtil::getSaveData(12));

    // A slot that cannot be written (a directory stands in its place) gets no thumbnail.
    fs::create_directory(GameDataUtil::getSaveDataPath(13));
    EXPECT_FALSE(GameDataUtil::saveEventData(snapshot("c"), 13, &png));
    EXPECT_FALSE(fs::exists(GameDataUtil::getSaveThumbnailPath(13)));
    fs::remove(GameDataUtil::getSaveDataPath(13));

    // Saves with a picture once more, because the removal below has to take away two files and the
    // thumbnail was deleted earlier.
    ASSERT_TRUE(GameDataUtil::saveEventData(snapshot("d"), 12, &png));
    GameDataUtil::removeSaveData(12);
    EXPECT_FALSE(fs::exists(GameDataUtil::getSaveDataPath(12)));
    EXPECT_FALSE(fs::exists(thumbnail));
    EXPECT_FALSE(GameDataUtil::getSaveData(12));
}

TEST_F(Files, DeleteAllThenRestartGivesDefaults)
{
    const std::vector<std::uint8_t> png = {1, 2, 3};
    // Slots from both ends and the middle of the numbering, each with a thumbnail, so that a
    // removal covering only part of the range leaves a file for the directory check below to find.
    for (int slot : {0, 49, 98, 99, 200, 206})
        ASSERT_TRUE(GameDataUtil::saveEventData(snapshot("s"), slot, &png));
    GameDataUtil::getCoreDataObject("環境設定")->set("BGM音量", "10");
    GameDataUtil::setAlbumFlg(3, 1);
    // Ending 2 is enough by itself to open route 7, so getEnableHououSei reading false after the
    // restart shows that this flag is gone.
    GameDataUtil::setSubstituteGameData(Value("1"), "想い出.エンディング鑑賞済フラグ[2]");
    ASSERT_TRUE(GameDataUtil::saveSystemSettingData());
    ASSERT_TRUE(GameDataUtil::saveSystemMemoryData());
    engine::UserDefaults::shared().setBool("ClearPrologue", true);
    ASSERT_TRUE(engine::UserDefaults::shared().flush());

    GameDataUtil::removeAllData();
    // The restart: a new store and user defaults read from disk.
    store().clear();
    engine::UserDefaults::shared().reload();
    GameDataUtil::loadGameData();

    EXPECT_EQ(category("環境設定"), GameDataDefaults::settings());
    Value memory = GameDataDefaults::memory();
    std::string music = memory.get("曲鑑賞済フラグ").asString(), events = memory.get("イベント鑑賞済フラグ").asString();
    // A fresh start is not all zeros: music 0 and event 290 are already marked as seen after
    // loadGameData, so the expected value gets these two flags before the comparison.
    music[0] = '1';
    events[290] = '1';
    memory.set("曲鑑賞済フラグ", Value(music));
    memory.set("イベント鑑賞済フラグ", Value(events));
    EXPECT_EQ(category("想い出"), memory);  // every other flag 0
    for (const auto& entry : fs::directory_iterator(writable()))
        EXPECT_EQ(entry.path().filename().string().rfind("savedata", 0), std::string::npos) << entry.path();
    // The fallback passed here is true, so a false answer has to come from a stored value and not
    // from a missing key.
    EXPECT_FALSE(engine::UserDefaults::shared().getBool("ClearPrologue", true));
    EXPECT_FALSE(GameDataUtil::getEnableHououSei());

    Value list = GameDataUtil::getMemoryMusicList();
    ASSERT_GT(list.size(), 0u);
    EXPECT_EQ(list.at(0).get("表示ミニスチル").asString(), "0");
    EXPECT_EQ(list.at(0).get("曲鑑賞済フラグ").asString(), "1");  // music 0 heard
    EXPECT_EQ(list.at(1).get("曲鑑賞済フラグ").asString(), "0");
}

TEST_F(Files, ReadMarksAndUnlockFlags)
{
    useResources({std::string(MIRAV_TEST_FIXTURES) + "/data/marks"});
    ASSERT_TRUE(store().loadReadmarks("idacc/reakmark.tg"));
    EXPECT_FALSE(GameDataUtil::getKidokuFlg("春の朝。", "イベント・序章"));
    // The line's text and its event together lead to a message number. Setting the mark by text
    // must therefore show up when it is read by number, as checked two lines further on.
    GameDataUtil::setKidokuFlg("春の朝。", "イベント・序章", true);  // message number 1
    EXPECT_TRUE(GameDataUtil::getKidokuFlg("春の朝。", "イベント・序章"));
    EXPECT_TRUE(GameDataUtil::getKidokuFlg(1));
    EXPECT_FALSE(GameDataUtil::getKidokuFlg("無い行", "イベント・序章"));
    EXPECT_TRUE(logged("[Error] -- Kidoku Get Number Not Found : 無い行"));
    // An unknown line has no number, so setting it must leave the marks alone and not fall back to
    // message 0 or another one.
    GameDataUtil::setKidokuFlg("無い行", "イベント・序章", true);  // nothing to mark
    GameDataUtil::setKidokuFlg(42, true);
    EXPECT_TRUE(GameDataUtil::getKidokuFlg(42));
    GameDataUtil::setKidokuFlg(42, false);
    EXPECT_FALSE(GameDataUtil::getKidokuFlg(42));
    // The marks are numbered 0 to 99999, so 100000 is the first index past the end. The length
    // check shows that the text did not grow to make room.
    GameDataUtil::setKidokuFlg(100000, true);  // past the end: nothing
    EXPECT_EQ(category("想い出").get("既読メッセージフラグ").asString().size(), 100000u);

    // Three setters for three different flag texts. Each uses its own index and is read back
    // through an expression or its getter, so a setter writing to the wrong text would be noticed.
    GameDataUtil::setYougoFlg(4, 1);
    GameDataUtil::setMusicFlg(5, 1);
    GameDataUtil::setAlbumFlg(6, 1);
    EXPECT_EQ(GameDataUtil::getGameDataObject("想い出.用語辞典フラグ[4]").asString(), "1");
    EXPECT_EQ(GameDataUtil::getGameDataObject("想い出.曲鑑賞済フラグ[5]").asString(), "1");
    EXPECT_TRUE(GameDataUtil::getAlbumFlg(6));
    EXPECT_FALSE(GameDataUtil::getAlbumFlg(7));

    // Route 6 needs one of each pair and one 鳳凰 ending; route 7 any ending (demo flags 0-12).
    struct Case {
        std::vector<int> endings;
        bool hakuja, houou;
    };
    // {0, 2, 4, 6, 8} has one ending from each pair but no 鳳凰 ending, so route 6 stays closed
    // until 10 is added. {0, 2, 4, 6, 11} has neither 8 nor 9, so it stays closed as well. Ending
    // 15 lies outside the demo flags and still opens route 7.
    const Case cases[] = {
        {{}, false, false},
        {{2}, false, true},
        {{0, 2, 4, 6, 8}, false, true},
        {{0, 2, 4, 6, 8, 10}, true, true},
        {{1, 3, 5, 7, 9, 12}, true, true},
        {{0, 2, 4, 6, 11}, false, true},
        {{15}, false, true},
    };
    for (const Case& c : cases) {
        std::string flags(16, '0');
        for (int e : c.endings) flags[static_cast<std::size_t>(e)] = '1';
        GameDataUtil::getCoreDataObject("想い出")->set("エンディング鑑賞済フラグ", Value(flags));
        EXPECT_EQ(GameDataUtil::getEnableHakujaKyou(), c.hakuja) << flags;
        EXPECT_EQ(GameDataUtil::getEnableHououSei(), c.houou) << flags;
    }
    // Without the definitions no name may count as seen.
    std::string all(16, '1');
    GameDataUtil::getCoreDataObject("想い出")->set("エンディング鑑賞済フラグ", Value(all));
    EXPECT_FALSE(store().loadDefinitions("other/none.tg"));
    EXPECT_FALSE(GameDataUtil::getEnableHakujaKyou());
}

TEST_F(Files, MemoryListsAreSortedCopiesWithTheirFlags)
{
    // Builds a row from just the fields given, so a row can lack 管理番号 altogether, which is a
    // different case from holding なし.
    auto row = [](std::initializer_list<std::pair<const char*, const char*>> fields) {
        Value r = Value::makeDictionary();
        for (const auto& [k, v] : fields) r.set(k, v);
        return r;
    };
    // Person 1 has four rows, but the one with なし and the one without a number are left out. The
    // rest are sorted by 管理番号: row 3 with number 2 comes first, then row 0 with number 5.
    Value events = Value::makeArray();
    events.push(row({{"人物ID", "1"}, {"管理番号", "5"}, {"名前", "後"}}));
    events.push(row({{"人物ID", "1"}, {"管理番号", "なし"}, {"名前", "隠し"}}));
    events.push(row({{"人物ID", "2"}, {"管理番号", "1"}, {"名前", "他人"}}));
    events.push(row({{"人物ID", "1"}, {"管理番号", "2"}, {"名前", "先"}}));
    events.push(row({{"人物ID", "1"}, {"名前", "番号なし"}}));
    store().setCategory("想い出イベント", events);
    Value album = Value::makeArray();
    Value variations = Value::makeArray();
    // Points at the third album row. That row has なし as its number and so is not listed by itself,
    // but it may still appear as a variation of another still.
    variations.push(Value("2"));
    variations.push(Value("なし"));
    Value first = row({{"人物ID", "3"}, {"管理番号", "1"}, {"スチル", "0"}});
    first.set("差分", variations);
    album.push(first);
    Value second = row({{"人物ID", "3"}, {"管理番号", "0"}, {"スチル", "1"}});
    Value broken = Value::makeArray();
    broken.push(Value(""));
    broken.push(Value("99"));
    second.set("差分", broken);
    album.push(second);
    album.push(row({{"人物ID", "3"}, {"管理番号", "なし"}, {"スチル", "2"}}));
    store().setCategory("アルバム", album);
    // 300 flags with only number 3 set. The flag belongs to the row's place in the unsorted list,
    // so it must turn up on the entry sorted to the front.
    GameDataUtil::getCoreDataObject("想い出")->set("イベント鑑賞済フラグ", Value("0001" + std::string(296, '0')));
    GameDataUtil::setAlbumFlg(2, 1);

    Value list = GameDataUtil::getMemoryEventList(1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(0).get("名前").asString(), "先");
    // イベントID is the row's position in the original list, 3 here, and not its place after sorting.
    // The seen flag is looked up with it.
    EXPECT_EQ(list.at(0).get("イベントID").asString(), "3");
    EXPECT_EQ(list.at(0).get("イベント鑑賞済フラグ").asString(), "1");
    EXPECT_EQ(list.at(1).get("イベントID").asString(), "0");
    EXPECT_EQ(list.at(1).get("イベント鑑賞済フラグ").asString(), "0");
    EXPECT_FALSE(GameDataUtil::getCoreDataObject("想い出イベント")->at(3).contains("イベントID"));  // copies

    Value stills = GameDataUtil::getMemoryStillList(3);
    ASSERT_EQ(stills.size(), 2u);
    // The row numbered 0 sorts ahead of the row numbered 1, although it was added second.
    EXPECT_EQ(stills.at(0).get("スチル").asString(), "1");
    EXPECT_EQ(stills.at(0).get("差分リスト").size(), 0u);  // "" and a missing row name nothing
    const Value& withVariation = stills.at(1);
    ASSERT_EQ(withVariation.get("差分リスト").size(), 1u);
    EXPECT_EQ(withVariation.get("差分リスト").at(0).get("スチル").asString(), "2");
    // The variation carries its own seen flag, set for still 2 above, while the still it belongs
    // to remains unseen.
    EXPECT_EQ(withVariation.get("差分リスト").at(0).get("アルバム鑑賞済フラグ").asString(), "1");
    EXPECT_EQ(withVariation.get("アルバム鑑賞済フラグ").asString(), "0");
}
