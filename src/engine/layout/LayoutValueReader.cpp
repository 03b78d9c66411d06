// Reads and checks single values of a layout file and logs the first fault.
#include "engine/layout/LayoutValueReader.h"

#include "engine/services/Log.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::detail {
namespace {

// How a value reads in a message: scalars as written (strings shortened), containers by type.
// Never dumps a container, whose depth the reader does not bound.
std::string describe(const Json& value) {
    // Counted in bytes: a string of 40 is shown whole, one of 41 is cut to its first 40 and
    // followed by an ellipsis.
    constexpr size_t kMaxShown = 40;
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return value.dump();
    case Json::value_t::string: {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() <= kMaxShown) {
            // Dumping a string adds the JSON quotes and escapes, so a line break or a quote inside
            // it stays visible on one log line.
            return "the string " + value.dump();
        }
        return "a string \"" + text.substr(0, kMaxShown) + "...\"";
    }
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    // Covers the remaining JSON kinds, such as binary or discarded values, so that every value has
    // some wording.
    default:
        return "an unreadable value";
    }
}

} // namespace

// Has the type bool only so that a check can end in "return fail(...)" or "ok || fail(...)" and
// hand the false straight to its caller.
bool LayoutValueReader::fail(const std::string& path, const std::string& message) const {
    if (path.empty()) {
        Log::print("%s: %s", m_sourceName.c_str(), message.c_str());
    } else {
        Log::print("%s: %s: %s", m_sourceName.c_str(), path.c_str(), message.c_str());
    }
    return false;
}

// ---- Shapes and types ----

bool LayoutValueReader::require(const Field& f) const {
    // The fault is reported at the parent's path, because the absent field has no value of its own
    // to point at; the message names the key instead.
    return f.value != nullptr || fail(f.parentPath, "missing required field " + inQuotes(f.key));
}

bool LayoutValueReader::expect(bool ok, const Json& value, const std::string& path,
                               const char* what) const {
    // The short circuit keeps the good path cheap: the message, and with it describe(), is built
    // only when the check has failed.
    return ok || fail(path, std::string("expected ") + what + ", found " + describe(value));
}

bool LayoutValueReader::expectObject(const Json& value, const std::string& path) const {
    return expect(value.is_object(), value, path, "an object");
}

// Call it after expectObject, as the readers below do: items() on an array would yield its indexes
// as keys, and the log would complain of an unknown field "0" instead of a wrong type. The second
// list lets a caller combine a shared set of names with its own; pass {} when there is none.
bool LayoutValueReader::checkFields(const Json& object, const std::string& path,
                                    const std::vector<const char*>& allowed,
                                    const std::vector<const char*>& alsoAllowed) const {
    for (const auto& item : object.items()) {
        if (!contains(allowed, item.key()) && !contains(alsoAllowed, item.key())) {
            return fail(path, "unknown field " + inQuotes(item.key()));
        }
    }
    return true;
}

bool LayoutValueReader::contains(const std::vector<const char*>& names, const std::string& name) {
    for (const char* candidate : names) {
        // Compares the characters, not the pointers, since one side is a std::string.
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

bool LayoutValueReader::exclusive(const Json& object, const std::string& path, const char* first,
                                  const char* second) const {
    // Presence alone counts, so a key whose value is null still conflicts with the other one.
    if (object.contains(first) && object.contains(second)) {
        return fail(path, inQuotes(first) + " and " + inQuotes(second) + " exclude each other");
    }
    return true;
}

// ---- Scalars ----

bool LayoutValueReader::readString(const Field& f, bool allowEmpty, std::string& out) const {
    if (f.value == nullptr) {
        return true;
    }
    if (!expect(f.value->is_string(), *f.value, f.path, "a string")) {
        return false;
    }
    // Borrowed by reference, so the text is copied only once it has passed the check and goes into
    // the output.
    const std::string& text = f.value->get_ref<const std::string&>();
    if (!allowEmpty && text.empty()) {
        return fail(f.path, "must not be empty");
    }
    out = text;
    return true;
}

bool LayoutValueReader::readBool(const Field& f, bool& out) const {
    if (f.value == nullptr) {
        return true;
    }
    if (!expect(f.value->is_boolean(), *f.value, f.path, "true or false")) {
        return false;
    }
    out = f.value->get<bool>();
    return true;
}

// JSON integers above the int64 range arrive unsigned, so those are compared as unsigned.
bool LayoutValueReader::readInt(const Field& f, int64_t min, int64_t max, int64_t& out) const {
    if (f.value == nullptr) {
        return true;
    }
    const Json& value = *f.value;
    // True for signed and unsigned integers alike but not for floats, so 3.0 is refused although
    // its value is whole.
    if (!expect(value.is_number_integer(), value, f.path, "an integer")) {
        return false;
    }
    bool inRange = false;
    int64_t number = 0;
    // The parser stores non-negative integers as unsigned, so this is the usual branch. For the
    // range 0..255, 300 fails the first comparison and is reported as "300 is outside 0..255".
    if (value.is_number_unsigned()) {
        const uint64_t magnitude = value.get<uint64_t>();
        // A minimum of zero or less is met by any unsigned number. It must not be cast, because -1
        // as uint64 would become the largest value and refuse everything.
        inRange = magnitude <= static_cast<uint64_t>(max) &&
                  (min <= 0 || magnitude >= static_cast<uint64_t>(min));
        // Converted only once it is known to be no greater than max, so the cast to int64 cannot
        // change the value.
        number = inRange ? static_cast<int64_t>(magnitude) : 0;
    } else {
        // What gets here fits int64, so plain signed comparisons are enough.
        number = value.get<int64_t>();
        inRange = number >= min && number <= max;
    }
    if (!inRange) {
        return fail(f.path, value.dump() + " is outside " + std::to_string(min) + ".." +
                                std::to_string(max));
    }
    out = number;
    return true;
}

bool LayoutValueReader::readInt32(const Field& f, int& out) const {
    // Starts from the current output, because readInt succeeds without writing when the field is
    // absent; the assignment at the end then puts the same value back. The byte and float readers
    // below rely on the same seeding.
    int64_t number = out;
    if (!readInt(f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number)) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool LayoutValueReader::readByte(const Field& f, uint8_t& out) const {
    int64_t number = out;
    if (!readInt(f, 0, 255, number)) {
        return false;
    }
    // Cannot truncate: the number is either one readInt accepted within 0..255 or the byte that
    // was there before.
    out = static_cast<uint8_t>(number);
    return true;
}

bool LayoutValueReader::readNumber(const Field& f, float& out) const {
    if (f.value == nullptr) {
        return true;
    }
    const Json& value = *f.value;
    // Integers are accepted too, so 5 and 5.0 read the same.
    if (!expect(value.is_number(), value, f.path, "a number")) {
        return false;
    }
    const double number = value.get<double>();
    // Checked as a double, before narrowing: 1e39 is a finite double but lies beyond the float
    // maximum of about 3.4e38, where the cast would have no defined result.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return fail(f.path, value.dump() + " is too large");
    }
    out = static_cast<float>(number);
    return true;
}

bool LayoutValueReader::readNonNegative(const Field& f, float& out) const {
    float number = out;
    if (!readNumber(f, number)) {
        return false;
    }
    // Zero passes here, unlike in readPositive. The output is assigned only after this test, so a
    // refused number never reaches it.
    if (number < 0.0f) {
        return fail(f.path, f.value->dump() + " is negative");
    }
    out = number;
    return true;
}

bool LayoutValueReader::readPositive(const Field& f, float& out) const {
    float number = out;
    if (!readNumber(f, number)) {
        return false;
    }
    // An absent field skips the test, so a default of 0 in the output is no fault. The test sees
    // the narrowed float: 1e-50 becomes 0 on conversion and is refused as not positive.
    if (f.value != nullptr && !(number > 0.0f)) {
        return fail(f.path, f.value->dump() + " is not positive");
    }
    out = number;
    return true;
}

// ---- Small objects ----

bool LayoutValueReader::readVec2(const Field& f, const char* xKey, const char* yKey,
                                 Vec2& out) const {
    if (f.value == nullptr) {
        return true;
    }
    const Json& object = *f.value;
    // The order matters: the type is settled before the fields are walked, and an unknown field is
    // reported before a missing one. A misspelt key is therefore named itself rather than showing
    // up as a missing x or y.
    if (!expectObject(object, f.path) || !checkFields(object, f.path, {xKey, yKey}, {})) {
        return false;
    }
    const Field x = field(object, f.path, xKey);
    const Field y = field(object, f.path, yKey);
    // The object may be absent, but once it is there both coordinates are mandatory. The chain
    // stops at the first fault; x is stored before y is looked at, so after a false the output may
    // be half written.
    return require(x) && readNumber(x, out.x) && require(y) && readNumber(y, out.y);
}

bool LayoutValueReader::readPoint(const Field& f, Vec2& out) const {
    return readVec2(f, "x", "y", out);
}

bool LayoutValueReader::readOptionalPoint(const Field& f, std::optional<Vec2>& out) const {
    if (f.value == nullptr) {
        return true;
    }
    // Read into a local, so the optional is filled only by a complete point and keeps its former
    // state after a fault.
    Vec2 point;
    if (!readPoint(f, point)) {
        return false;
    }
    out = point;
    return true;
}

bool LayoutValueReader::readSize(const Field& f, bool positive, Size& out) const {
    if (f.value == nullptr) {
        return true;
    }
    const Json& object = *f.value;
    if (!expectObject(object, f.path) || !checkFields(object, f.path, {"width", "height"}, {})) {
        return false;
    }
    const Field width = field(object, f.path, "width");
    const Field height = field(object, f.path, "height");
    // Both sides must exist before either is read, because the readers below would accept an
    // absent one and leave its old value in place.
    if (!require(width) || !require(height)) {
        return false;
    }
    if (positive) {
        return readPositive(width, out.width) && readPositive(height, out.height);
    }
    return readNonNegative(width, out.width) && readNonNegative(height, out.height);
}

bool LayoutValueReader::readOptionalSize(const Field& f, std::optional<Size>& out) const {
    if (f.value == nullptr) {
        return true;
    }
    Size size;
    // Passes false for `positive`, so a side of 0 is allowed here.
    if (!readSize(f, false, size)) {
        return false;
    }
    out = size;
    return true;
}

bool LayoutValueReader::readColorChannels(const Json& object, const std::string& path, uint8_t& r,
                                          uint8_t& g, uint8_t& b) const {
    const Field red = field(object, path, "r");
    const Field green = field(object, path, "g");
    const Field blue = field(object, path, "b");
    // Each channel is required just before it is read, since readByte alone would pass over an
    // absent one; the log thus names the first fault in the order r, g, b.
    return require(red) && readByte(red, r) && require(green) && readByte(green, g) &&
           require(blue) && readByte(blue, b);
}

bool LayoutValueReader::readColor3(const Field& f, Color3B& out) const {
    if (f.value == nullptr) {
        return true;
    }
    return expectObject(*f.value, f.path) && checkFields(*f.value, f.path, {"r", "g", "b"}, {}) &&
           readColorChannels(*f.value, f.path, out.r, out.g, out.b);
}

bool LayoutValueReader::readColor4(const Field& f, std::optional<Color4B>& out) const {
    if (f.value == nullptr) {
        return true;
    }
    // Filled channel by channel and copied out only at the end, so a fault in any channel leaves
    // the optional as it was.
    Color4B color;
    if (!expectObject(*f.value, f.path) ||
        !checkFields(*f.value, f.path, {"r", "g", "b", "a"}, {}) ||
        !readColorChannels(*f.value, f.path, color.r, color.g, color.b) ||
        !readByte(field(*f.value, f.path, "a"), color.a)) {
        return false;
    }
    out = color;
    return true;
}

} // namespace engine::detail
