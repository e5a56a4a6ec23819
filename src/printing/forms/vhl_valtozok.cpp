/*
 * Loads the variables of one form from doc_var, turns a type name into a kind of input with its
 * row size and starting text, and stores the typed values as print variables. Tipus links the
 * steps: both the row sizes and the storing depend on the kind it returns, so an unknown type name
 * gives a row of zero size and stores nothing. Values reach Rogzites as a plain list matched by
 * position, so they must keep the order in which Valtozok read the variables.
 */
#include "printing/forms/vhl_valtozok.h"

#include <algorithm>

#include <QtGui/QFontMetrics>

#include "data/dm_connection.h"
#include "data/print_support.h"
#include "data/ini_funct_numbers.h"
#include "platform/db/connection.h"
#include "platform/db/row_reader.h"

namespace printing::forms {

QList<VhlValtozo> Valtozok(TDM& dm, int nyomtatvanyKod)
{
    const auto r = mainConnectionOf(dm).exec(
        QStringLiteral("SELECT kod, var_id, COALESCE(var_nev, '') AS var_nev, COALESCE(var_type, '') AS var_type, "
                       "COALESCE(var_variablename, '') AS var_variablename, "
                       "COALESCE(var_default, '') AS var_default, COALESCE(var_combo, '') AS var_combo "
                       "FROM doc_var WHERE fej_kod = $1::integer ORDER BY var_id, kod"),
        {nyomtatvanyKod});
    const int combo = r.requireColumn(QStringLiteral("var_combo"));
    using V = VhlValtozo;
    return platform::db::readRows<V>(
        r,
        {{"kod", &V::kod}, {"var_id", &V::var_id}, {"var_nev", &V::var_nev}, {"var_type", &V::var_type},
         {"var_variablename", &V::var_variablename}, {"var_default", &V::var_default}},
        [&](V& v, int i) {
            QString sorok = r.asString(i, combo);
            // Without this a choice saved with Windows line ends would keep a trailing carriage
            // return.
            sorok.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            for (const QString& s : sorok.split(u'\n'))
                if (!s.isEmpty()) v.var_combo << s;
        });
}

VhlTipus Tipus(const QString& varType)
{
    // Blanks around the name and its case do not matter: " lap " is read as LAP.
    const QString t = varType.trimmed().toUpper();
    if (t == QStringLiteral("SZÖVEG")) return VhlTipus::Szoveg;
    if (t == QStringLiteral("R.SZÖVEG")) return VhlTipus::RovidSzoveg;
    if (t == QStringLiteral("VALÓS SZÁM")) return VhlTipus::ValosSzam;
    if (t == QStringLiteral("EGÉSZ SZÁM")) return VhlTipus::EgeszSzam;
    if (t == QStringLiteral("DÁTUM")) return VhlTipus::Datum;
    if (t == QStringLiteral("LAP")) return VhlTipus::Lap;
    if (t == QStringLiteral("ÚJ SOR")) return VhlTipus::UjSor;
    return VhlTipus::Nincs;
}

int SorSzelesseg(VhlTipus t, int cimkeSzelesseg)
{
    switch (t) {
    case VhlTipus::Szoveg:
    case VhlTipus::Lap:
    case VhlTipus::UjSor: return 768;
    case VhlTipus::Nincs: return 0;
    // The short inputs need the caption width plus 120 pixels, so 220 at the smallest caption
    // width of 100.
    default: return cimkeSzelesseg + 120;
    }
}

int SorMagassag(VhlTipus t)
{
    switch (t) {
    case VhlTipus::Lap: return 100;
    case VhlTipus::UjSor: return 1;
    case VhlTipus::Nincs: return 0;
    default: return 23;
    }
}

int CimkeSzelesseg(const QList<VhlValtozo>& valtozok, const QFont& betu)
{
    const QFontMetrics fm(betu);
    int w = 100;
    for (const VhlValtozo& v : valtozok)
        w = std::max(w, fm.horizontalAdvance(v.var_nev));
    return w;
}

QString KezdoSzam(const QString& alapertelmezett, bool egesz)
{
    QString s = alapertelmezett.trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    if (egesz) {
        const qlonglong n = s.toLongLong(&ok);
        return ok ? QString::number(n) : QStringLiteral("0");
    }
    const double d = s.toDouble(&ok);
    if (!ok) return QStringLiteral("0,00");
    return QString::number(d, 'f', 2).replace(u'.', u',');
}

QDate KezdoDatum(const QString& alapertelmezett, const QDate& ma)
{
    for (const char* minta : {"yyyy.MM.dd.", "yyyy.MM.dd", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(alapertelmezett.trimmed(), QString::fromLatin1(minta));
        if (d.isValid()) return d;
    }
    return ma;
}

QString SzamErtek(const QString& beirt) { return IniFunct::FormatDigits12(beirt); }

QString DatumErtek(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }

void Rogzites(TDM& dm, const QList<VhlValtozo>& valtozok, const QStringList& ertekek)
{
    // The shorter list sets the start: with five variables and three values the walk begins at
    // index 2.
    for (qsizetype i = std::min(valtozok.size(), ertekek.size()) - 1; i >= 0; --i) {
        const VhlValtozo& v = valtozok.at(i);
        const VhlTipus t = Tipus(v.var_type);
        // A skipped variable still takes a place in ertekek, because one index serves both lists.
        if (t == VhlTipus::Nincs || t == VhlTipus::UjSor) continue;
        printSupportOf(dm).SetPrintVariable(v.var_variablename.toUpper(), ertekek.at(i), v.var_nev);
    }
}

} // namespace printing::forms
