// StoryAssets: where the packaged files a script names live, one pattern per kind, filled with
// the number (or, for sound effects, the name) the script gives. The game builds its paths here
// and the script lint checks the same paths, so the file the lint looks for is the file the game
// will open. The commands that name each kind are the asset column of the command table.
#pragma once

#include <span>
#include <string>
#include <string_view>

class AssetPattern {
public:
    // `format` takes one number ("%03d") or one name ("%s"); names that start with `otherPrefix`
    // take `otherFormat` instead (system sounds live apart from the story's own).
    constexpr explicit AssetPattern(const char* format, const char* otherPrefix = "", const char* otherFormat = "")
        : m_format(format), m_otherPrefix(otherPrefix), m_otherFormat(otherFormat)
    {
    }

    std::string path(int number) const;
    std::string path(std::string_view name) const;
    // What every file of the kind starts with ("still/bg_ev_"): the format up to its field.
    std::string_view kindPrefix(std::string_view name = {}) const;
    std::string_view format() const { return m_format; }

private:
    const char* formatFor(std::string_view name) const;

    const char* m_format;
    std::string_view m_otherPrefix;
    const char* m_otherFormat;
};

struct StoryAssets {
    // A background's picture: the number is the 表示CG of its row in the background table.
    static constexpr AssetPattern kBackground{"bg/bg_talk_%03d.pg"};
    static constexpr AssetPattern kStill{"still/bg_ev_%03d.pg"};
    static constexpr AssetPattern kFrame{"ui/ui_talk_frame_%02d.pg"};
    // A waist-up figure's body or a face, by its eight-digit code.
    static constexpr AssetPattern kFigure{"wu/wu_%08d.pg"};
    static constexpr AssetPattern kMusic{"sound/bgm/bgm%02d.sg"};
    static constexpr AssetPattern kMovie{"movie/movie_%03d.mg"};
    static constexpr AssetPattern kHelpPicture{"ms_help/ms_help_%06d.pg"};
    // A sound effect by name: "SESY…" are the system's sounds, any other name is the story's.
    static constexpr AssetPattern kSoundEffect{"sound/seev/%s.sg", "SESY", "sound/sesy/%s.sg"};
    // A line's voice: its number from the voice table (speaker × 10000 + number).
    static constexpr AssetPattern kVoice{"voice/%07d.sg"};

    // Every pattern above, for the checks that walk them.
    static std::span<const AssetPattern* const> all();
};
