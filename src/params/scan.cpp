/*
 * Scans parameter-file text with one shared read position. The constructor keeps a copy with each
 * CRLF folded to LF. ReadToken and ReadInt skip all whitespace, line ends included, while
 * SkipBlanks, SkipLineEnd and ReadRestOfLine stay within a line, so callers can mix numbers with
 * whole text lines. Peek and ReadChar return -1 at the end.
 */
#include "params/scan.h"

#include <cstdint>
#include <limits>

TextScanner::TextScanner(std::string_view text)
{
    text_.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays and counts as whitespace.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        text_.push_back(text[i]);
    }
}

bool TextScanner::IsSpace(int ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

void TextScanner::SkipSpace()
{
    while (pos_ < text_.size() && IsSpace(static_cast<unsigned char>(text_[pos_])))
        ++pos_;
}

std::string_view TextScanner::ReadToken()
{
    SkipSpace();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(static_cast<unsigned char>(text_[pos_])))
        ++pos_;
    return std::string_view(text_).substr(start, pos_ - start);
}

namespace {

int DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    // 99 is above any base, so a non-digit stops every loop that compares against the base.
    return 99;
}

} // namespace

bool TextScanner::ReadInt(int *value)
{
    SkipSpace();
    const std::size_t start = pos_;
    std::size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
        negative = text_[p] == '-';
        ++p;
    }
    // Without a digit after the optional sign, the position is restored and nothing is consumed.
    if (p >= text_.size() || DigitValue(text_[p]) > 9) {
        pos_ = start;
        return false;
    }

    int base = 10;
    // A leading 0 selects octal, or hex when 0x is followed by a hex digit; "0x" alone reads as
    // octal 0 and leaves the x unread.
    if (text_[p] == '0') {
        if (p + 2 < text_.size() && (text_[p + 1] == 'x' || text_[p + 1] == 'X') &&
            DigitValue(text_[p + 2]) < 16) {
            base = 16;
            p += 2;
        } else {
            base = 8;
        }
    }

    // Accumulate with saturation: anything past the 32-bit range stays at
    // the limit, whatever digits follow.
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int>::max()) + 1;
    int64_t magnitude = 0;
    while (p < text_.size() && DigitValue(text_[p]) < base) {
        magnitude = magnitude * base + DigitValue(text_[p]);
        if (magnitude > kLimit)
            magnitude = kLimit;
        ++p;
    }
    pos_ = p;

    // Saturating at max+1 lets -2147483648 come out exact; positive overflow is clamped, e.g.
    // 3000000000 gives 2147483647.
    int64_t v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<int>::max())
        v = std::numeric_limits<int>::max();
    if (value)
        *value = static_cast<int>(v);
    return true;
}

void TextScanner::SkipBlanks()
{
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
        ++pos_;
}

bool TextScanner::SkipLineEnd()
{
    if (pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
        return true;
    }
    return false;
}

// Returns the line without its LF and steps past the LF, so the next read starts on the following
// line.
std::string_view TextScanner::ReadRestOfLine()
{
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '\n')
        ++pos_;
    const std::string_view line = std::string_view(text_).substr(start, pos_ - start);
    SkipLineEnd();
    return line;
}

int TextScanner::Peek() const
{
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1;
}

int TextScanner::ReadChar()
{
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : -1;
}
