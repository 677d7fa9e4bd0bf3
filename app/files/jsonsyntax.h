// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app::jsonsyntax {

// What is wrong with a text that should be JSON, found where a reader of the file would
// look for it: Qt's parser reports where it gave up, often well past the fault, and only by
// byte offset, so a file with a stray quote or a trailing comma read as "cut short".
struct Fault {
    enum class Kind {
        NotText,             // NUL bytes: a picture, or text in UTF-16
        NotUtf8,             // a byte sequence that is no UTF-8
        UnexpectedEnd,       // the text stops inside a value
        UnexpectedCharacter, // `character` where no value, comma or bracket may stand
        LeadingZero,         // a number such as 007
        TrailingComma,       // a comma right before a closing bracket
        BadEscape,           // a backslash not followed by a valid escape
        NumberOutOfRange,    // too large or too small for a double
        TooDeep,             // more nested brackets than any session needs
        ExtraContent,        // more after the document's end
    };
    Kind kind = Kind::UnexpectedCharacter;
    int line = 1;   // from 1
    int column = 1; // from 1, in characters (code points), not bytes
    char32_t character = 0;
};

// The nesting no session file comes near; it also bounds the checker's own recursion.
inline constexpr int MaxDepth = 64;

// The first fault of `text` as JSON (RFC 8259), or none. As lenient as Qt's reader where
// the standard is stricter than a hand-edited file needs: a UTF-8 byte-order mark at the
// start, and control characters inside quoted texts.
std::optional<Fault> check(std::string_view text);

// Whether `text` is a JSON object at its top level (after check() found no fault).
bool isObject(std::string_view text);

} // namespace app::jsonsyntax
