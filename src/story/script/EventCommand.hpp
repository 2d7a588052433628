// EventCommand: one row of the command table (EventCommands.def) as the script document and the
// tools read it: the command's id and name, how the walk takes its element, what its own text is
// and the packaged file it names. The player binds the same rows to its handlers.
#pragma once

#include "story/script/EventFunctionID.hpp"
#include "story/script/StoryAssets.hpp"

#include <cstdint>
#include <span>
#include <string_view>

struct EventCommand {
    // How the walk and the text assembly take the element.
    enum class Kind : std::uint8_t {
        Plain,       // a command: the walk stops on it and the player runs it
        Text,        // a piece of a story line (用語, ルビ, 値, 不可視): it starts one or belongs to it
        Break,       // a line break inside a story line; it starts none and ends a choice's label
        Container,   // holds a text block whose records carry its name, to ■, ▼ or its parent's end
        Choice,      // a choice's label: a container of its own text and the Text pieces after it
    };
    // What the element's own text is, as the lint checks it.
    enum class Operand : std::uint8_t {
        None,          // nothing: the command takes attributes or children, or nothing at all
        Literal,       // text taken as written (a heading, a line, a choice's label)
        Expression,    // a value: a number, a definition, a variable path or an argument
        SubEvent,      // the name of a subevent in the subevent table
        Check,         // "A OP B", inside a 条件
        GlossaryWord,  // a value naming a glossary entry
        RubyWord,      // a value naming a ruby word
        Effect,        // a value naming a row of the effect table
        Background,    // a value naming a row of the background table; its 表示CG fills the asset
        SoundName,     // a sound effect's name or its definition
        Path,          // a packaged file's path, relative to the pack
    };
    // What the handler's result does to the player's run of commands.
    enum class Run : std::uint8_t {
        GoesOn,            // nothing: the next command follows (a handler may still end the run)
        WaitsWhenTrue,     // true ends the run: the command waits for a tap, a timer or a callback
        RestartsWhenTrue,  // true: the handler moved to another subevent and the run starts there
    };

    kEventFunctionID id;
    std::string_view name;
    Kind kind;
    Operand operand;
    Run run;
    const AssetPattern* asset;       // the file the command names, or null
    std::string_view assetAttribute; // empty when the operand fills the asset

    // The row of an id; null for the ids without a command (0, 1, 2, 8).
    static const EventCommand* find(kEventFunctionID id);
    // The id of an element name; names compare exactly, unknown gives kEventFunctionID::Unknown.
    static kEventFunctionID idOf(std::string_view name);
    // Every row, in id order.
    static std::span<const EventCommand> all();

    // The element, met by the walk, starts a text block (every kind but Plain and Break).
    bool startsTextBlock() const { return kind != Kind::Plain && kind != Kind::Break; }
    // The records of its block carry its own name and id (containers and choices).
    bool namesItsBlock() const { return kind == Kind::Container || kind == Kind::Choice; }
};
