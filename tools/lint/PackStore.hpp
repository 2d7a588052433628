// PackStore: the variable store a new game starts with, made by the game's own loaders from a
// built pack (its tables and definitions, and the program's defaults of progress, settings and
// memory), so the lint can tell which paths a script reads that the store does not have.
// The store is the game's one store: a PackStore fills it, and the next one fills it again.
#pragma once

#include <optional>
#include <set>
#include <string>

class PackStore {
public:
    explicit PackStore(const std::string& packDir);

    // Whether the path an expression stands for (itself, or the path of the definition it names)
    // reads a value. Index names in `arguments` stand for the subevent's arguments, any of whose
    // values may come. None when it cannot be told: the category is a table the pack lacks.
    std::optional<bool> reads(const std::string& expression, const std::set<std::string>& arguments) const;
};
