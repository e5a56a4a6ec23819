#pragma once

// Shelving a picking document: finding it by its number, its lines with the
// quantity already on shelves, each line's shelf rows replaced at once, and
// the turning of a fully shelved picking document into its final document.

#include <optional>

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/decimal/decimal.h"

class TDM;

namespace planning::shelves {

// What a typed picking number found.
struct KomissioKereses {
    QString szam;           // the number looked for (completed when typed as a number)
    bool vanElo = false;    // some live document bears it
    int kod = 0;            // the picking document (kind 101, 104 or 105); 0: none
    int fajta = 0;
};

struct KomissioTetel {
    int rmKod = 0;
    int tetelKod = 0;
    QString nev, sor2, sor3, sor4, vonalkod;
    platform::Decimal mennyiseg;
    std::optional<platform::Decimal> polcon; // empty: no shelf row
    // Fully shelved: the rows add up to the quantity exactly.
    bool teljes() const { return polcon && *polcon == mennyiseg; }
};

struct KomissioPolcSor {
    QString polcCim;
    platform::Decimal mennyiseg;
};

struct KomissioAktivalas {
    bool siker = false;
    bool nyomtatas = false; // print the final document (not for a picking receipt)
    QString uzenet;         // the refusal to show (empty on success)
    QString cim;
};

class KomissioPolcozas {
public:
    explicit KomissioPolcozas(TDM& dm);

    // A text that is a non-zero whole number becomes a full document number:
    // zeros in front until it is longer than six characters, after the letter
    // prefix, the year and "/"; any other text stays as typed.
    static QString bizonylatszam(const QString& text, const QString& betujel, int ev);

    // Looks the typed number up among the live documents.
    KomissioKereses keres(const QString& text);

    // The lines of the document with their shelved quantity, as the database
    // returns them.
    QList<KomissioTetel> tetelek(int fejKod);
    // Lines not fully shelved (0: the document may be turned).
    int hianyos(int fejKod);
    // The first line whose quantity and shelved quantity differ as whole
    // numbers (-1: none).
    static int elsoHianyos(const QList<KomissioTetel>& sorok);
    // The first line whose item barcode is exactly the text (-1: none).
    static int vonalkodSor(const QList<KomissioTetel>& sorok, const QString& vonalkod);

    // The stored shelf rows of a line.
    QList<KomissioPolcSor> polcSorok(int rmKod);

    // Replaces the line's shelf rows in one transaction. A sum that is
    // neither the line's quantity nor 0 is refused with "Nem egyezik a
    // mennyiség" and nothing is written; so is a line whose document is no
    // longer a picking document. Gives the refusal (empty: saved).
    QString mentes(int rmKod, const QList<KomissioPolcSor>& sorok);

    // Turns the picking document into its final document; the user must see
    // the window's menu item.
    KomissioAktivalas aktivalas(int fejKod);

    static QString menuPont() { return QStringLiteral("emailkldsteszt1"); }

private:
    TDM& m_dm;
};

} // namespace planning::shelves
