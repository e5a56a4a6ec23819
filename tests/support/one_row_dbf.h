#pragma once

// The smallest dBase III table the desktop-table import reads: one text
// column NEV C(20) and one row, written byte by byte (no library needed).

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

namespace testsupport {

// `nev` as the file stores it (CP852), at most 20 bytes; false when the
// file cannot be written.
inline bool writeOneRowDbf(const QString& path, const QByteArray& nev)
{
    QByteArray h(32, '\0');
    h[0] = 0x03;
    h[4] = 1;
    h[8] = char(32 + 32 + 1);
    h[10] = char(21);
    h[29] = 0x64;
    QByteArray f(32, '\0');
    f.replace(0, 3, "NEV");
    f[11] = 'C';
    f[16] = 20;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(h + f + QByteArray(1, '\x0d') + ' ' + nev.left(20).leftJustified(20, ' ') + QByteArray(1, '\x1a'));
    return file.error() == QFileDevice::NoError;
}

} // namespace testsupport
