#pragma once

// The booking's confirmation by mail: the printed booking as a PDF in the
// temporary folder, handed to the desktop's mail program addressed to the
// partner's default contact. The signature of the letter is the
// workstation's setting ([Hotel] of the machine file: AlairasNev,
// AlairasWeboldal, AlairasTelepules).

#include <QtCore/QString>

class TDM;
namespace platform::db {
class Connection;
}

namespace hotel {

// The subject (and the PDF's name) by booking status.
QString foglalasLevelTargy(int statusz);

struct FoglalasLevel {
    QString cimzett;  // the contact's e-mail (empty: none)
    QString nev;      // the contact's name
    QString targy;
    QString fajlNev;  // the PDF's name in the temporary folder
    QString torzs;
};
// What the letter of booking document `fejKod` will be (no file written).
FoglalasLevel foglalasLevel(platform::db::Connection& conn, int fejKod);

// "Visszaigazolás küldése emailban": 1 when handed to the mail program,
// 0 when it was not (the reason shown).
int SendFoglalasEmail(TDM& dm, platform::db::Connection& conn, int fejKod);

} // namespace hotel
