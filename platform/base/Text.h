// Fixed-width, blank-padded UTF-8 text as stored in record images.
#pragma once

#include <QString>
#include <cstddef>

namespace dlv {

// Reads `size` bytes of blank-padded UTF-8; trailing blanks (and NULs) are cut.
QString readFixedText(const char* p, std::size_t size);
// Writes `text` blank-padded into `size` bytes. Never cuts inside a character; returns false when
// the text had to be shortened to fit.
bool writeFixedText(char* p, std::size_t size, const QString& text);
// How many UTF-8 bytes `text` takes once trailing blanks are cut.
std::size_t utf8Size(const QString& text);
// Cuts `text` so that its UTF-8 form fits into `bytes`, never inside a character or a grapheme
// cluster (a letter with its accents, an emoji sequence).
QString fitUtf8(const QString& text, std::size_t bytes);
// The length (in UTF-16 units) of the longest start of `text` that ends on a grapheme cluster
// boundary and holds at most `maxUnits` UTF-16 units and `maxBytes` UTF-8 bytes (0: no limit).
qsizetype graphemePrefix(const QString& text, qsizetype maxUnits, std::size_t maxBytes);
// Text compare that ignores trailing blanks and case (Unicode case folding).
int compareNoCase(const QString& a, const QString& b);
QString rtrimmed(const QString& s);
QString caseFolded(const QString& s);

} // namespace dlv
