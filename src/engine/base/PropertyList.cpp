/*
 * Converts between property list XML and Value trees. parsePlist() has tinyxml2 build the
 * document, steps inside the plist element if there is one, and gives a single element to
 * Reader::readNode(), which recurses through dictionaries and arrays. writePlist() goes the other
 * way with writeNode(), which sends keys and strings through appendEscaped(). Leaves are kept as
 * text, so a number read from an integer element is written back as a string element.
 */
#include "engine/base/PropertyList.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Utf8.hpp"

#include <cstring>
#include <tinyxml2.h>

namespace engine {
namespace {
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

struct Reader {
    PlistError* error = nullptr;

    bool fail(const XMLNode* node, std::string message)
    {
        if (error) {
            error->line = node ? node->GetLineNum() : 0;
            error->message = std::move(message);
        }
        return false;
    }

    // All text under an element, so comments or CDATA sections inside a string do not cut it short.
    static std::string textOf(const XMLElement* element)
    {
        std::string text;
        for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling())
            if (const tinyxml2::XMLText* run = child->ToText()) text += run->Value();
        return text;
    }

    bool readNode(const XMLElement* element, Value& out)
    {
        const char* name = element->Name();
        if (std::strcmp(name, "dict") == 0) {
            out = Value::makeDictionary();
            // Each round uses two siblings, a key and its value. The body moves key on to the
            // value, and the loop step then goes past it: for key A, string 1, key B, string 2,
            // the first round ends on string 1 and the next starts at key B.
            for (const XMLElement* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
                if (std::strcmp(key->Name(), "key") != 0)
                    return fail(key, std::string("expected <key> in <dict>, found <") + key->Name() + ">");
                const XMLElement* valueElement = key->NextSiblingElement();
                // Only a missing sibling is caught here. A key followed directly by another key
                // fails in the recursive call instead, as an unknown element.
                if (!valueElement) return fail(key, "<key> " + textOf(key) + " has no value");
                Value item;
                // The inner call has already filled in the error, so it is passed up without a new
                // message that would hide the real place.
                if (!readNode(valueElement, item)) return false;
                out.set(textOf(key), std::move(item));
                key = valueElement;
            }
            return true;
        }
        if (std::strcmp(name, "array") == 0) {
            out = Value::makeArray();
            for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
                Value item;
                if (!readNode(child, item)) return false;
                out.push(std::move(item));
            }
            return true;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // The element name itself becomes the value, so a boolean is held as the text true or
            // false.
            out = Value(name);
            return true;
        }
        // The text of these kinds is stored as it stands, with no check of its form: an integer
        // element holding letters is accepted.
        static const char* const textual[] = {"string", "integer", "real", "date", "data"};
        for (const char* kind : textual) {
            if (std::strcmp(name, kind) == 0) {
                // textOf() gathers only direct text, so a nested element would vanish silently if
                // it were not refused here.
                if (element->FirstChildElement())
                    return fail(element->FirstChildElement(), std::string("element inside <") + name + ">");
                out = Value(textOf(element));
                return true;
            }
        }
        return fail(element, std::string("unknown element <") + name + ">");
    }
};

// Length of the UTF-8 sequence starting at text[i] when it is a character XML 1.0 allows, else 0.
std::size_t allowedCharLength(std::string_view text, std::size_t i)
{
    std::size_t next = i;
    bool malformed = false;
    const char32_t c = utf8::decodeOne(text, next, &malformed);
    if (malformed) return 0;
    // Below 0x20, XML 1.0 allows only tab, line feed and carriage return; escaping the others as
    // character references would not make them legal.
    const bool allowed = c < 0x20 ? (c == '\t' || c == '\n' || c == '\r') : (c != 0xFFFE && c != 0xFFFF);
    return allowed ? next - i : 0;
}

void appendEscaped(std::string& out, std::string_view text)
{
    bool dropped = false;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        std::size_t length = allowedCharLength(text, i);
        if (length == 0) {
            dropped = true;
            // Skips one byte, not a whole sequence, so valid text right after a bad byte is kept.
            // The remaining bytes of a refused multi-byte character are malformed on their own and
            // fall out in the next rounds.
            ++i;
            continue;
        }
        // Testing the first byte is enough: the escaped characters are ASCII, and no byte of a
        // longer UTF-8 sequence has an ASCII value.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;  // a raw CR would be folded into LF by every reader
        default: out.append(text.substr(i, length));
        }
        i += length;
    }
    // Reported once per text after the loop, however many characters were lost. The length is
    // given explicitly because a string_view need not end in a zero byte.
    if (dropped)
        log("[Error] -- a text holds characters a property list cannot keep (\"%.*s\"), they were dropped",
            static_cast<int>(text.size() > 40 ? 40 : text.size()), text.data());
}

void writeNode(std::string& out, const Value& value, int depth)
{
    out.append(static_cast<std::size_t>(depth), '\t');
    switch (value.type()) {
    // Null has no element of its own, so it reads back as empty text.
    case Value::Type::Null:
        out += "<string></string>\n";
        return;
    case Value::Type::String:
        out += "<string>";
        appendEscaped(out, value.asString());
        out += "</string>\n";
        return;
    case Value::Type::Array:
        if (value.empty()) {
            out += "<array/>\n";
            return;
        }
        out += "<array>\n";
        for (const Value& item : value.arrayItems()) writeNode(out, item, depth + 1);
        break;
    case Value::Type::Dictionary:
        if (value.empty()) {
            out += "<dict/>\n";
            return;
        }
        out += "<dict>\n";
        for (const auto& [key, item] : value.dictionaryEntries()) {
            out.append(static_cast<std::size_t>(depth + 1), '\t');
            out += "<key>";
            appendEscaped(out, key);
            out += "</key>\n";
            writeNode(out, item, depth + 1);
        }
        break;
    }
    // Only containers with content get this far, as the other cases have returned; the closing tag
    // is therefore either array or dict.
    out.append(static_cast<std::size_t>(depth), '\t');
    out += value.isArray() ? "</array>\n" : "</dict>\n";
}
} // namespace

std::optional<Value> parsePlist(std::string_view text, PlistError* error)
{
    // Entity processing turns the escapes from appendEscaped() back into characters, and
    // preserving whitespace keeps leading and repeated spaces in strings.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        if (error) {
            error->line = document.ErrorLineNum();
            error->message = document.ErrorName();
        }
        return std::nullopt;
    }
    Reader reader{error};
    const XMLElement* root = document.RootElement();
    if (!root) {
        reader.fail(nullptr, "no root element");
        return std::nullopt;
    }
    // The plist wrapper is optional: a document whose root is a dict or an array is read directly.
    if (std::strcmp(root->Name(), "plist") == 0) {
        const XMLElement* body = root->FirstChildElement();
        if (!body) {
            reader.fail(root, "empty <plist>");
            return std::nullopt;
        }
        // Refused instead of reading the first value and silently losing the rest.
        if (body->NextSiblingElement()) {
            reader.fail(body->NextSiblingElement(), "more than one value in <plist>");
            return std::nullopt;
        }
        root = body;
    }
    Value result;
    if (!reader.readNode(root, result)) return std::nullopt;
    return result;
}

std::string writePlist(const Value& value)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    // Starts at depth 0, so the top value is not indented inside the plist element.
    writeNode(out, value, 0);
    out += "</plist>\n";
    return out;
}

} // namespace engine
