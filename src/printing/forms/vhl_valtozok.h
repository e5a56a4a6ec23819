#pragma once

// The variables of a printed form as they are typed in before its print:
// which rows the entry window makes, the width of their captions, and how
// each value is stored as a print variable.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QFont;
class TDM;

namespace printing::forms {

struct VhlValtozo {
    int kod = 0;
    int var_id = 0;
    QString var_nev;          // the caption
    QString var_type;         // "SZÖVEG", "VALÓS SZÁM", ...
    QString var_variablename; // the name in the pages' placeholders
    QString var_default;
    QStringList var_combo;    // choices, one per line
};

// The variables of a form in position order.
QList<VhlValtozo> Valtozok(TDM& dm, int nyomtatvanyKod);

// The input a variable gets; Nincs: no row at all (an unknown type).
enum class VhlTipus { Nincs, Szoveg, RovidSzoveg, ValosSzam, EgeszSzam, Datum, Lap, UjSor };
VhlTipus Tipus(const QString& varType);
// Row width and height in pixels.
int SorSzelesseg(VhlTipus t, int cimkeSzelesseg);
int SorMagassag(VhlTipus t);

// The widest caption in the font (at least 100 pixels).
int CimkeSzelesseg(const QList<VhlValtozo>& valtozok, const QFont& betu);
// Captions wider than this stop the entry.
inline constexpr int CimkeMaxSzelesseg = 599;
inline const QString CimkeTulHosszu =
    QStringLiteral("Egy vagy több mező megnevezés túl hoszzú, kérem javítsa!");

// The initial value shown: numbers read from the default (0 when it is not
// one, decimal comma or point), a date (today when the default is none).
QString KezdoSzam(const QString& alapertelmezett, bool egesz);
QDate KezdoDatum(const QString& alapertelmezett, const QDate& ma);

// The stored value of a number typed in plain digits with a decimal comma:
// right-aligned in 12 places padded with "_", in groups of three.
QString SzamErtek(const QString& beirt);
// The stored value of a date: "yyyy.MM.dd.".
QString DatumErtek(const QDate& d);

// "Rögzítés": stores every value (as the window gives them, in the
// variables' order) as a print variable named by the variable's name in
// upper case and described by its caption, from the last to the first, so
// that of two variables with one name the earlier one's value stays.
// Variables without an input (new-line rows) store nothing.
void Rogzites(TDM& dm, const QList<VhlValtozo>& valtozok, const QStringList& ertekek);

} // namespace printing::forms
