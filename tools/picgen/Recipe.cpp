// Recipe: tokenising, frame expansion and value checks of picture recipe lines.
#include "Recipe.hpp"

#include <charconv>
#include <cstdio>
#include <map>

namespace picgen {

namespace {

// Turns recipe text into pictures, line by line. parseRecipe passes over blank and comment lines
// and hands the rest to parseLine, which tokenises the line, checks path and size, settles the
// frame range and calls buildFrame once per frame. buildFrame walks the same options again for
// each frame, and fieldForFrame resolves a per-frame value to plain text before it is checked as a
// number or colour. Options apply in order, so a second fill replaces the first while shapes add
// up. An error at any depth is thrown as BadLine and caught in parseRecipe, which notes the
// problem and goes on.
struct Option {
    std::string key, value;
};

// Carries just the reason; parseRecipe adds the file name, the line number and the closing words,
// so a message should hold none of these.
struct BadLine {
    std::string message;
};

// Splits a line at blanks; double quotes keep blanks inside a value and are removed.
std::vector<std::string> tokenize(std::string_view line, bool& unbalanced)
{
    std::vector<std::string> tokens;
    std::string current;
    // hasToken is kept apart from current being empty so that a quoted empty string still makes a
    // token, while a run of blanks makes none.
    bool inQuotes = false, hasToken = false;
    for (char c : line) {
        if (c == '"') {
            // A quote may open in the middle of a token: caption="Two words" becomes the single
            // token caption=Two words. There is no escape, so a value cannot contain a double
            // quote.
            inQuotes = !inQuotes;
            hasToken = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (hasToken) tokens.push_back(current);
            current.clear();
            hasToken = false;
        } else {
            current += c;
            hasToken = true;
        }
    }
    if (hasToken) tokens.push_back(current);
    unbalanced = inQuotes;
    return tokens;
}

// Empty pieces are kept: "1,,2" gives three parts and an empty text gives one. The result
// therefore has at least one element, which the modulo in fieldForFrame and the uses of fields[0]
// rely on.
std::vector<std::string> splitOn(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        // For the last piece end is npos, and substr cuts the oversized length down to the rest of
        // the text.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<float> parseFloat(std::string_view text)
{
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12px", an empty field and a leading blank are refused
    // rather than read in part.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Resolves one field for a frame: "A|B|C" picks by frame, "A..B" interpolates (numbers only).
std::string fieldForFrame(const std::string& field, int frame, int frameCount, bool numeric)
{
    if (field.find('|') != std::string::npos) {
        std::vector<std::string> choices = splitOn(field, '|');
        // Choices repeat when there are more frames than choices: with A|B|C, frame 4 picks index
        // 1, B. As this test comes before the range test, a range inside a choice is not
        // interpolated.
        return choices[std::size_t(frame) % choices.size()];
    }
    std::size_t dots = field.find("..");
    // With numeric false, two dots are ordinary text, so a caption such as "Loading..." passes
    // through unchanged.
    if (numeric && dots != std::string::npos) {
        std::optional<float> from = parseFloat(std::string_view(field).substr(0, dots));
        std::optional<float> to = parseFloat(std::string_view(field).substr(dots + 2));
        if (!from || !to) throw BadLine{"bad range '" + field + "'"};
        // The first frame gets A and the last gets B exactly: 0..90 over 4 frames gives 0, 30, 60,
        // 90. A single frame gets A.
        float t = frameCount > 1 ? float(frame) / float(frameCount - 1) : 0.0f;
        char buffer[32];
        // The result goes back to text so that numberField parses ranges, choices and plain
        // numbers the same way; %g keeps six significant digits.
        std::snprintf(buffer, sizeof buffer, "%g", *from + (*to - *from) * t);
        return buffer;
    }
    return field;
}

float numberField(const std::string& field, int frame, int frameCount)
{
    std::optional<float> value = parseFloat(fieldForFrame(field, frame, frameCount, true));
    if (!value) throw BadLine{"'" + field + "' is not a number"};
    return *value;
}

// Colours can be picked per frame with A|B but not interpolated, since the field is resolved as
// non-numeric.
Rgba colorField(const std::string& field, int frame, int frameCount)
{
    std::optional<Rgba> color = parseColor(fieldForFrame(field, frame, frameCount, false));
    if (!color) throw BadLine{"'" + field + "' is not a colour"};
    return *color;
}

// Shape fields: how many numbers come before the colour.
const std::map<std::string, std::pair<ShapeKind, int>>& shapeKinds()
{
    // The count here sets how many values buildFrame stores, and paint reads them by index, so a
    // change to a shape's fields must be made in both places.
    static const std::map<std::string, std::pair<ShapeKind, int>> kinds = {
        {"circle", {ShapeKind::Circle, 3}},   {"ring", {ShapeKind::Ring, 4}},
        {"ellipse", {ShapeKind::Ellipse, 4}}, {"rect", {ShapeKind::Rect, 4}},
        {"spinner", {ShapeKind::Spinner, 5}},
    };
    return kinds;
}

// "%d" or "%0Nd" in a path, replaced by the frame index.
std::optional<std::string> pathForFrame(const std::string& pattern, int frame)
{
    // The first percent sign decides: if it does not start a valid placeholder the result is
    // empty, even when one follows later.
    std::size_t percent = pattern.find('%');
    if (percent == std::string::npos) return std::nullopt;
    std::size_t end = percent + 1;
    while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') ++end;
    if (end >= pattern.size() || pattern[end] != 'd') return std::nullopt;
    std::string widthText = pattern.substr(percent + 1, end - percent - 1);
    // Two digits at most keep the stoi below in range and the padding to 99 characters.
    if (widthText.size() > 2) return std::nullopt;
    std::string number = std::to_string(frame);
    std::size_t width = widthText.empty() ? 0 : std::size_t(std::stoi(widthText));
    // Pads but does not cut: with %03d, 7 becomes 007 and 1234 stays 1234.
    if (number.size() < width) number.insert(0, width - number.size(), '0');
    return pattern.substr(0, percent) + number + pattern.substr(end + 1);
}

// `frame` counts the line's pictures from 0 (per-frame values step by it); `number` is what the
// path and {frame} show.
Picture buildFrame(const std::string& path, int width, int height, const std::vector<Option>& options, int frame,
                       int frameCount, int number)
{
    Picture picture;
    picture.path = path;
    picture.width = width;
    picture.height = height;
    // The spinner takes its lit dot from this, so a line with frames=5..8 starts at dot 5 (modulo
    // the number of dots), not at the top.
    picture.frame = number;
    picture.frameCount = frameCount;
    std::size_t slash = path.find_last_of('/');
    std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    // The default caption is the file name without its extension, "ui/play.png" giving "play"; a
    // name without a dot is used whole. The path is already expanded, so the frame number shows in
    // it.
    picture.caption = fileName.substr(0, fileName.find_last_of('.'));
    for (const Option& option : options) {
        const std::string& key = option.key;
        // Keys that take one free text, such as caption, read option.value instead of these
        // fields, so commas in a caption survive.
        std::vector<std::string> fields = splitOn(option.value, ',');
        auto needFields = [&](std::size_t count) {
            if (fields.size() != count)
                throw BadLine{key + " takes " + std::to_string(count) + " values, got '" + option.value + "'"};
        };
        if (key == "fill") {
            needFields(1);
            picture.fill = colorField(fields[0], frame, frameCount);
        } else if (key == "gradient") {
            needFields(1);
            picture.gradient = colorField(fields[0], frame, frameCount);
        } else if (key == "gradient-dir") {
            if (option.value != "vertical" && option.value != "horizontal")
                throw BadLine{"gradient-dir is vertical or horizontal"};
            picture.horizontalGradient = option.value == "horizontal";
        } else if (key == "border") {
            needFields(2);
            picture.borderWidth = int(numberField(fields[0], frame, frameCount));
            picture.borderColor = colorField(fields[1], frame, frameCount);
        } else if (key == "caption") {
            std::string text = fieldForFrame(option.value, frame, frameCount, false);
            // Tested after the choice is made, so a single frame can go without a caption:
            // caption=Go|none.
            if (text == "none") text.clear();
            // The number goes in without padding, unlike in the path. It holds digits alone, so it
            // cannot form a new placeholder and the loop ends.
            for (std::size_t at; (at = text.find("{frame}")) != std::string::npos;)
                text.replace(at, 7, std::to_string(number));
            // A recipe line cannot hold a real line break, so the two characters backslash and n
            // stand for one; drawCaption splits the text there.
            for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
            picture.caption = text;
        } else if (key == "caption-color") {
            needFields(1);
            picture.captionColor = colorField(fields[0], frame, frameCount);
        } else if (key == "caption-size") {
            needFields(1);
            picture.captionSize = int(numberField(fields[0], frame, frameCount));
            // 0 means "chosen from the height" in Picture, so it cannot be given as a size. The
            // value is cut to an integer first, so 0.5 is refused too.
            if (picture.captionSize <= 0) throw BadLine{"caption-size must be positive"};
        } else if (key == "caption-at") {
            needFields(2);
            picture.captionAt = std::array<float, 2>{numberField(fields[0], frame, frameCount),
                                                  numberField(fields[1], frame, frameCount)};
        } else if (key == "frames") {
            // handled by the caller
        } else if (key == "sheet") {
            const std::string& sheet = option.value;
            // At least one character must stand before the six of ".plist"; the length test comes
            // first so that size() - 6 cannot wrap below zero.
            if (sheet.size() < 7 || sheet.compare(sheet.size() - 6, 6, ".plist") != 0)
                throw BadLine{"sheet names a .plist file, got '" + sheet + "'"};
            if (sheet.front() == '/' || sheet.find("..") != std::string::npos)
                throw BadLine{"the sheet must stay inside the output directory: '" + sheet + "'"};
            picture.sheet = sheet;
        } else if (auto kind = shapeKinds().find(key); kind != shapeKinds().end()) {
            int numbers = kind->second.second;
            // One more field than the numbers, for the colour at the end: a rect takes x, y,
            // width, height and colour, five in all.
            needFields(std::size_t(numbers) + 1);
            Shape shape;
            shape.kind = kind->second.first;
            for (int i = 0; i < numbers; ++i) shape.numbers.push_back(numberField(fields[std::size_t(i)], frame, frameCount));
            shape.color = colorField(fields.back(), frame, frameCount);
            picture.shapes.push_back(shape);
        } else {
            throw BadLine{"unknown option '" + key + "'"};
        }
    }
    return picture;
}

void parseLine(const std::string& line, int lineNumber, RecipeResult& result)
{
    bool unbalanced = false;
    std::vector<std::string> tokens = tokenize(line, unbalanced);
    if (unbalanced) throw BadLine{"a double quote is not closed"};
    if (tokens.size() < 2) throw BadLine{"expected 'PATH WIDTHxHEIGHT [options]'"};
    const std::string& path = tokens[0];
    if (path.front() == '/' || path.find("..") != std::string::npos)
        throw BadLine{"the path must stay inside the output directory: '" + path + "'"};
    std::size_t x = tokens[1].find('x');
    std::optional<float> width = x == std::string::npos ? std::nullopt : parseFloat(tokens[1].substr(0, x));
    std::optional<float> height = x == std::string::npos ? std::nullopt : parseFloat(tokens[1].substr(x + 1));
    // The size is read as a float and compared with its integer form, so 12.5 is refused while
    // 64.0 passes. The range tests come first, so a huge value is refused before it is cast.
    if (!width || !height || *width < 1 || *height < 1 || *width > 8192 || *height > 8192 ||
        *width != float(int(*width)) || *height != float(int(*height)))
        throw BadLine{"bad size '" + tokens[1] + "' (WIDTHxHEIGHT, 1 to 8192 pixels)"};

    // Options are collected before a frame is built, so frames= may stand anywhere in the line and
    // still count for the ranges in front of it.
    std::vector<Option> options;
    int frameCount = 1, firstNumber = 0;
    bool numbered = false;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        std::size_t equals = tokens[i].find('=');
        if (equals == std::string::npos || equals == 0) throw BadLine{"expected key=value, got '" + tokens[i] + "'"};
        // Split at the first equals sign, so a value may contain more of them.
        Option option{tokens[i].substr(0, equals), tokens[i].substr(equals + 1)};
        if (option.key == "frames") {
            // N (numbers 0 .. N-1) or A..B (numbers A to B).
            std::size_t dots = option.value.find("..");
            std::optional<float> first = dots == std::string::npos ? 0.0f : parseFloat(option.value.substr(0, dots));
            std::optional<float> last = dots == std::string::npos ? parseFloat(option.value)
                                                                  : parseFloat(option.value.substr(dots + 2));
            // A plain count becomes a range that starts at 0: frames=4 gives 0 to 3, and frames=0
            // gives a last number of -1, which the next test refuses.
            if (last && dots == std::string::npos) *last -= 1;
            if (!first || !last || *first < 0 || *last < *first || *last - *first >= 1000 ||
                *first != float(int(*first)) || *last != float(int(*last)))
                throw BadLine{"frames takes a count from 1 to 1000, or FIRST..LAST"};
            firstNumber = int(*first);
            // Both ends count: 3..6 gives 4 frames.
            frameCount = int(*last) - firstNumber + 1;
            numbered = true;
        }
        options.push_back(option);
    }
    std::vector<Picture> frames;
    for (int frame = 0; frame < frameCount; ++frame) {
        std::string framePath = path;
        const int number = firstNumber + frame;
        // One frame numbered 0 keeps its path as written; frames=5..5 is also one frame but needs
        // the placeholder.
        if (numbered && (frameCount > 1 || firstNumber != 0)) {
            std::optional<std::string> expanded = pathForFrame(path, number);
            if (!expanded) throw BadLine{"a path with frames=N needs %d or %0Nd for the frame number"};
            framePath = *expanded;
        }
        frames.push_back(buildFrame(framePath, int(*width), int(*height), options, frame, frameCount, number));
        frames.back().sourceLine = lineNumber;
    }
    // Pictures reach the result only after the last frame was built, so a line that fails halfway
    // leaves none behind.
    for (Picture& frame : frames) result.pictures.push_back(std::move(frame));
}

} // namespace

std::optional<Rgba> parseColor(std::string_view text)
{
    if (text == "none") return Rgba{0, 0, 0, 0};
    if (text == "white") return Rgba{255, 255, 255, 255};
    if (text == "black") return Rgba{0, 0, 0, 255};
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    std::string_view hex = text.substr(1);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Checked before the switch, so pair and single do not meet the -1 that digit returns for
    // other characters.
    for (char c : hex)
        if (digit(c) < 0) return std::nullopt;
    auto pair = [&](std::size_t i) { return std::uint8_t(digit(hex[i]) * 16 + digit(hex[i + 1])); };
    // Times 17 doubles the hex digit: f gives 255 and 8 gives 136, so #f80 equals #ff8800.
    auto single = [&](std::size_t i) { return std::uint8_t(digit(hex[i]) * 17); };
    switch (hex.size()) {
    case 3: return Rgba{single(0), single(1), single(2), 255};
    case 4: return Rgba{single(0), single(1), single(2), single(3)};
    case 6: return Rgba{pair(0), pair(2), pair(4), 255};
    case 8: return Rgba{pair(0), pair(2), pair(4), pair(6)};
    default: return std::nullopt;
    }
}

RecipeResult parseRecipe(std::string_view text, const std::string& fileName)
{
    RecipeResult result;
    std::vector<std::string> lines = splitOn(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Lets files with CRLF line ends parse like the others.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        // A # starts a comment only as the first character after blanks; further on it belongs to
        // a colour.
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            // Blank and comment lines are counted too, so the number matches what an editor shows.
            parseLine(line.substr(first), int(i + 1), result);
        } catch (const BadLine& bad) {
            result.problems.push_back(fileName + ":" + std::to_string(i + 1) + ": " + bad.message + ", line skipped");
        }
    }
    return result;
}

} // namespace picgen
