/*
 * Builds a table of net sales with one row per buyer, one column per item category and a closing
 * total row. build() first reads the columns for the chosen depth, then the sales grouped by buyer
 * and category, and places each sum by the category's three-part key path. Both statements share
 * the same category subquery, which is what makes their paths match. cimek() and cellaSzoveg()
 * only read what build() has left behind.
 */
#include "custom/statistics/kategoria_pivot.h"

#include <unordered_map>

#include "analyses/osszesito_lista.h"
#include "data/document_kinds.h"

namespace custom {

using analyses::SqlSzoveg;
using platform::Decimal;

namespace {

// The categories of the first three levels with their key paths: a level-2
// category under its level-1 parent, a level-3 one under its parent's parent.
void kategoriaUnio(SqlSzoveg& s)
{
    // A 0 in a key means that the level is not set, and both statements below test for it. The
    // subquery ends with the alias f, which the callers use in their select lists and joins.
    s.add(QStringLiteral("  (SELECT lang_0000040e as fajta, kod as key1, 0 as key2, 0 as key3"));
    s.add(QStringLiteral("     FROM tetel_fajtak WHERE fajta_kod = 1 AND ures = 0"));
    s.add(QStringLiteral("   UNION ALL"));
    s.add(QStringLiteral("   SELECT lang_0000040e as fajta, lanc_kapcsolt_kod as key1, kod as key2, 0 as key3"));
    s.add(QStringLiteral("     FROM tetel_fajtak WHERE fajta_kod = 2 AND ures = 0"));
    s.add(QStringLiteral("   UNION ALL"));
    s.add(QStringLiteral("   SELECT f3.lang_0000040e as fajta, coalesce(f2.lanc_kapcsolt_kod, 0) as key1, f3.lanc_kapcsolt_kod as key2, "
                         "f3.kod as key3"));
    s.add(QStringLiteral("     FROM tetel_fajtak f3 LEFT JOIN tetel_fajtak f2 ON f2.kod = f3.lanc_kapcsolt_kod "
                         "WHERE f3.fajta_kod = 3 AND f3.ures = 0) f"));
}

// Packs a path into one map key, 21 bits apart: (0, 0, 1) gives 1 and (0, 1, 0) gives 2097152.
// Paths stay distinct as long as the second and third codes are below 2097152 and the first below
// 4194304. The step through uint32 keeps a negative code from spreading its sign over the upper
// bits.
std::uint64_t kulcs(int k1, int k2, int k3)
{
    return (std::uint64_t(std::uint32_t(k1)) << 42) ^ (std::uint64_t(std::uint32_t(k2)) << 21) ^ std::uint64_t(std::uint32_t(k3));
}

} // namespace

SqlSzoveg pivotOszlopStatement(PivotSzint szint)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT f.fajta, f.key1, f.key2, f.key3"));
    s.add(QStringLiteral("  FROM"));
    kategoriaUnio(s);
    switch (szint) {
    case PivotSzint::Elso: s.add(QStringLiteral("  where (key3 = 0) And (key2 = 0)")); break;
    case PivotSzint::Ket: s.add(QStringLiteral("  where (key3 = 0)")); break;
    case PivotSzint::Harom: break;
    }
    // Unset levels are 0, so a category comes right before its subcategories: (1, 0, 0), (1, 5,
    // 0), (1, 5, 7).
    s.add(QStringLiteral("  ORDER BY key1, key2, key3"));
    return s;
}

// Covers all three levels whatever depth is shown; build() drops the rows that have no column. An
// item in 1, 5, 7 matches (1, 0, 0), (1, 5, 0) and (1, 5, 7), so its sales count in each of them
// and the columns must not be added across.
SqlSzoveg pivotAdatStatement(const QDate& datum1, const QDate& datum2)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT f.fajta, f.key1, f.key2, f.key3, p.kod as partner_kod, p.nev::text as partner_nev,"));
    s.add(QStringLiteral("       SUM(rm.netto_arbevetel) as netto_arbevetel"));
    s.add(QStringLiteral("  FROM"));
    kategoriaUnio(s);
    // A category sums the lines of every item below it.
    s.add(QStringLiteral("  JOIN tetel t ON (t.fajta1 = f.key1) AND ((t.fajta2 = f.key2) or (f.key2 = 0)) AND "
                         "((t.fajta3 = f.key3) or (f.key3 = 0))"));
    s.add(QStringLiteral("  JOIN raktar_mozgas rm ON rm.tetel_kod = t.kod"));
    s.add(QStringLiteral("  JOIN raktar_mozgas_fej rmf ON rmf.kod = rm.fej_kod AND rmf.bizonylat_fajta = :fajta"));
    s.add(QStringLiteral("  JOIN partner p ON p.kod = rmf.partner_kod"));
    s.add(QStringLiteral("  WHERE (rmf.kelte >= :datum1) AND (rmf.kelte <= :datum2)"));
    // The name is selected without being grouped, which PostgreSQL accepts only if p.kod is the
    // primary key of partner.
    s.add(QStringLiteral("  GROUP BY p.kod, f.fajta, f.key1, f.key2, f.key3"));
    s.add(QStringLiteral("  ORDER BY p.nev, p.kod"));
    s.bind(QStringLiteral("fajta"), kinds::Fajta::Szamla);
    s.bind(QStringLiteral("datum1"), datum1);
    s.bind(QStringLiteral("datum2"), datum2);
    return s;
}

void KategoriaPivot::build(const QDate& datum1, const QDate& datum2, PivotSzint szint)
{
    // Stays false until the last step, so an exception on the way leaves the table marked as not
    // built.
    m_built = false;
    m_oszlopok.clear();
    m_sorok.clear();
    std::unordered_map<std::uint64_t, size_t> oszlopHely;
    {
        TZReadOnlyQuery q(&m_conn);
        analyses::lekerdezesNyit(q, pivotOszlopStatement(szint), QStringLiteral("_73_egyedi_statisztika_ZQuery_oszlop_id.sql"));
        for (q.first(); !q.eof(); q.next()) {
            PivotOszlop o{q.fieldByName(QStringLiteral("fajta")).asString(), int(q.fieldByName(QStringLiteral("key1")).asInteger()),
                          int(q.fieldByName(QStringLiteral("key2")).asInteger()),
                          int(q.fieldByName(QStringLiteral("key3")).asInteger())};
            // The first column of a path takes its sales.
            oszlopHely.emplace(kulcs(o.key1, o.key2, o.key3), m_oszlopok.size());
            m_oszlopok.push_back(o);
        }
    }
    const size_t n = m_oszlopok.size();
    std::unordered_map<int, size_t> partnerSor;
    {
        TZReadOnlyQuery q(&m_conn);
        analyses::lekerdezesNyit(q, pivotAdatStatement(datum1, datum2), QStringLiteral("_73_egyedi_statisztika_AdatZQuery.sql"));
        for (q.first(); !q.eof(); q.next()) {
            const int partner = int(q.fieldByName(QStringLiteral("partner_kod")).asInteger());
            auto it = partnerSor.find(partner);
            if (it == partnerSor.end()) {
                PivotSor sor;
                sor.partnerKod = partner;
                sor.partnerNev = q.fieldByName(QStringLiteral("partner_nev")).asString();
                sor.cellak.resize(n);
                // The map keeps row positions and not pointers, because m_sorok may move its
                // elements as it grows. Rows follow the statement's order, by buyer name. The row
                // is made before the category is looked up, so a buyer with no sales in the shown
                // columns still appears, with empty cells.
                it = partnerSor.emplace(partner, m_sorok.size()).first;
                m_sorok.push_back(std::move(sor));
            }
            const auto hely = oszlopHely.find(kulcs(int(q.fieldByName(QStringLiteral("key1")).asInteger()),
                                                    int(q.fieldByName(QStringLiteral("key2")).asInteger()),
                                                    int(q.fieldByName(QStringLiteral("key3")).asInteger())));
            // A category outside the chosen levels adds nothing.
            if (hely == oszlopHely.end()) continue;
            std::optional<Decimal>& cella = m_sorok[it->second].cellak[hely->second];
            // Rounded before adding, so the total row equals the sum of the whole numbers shown:
            // 10.5 and 11.5 enter as 10 and 12 and total 22.
            const Decimal ertek = q.fieldByName(QStringLiteral("netto_arbevetel")).asDecimal().rounded(0, platform::RoundingMode::HalfEven);
            cella = cella.value_or(Decimal()) + ertek;
        }
    }
    // The total row: a column's sum, empty when no buyer has a value in it.
    PivotSor osszes;
    osszes.cellak.resize(n);
    for (const PivotSor& sor : m_sorok)
        for (size_t i = 0; i < n; ++i)
            if (sor.cellak[i]) osszes.cellak[i] = osszes.cellak[i].value_or(Decimal()) + *sor.cellak[i];
    // The total is always the last row; without any sales it is the only one, and its cells are
    // empty.
    m_sorok.push_back(std::move(osszes));
    m_built = true;
}

QStringList KategoriaPivot::cimek() const
{
    QStringList c{QStringLiteral("Partner")};
    for (const PivotOszlop& o : m_oszlopok) c << o.nev;
    return c;
}

// The column counts from the first category, so oszlop 0 belongs to title 1 of cimek(), after
// "Partner". An index out of range, a negative one too, throws from at(). An empty text means no
// sales, which differs from a sum of 0.
QString KategoriaPivot::cellaSzoveg(int sor, int oszlop) const
{
    const std::optional<Decimal>& c = m_sorok.at(size_t(sor)).cellak.at(size_t(oszlop));
    return c ? c->toString(0) : QString();
}

} // namespace custom
