// The property-list reader: tinyxml2 builds the XML tree, a strict walk turns it into values and
// stops at the first fault with one log line.
#include "engine/formats/PropertyList.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <tinyxml2.h>
#include <utility>

namespace engine {
namespace {

// Turns property-list text into a PlistValue tree in three steps. tinyxml2 builds the document,
// plistContent picks the one value element inside the root, and a PlistReader descends from it,
// each container calling readValue again for its children. The reader logs nothing itself: it
// stores its first fault, callers unwind as soon as they see it, and parse then writes the log
// line. loadFile only fetches the text and hands it to parse. Each failure ends in a null value,
// so a partly built tree does not reach the caller.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Text made up entirely of whitespace leaves begin equal to end after the first loop, so the
// second loop does not run and the result is empty.
std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isXmlSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isXmlSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool isBlank(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (!isXmlSpace(*c)) {
            return false;
        }
    }
    return true;
}

// from_chars reads no leading '+', which property lists allow; '-' it handles itself.
const char* skipPlus(const std::string& text) {
    const char* begin = text.data();
    // The plus is dropped only when a sign does not follow it. Without that test "+-5" would be
    // read as -5; as it is, the plus stays and from_chars rejects the text, as it does a lone "+".
    if (!text.empty() && text[0] == '+' && text.size() > 1 && text[1] != '-') {
        ++begin;
    }
    return begin;
}

// The conversion has to consume the whole text: "12px" stops at the 'p' and is refused. Empty text
// and numbers beyond 64 bits, such as 9223372036854775808, are refused too.
bool parseInteger(const std::string& text, std::int64_t& value) {
    const char* begin = skipPlus(text);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(begin, end, value);
    return begin != end && result.ec == std::errc() && result.ptr == end;
}

// Takes both "0.5" and "5e-1". from_chars also understands "inf" and "nan", which is why the
// finite check comes last; "1e400" already fails there as out of range.
bool parseReal(const std::string& text, double& value) {
    const char* begin = skipPlus(text);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    return begin != end && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// Walks the XML tree; the first fault is kept and everything after it is abandoned.
class PlistReader {
public:
    // The message doubles as the failure flag, so a fault must never be recorded with an empty
    // text.
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    int errorLine() const { return m_errorLine; }

    // Depth is 1 for the element directly inside <plist> and grows by one per container. Scalars
    // count as a level too: with a limit of 64, a string inside 64 nested containers sits at depth
    // 65 and is refused.
    PlistValue readValue(const tinyxml2::XMLElement& element, int depth) {
        if (depth > PropertyList::kMaxDepth) {
            return fail(element, "values nested deeper than " +
                                     std::to_string(PropertyList::kMaxDepth) + " levels");
        }
        const char* name = element.Name();
        if (std::strcmp(name, "dict") == 0) {
            return readDict(element, depth);
        }
        if (std::strcmp(name, "array") == 0) {
            return readArray(element, depth);
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            return readBool(element);
        }
        if (std::strcmp(name, "key") == 0) {
            return fail(element, "<key> outside a <dict>");
        }
        return readScalar(element, name);
    }

private:
    // Keeps the message and line of the first fault only. The null it returns lets value readers
    // write "return fail(...)"; the bool helpers ignore it and return false.
    PlistValue fail(const tinyxml2::XMLNode& node, std::string what) {
        if (!failed()) {
            m_error = std::move(what);
            m_errorLine = node.GetLineNum();
        }
        return PlistValue();
    }

    // Refuses stray text between the elements of a container.
    bool checkNoText(const tinyxml2::XMLElement& container) {
        for (const tinyxml2::XMLNode* child = container.FirstChild(); child != nullptr;
             child = child->NextSibling()) {
            const tinyxml2::XMLText* text = child->ToText();
            // Comments are not text nodes and pass here; CDATA sections are text nodes and are
            // refused unless blank.
            if (text != nullptr && !isBlank(text->Value())) {
                fail(*child, std::string("text inside <") + container.Name() + ">");
                return false;
            }
        }
        return true;
    }

    // The text of an element that may hold only text (and comments).
    bool textOf(const tinyxml2::XMLElement& element, std::string& text) {
        text.clear();
        for (const tinyxml2::XMLNode* child = element.FirstChild(); child != nullptr;
             child = child->NextSibling()) {
            // A nested element is a fault rather than something to skip, since its content would
            // otherwise vanish from the value unnoticed.
            if (child->ToElement() != nullptr) {
                fail(*child, std::string("element <") + child->Value() + "> inside <" +
                                 element.Name() + ">");
                return false;
            }
            // Text on both sides of a comment is joined, so "a<!-- x -->b" gives "ab". An element
            // without children gives an empty text and still succeeds.
            if (child->ToText() != nullptr) {
                text += child->Value();
            }
        }
        return true;
    }

    // Walks the children two at a time, a key and then its value. Keys are not trimmed, so " a"
    // and "a" are different entries.
    PlistValue readDict(const tinyxml2::XMLElement& element, int depth) {
        PlistValue dict = PlistValue::makeDict();
        // The whole container is checked before any entry is read, so stray text is reported ahead
        // of a fault inside an earlier entry.
        if (!checkNoText(element)) {
            return PlistValue();
        }
        const tinyxml2::XMLElement* child = element.FirstChildElement();
        while (child != nullptr) {
            if (std::strcmp(child->Name(), "key") != 0) {
                return fail(*child, std::string("<") + child->Name() + "> without a <key>");
            }
            std::string key;
            if (!textOf(*child, key)) {
                return PlistValue();
            }
            const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
            // Two keys in a row mean the first has no value. Catching it here gives a message with
            // the key's name instead of readValue's complaint about a misplaced <key>.
            if (valueElement == nullptr || std::strcmp(valueElement->Name(), "key") == 0) {
                return fail(*child, "key \"" + key + "\" has no value");
            }
            PlistValue value = readValue(*valueElement, depth + 1);
            // The reader's state is asked rather than the returned value, and it must be asked
            // before the insert, or a null would be stored under the key.
            if (failed()) {
                return PlistValue();
            }
            // insert refuses a key that is already there, so a repeat fails the parse instead of
            // replacing the earlier value. The fault carries the line of the second key.
            if (!dict.insert(key, std::move(value))) {
                return fail(*child, "key \"" + key + "\" appears twice");
            }
            // Continues after the value, not after the key, which keeps the pairs in step.
            child = valueElement->NextSiblingElement();
        }
        return dict;
    }

    // Items keep their file order and may be of mixed kinds. A <key> among them is refused by
    // readValue.
    PlistValue readArray(const tinyxml2::XMLElement& element, int depth) {
        PlistValue array = PlistValue::makeArray();
        if (!checkNoText(element)) {
            return PlistValue();
        }
        for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            PlistValue item = readValue(*child, depth + 1);
            if (failed()) {
                return PlistValue();
            }
            array.append(std::move(item));
        }
        return array;
    }

    // "<true> </true>" passes and "<true>yes</true>" does not. readValue sends only the two
    // boolean names here, so a name other than "true" means false.
    PlistValue readBool(const tinyxml2::XMLElement& element) {
        std::string text;
        if (!textOf(element, text)) {
            return PlistValue();
        }
        if (!trimmed(text).empty()) {
            return fail(element, std::string("<") + element.Name() + "> must be empty");
        }
        return PlistValue::ofBool(std::strcmp(element.Name(), "true") == 0);
    }

    PlistValue readScalar(const tinyxml2::XMLElement& element, const char* name) {
        // The name is checked before the content, so an unknown element with children is reported
        // under its own name and not for the first child found in it.
        const bool known = std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
                           std::strcmp(name, "real") == 0 || std::strcmp(name, "date") == 0 ||
                           std::strcmp(name, "data") == 0;
        if (!known) {
            return fail(element, std::string("unknown element <") + name + ">");
        }
        std::string text;
        if (!textOf(element, text)) {
            return PlistValue();
        }
        if (std::strcmp(name, "string") == 0) {
            // Strings are the one scalar stored untrimmed, because their whitespace may be part of
            // the text.
            return PlistValue::ofString(std::move(text));
        }
        if (std::strcmp(name, "integer") == 0) {
            std::int64_t value = 0;
            // Files may put the number on a line of its own, so the surrounding whitespace goes
            // first; parseInteger itself would refuse it.
            if (!parseInteger(trimmed(text), value)) {
                return fail(element, "bad integer \"" + trimmed(text) + "\"");
            }
            return PlistValue::ofInteger(value);
        }
        if (std::strcmp(name, "real") == 0) {
            double value = 0.0;
            if (!parseReal(trimmed(text), value)) {
                return fail(element, "bad real \"" + trimmed(text) + "\"");
            }
            return PlistValue::ofReal(value);
        }
        if (std::strcmp(name, "date") == 0) {
            return PlistValue::ofDate(trimmed(text));
        }
        // Only <data> is left at this point. Line breaks and indentation inside the blob are
        // dropped, and the rest is stored without decoding.
        std::string base64;
        for (char c : text) {
            if (!isXmlSpace(c)) {
                base64 += c;
            }
        }
        return PlistValue::ofData(std::move(base64));
    }

    std::string m_error;
    // Zero stands for "no line", which logFault leaves out of the message.
    int m_errorLine = 0;
};

void logFault(const std::string& sourceName, int line, const std::string& what) {
    if (line > 0) {
        Log::print("%s: line %d: %s", sourceName.c_str(), line, what.c_str());
    } else {
        Log::print("%s: %s", sourceName.c_str(), what.c_str());
    }
}

// The single value element inside <plist>, or null after logging why there is none.
const tinyxml2::XMLElement* plistContent(const tinyxml2::XMLDocument& document,
                                         const std::string& sourceName) {
    // This is the first top-level element; the declaration, DOCTYPE and comments before it are not
    // elements and are passed over.
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) {
        logFault(sourceName, 0, "no XML element");
        return nullptr;
    }
    if (std::strcmp(root->Name(), "plist") != 0) {
        logFault(sourceName, root->GetLineNum(),
                 std::string("root element is <") + root->Name() + ">, not <plist>");
        return nullptr;
    }
    if (root->NextSiblingElement() != nullptr) {
        logFault(sourceName, root->NextSiblingElement()->GetLineNum(),
                 "more than one top-level element");
        return nullptr;
    }
    const char* version = root->Attribute("version");
    // A missing version attribute is accepted; one that is present must match exactly, so "1" is
    // refused.
    if (version != nullptr && std::strcmp(version, "1.0") != 0) {
        logFault(sourceName, root->GetLineNum(),
                 std::string("unsupported plist version \"") + version + "\"");
        return nullptr;
    }
    const tinyxml2::XMLElement* content = root->FirstChildElement();
    if (content == nullptr) {
        logFault(sourceName, root->GetLineNum(), "<plist> holds no value");
        return nullptr;
    }
    if (content->NextSiblingElement() != nullptr) {
        logFault(sourceName, content->NextSiblingElement()->GetLineNum(),
                 "<plist> holds more than one value");
        return nullptr;
    }
    // The element belongs to the document, so the pointer is good only as long as the caller keeps
    // that document alive.
    return content;
}

} // namespace

PlistValue PropertyList::parse(const std::string& text, const std::string& sourceName) {
    // The first argument turns entities such as &amp; into their characters. The whitespace mode
    // keeps spaces within text as written; the readers that don't want them trim for themselves.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        logFault(sourceName, document.ErrorLineNum(),
                 std::string("malformed XML (") + document.ErrorName() + ")");
        return PlistValue();
    }
    const tinyxml2::XMLElement* content = plistContent(document, sourceName);
    if (content == nullptr) {
        return PlistValue();
    }
    // One reader serves one parse: its fault is never reset, so a reused one would report the old
    // failure again.
    PlistReader reader;
    PlistValue value = reader.readValue(*content, 1);
    if (reader.failed()) {
        logFault(sourceName, reader.errorLine(), reader.error());
        return PlistValue();
    }
    return value;
}

PlistValue PropertyList::loadFile(const std::string& path) {
    std::string text;
    if (!FileUtils::shared().getContents(path, text)) {
        Log::print("%s: cannot read the file", path.c_str());
        return PlistValue();
    }
    // The path doubles as the source name, so faults inside the file are logged under the name the
    // caller asked for.
    return parse(text, path);
}

} // namespace engine
