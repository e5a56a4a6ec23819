/*
 * Builds the stock-change table: one row per item category with opening value, receipts, sales per
 * warehouse, closing value and the unexplained rest, then a total row. Keszletvaltozas::rebuild
 * loads the categories first, adds quantity times price from four movement statements into the
 * field each step chooses, and derives the sums last. KeszletvaltozasLista copies the finished
 * rows into an in-memory table for the grid and the report. The table's field order and the order
 * of the copied values have to change together.
 */
#include "custom/analysers/keszletvaltozas.h"

#include <unordered_map>

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "platform/db/mem_table.h"
#include "platform/report/report.h"

namespace custom {

using analyses::SqlSzoveg;
using platform::Decimal;

namespace {

// Items in use, stock-kept, with their unit and VAT key, and the retail
// price on the period's first day, computed once per item.
void kvTetelSelect(SqlSzoveg& s, const QString& mennyiseg, const QString& extra)
{
    // The shared head of the opening, closing, receipt and sales statements. `extra` lands
    // directly behind tetel.fajta1, so it is either empty or starts with its own comma. The text
    // stops inside the WHERE clause: callers go on with AND conditions and a GROUP BY, and they
    // bind :ar_datum.
    s.add(QStringLiteral("SELECT tetel.kod as tetel_kod, tetel.fajta1%1,").arg(extra));
    s.add(QStringLiteral("       %1 as keszlet,").arg(mennyiseg));
    s.add(QStringLiteral("       get_kiskerar(:ar_datum, tetel.kod) as egysegar"));
    s.add(QStringLiteral("  FROM raktar_mozgas_fej"));
    s.add(QStringLiteral("  JOIN raktar_mozgas ON raktar_mozgas.fej_kod = raktar_mozgas_fej.kod"));
    s.add(QStringLiteral("  JOIN tetel ON tetel.kod = raktar_mozgas.tetel_kod"));
    // Neither this join nor the one to afa_kulcs supplies a column. As inner joins they leave out
    // items whose unit or VAT key has no matching row.
    s.add(QStringLiteral("  JOIN mennyisegi_egyseg mee ON mee.kod = tetel.mennyisegi_egyseg"));
    s.add(QStringLiteral("  JOIN afa_kulcs ON afa_kulcs.kod = tetel.afa_kulcs"));
    s.add(QStringLiteral(" WHERE (tetel.hasznalatban = 1) AND (tetel.tetel_tipus <> 0)"));
    s.add(QStringLiteral("   AND (raktar_mozgas.csak_fobizonylat_tetel = 0)"));
}

Decimal kvOsszeg(const TZReadOnlyQuery& q)
{
    return q.fieldByName(QStringLiteral("keszlet")).asDecimal() * q.fieldByName(QStringLiteral("egysegar")).asDecimal();
}

} // namespace

// Every other receipt type ends up in the production column, because rebuild knows just these two
// sides. A further import type has to be added here.
bool importMozgasnem(int mozgasnem) { return mozgasnem == 15 || mozgasnem == 16; }

const QStringList& Keszletvaltozas::lepesek()
{
    // The position in this list is the step number rebuild hands to its progress helper, 0 to 5,
    // so a step added or moved there needs its heading moved here too.
    static const QStringList l{QStringLiteral("Tétel fajták betöltése"), QStringLiteral("Nyitókészlet számítása, betöltése"),
                               QStringLiteral("Raktári bevét számítása, betöltése"),
                               QStringLiteral("Eladás/kiadás számítása, betöltése"),
                               QStringLiteral("Zárókészlet számítása, betöltése"), QStringLiteral("Összegsorok rendezése")};
    return l;
}

SqlSzoveg keszletvaltozasFajtaStatement()
{
    SqlSzoveg s;
    s.add(QStringLiteral("select kod, lang_0000040e"));
    s.add(QStringLiteral("  from tetel_fajtak"));
    s.add(QStringLiteral("  where fajta_kod = 1"));
    // Categories with this name, or with a null one, get no row. Items that belong to them then
    // find no row in rebuild, so their value is missing from the total as well as from the
    // category lines.
    s.add(QStringLiteral("   and lang_0000040e <> '< üres >'"));
    s.add(QStringLiteral("  order by lang_0000040e, kod"));
    return s;
}

// `ar` is the price date and `datum` the stock date. Kept apart, they let rebuild value the
// closing stock at the first day's prices: 10 pieces at 500 count as 5000 even if the price is 600
// by the end. Otherwise a price change would show up as an unexplained difference.
SqlSzoveg keszletvaltozasKeszletStatement(const QDate& ar, const QDate& datum, bool zaro)
{
    SqlSzoveg s;
    // Receipts add, issues take away; a transfer within the firm does both.
    kvTetelSelect(s,
                  QStringLiteral("SUM(CASE WHEN raktar_mozgas.cel_raktar_kod <> 0 THEN raktar_mozgas.mennyiseg ELSE 0 END) - "
                                 "SUM(CASE WHEN raktar_mozgas.forras_raktar_kod <> 0 THEN raktar_mozgas.mennyiseg ELSE 0 END)"),
                  QString());
    // The opening stock ends before the first day, the closing stock includes the last one. For 1
    // to 31 March a movement dated 1 March is not in the opening stock but in the period.
    s.add(zaro ? QStringLiteral("   AND (raktar_mozgas_fej.datum <= :datum)") : QStringLiteral("   AND (raktar_mozgas_fej.datum < :datum)"));
    s.add(QStringLiteral(" GROUP BY tetel.kod, tetel.fajta1"));
    s.add(QStringLiteral("HAVING SUM(CASE WHEN raktar_mozgas.cel_raktar_kod <> 0 THEN raktar_mozgas.mennyiseg ELSE 0 END) <> "
                         "SUM(CASE WHEN raktar_mozgas.forras_raktar_kod <> 0 THEN raktar_mozgas.mennyiseg ELSE 0 END)"));
    s.add(QStringLiteral(" ORDER BY tetel.fajta1"));
    s.bind(QStringLiteral("ar_datum"), ar);
    s.bind(QStringLiteral("datum"), datum);
    return s;
}

namespace {

// The period's movements of one side, per item and `oszlop` (the movement
// type or the issuing warehouse).
SqlSzoveg kvIdoszakStatement(const QDate& datum1, const QDate& datum2, const QString& oszlop, const QStringList& feltetelek,
                             const QString& sorrend)
{
    // `oszlop` is both selected and grouped by, so an item gives one row for each of its values:
    // sold from warehouses 2 and 5 it comes back twice, and rebuild can put each quantity in its
    // own column.
    SqlSzoveg s;
    kvTetelSelect(s, QStringLiteral("SUM(raktar_mozgas.mennyiseg)"), QStringLiteral(", ") + oszlop);
    for (const QString& f : feltetelek) s.add(QStringLiteral("   AND ") + f);
    s.add(QStringLiteral("   AND (raktar_mozgas_fej.datum >= :datum1) AND (raktar_mozgas_fej.datum <= :datum2)"));
    s.add(QStringLiteral(" GROUP BY tetel.kod, tetel.fajta1, ") + oszlop);
    s.add(QStringLiteral("HAVING SUM(raktar_mozgas.mennyiseg) <> 0"));
    s.add(QStringLiteral(" ORDER BY ") + sorrend);
    s.bind(QStringLiteral("ar_datum"), datum1);
    s.bind(QStringLiteral("datum1"), datum1);
    s.bind(QStringLiteral("datum2"), datum2);
    return s;
}

} // namespace

SqlSzoveg keszletvaltozasBevetStatement(const QDate& datum1, const QDate& datum2)
{
    // Source code 0 marks goods that come from outside the firm. A transfer between two warehouses
    // has both codes set and so counts neither as a receipt nor as a sale.
    return kvIdoszakStatement(datum1, datum2, QStringLiteral("raktar_mozgas_fej.mozgasnem_kod"),
                              {QStringLiteral("(raktar_mozgas.forras_raktar_kod = 0)"), QStringLiteral("(raktar_mozgas.cel_raktar_kod <> 0)")},
                              QStringLiteral("tetel.fajta1"));
}

SqlSzoveg keszletvaltozasKiadasStatement(const QDate& datum1, const QDate& datum2)
{
    // Issues without net sales revenue are left out here but still lower the closing stock, so
    // they appear in the difference: an opening stock worth 100 with 10 issued that way closes at
    // 90 and shows -10.
    return kvIdoszakStatement(datum1, datum2, QStringLiteral("raktar_mozgas.forras_raktar_kod"),
                              {QStringLiteral("(raktar_mozgas.forras_raktar_kod <> 0)"), QStringLiteral("(raktar_mozgas.cel_raktar_kod = 0)"),
                               QStringLiteral("(raktar_mozgas.netto_arbevetel_huf <> 0)")},
                              QStringLiteral("raktar_mozgas.forras_raktar_kod, tetel.fajta1"));
}

void Keszletvaltozas::rebuild(const QDate& datum1, const QDate& datum2, const Progress& progress)
{
    const QStringList& lepes = lepesek();
    auto jelez = [&](int n, int pos, int count) {
        if (progress) progress(lepes.at(n), pos, count);
    };
    m_sorok.clear();
    // Maps a category code to its index in m_sorok. An index stays valid when push_back
    // reallocates the vector; a pointer to the row would not.
    std::unordered_map<int, size_t> hely;
    {
        jelez(0, 0, 0);
        TZReadOnlyQuery q(&m_conn);
        analyses::lekerdezesNyit(q, keszletvaltozasFajtaStatement(), QStringLiteral("EGYEDI_55_Tetel_FajtakZQuery.sql"));
        for (q.first(); !q.eof(); q.next()) {
            KeszletvaltozasSor sor;
            sor.fajtaKod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
            sor.fajta = q.fieldByName(QStringLiteral("lang_0000040e")).asString();
            hely.emplace(sor.fajtaKod, m_sorok.size());
            m_sorok.push_back(std::move(sor));
        }
    }
    // Each row of `s` adds its value into the member `cel` chooses of its
    // category's row; a category not in the table adds nothing.
    auto olvas = [&](int n, const SqlSzoveg& s, const QString& fajl, const std::function<Decimal*(KeszletvaltozasSor&, const TZReadOnlyQuery&)>& cel) {
        TZReadOnlyQuery q(&m_conn);
        analyses::lekerdezesNyit(q, s, fajl);
        const int count = q.recordCount();
        int pos = 0;
        for (q.first(); !q.eof(); q.next()) {
            jelez(n, ++pos, count);
            const auto it = hely.find(int(q.fieldByName(QStringLiteral("fajta1")).asInteger()));
            if (it == hely.end()) continue;
            // Added, not assigned, because many items can share a category: 3 pieces at 200 and 2
            // pieces at 500 make 600 + 1000 = 1600.
            if (Decimal* d = cel(m_sorok[it->second], q)) *d = *d + kvOsszeg(q);
        }
    };
    olvas(1, keszletvaltozasKeszletStatement(datum1, datum1, false), QStringLiteral("EGYEDI_55_NyitoZQuery.sql"),
          [](KeszletvaltozasSor& s, const TZReadOnlyQuery&) { return &s.nyito; });
    olvas(2, keszletvaltozasBevetStatement(datum1, datum2), QStringLiteral("EGYEDI_55_BevetZQuery.sql"),
          [](KeszletvaltozasSor& s, const TZReadOnlyQuery& q) {
              return importMozgasnem(int(q.fieldByName(QStringLiteral("mozgasnem_kod")).asInteger())) ? &s.bevetImportbol
                                                                                                       : &s.bevetGyartasbol;
          });
    olvas(3, keszletvaltozasKiadasStatement(datum1, datum2), QStringLiteral("EGYEDI_55_KiadasZQuery.sql"),
          [](KeszletvaltozasSor& s, const TZReadOnlyQuery& q) {
              const int raktar = int(q.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger());
              // A warehouse without a column of its own still counts as a sale.
              return raktar >= 1 && raktar <= kKeszletvaltozasRaktarak ? &s.eladas[size_t(raktar - 1)] : &s.eladasEgyeb;
          });
    olvas(4, keszletvaltozasKeszletStatement(datum1, datum2, true), QStringLiteral("EGYEDI_55_ZaroZQuery.sql"),
          [](KeszletvaltozasSor& s, const TZReadOnlyQuery&) { return &s.zaro; });

    KeszletvaltozasSor ossz;
    ossz.fajta = QStringLiteral("Összesen:");
    int pos = 0;
    for (KeszletvaltozasSor& s : m_sorok) {
        jelez(5, ++pos, int(m_sorok.size()));
        // With opening 100, import 30 and production 20 the growth is 150; sales of 40 and 10 make
        // the decrease 50. The expected closing stock is then 100, and a real one of 95 gives a
        // difference of -5. Negative means less stock than the counted movements explain, positive
        // means more.
        s.osszNovekedes = s.nyito + s.bevetImportbol + s.bevetGyartasbol;
        s.osszCsokkenes = s.eladasEgyeb;
        for (const Decimal& e : s.eladas) s.osszCsokkenes = s.osszCsokkenes + e;
        s.kulonbseg = s.zaro - (s.osszNovekedes - s.osszCsokkenes);
        ossz.nyito = ossz.nyito + s.nyito;
        ossz.bevetGyartasbol = ossz.bevetGyartasbol + s.bevetGyartasbol;
        ossz.bevetImportbol = ossz.bevetImportbol + s.bevetImportbol;
        ossz.osszNovekedes = ossz.osszNovekedes + s.osszNovekedes;
        for (size_t i = 0; i < s.eladas.size(); ++i) ossz.eladas[i] = ossz.eladas[i] + s.eladas[i];
        ossz.eladasEgyeb = ossz.eladasEgyeb + s.eladasEgyeb;
        ossz.osszCsokkenes = ossz.osszCsokkenes + s.osszCsokkenes;
        ossz.zaro = ossz.zaro + s.zaro;
        ossz.kulonbseg = ossz.kulonbseg + s.kulonbseg;
    }
    // Appended only after the loop: inside it push_back could invalidate the iteration, and the
    // total would be added to itself. osszesen() relies on this row being the last.
    m_sorok.push_back(std::move(ossz));
}

const QStringList& KeszletvaltozasLista::eladasMezok()
{
    static const QStringList l = [] {
        QStringList m;
        for (int i = 1; i <= kKeszletvaltozasRaktarak; ++i) m << QStringLiteral("eladas_raktar%1").arg(i);
        m << QStringLiteral("eladas_raktar_egyeb");
        return m;
    }();
    return l;
}

const QStringList& KeszletvaltozasLista::ertekMezok()
{
    static const QStringList l = QStringList{QStringLiteral("nyito"), QStringLiteral("bevet_gyartasbol"), QStringLiteral("bevet_importbol"),
                                             QStringLiteral("ossz_novekedes")}
                                 + eladasMezok()
                                 + QStringList{QStringLiteral("ossz_csokkenes"), QStringLiteral("zaro"), QStringLiteral("kulonbseg")};
    return l;
}

KeszletvaltozasLista::KeszletvaltozasLista(platform::db::Connection& conn)
    : m_adat(conn)
    , m_tabla(std::make_unique<platform::db::MemTable>())
{
    using platform::db::FieldType;
    m_tabla->setObjectName(QStringLiteral("RxMemoryData"));
    m_tabla->addField(QStringLiteral("fajta_kod"), FieldType::Integer);
    m_tabla->addField(QStringLiteral("fajta"), FieldType::String, QStringLiteral("Fajta"), 40);
    const QStringList cimek{QStringLiteral("Nyitó"), QStringLiteral("Bevét gyártásból"), QStringLiteral("Bevét importból"),
                            QStringLiteral("Növekedés")};
    for (int i = 0; i < 4; ++i) m_tabla->addField(ertekMezok()[i], FieldType::Decimal, cimek[i]);
    for (int i = 0; i < kKeszletvaltozasRaktarak; ++i)
        m_tabla->addField(eladasMezok()[i], FieldType::Decimal, QStringLiteral("Eladás %1").arg(i + 1));
    m_tabla->addField(QStringLiteral("eladas_raktar_egyeb"), FieldType::Decimal, QStringLiteral("Eladás egyéb raktár"));
    m_tabla->addField(QStringLiteral("ossz_csokkenes"), FieldType::Decimal, QStringLiteral("Csökkenés"));
    m_tabla->addField(QStringLiteral("zaro"), FieldType::Decimal, QStringLiteral("Záró készlet"));
    m_tabla->addField(QStringLiteral("kulonbseg"), FieldType::Decimal, QStringLiteral("Különbség"));
    m_tabla->open();

    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Készletváltozás elemző");
    l.fekvo = true;
    auto szam = [](int tag, const QString& cim, const QString& mezo) {
        analyses::ListaOszlop o = analyses::szamOszlop(tag, cim, mezo, false);
        o.maszk = analyses::egeszMaszk();
        return o;
    };
    // The tag is the number in the label's name: the nine warehouses have 6 to 14, and
    // setRaktarNevek finds their labels by it. The other-warehouse column has 18, as 15 to 17
    // belong to the columns listed after it.
    l.oszlopok = {analyses::szovegOszlop(1, QStringLiteral("Szöveg"), QStringLiteral("fajta")),
                  szam(2, QStringLiteral("Nyitó készlet"), QStringLiteral("nyito")),
                  szam(3, QStringLiteral("Bevét gyártásból"), QStringLiteral("bevet_gyartasbol")),
                  szam(4, QStringLiteral("Bevét importból"), QStringLiteral("bevet_importbol")),
                  szam(5, QStringLiteral("Össz. növekedés"), QStringLiteral("ossz_novekedes"))};
    for (int i = 0; i < kKeszletvaltozasRaktarak; ++i)
        l.oszlopok.push_back(szam(6 + i, QStringLiteral("Eladás %1").arg(i + 1), eladasMezok()[i]));
    l.oszlopok.push_back(szam(18, QStringLiteral("Eladás egyéb raktár"), QStringLiteral("eladas_raktar_egyeb")));
    l.oszlopok.push_back(szam(15, QStringLiteral("Össz. csökkenés"), QStringLiteral("ossz_csokkenes")));
    l.oszlopok.push_back(szam(16, QStringLiteral("Zárókészlet"), QStringLiteral("zaro")));
    l.oszlopok.push_back(szam(17, QStringLiteral("Különbség"), QStringLiteral("kulonbseg")));
    m_report = analyses::listaReport(l);
    analyses::setFejSzovegek(*m_report, QStringLiteral("-"), QString());
    if (platform::report::Band* detail = m_report->band(l.detailBand)) {
        // Code 0 in the table's current record marks the total row. m_kiemeles is read at print
        // time, so setKiemeles also works after construction. The captured `this` holds because
        // the object owns the report and can be neither copied nor moved.
        detail->beforePrint = [this](platform::report::Band& b, bool&) {
            b.color = m_tabla->fieldByName(QStringLiteral("fajta_kod")).asInteger() == 0 ? m_kiemeles : QColor(Qt::white);
        };
    }
}

KeszletvaltozasLista::~KeszletvaltozasLista() = default;

void KeszletvaltozasLista::setRaktarNevek(const QStringList& nevek19)
{
    for (int i = 0; i < kKeszletvaltozasRaktarak; ++i) {
        const QString cim = QStringLiteral("Eladás ") + nevek19.value(i);
        m_tabla->fieldByName(eladasMezok()[i]).setDisplayLabel(cim);
        m_report->relabel(QStringLiteral("QRLabel%1").arg(6 + i), cim);
    }
}

void KeszletvaltozasLista::rebuild(const QDate& datum1, const QDate& datum2, const Keszletvaltozas::Progress& progress)
{
    // Runs first: if a statement throws, the table still holds its earlier rows, since it is
    // emptied only afterwards.
    m_adat.rebuild(datum1, datum2, progress);
    m_tabla->emptyTable();
    for (const KeszletvaltozasSor& s : m_adat.sorok()) {
        // The values go in by position, so their order must be that of the addField calls in the
        // constructor: code, name, four fields up to the growth, nine sales fields and the last
        // four, 19 in all.
        QVariantList v{s.fajtaKod, s.fajta};
        for (const Decimal& d : {s.nyito, s.bevetGyartasbol, s.bevetImportbol, s.osszNovekedes}) v << QVariant::fromValue(d);
        for (const Decimal& d : s.eladas) v << QVariant::fromValue(d);
        for (const Decimal& d : {s.eladasEgyeb, s.osszCsokkenes, s.zaro, s.kulonbseg}) v << QVariant::fromValue(d);
        m_tabla->appendRecord(v);
    }
    m_tabla->last();
    const QString f = QStringLiteral("yyyy.MM.dd.");
    analyses::setFejSzovegek(*m_report, QStringLiteral("-"),
                             QStringLiteral("Elszámolás időszaka: ") + datum1.toString(f) + QStringLiteral(" - ") + datum2.toString(f));
}

} // namespace custom
