/*
 * Lists the consignment lines of one partner, warehouse and item that still have an uninvoiced
 * quantity, and hands the chosen one to the line fill. The caller sets the three keys,
 * Megjelenites drops any earlier choice and reads the list, Kivalasztas stores the current row's
 * key, and valasztott turns that row into a record. All of them share one query and its current
 * row, so the query must stay open and on the chosen row until valasztott has run.
 */
#include "documents/entry/session/bizomanyos_valaszto.h"

#include "documents/entry/session/bizonylat_fajta.h"
#include "platform/db/read_only_query.h"

namespace documents::entry {

BizomanyosValaszto::BizomanyosValaszto(platform::db::Connection& conn)
    : m_query(&conn)
{
    platform::db::readOnlyQuery(m_query, QStringLiteral("Raktar_mozgas_bizomanyosZQuery"), sql());
}

QStringList BizomanyosValaszto::sql()
{
    // The quantity returned is the remainder: 10 delivered and 4 invoiced gives 6, while 10 and 10
    // drops out. The test is for non-zero, so a negative remainder is listed too.
    return {
        QStringLiteral("SELECT raktar_mozgas.kod, raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.kelte,"),
        QStringLiteral("   (raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva) as  mennyiseg, netto_egysegar, "
                       "brutto_egysegar, CAST( get_egyedi_megjegyzes(raktar_mozgas.kod, 0) as text) as egyed_info"),
        QStringLiteral("  FROM raktar_mozgas_fej, raktar_mozgas"),
        QStringLiteral("     WHERE raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"),
        QStringLiteral("      and (raktar_mozgas_fej.sztornozott_bizonylat_kod = 0)"),
        QStringLiteral("      and (raktar_mozgas_fej.sztornozo_bizonylat_kod = 0)"),
        QStringLiteral("      and (raktar_mozgas_fej.bizonylat_fajta = :bizonylat_fajta)"),
        QStringLiteral("      and ((raktar_mozgas.mennyiseg - raktar_mozgas.mennyiseg_szamlazva) <> 0)"),
        QStringLiteral("      and (raktar_mozgas_fej.partner_kod = :partner_kod)"),
        QStringLiteral("      and (raktar_mozgas.cel_raktar_kod = :raktar_kod)"),
        QStringLiteral("      and (raktar_mozgas.tetel_kod = :tetel_kod)"),
        QStringLiteral("   order by raktar_mozgas.kod"),
    };
}

void BizomanyosValaszto::Megjelenites()
{
    Eredmeny.clear();
    Frissit();
}

void BizomanyosValaszto::Frissit()
{
    // Closed before the parameters change, so that open runs the statement with the new values.
    m_query.close();
    m_query.setParam(QStringLiteral("bizonylat_fajta"), Fajta::BizomanybaAdas);
    m_query.setParam(QStringLiteral("partner_kod"), PartnerKod);
    m_query.setParam(QStringLiteral("raktar_kod"), RaktarKod);
    m_query.setParam(QStringLiteral("tetel_kod"), TetelKod);
    m_query.open();
}

bool BizomanyosValaszto::Kivalasztas()
{
    // On false, Eredmeny keeps its earlier value.
    if (!m_query.isActive() || m_query.isEmpty()) return false;
    Eredmeny = m_query.fieldByName(QStringLiteral("kod")).asString();
    return true;
}

std::optional<DocumentLines::BizomanyosSor> BizomanyosValaszto::valasztott()
{
    // The values come from the current row; Eredmeny only tells that a choice was made and is not
    // used to find the row.
    if (Eredmeny.isEmpty() || !m_query.isActive() || m_query.isEmpty()) return std::nullopt;
    DocumentLines::BizomanyosSor sor;
    sor.kod = int(m_query.fieldByName(QStringLiteral("kod")).asInteger());
    sor.bizonylatszam = m_query.fieldByName(QStringLiteral("bizonylatszam")).asString();
    sor.netto_egysegar = m_query.fieldByName(QStringLiteral("netto_egysegar")).asDecimal();
    sor.brutto_egysegar = m_query.fieldByName(QStringLiteral("brutto_egysegar")).asDecimal();
    sor.mennyiseg = m_query.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
    return sor;
}

} // namespace documents::entry
