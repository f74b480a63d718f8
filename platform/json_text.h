#pragma once
// JSON text for the results scripts and other computers read: strings written so that any
// reader takes them back, and a small reader for the results this program writes itself.
#include "platform/status.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olv::platform {

// A JSON string: quotes, backslashes and control characters escaped; what is not well-formed
// UTF-8 becomes U+FFFD, so that every reader takes the file.
std::string JsonString(std::string_view value);

// One value of a JSON document. Numbers are kept as their text.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text; // a string's value (UTF-8) or a number's digits
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // A member, or a null value when there is none (or this is no object).
    const JsonValue& operator[](const std::string& name) const;
    std::string String() const { return kind == Kind::String ? text : std::string(); }
    long long Integer(long long otherwise) const;
};

// The document, or why it is not one. Nesting deeper than a few levels is refused: the files
// read are results, and another file in their folder must not exhaust the stack.
Result<JsonValue> ParseJson(std::string_view document);

} // namespace olv::platform
