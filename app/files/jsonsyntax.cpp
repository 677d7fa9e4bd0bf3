// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/files/jsonsyntax.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace app::jsonsyntax {

namespace {

// The UTF-8 byte-order mark. run, faultAt and isObject each skip it only at the very start of the
// text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 sequence that starts at `text[i]` and its code point, or 0 where
// none starts there (a stray continuation byte, an overlong form, a surrogate, beyond
// U+10FFFF, or a sequence cut short).
struct Decoded {
    std::size_t length = 0;
    char32_t code = 0;
};
// Precondition: i < text.size(). The lead byte picks the length: 110xxxxx gives 2, 1110xxxx gives
// 3, 11110xxx gives 4, and 10xxxxxx or 11111xxx give 0. For example, C3 A9 gives length 2, code
// 0x03, then (0x03<<6)|0x29 = 0xE9, which is at least 0x80, so U+00E9. C0 80 decodes to 0, which
// is below 0x80, and is refused as overlong.
Decoded decodeAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return {1, lead};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (i + length > text.size())
        return {};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {length, code};
}

class Checker {
public:
    explicit Checker(std::string_view text) : text_(text) {}

    std::optional<Fault> run() {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            pos_ = kByteOrderMark.size();
        // Encoding first: a fault of the text's bytes is named as such, not as whatever
        // character the grammar would have stumbled on.
        for (std::size_t i = pos_; i < text_.size();) {
            // A NUL byte is reported as NotText before any UTF-8 check, even though it is valid
            // UTF-8.
            if (text_[i] == '\0')
                return faultAt(i, Fault::Kind::NotText);
            const Decoded d = decodeAt(text_, i);
            if (d.length == 0)
                return faultAt(i, Fault::Kind::NotUtf8);
            i += d.length;
        }
        skipSpace();
        // On false, value has already stored the fault through fail. After the one value, only
        // whitespace may follow.
        if (!value(0))
            return fault_;
        skipSpace();
        if (pos_ < text_.size())
            return faultAt(pos_, Fault::Kind::ExtraContent);
        return std::nullopt;
    }

private:
    bool fail(std::size_t at, Fault::Kind kind) {
        fault_ = faultAt(at, kind);
        return false;
    }

    // Each '\n' before `at` adds one to Fault's starting line. Each lead byte between the line's
    // start and `at` adds one to its column, so "aé" (three bytes) adds two.
    Fault faultAt(std::size_t at, Fault::Kind kind) const {
        Fault f;
        f.kind = kind;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++f.line;
                lineStart = i + 1;
            }
        }
        // Columns in characters: every byte that starts a character counts; a byte-order
        // mark is no character the reader sees.
        if (lineStart == 0 && text_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            lineStart = kByteOrderMark.size();
        for (std::size_t i = lineStart; i < at && i < text_.size(); ++i)
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80)
                ++f.column;
        if (at < text_.size()) {
            const Decoded d = decodeAt(text_, at);
            // The character is the code point where a valid sequence starts at `at`, otherwise the
            // raw byte. At the end of the text it keeps Fault's default.
            f.character = d.length != 0 ? d.code : static_cast<unsigned char>(text_[at]);
        }
        return f;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    // Only JSON's four whitespace characters are skipped.
    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos_;
    }

    bool unexpected() {
        return fail(pos_, atEnd() ? Fault::Kind::UnexpectedEnd : Fault::Kind::UnexpectedCharacter);
    }

    // depth counts the containers around this value. Literals are matched letter by letter, so
    // "tru" at the end gives UnexpectedEnd, and "trux" gives UnexpectedCharacter at the x.
    bool value(int depth) {
        if (atEnd())
            return unexpected();
        switch (peek()) {
        case '{':
            return container(depth, '}', true);
        case '[':
            return container(depth, ']', false);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                return number();
            return unexpected();
        }
    }

    bool literal(std::string_view word) {
        for (const char c : word) {
            if (atEnd() || peek() != c)
                return unexpected();
            ++pos_;
        }
        return true;
    }

    // An object ({"key": value, ...}) or an array ([value, ...]).
    bool container(int depth, char close, bool object) {
        // The check comes before the bracket is taken, and the top-level value has depth 0. So
        // MaxDepth nested containers pass, and one more fails at its own bracket.
        if (depth + 1 > MaxDepth)
            return fail(pos_, Fault::Kind::TooDeep);
        ++pos_;
        skipSpace();
        if (!atEnd() && peek() == close) {
            ++pos_;
            return true;
        }
        for (;;) {
            if (object) {
                if (atEnd() || peek() != '"')
                    return unexpected();
                if (!string())
                    return false;
                skipSpace();
                if (atEnd() || peek() != ':')
                    return unexpected();
                ++pos_;
                skipSpace();
            }
            if (!value(depth + 1))
                return false;
            skipSpace();
            if (atEnd())
                return unexpected();
            if (peek() == close) {
                ++pos_;
                return true;
            }
            if (peek() != ',')
                return unexpected();
            const std::size_t comma = pos_;
            ++pos_;
            skipSpace();
            // A trailing comma is reported at the comma, not at the closing bracket; in "[1,]"
            // that is byte 2.
            if (!atEnd() && peek() == close)
                return fail(comma, Fault::Kind::TrailingComma);
        }
    }

    bool string() {
        ++pos_; // the opening quote
        while (!atEnd()) {
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                const std::size_t escape = pos_;
                ++pos_;
                if (atEnd())
                    return unexpected();
                const char e = peek();
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k) {
                        ++pos_;
                        if (atEnd())
                            return unexpected();
                        if (!std::isxdigit(static_cast<unsigned char>(peek())))
                            return fail(escape, Fault::Kind::BadEscape);
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return fail(escape, Fault::Kind::BadEscape);
                }
            }
            ++pos_;
        }
        // Text that ends before the closing quote gives UnexpectedEnd.
        return unexpected();
    }

    bool digits() {
        if (atEnd() || peek() < '0' || peek() > '9')
            return unexpected();
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++pos_;
        return true;
    }

    bool number() {
        const std::size_t start = pos_;
        if (peek() == '-')
            ++pos_;
        // A zero followed by a digit is refused at the zero, so "-012" fails at byte 1, while "0"
        // and "0.5" pass.
        if (!atEnd() && peek() == '0' && pos_ + 1 < text_.size() && text_[pos_ + 1] >= '0' &&
            text_[pos_ + 1] <= '9')
            return fail(pos_, Fault::Kind::LeadingZero);
        if (!digits())
            return false;
        if (!atEnd() && peek() == '.') {
            ++pos_;
            if (!digits())
                return false;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++pos_;
            if (!atEnd() && (peek() == '+' || peek() == '-'))
                ++pos_;
            if (!digits())
                return false;
        }
        // Qt's reader refuses what a double cannot hold, too large or too small; say so here,
        // where the number is. (from_chars, not strtod: the program runs under the user's
        // numeric locale.)
        double v = 0;
        // By now the grammar has accepted the span, so only range is left to check. For example,
        // "1e400" fails at the number's first byte.
        if (std::from_chars(text_.data() + start, text_.data() + pos_, v).ec ==
            std::errc::result_out_of_range)
            return fail(start, Fault::Kind::NumberOutOfRange);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    Fault fault_;
};

} // namespace

// Nothing means the whole text is one well-formed JSON value, optionally after a byte-order mark.
std::optional<Fault> check(std::string_view text) {
    return Checker(text).run();
}

// Checks only that the first non-space character after any byte-order mark is '{'. Empty or
// all-whitespace text gives false, and the rest is not checked.
bool isObject(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

} // namespace app::jsonsyntax
