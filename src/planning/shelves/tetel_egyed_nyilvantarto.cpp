/*
 * Lists the units of one item and builds the matching heading. In both, a non-zero rmKod selects
 * the units of that document line, and zero selects the stock of the warehouse. The two queries
 * give their columns the same names, so one mapping reads either result. The object keeps only a
 * reference to the data module, which therefore has to outlive it.
 */
#include "planning/shelves/tetel_egyed_nyilvantarto.h"

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/dm_info_records.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/row_reader.h"

namespace planning::shelves {

namespace {

// These names run parallel to the titles in cimek(), so an entry added or moved here needs the
// same change there. They are also the accepted sort columns, so each has to be an output column
// of the query in sorok().
const char* const kOszlopok[] = {"egyedi_azonosito", "szabad", "gyartas_datum", "muszak",
                                 "minosites", "megjegyzes", "letrejott", "modosult"};

} // namespace

EgyedNyilvantarto::EgyedNyilvantarto(TDM& dm)
    : m_dm(dm)
{
}

QStringList EgyedNyilvantarto::oszlopok()
{
    QStringList out;
    for (const char* o : kOszlopok) out << QString::fromLatin1(o);
    return out;
}

QStringList EgyedNyilvantarto::cimek()
{
    return {QStringLiteral("Egyedi azonosító"), QStringLiteral("Szabad készlet"), QStringLiteral("Gyártás dátuma"),
            QStringLiteral("Műszak"), QStringLiteral("Minősítés"), QStringLiteral("Megjegyzés"),
            QStringLiteral("Létrejött (bejegyzés)"), QStringLiteral("Utoljára módosult (bejegyzés)")};
}

// The item is $1 in both queries, and $2 is either the line or the warehouse. When rmKod is given,
// raktarKod plays no part.
QList<EgyedNyilvantartoSor> EgyedNyilvantarto::sorok(const EgyedNyilvantartoKeres& k)
{
    // The sort column only from the list; anything else sorts by the shift.
    const QString rend = oszlopok().contains(k.rendezes) ? k.rendezes : QStringLiteral("muszak");
    // %1 takes the expression for the free quantity and %2 the table that links the unit to the
    // line or the warehouse. The two timestamps come from that link row, not from the unit's own
    // record.
    const QString oszlopok = QStringLiteral(
        "%1 AS szabad, %2.letrejott, %2.modosult, tetel_egyedi.kod AS egyedi_azonosito_kod, tetel_egyedi.egyedi_azonosito, "
        "tetel_egyedi.gyartas_datum, coalesce(tetel_egyedi.muszak, '') AS muszak, "
        "coalesce(tetel_egyedi.minosites, '') AS minosites, coalesce(tetel_egyedi.megjegyzes, '') AS megjegyzes ");
    QString sql;
    QVariantList params{k.tetelKod};
    if (k.rmKod != 0) {
        // Free here means not yet invoiced: 10 on the line with 4 invoiced gives 6, and a null
        // invoiced quantity counts as 0. The join to raktar_mozgas is there for the item check, so
        // a line of another item gives no rows.
        sql = QStringLiteral("SELECT ")
            + oszlopok.arg(QStringLiteral("raktar_mozgas_egyedi.mennyiseg - coalesce(raktar_mozgas_egyedi.mennyiseg_szamlazva, 0)"),
                           QStringLiteral("raktar_mozgas_egyedi"))
            + QStringLiteral("FROM raktar_mozgas_egyedi JOIN tetel_egyedi ON raktar_mozgas_egyedi.egyedi_azonosito_kod = "
                             "tetel_egyedi.kod JOIN raktar_mozgas ON raktar_mozgas_egyedi.rm_kod = raktar_mozgas.kod "
                             "WHERE raktar_mozgas.tetel_kod = $1 AND raktar_mozgas_egyedi.rm_kod = $2");
        params << k.rmKod;
    } else {
        sql = QStringLiteral("SELECT ") + oszlopok.arg(QStringLiteral("tetel_raktar_egyedi.szabad"), QStringLiteral("tetel_raktar_egyedi"))
            + QStringLiteral("FROM tetel_raktar_egyedi JOIN tetel_egyedi ON tetel_raktar_egyedi.egyedi_azonosito_kod = "
                             "tetel_egyedi.kod WHERE tetel_raktar_egyedi.tetel_kod = $1 AND tetel_raktar_egyedi.raktar_kod = $2");
        params << k.raktarKod;
    }
    // The identifier settles ties and stays ascending even when the chosen column runs downwards.
    // rend can be joined into the text because it is one of the fixed column names.
    sql += QStringLiteral(" ORDER BY ") + rend + (k.csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
        + QStringLiteral(", egyedi_azonosito");
    const platform::db::Result r = mainConnectionOf(m_dm).execPrepared(sql, params);
    using S = EgyedNyilvantartoSor;
    return platform::db::readRows<S>(
        r, {{"szabad", &S::szabad}, {"letrejott", &S::letrejott}, {"modosult", &S::modosult},
            {"egyedi_azonosito_kod", &S::egyedi_azonosito_kod}, {"egyedi_azonosito", &S::egyedi_azonosito},
            {"gyartas_datum", &S::gyartas_datum}, {"muszak", &S::muszak}, {"minosites", &S::minosites},
            {"megjegyzes", &S::megjegyzes}});
}

// Tests rmKod in the same way as sorok(), so the heading names the source the rows were read from.
QString EgyedNyilvantarto::fejlec(const EgyedNyilvantartoKeres& k)
{
    if (k.rmKod == 0) {
        TRaktarInfo r;
        lookupsOf(m_dm).GetRaktarInfo(k.raktarKod, r);
        return QStringLiteral("Raktár: ") + r.nev;
    }
    QString s;
    // Only the line's key is at hand, so the document is reached through the join, and the heading
    // text is put together in the statement itself.
    dmsql::GetSQLResult(mainConnectionOf(m_dm), QStringLiteral("SELECT 'Bizonylat: '||bizonylatszam||' Kelte: '||datum FROM raktar_mozgas_fej "
                                                         "INNER JOIN raktar_mozgas ON (raktar_mozgas.fej_kod = raktar_mozgas_fej.kod) "
                                                         "AND (raktar_mozgas.kod = $1)"),
                        s, {k.rmKod});
    return s;
}

} // namespace planning::shelves
