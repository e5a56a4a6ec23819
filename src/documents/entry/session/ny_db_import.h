#pragma once

// "NY.DB import": lines read from the dBase file "NY.dbf" of the user's data
// folder. Columns: `keszlet` (quantity, required), `kod` (item key), `ertek`
// (net line value), `sor2` / `sor3` (the item's second or third name, used
// when there is no `kod` column) and `egy_azon` (a serial identifier). The
// file is read and checked whole before any line is made: a missing or
// malformed file adds nothing.

#include <optional>
#include <stdexcept>

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

namespace documents::entry {

class DocumentSession;

// A file that cannot be read: the reason, in the user's words.
class NyDbHiba : public std::runtime_error {
public:
    explicit NyDbHiba(const QString& ok) : std::runtime_error(ok.toStdString()), m_ok(ok) {}
    const QString& ok() const { return m_ok; }

private:
    QString m_ok;
};

struct NyDbSor {
    int kod = 0;
    platform::Decimal keszlet;
    platform::Decimal ertek;
    QString nev;      // the value of `sor2`, else of `sor3`
    QString egyAzon;
};

struct NyDbFajl {
    bool vanKod = false;
    bool vanErtek = false;
    // The column the name look-up reads ("sor2" or "sor3"); empty: none.
    QString nevOszlop;
    bool vanEgyAzon = false;
    QString kodlap;          // the code page its texts were read in (iconv's name)
    QList<NyDbSor> sorok;    // in the file's order, deleted records left out
};

// "NY.dbf" in the user's data folder.
QString nyDbUtvonal();
// The file read whole, its texts in the code page it declares (its
// language driver byte or its .cpg file; code page 852 when it declares
// none), its numbers read exactly from their text. Throws NyDbHiba.
NyDbFajl olvasNyDb(const QString& utvonal);
// The iconv name of a code page as shapelib reports it ("LDID/100",
// "1250", "CP852", ...); empty for one it does not know.
QString nyDbKodlap(const QString& shapelibKodlap);

// The action: asks first (anything but Yes leaves the document alone),
// then adds the file's lines from its last row to its first: rows without
// quantity, without an item, or of an item of kind 0, 7, 8 or 9 are left
// out, and so is a line whose item the line fill refuses. A file that cannot
// be read, or a failure while adding, shows "betöltési hiba (" + the reason +
// ")"; the lines added before a failure stay. True when the file was read
// through to its first row.
bool NyDbImport(DocumentSession& s, const QString& utvonal = nyDbUtvonal());

} // namespace documents::entry
