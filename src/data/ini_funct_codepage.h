#pragma once

// The 8-bit code pages of files other programs read: Windows-1250 (the
// Hungarian ANSI code page) and code page 852 (the Hungarian OEM code page).
// Conversions keep one byte per character: a character the code page lacks
// becomes '?', so fixed-width records keep their widths.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace IniFunct {

QByteArray ToCp1250(const QString& text);
// The text in Windows-1250 added at the end of `out` (as ToCp1250).
void AppendCp1250(QByteArray& out, QStringView text);
QString FromCp1250(const QByteArray& bytes);

QByteArray ToCp852(const QString& text);
// The text in code page 852 added at the end of `out` (as ToCp852).
void AppendCp852(QByteArray& out, QStringView text);
QString FromCp852(const QByteArray& bytes);

// The text in the OEM code page (852), one byte per character.
QByteArray AnsiToOem(const QString& text);

} // namespace IniFunct
