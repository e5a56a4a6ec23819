/*
 * Holds the rules and statements of bill editing apart from the window: which items count as
 * products, which line is refused, the message texts and the default order number of an operation.
 * The functions keep no state; those that read the database take the connection from the caller.
 */
#include "planning/production/gyartas_torzs.h"

#include "data/sql_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"

namespace planning::production {

// The same two types stand in the query of elsoKesztermek; the two have to change together.
bool kesztermekTipus(int tetelTipus) { return tetelTipus == 2 || tetelTipus == 3; }

QString kesztermekHiba() { return QStringLiteral("Csak félkész vagy késztermék besorolású tétel választható!"); }

// Compares the two keys directly and does not follow the component's own bill. Product 0, none
// chosen, passes.
std::optional<QString> beepulesHiba(int kesztermek, int beepulo)
{
    if (kesztermek != 0 && kesztermek == beepulo) return QStringLiteral("Az egymásba ágyazott beépülésnek nincs értelme!");
    return std::nullopt;
}

QString naploSzoveg(NaploMuvelet m, const QString& termekNev, const QString& beepuloNev, int kod)
{
    const QString eleje = m == NaploMuvelet::Uj          ? QStringLiteral("Új tétel rögzítve: ")
                          : m == NaploMuvelet::Modositas ? QStringLiteral("Módosítás rögzítve: ")
                                                         : QStringLiteral("Törölve: ");
    return eleje + termekNev + QStringLiteral(" <- ") + beepuloNev + QStringLiteral("; ") + QString::number(kod);
}

// With no such item the text stays empty and converts to 0.
int elsoKesztermek(platform::db::Connection& conn)
{
    QString kod;
    dmsql::GetSQLResult(conn, QStringLiteral("SELECT kod FROM tetel WHERE tetel_tipus = 2 OR tetel_tipus = 3 "
                                                       "ORDER BY lang_0000040e LIMIT 1"),
                        kod);
    return kod.toInt();
}

QStringList gyartasSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from gyartas"), QStringLiteral("  where kesztermek = :kesztermek"),
            QStringLiteral("  order by mennyiseg DESC, kod")};
}

QStringList gyartasMuveletSql()
{
    return {QStringLiteral("select *"), QStringLiteral("  from gyartas_muvelet"), QStringLiteral("  where kesztermek = :kesztermek"),
            QStringLiteral("  order by sorrend_id DESC, kod DESC")};
}

// Operations numbered 1, 2 and 5 give 6, as gaps are not filled; a product without operations
// gives 1.
int kovetkezoMuveletSorrend(platform::db::Connection& conn, int kesztermek)
{
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT coalesce(max(sorrend_id), 0) + 1 AS sorrend FROM gyartas_muvelet WHERE kesztermek = $1"), {kesztermek});
    return r.rowCount() ? int(r.asInteger(0, "sorrend")) : 1;
}

} // namespace planning::production
