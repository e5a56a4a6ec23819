#pragma once

#include <QtCore/QChar>

namespace platform::rtf {

// Windows code pages as RTF files name them. Unknown pages read as 1252
// (Latin-1 above 0x9F).
QChar decodeByte(int codePage, unsigned char byte);
// The byte of a character in code page 1250; 0 when it has none.
unsigned char encodeCp1250(QChar c);

} // namespace platform::rtf
