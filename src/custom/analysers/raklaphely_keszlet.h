#pragma once

// The stock of one warehouse at a date by pallet place. A pallet place is
// the serial identifier of an item's units in the warehouse, written as a
// letter and three numbers separated by "/"; the list can be narrowed to a
// place or a group of places by typing the start of the identifier. No
// window here.

#include <memory>

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "analyses/lista_alap.h"
#include "platform/core/edit_mask.h"

namespace custom {

// " TELJESSÉG ".
enum class RaklapTeljesseg { CsakKeszlettel = 0, Minden = 1 };
// " Lista sorrend ": name, name lines 2, 3, 4, pallet place.
enum class RaklapSorrend { Megnevezes = 0, Sor2 = 1, Sor3 = 2, Sor4 = 3, Raklaphely = 4 };

struct RaklapSzuro {
    int raktarKod = 0;
    QDate datum;
    RaklapTeljesseg teljesseg = RaklapTeljesseg::CsakKeszlettel;
    QString raklaphely; // the box's text
    int tetelKod = 0;   // 0: every item
    RaklapSorrend sorrend = RaklapSorrend::Megnevezes;
};

// The pallet-place box's mask ">L/99/9/9;1;_": its "/" is the place's own
// separator, read with settings of the box's own, so nothing else in the
// program changes its date separator.
platform::EditMask raklaphelyMaszk();

// The LIKE pattern of the box's text: trimmed, trailing "/" dropped (and
// trimmed again), the wildcards of the text taken literally, then "%".
QString raklaphelyMinta(const QString& szoveg);

// The warehouse the list is made for: the user's own when bound to one, else
// the lowest warehouse code; 0 when there is none.
int raklapRaktar(platform::db::Connection& db);

analyses::SqlSzoveg raklaphelyStatement(const RaklapSzuro& sz);

// The names the report's filter line shows.
struct RaklapNevek {
    QString teljesseg, sorrend, tetel;
};
QString raklapSzuroSor(const RaklapSzuro& sz, const RaklapNevek& n);

// The list and its report ("Leltár lista", list-report number 18).
class RaklaphelyLista : public analyses::EgyLekerdezesLista {
public:
    explicit RaklaphelyLista(platform::db::Connection* conn);

    TZReadOnlyQuery& KeszletZReadOnlyQuery() { return m_query; }
    static int reportNumber() { return 18; }
    // The captions of the name lines 2 to 4.
    void setNevsorok(const QStringList& sor234);
    // Refuses (platform::UserError) warehouse 0; opens the list and
    // captions the report.
    void run(const RaklapSzuro& sz, const RaklapNevek& n);
};

// The completeness and order captions.
const QStringList& raklapTeljessegFeliratok();
// "Megnevezés", the three name-line names given, "Raklaphely".
QStringList raklapSorrendFeliratok(const QStringList& nevsor234);

} // namespace custom
