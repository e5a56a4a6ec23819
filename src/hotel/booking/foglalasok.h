#pragma once

// "Foglalási lapok nyilvántartása" without its window: the bookings list
// (documents of the booking kind with their partner, stay, status and the
// invoice made from them) built from the filters, the lines of the current
// booking, the delete, and the printed list. Every value of a filter goes
// into the statement as a bound parameter; the sort column comes from a
// fixed list.


#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "data/z_query.h"

class TDM;

namespace hotel {

// The status names of a booking (0 also for a document without booking row).
QString statuszSzoveg(int statusz);
// The number a number filter looks for: year + "/" + seven digits.
QString foglalasSzamKeresett(int ev, const QString& szam);

struct FoglalasSzuro {
    // "Érintett időszak (szobák fogl. időszaka)" (else "Foglalás kelte").
    bool erintettIdoszak = true;
    QDate datum1, datum2;
    int partnerKod = 0;
    QString partnerNev; // shown and printed with the filter
    QString hivszam;    // "Megr. száma:"
    QString megjegyzes; // "Megjegyzés:"
    int ev = 0;         // "Azonosító szám:" year
    QString szam;       // and number
    bool csakTeljesultek = false;
};

// The live invoice made from booking document `fejKod` (neither cancelled
// nor a cancelling document): its number, empty when there is none.
QString foglalasSzamlaja(TDM& dm, int fejKod);

class Foglalasok {
public:
    explicit Foglalasok(TDM& dm);
    ~Foglalasok();
    Foglalasok(const Foglalasok&) = delete;
    Foglalasok& operator=(const Foglalasok&) = delete;

    FoglalasSzuro szuro;
    // The sort column (one of rendezhetoMezok(), optionally prefixed with
    // "deviza_nev, ") and its direction.
    QString rendezes = QStringLiteral("bizonylatszam");
    bool csokkeno = true;
    static const QStringList& rendezhetoMezok();
    // A click on a column title: the same column flips the direction,
    // another keeps it. False for a column the list cannot sort by.
    bool rendezesOszlop(const QString& mezo);

    // The list and the lines of its current row.
    TZQuery Lista;
    TZQuery Tetelek;

    // The window's show: the cached look-ups re-read on next use, the typed
    // filters and "Csak Teljesültek" cleared, the number sort descending,
    // the list read.
    void FormShow();
    // "Szűrési feltételek törlése": partner, order reference, note and
    // number (not the dates, their choice or "Csak Teljesültek").
    void szuresTorles();
    // Fills the template's lines and parameters from the filters (the
    // number filter also sets the dates to its year).
    void listaEpites();
    // Re-opens the list and returns to the row with the same key.
    void Frissites();
    // Re-reads the lines of the list's current row.
    void tetelekFrissitese();
    // The key of the list's current row (0: none).
    int aktualisKod() const;

    // The booking of a document (0: none, the sheet opens a new one).
    int foglalasKod(int fejKod);

    // "Törlés" of booking document `fejKod` in one transaction: refused
    // (platform::UserError) to a user who is neither its creator nor a
    // superuser (read on the locked row and from the database), and when an
    // invoice was made from it that is still live; otherwise the document is marked deleted (number kept) and its
    // hotel rows go. The audit row after the commit.
    void Torles(int fejKod);

    // Whether a listed document's currency is other than HUF.
    bool vanDeviza();
    // The filter line of the printed list.
    QString szuroSzoveg() const;

    TDM& dm() const { return m_dm; }
    // The data module's main connection, for the list's own reads.
    platform::db::Connection& connection() const;

private:
    TDM& m_dm;
};

// The refusal of a booking's delete to a user who neither made it nor is a
// superuser.
QString foglalasTorlesJogSzoveg();

} // namespace hotel
