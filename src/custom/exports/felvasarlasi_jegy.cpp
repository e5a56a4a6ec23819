/*
 * Turns the purchase tickets of a period into a table of texts with one row per ticket and two
 * columns per item category, its quantity and its average unit price. build reads the categories
 * first, since they fix the columns, and then walks the ticket rows, which arrive summed by ticket
 * and category. It starts a new table row when the ticket code changes and puts each category's
 * figures into their columns. This needs the statement's order, which keeps the rows of a ticket
 * next to each other.
 */
#include "custom/exports/felvasarlasi_jegy.h"

#include <unordered_map>

#include "analyses/osszesito_lista.h"
#include "analyses/sales/ertekesites_szuro.h"
#include "data/document_kinds.h"
#include "platform/decimal/decimal.h"

namespace custom {

using analyses::SqlSzoveg;

namespace {

// Null gives an empty cell, not 0. A negative decimals leaves the number of digits to Decimal,
// otherwise that many are printed. The point becomes a comma: 12.5 is written 12,5, or 12,5000
// with four decimals.
QString jegySzam(const platform::db::Field& f, int decimals)
{
    if (f.isNull()) return {};
    const platform::Decimal d = f.asDecimal();
    return (decimals < 0 ? d.toString() : d.toString(decimals)).replace(u'.', u',');
}

} // namespace

QString gapSzoveg() { return QStringLiteral("GLOBAL G.A.P. tanúsított termék."); }
QString jegyExportKesz() { return QStringLiteral("A ctrl+v -vel beilleszthető a forgalmi adat. Jó munkát."); }

SqlSzoveg jegyKategoriaStatement()
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT kod, lang_0000040e"));
    s.add(QStringLiteral("   FROM tetel_fajtak"));
    // Level 6 matches the fajta6 column the ticket statement groups by, so kod here and fajta6
    // there can be compared.
    s.add(QStringLiteral("   WHERE fajta_kod = 6"));
    // A row with a null ures is left out too, since null <> 1 is not true.
    s.add(QStringLiteral("     AND ures <> 1 AND kod <> 0"));
    s.add(QStringLiteral("ORDER BY lang_0000040e, kod"));
    return s;
}

SqlSzoveg jegyAdatStatement(const QDate& datum1, const QDate& datum2, const QList<int>& raktarak)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT rmf.kod, rmf.telj_datum, p.nev, p.kod as partner_kod, p.telepules,"));
    // True when the remark starts with the text: position counts from 1 and gives 0 when it is
    // absent. The coalesce makes a missing remark a plain false instead of null.
    s.add(QStringLiteral("   (position(:gap in coalesce(rmf.megjegyzes, '')) = 1) as gap,"));
    s.add(QStringLiteral("   rmf.bizonylatszam, rmf.datum, t.fajta6,"));
    s.add(QStringLiteral("   SUM(rm.mennyiseg) as mennyiseg,"));
    // An average weighted by quantity: 10 units for 1000 and 30 for 6000 give 7000 / 40 =
    // 175.0000. A total quantity of zero yields null instead of a division error, and later an
    // empty cell.
    s.add(QStringLiteral("   CAST(SUM(rm.netto_osszeg) / NULLIF(SUM(rm.mennyiseg), 0) AS NUMERIC(16,4)) as egysegar"));
    s.add(QStringLiteral(" FROM raktar_mozgas_fej rmf"));
    // The left joins keep a ticket that has no lines; it comes as one row with a null fajta6.
    s.add(QStringLiteral("    LEFT JOIN raktar_mozgas rm ON rm.fej_kod = rmf.kod"));
    s.add(QStringLiteral("    LEFT JOIN tetel t ON t.kod = rm.tetel_kod"));
    s.add(QStringLiteral("    LEFT JOIN partner p ON p.kod = rmf.partner_kod"));
    s.add(QStringLiteral("    WHERE rmf.bizonylat_fajta = :fajta"));
    s.add(QStringLiteral("      AND rmf.kelte >= :datum1"));
    s.add(QStringLiteral("      AND rmf.kelte <= :datum2"));
    // One match is enough: either the source or the target warehouse has to be in the list.
    s.add(QStringLiteral("      AND ((rmf.forras_raktar_kod = ANY(:raktarak)) OR (rmf.cel_raktar_kod = ANY(:raktarak)))"));
    s.add(QStringLiteral("   GROUP BY rmf.kod, rmf.telj_datum, p.nev, p.kod, p.telepules, rmf.bizonylatszam, rmf.datum, t.fajta6"));
    // The ticket code closes the order, so that tickets with the same date and number do not mix.
    s.add(QStringLiteral("   ORDER BY rmf.datum, rmf.bizonylatszam, rmf.kod"));
    s.bind(QStringLiteral("gap"), gapSzoveg());
    s.bind(QStringLiteral("fajta"), kinds::Fajta::FelvasarlasiJegy);
    s.bind(QStringLiteral("datum1"), datum1);
    s.bind(QStringLiteral("datum2"), datum2);
    s.bind(QStringLiteral("raktarak"), analyses::kodokParam(raktarak));
    return s;
}

JegyTabla FelvasarlasiJegyExport::build(const QDate& datum1, const QDate& datum2, const QList<int>& raktarak)
{
    std::vector<JegyKategoria> kategoriak;
    std::unordered_map<int, size_t> hely;
    {
        TZReadOnlyQuery q(&m_conn);
        analyses::lekerdezesNyit(q, jegyKategoriaStatement(), QStringLiteral("EGYEDI_71_tetel_fajtakZReadOnlyQuery.sql"));
        for (q.first(); !q.eof(); q.next()) {
            const int kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
            // The size before the push is the index the category is about to get, so hely maps a
            // category code to its column offset.
            hely.emplace(kod, kategoriak.size());
            kategoriak.push_back({kod, q.fieldByName(QStringLiteral("lang_0000040e")).asString()});
        }
    }
    JegyTabla t;
    t.cimek = QStringList{QStringLiteral("Dátum"),    QStringLiteral("Partner"), QStringLiteral("T.szám"),
                          QStringLiteral("Település"), QStringLiteral("gap"),     QStringLiteral("Bizonylatszám")};
    // Runs parallel to cimek, so a caption added there needs its flag here.
    t.szovegOszlop = {false, true, false, true, true, true};
    for (const JegyKategoria& k : kategoriak) {
        t.cimek << k.nev + QStringLiteral(" mennyiség");
        t.szovegOszlop << false;
    }
    // A second pass puts the prices behind all the quantities. With three categories, columns 6 to
    // 8 hold quantities and 9 to 11 prices.
    for (const JegyKategoria& k : kategoriak) {
        t.cimek << k.nev + QStringLiteral(" egységár");
        t.szovegOszlop << false;
    }
    const int n = int(kategoriak.size());
    // Must equal the number of fixed captions above, as the category cells are counted from it.
    constexpr int kFej = 6;

    TZReadOnlyQuery q(&m_conn);
    analyses::lekerdezesNyit(q, jegyAdatStatement(datum1, datum2, raktarak),
                             QStringLiteral("EGYEDI_71_felvasarloi_jegy_exporterForm_RkmozgZReadOnlyQuery.sql"));
    // Has to differ from the first ticket's code, so that the first row read opens a table row;
    // sorok.back() below relies on that.
    int elozo = -1;
    for (q.first(); !q.eof(); q.next()) {
        const int kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
        if (kod != elozo) {
            elozo = kod;
            QStringList sor;
            const platform::db::Field& datum = q.fieldByName(QStringLiteral("telj_datum"));
            sor << (datum.isNull() ? QString() : datum.asDate().toString(QStringLiteral("yyyy.MM.dd.")));
            sor << q.fieldByName(QStringLiteral("nev")).asString();
            sor << q.fieldByName(QStringLiteral("partner_kod")).asString();
            sor << q.fieldByName(QStringLiteral("telepules")).asString();
            sor << (q.fieldByName(QStringLiteral("gap")).asBool() ? QStringLiteral("IGEN") : QStringLiteral("NEM"));
            sor << q.fieldByName(QStringLiteral("bizonylatszam")).asString();
            // The category cells exist as empty texts from the start, so they can be set by index,
            // and a category missing from the ticket stays blank.
            for (int i = 0; i < 2 * n; ++i) sor << QString();
            // Stored before the category is looked at, so a ticket whose lines are all skipped
            // below still has its row.
            t.sorok.push_back(std::move(sor));
        }
        // Lines of a category no longer offered (or of none) have no column.
        const platform::db::Field& fajta = q.fieldByName(QStringLiteral("fajta6"));
        if (fajta.isNull()) continue;
        const auto it = hely.find(int(fajta.asInteger()));
        if (it == hely.end()) continue;
        QStringList& sor = t.sorok.back();
        // For the second of three categories the offset is 1: the quantity goes to column 7 and
        // the price to column 10.
        sor[kFej + int(it->second)] = jegySzam(q.fieldByName(QStringLiteral("mennyiseg")), -1);
        sor[kFej + n + int(it->second)] = jegySzam(q.fieldByName(QStringLiteral("egysegar")), 4);
    }
    return t;
}

} // namespace custom
