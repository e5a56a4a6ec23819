#pragma once

// Opening a stored file with the desktop's program for it: a copy in a
// private temporary folder of its own, the program waited for, changed
// content written back through the store's rules, the folder removed in
// every case. Nothing here shows a window but the one box of a program that
// handed the file on and returned at once.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace crm {

class FajlTar;
struct FajlSor;

struct MegnyitasEredmeny {
    enum Kimenet {
        Valtozatlan,    // nothing to write back
        Visszairva,     // the changed content is stored
        Elutasitva,     // the change could not be stored: `tartalom` holds it for a copy
        Hiba,           // the file could not be opened: `uzenet` says why
    };
    Kimenet kimenet = Valtozatlan;
    QString uzenet;
    QByteArray tartalom;
    // The name the copy had ("név.kit"), for offering a copy-out.
    QString fajlnev;
};

// The copy's file name: the stored name with anything but letters, digits,
// blanks and "-_.()" made "_" and no leading dot; the extension only when it
// is 1 to 20 letters or digits.
QString masolatNev(const FajlSor& row);

// How long a program may take to come back and still count as one that only
// handed the file to another (ms).
inline constexpr int kAtadoProgramMs = 3000;

// Opens file `kod` under the read right and waits for its program.
MegnyitasEredmeny megnyitas(FajlTar& tar, int kod);

// Writes `content` to `path` whole or not at all; the reason on failure.
bool masolatIrasa(const QString& path, const QByteArray& content, QString* error = nullptr);

} // namespace crm
