// A bounded scanner over the bytes of a text file, with the reading rules of
// the parameter file: whitespace-separated words and C-style integers.
//
// The scanner owns a copy of the text with every CR LF turned into LF (the
// file is a text file with Windows line ends), and never reads outside it.
// Words are handed out as views into that copy, so no word is ever copied
// into a buffer of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TextScanner {
public:
    explicit TextScanner(std::string_view text);

    // Skips white space (blank, tab, line feed, carriage return, vertical tab,
    // form feed) and returns the following run of non-white characters; an
    // empty view at the end of the text.
    std::string_view ReadToken();

    // Skips white space, then reads an integer the way a C "%i" conversion
    // does: an optional sign, then "0x"/"0X" and hexadecimal digits, or a
    // leading 0 and octal digits, or decimal digits; the longest valid prefix
    // is taken ("08" reads 0 and leaves "8"; "0x" without a hex digit reads 0
    // and leaves "x"). Values beyond the 32-bit range saturate. When no number
    // starts here, returns false and leaves the position at the start of the
    // offending text (after the white space), so the next token is that text.
    bool ReadInt(int *value);

    // Skips blanks and tabs (not line ends).
    void SkipBlanks();
    // When the next character is a line feed, consumes it and returns true.
    bool SkipLineEnd();
    // The rest of the current line (without its line feed), consumed together
    // with the line feed.
    std::string_view ReadRestOfLine();
    // The next character without consuming it; -1 at the end.
    int Peek() const;
    // Consumes and returns the next character; -1 at the end.
    int ReadChar();

    bool AtEnd() const { return pos_ >= text_.size(); }
    std::size_t Position() const { return pos_; }

    static bool IsSpace(int ch);

private:
    void SkipSpace();

    std::string text_;
    std::size_t pos_ = 0;
};
