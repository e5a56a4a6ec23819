#pragma once

// What the registers' windows read besides their lists: the rows of the
// printed document list, the settings and names a window shows. The windows
// call these; no SQL text lives in a window.

#include <optional>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/db/result.h"

class TDM;

namespace platform::db {
class Connection;
}

namespace documents::registers {

// The listed documents (keys in list order) for the printed list, documents
// taken over from older systems left out; `devizaCsoport` is set when a
// listed document is not in forint, and the rows then come currency first.
platform::db::Result listazasSorai(TDM& dm, const QList<int>& kodok, bool& devizaCsoport);

// The name of item `kod` (empty when there is none).
QString tetelNev(TDM& dm, int kod);

// The project swap's datasets: the document (:kod) and its lines (:kod).
QStringList projektCsereFejSql();
QStringList projektCsereTetelSql();
// Inside the caller's transaction: locks document `kod` and its lines and
// tells whether any line has been invoiced.
bool szamlazottZarolva(platform::db::Connection& conn, int kod);

// The main documents window's settings of the logged user and the firm.
struct FoBizonylatBeallitas {
    bool kizarolagos = false; // works in an exclusive warehouse
    int kizarolagosKod = 0;
    bool fo = false;          // the firm's settings were there
    bool projektkezeles = false;
    QStringList nevsorCimek;  // the titles of the item's name lines 2 to 4
};
FoBizonylatBeallitas foBizonylatBeallitas(TDM& dm);

// The names the filters of the main documents window show for a key (empty
// for 0 or a key not found).
enum class SzuroNev { Raktar, Partner, Fizetesmod, Uzletkoto };
QString szuroNev(TDM& dm, SzuroNev mi, int kod);

// A movement type as the movement-type filter takes it.
struct SzuroMozgasnem {
    QString nev;
    int forrasRaktar = 0;
    int celRaktar = 0;
    int tipus = 0;
};
std::optional<SzuroMozgasnem> szuroMozgasnem(TDM& dm, int kod);

// The selling-price review after a goods receipt: its datasets' statements
// (the receipt's lines by :kod, an item by :kod, its unit prices by
// :Tetel_kod), the user's right to the item master and the receipt's stock
// number.
namespace egysegarEllenorzoSql {
QStringList bevetSorai();
QStringList tetel();
QStringList egysegarak();
bool tetelJog(TDM& dm);
QString raktariSzam(TDM& dm, int kod);
} // namespace egysegarEllenorzoSql

} // namespace documents::registers
