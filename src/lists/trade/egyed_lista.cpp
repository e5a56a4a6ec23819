/*
 * Produces two lists about individually identified units in a period: the sales, with revenue and
 * purchase price, and the trace of one unit's movements. Both take the same filter, turn it into a
 * statement, open it in the inherited query and print it with columns partly computed row by row.
 * The sales list needs a second step after opening: it reads the splits of the listed lines,
 * divides each line's revenue among them and keeps the shares for the calculated field to look up.
 * Both refuse to run without a warehouse, and the trace also without a unit.
 */
#include "lists/trade/egyed_lista.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/filter_period.h"
#include "data/ini_funct_text.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"

namespace lists {

using analyses::ListaOszlop;
using analyses::SqlSzoveg;
using analyses::szamOszlop;
using analyses::szovegOszlop;
using platform::Decimal;

namespace {

const QString kRovid = QStringLiteral("yyyy.MM.dd.");

// fej is the name or alias the document header has in the caller's statement. The text starts with
// AND, so the WHERE clause must be open already. Both ends are included; the time of day is in the
// separate ido column and plays no part here.
void idoszak(const EgyedSzuro& sz, SqlSzoveg& s, const QString& fej)
{
    s.add(QStringLiteral("AND ") + fej + QStringLiteral(".datum >= :datum1 AND ") + fej + QStringLiteral(".datum <= :datum2"));
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
}

// A zero divisor gives 0 instead of a failing division: 900 over 3 is 300, 900 over 0 is 0. The
// calculated fields run for each row, so one line without quantity must not stop the list.
Decimal hanyados(const Decimal& a, const Decimal& b) { return b.isZero() ? Decimal(0) : a / b; }

} // namespace

// A code without a row gives an empty string.
QString egyediAzonosito(platform::db::Connection& db, int kod)
{
    const platform::db::Result r = db.exec(QStringLiteral("SELECT egyedi_azonosito FROM tetel_egyedi WHERE kod = $1"), {kod});
    return r.rowCount() ? r.asString(0, 0) : QString();
}

QString egyediAzonositoKellUzenet() { return QStringLiteral("Az egyedi azonosító mezőt kötelező megadni!"); }
QString szolgaltatasTetelUzenet() { return QStringLiteral("A kiválasztott tétel nem készletkezet típusú."); }

QList<Decimal> arbevetelReszek(const Decimal& arbevetel, const Decimal& mennyiseg, const QList<Decimal>& reszek)
{
    QList<Decimal> out;
    // Without a quantity there is no proportion to work with, so each part gets 0 and the revenue
    // is not handed out.
    if (mennyiseg.isZero()) {
        for (qsizetype i = 0; i < reszek.size(); ++i) out << Decimal(0);
        return out;
    }
    Decimal eddig;
    for (qsizetype i = 0; i < reszek.size(); ++i) {
        // The remainder does not look at the last quantity. If the parts do not cover the line,
        // the last takes the difference: 100 over a quantity of 4 with parts 1 and 1 gives 25 and
        // 75. A single part gets the whole revenue, unrounded.
        if (i + 1 == reszek.size()) {
            out << arbevetel - eddig;
            break;
        }
        // Multiplying first leaves the division as the only inexact step before rounding.
        // Half-even rounding takes 0.125 to 0.12 and 0.135 to 0.14, so ties do not all lean the
        // same way.
        const Decimal r = (arbevetel * reszek[i] / mennyiseg).rounded(2, platform::RoundingMode::HalfEven);
        eddig = eddig + r;
        out << r;
    }
    return out;
}

// Aliases ending in 1 are the sale, those ending in 2 the purchase of the same unit; the two sides
// meet at the unit's identifier. A unit received twice therefore gives two rows for one sale, and
// elso_vetel tells which of them carries the revenue.
SqlSzoveg egyedEladasStatement(const EgyedSzuro& sz)
{
    SqlSzoveg s;
    // The first two keys serve the code, not the report: eladas_sor_kod finds the line's revenue
    // to divide, and eladas_egyedi_kod looks up the share of the split.
    s.add(QStringLiteral("SELECT rme1.kod as eladas_egyedi_kod, rm1.kod as eladas_sor_kod, rmf1.datum, rmf1.ido, rmf1.kelte,"));
    s.add(QStringLiteral("rmf1.bizonylatszam as eladas_bizonylat, bf1.partner_nev as vevo_nev,"));
    // In SQL one null part makes the whole concatenation null, so missing parts of the address are
    // replaced with empty text.
    s.add(QStringLiteral("coalesce(bf1.partner_iszam, '') || ' ' || coalesce(bf1.partner_telepules, '') || ', ' || "
                         "coalesce(bf1.partner_cim, '') as vevo_cim,"));
    s.add(QStringLiteral("bf1.partner_adoszam as vevo_adoszam, bf1.partner_adoazonosito as vevo_adoazonosito,"));
    // This is the revenue of the whole line, repeated on each of its rows. Adding it up over the
    // rows would count it several times; the split's share is computed after opening.
    s.add(QStringLiteral("rm1.netto_arbevetel_huf as sor_arbevetel, rm1.mennyiseg,"));
    s.add(QStringLiteral("bs1.nev as termek_nev, bs1.sor2 as termek_nev2, bs1.sor3 as termek_nev3, bs1.sor4 as termek_nev4,"));
    s.add(QStringLiteral("bs1.mee as termek_mee, bs1.nev_teljes as termek_nev_teljes, bs1.tetel_azonosito_kod as termek_tetel_azonosito_kod,"));
    s.add(QStringLiteral("te.egyedi_azonosito, te.gyartas_datum, te.muszak, te.minosites, te.megjegyzes,"));
    s.add(QStringLiteral("rmf2.bizonylatszam as vetel_bizonylat, bf2.partner_nev as elado_nev,"));
    s.add(QStringLiteral("coalesce(bf2.partner_iszam, '') || ' ' || coalesce(bf2.partner_telepules, '') || ' ' || "
                         "coalesce(bf2.partner_cim, '') as elado_cim,"));
    s.add(QStringLiteral("bf2.partner_adoszam as elado_adoszam, bf2.partner_adoazonosito as elado_adoazonosito,"));
    s.add(QStringLiteral("rm2.netto_osszeg_huf as vetel_osszeg, rm2.mennyiseg as vetel_mennyiseg, rmf2.kelte as vetel_datuma,"));
    // The first purchase row of a sold split carries the split's revenue.
    s.add(QStringLiteral("(row_number() OVER (PARTITION BY rme1.kod ORDER BY rmf2.kelte, rme2.kod) = 1) as elso_vetel"));
    s.add(QStringLiteral("FROM raktar_mozgas_egyedi rme1"));
    s.add(QStringLiteral("JOIN raktar_mozgas rm1 ON rm1.kod = rme1.rm_kod"));
    s.add(QStringLiteral("JOIN raktar_mozgas_fej rmf1 ON rmf1.kod = rm1.fej_kod"));
    s.add(QStringLiteral("JOIN tetel_egyedi te ON te.kod = rme1.egyedi_azonosito_kod"));
    // The names and addresses come from the texts stored with the document. The left joins keep a
    // sale that has no such texts, with those columns null.
    s.add(QStringLiteral("LEFT JOIN bizonylatszoveg_fej bf1 ON bf1.fej_kod = rmf1.kod"));
    s.add(QStringLiteral("LEFT JOIN bizonylatszoveg bs1 ON bs1.sor_kod = rm1.kod"));
    s.add(QStringLiteral("JOIN raktar_mozgas_egyedi rme2 ON rme2.egyedi_azonosito_kod = rme1.egyedi_azonosito_kod"));
    // The receipt has to be for the item sold as well; sharing the identifier is not enough.
    s.add(QStringLiteral("JOIN raktar_mozgas rm2 ON rm2.kod = rme2.rm_kod AND rm2.tetel_kod = rm1.tetel_kod"));
    // Source warehouse 0 means the goods came from outside, so transfers between warehouses are
    // not taken for purchases. As an inner join, it also drops a sold unit that has no such
    // receipt.
    s.add(QStringLiteral("JOIN raktar_mozgas_fej rmf2 ON rmf2.kod = rm2.fej_kod AND rmf2.forras_raktar_kod = 0"));
    s.add(QStringLiteral("LEFT JOIN bizonylatszoveg_fej bf2 ON bf2.fej_kod = rmf2.kod"));
    // The mirror of the purchase side: target 0 means the goods left the warehouses. The period
    // and the warehouses below restrict the sale alone, so a purchase from long before the period
    // is still found.
    s.add(QStringLiteral("WHERE rmf1.cel_raktar_kod = 0"));
    idoszak(sz, s, QStringLiteral("rmf1"));
    s.add(QStringLiteral("AND rmf1.forras_raktar_kod = ANY(:raktarak)"));
    s.bind(QStringLiteral("raktarak"), analyses::kodokParam(sz.raktarak));
    // A zero code or an empty partner list adds no condition. The warehouse list above is
    // different: left empty it would match nothing, which is why run() refuses it.
    if (sz.tetelKod != 0) {
        s.add(QStringLiteral("AND rm1.tetel_kod = :tetel"));
        s.bind(QStringLiteral("tetel"), sz.tetelKod);
    }
    if (!sz.partnerKodok.isEmpty()) {
        s.add(QStringLiteral("AND rmf1.partner_kod = ANY(:partnerek)"));
        s.bind(QStringLiteral("partnerek"), analyses::kodokParam(sz.partnerKodok));
    }
    if (sz.egyediKod != 0) {
        s.add(QStringLiteral("AND rme1.egyedi_azonosito_kod = :egyedi"));
        s.bind(QStringLiteral("egyedi"), sz.egyediKod);
    }
    // The end of the ordering repeats the ordering of the row_number window, so the row marked
    // elso_vetel comes first among the rows of its split.
    s.add(QStringLiteral("ORDER BY rmf1.datum, rmf1.ido, rm1.kod, rme1.kod, rmf2.kelte, rme2.kod"));
    return s;
}

// One row for each movement of the unit, whatever its direction: receipts, transfers and issues.
// Source and target are therefore not fixed as in the sales statement, and both warehouse names
// are read, each through its own alias of raktar_nevek.
SqlSzoveg egyedKovetesStatement(const EgyedSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT raktar_mozgas_fej.mozgasnem_kod, raktar_mozgas_fej.datum, raktar_mozgas_fej.ido,"));
    s.add(QStringLiteral("raktar_mozgas_fej.bizonylatszam, raktar_mozgas_fej.raktar_mozgas_bizonylat, raktar_mozgas_fej.telj_datum,"));
    s.add(QStringLiteral("raktar_mozgas_fej.fiz_hatarido, raktar_mozgas_fej.kelte, raktar_mozgas_fej.partner_kod,"));
    s.add(QStringLiteral("raktar_mozgas.forras_raktar_kod, raktar_mozgas.cel_raktar_kod, raktar_mozgas.tetel_kod, raktar_mozgas.mee_kod,"));
    s.add(QStringLiteral("mennyisegi_egyseg.lang_0000040e as mee, raktar_mozgas_egyedi.mennyiseg,"));
    s.add(QStringLiteral("forras.lang_0000040e as forras_raktar, cel.lang_0000040e as cel_raktar, partner.nev as partner_nev_prl,"));
    s.add(QStringLiteral("tetel_egyedi.egyedi_azonosito, tetel_egyedi.gyartas_datum,"));
    s.add(QStringLiteral("tetel.lang_0000040e, tetel.sor2, tetel.sor3, tetel.sor4, mozgasnem.lang_0000040e as mozgasnem_nev"));
    s.add(QStringLiteral("FROM raktar_mozgas_egyedi"));
    s.add(QStringLiteral("JOIN raktar_mozgas ON raktar_mozgas.kod = raktar_mozgas_egyedi.rm_kod"));
    s.add(QStringLiteral("JOIN raktar_mozgas_fej ON raktar_mozgas_fej.kod = raktar_mozgas.fej_kod"));
    s.add(QStringLiteral("JOIN tetel_egyedi ON tetel_egyedi.kod = raktar_mozgas_egyedi.egyedi_azonosito_kod"));
    s.add(QStringLiteral("JOIN tetel ON tetel.kod = raktar_mozgas.tetel_kod"));
    // Left joins from here on: a movement without a unit of measure, warehouse name, partner or
    // movement type is still a step of the trace and must not disappear.
    s.add(QStringLiteral("LEFT JOIN mennyisegi_egyseg ON mennyisegi_egyseg.kod = raktar_mozgas.mee_kod"));
    s.add(QStringLiteral("LEFT JOIN raktar_nevek forras ON forras.kod = raktar_mozgas.forras_raktar_kod"));
    s.add(QStringLiteral("LEFT JOIN raktar_nevek cel ON cel.kod = raktar_mozgas.cel_raktar_kod"));
    s.add(QStringLiteral("LEFT JOIN partner ON partner.kod = raktar_mozgas_fej.partner_kod"));
    s.add(QStringLiteral("LEFT JOIN mozgasnem ON mozgasnem.kod = raktar_mozgas_fej.mozgasnem_kod"));
    s.add(QStringLiteral("WHERE tetel_egyedi.kod = :tetel_egyedi_kod"));
    // Bound without a condition, unlike the unit filter of the sales statement, since a trace
    // follows exactly one unit.
    s.bind(QStringLiteral("tetel_egyedi_kod"), sz.egyediKod);
    idoszak(sz, s, QStringLiteral("raktar_mozgas_fej"));
    // One ticked end is enough, so a transfer between a ticked and an unticked warehouse is
    // listed. The parameter is named twice but bound once.
    s.add(QStringLiteral("AND (raktar_mozgas.forras_raktar_kod = ANY(:raktarak) OR raktar_mozgas.cel_raktar_kod = ANY(:raktarak))"));
    s.bind(QStringLiteral("raktarak"), analyses::kodokParam(sz.raktarak));
    if (sz.tetelKod != 0) {
        s.add(QStringLiteral("AND raktar_mozgas.tetel_kod = :tetel"));
        s.bind(QStringLiteral("tetel"), sz.tetelKod);
    }
    if (!sz.partnerKodok.isEmpty()) {
        s.add(QStringLiteral("AND raktar_mozgas_fej.partner_kod = ANY(:partnerek)"));
        s.bind(QStringLiteral("partnerek"), analyses::kodokParam(sz.partnerKodok));
    }
    // Movements of the same moment are ordered by their keys, so the trace reads the same on each
    // run.
    s.add(QStringLiteral("ORDER BY raktar_mozgas_fej.datum, raktar_mozgas_fej.ido, raktar_mozgas.kod, raktar_mozgas_egyedi.kod"));
    return s;
}

// The period and the warehouses are written out in both lists, the item and the partners only when
// chosen. The unit's identifier is added only if kovetes is set, which the trace does and the
// sales list does not.
QString egyedSzuroSor(const EgyedSzuro& sz, bool kovetes)
{
    QString t = IniFunct::AddFilterLabelText(QString(), QStringLiteral("Dátum: ") + IniFunct::FilterPeriodText(sz.datum1, sz.datum2));
    t = IniFunct::AddFilterLabelText(t, QStringLiteral("Raktár: ") + sz.raktarNevek.join(QStringLiteral(", ")));
    if (sz.tetelKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Tétel: ") + sz.tetelNev);
    if (!sz.partnerNevek.isEmpty()) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Partner: ") + sz.partnerNevek.join(QStringLiteral(", ")));
    if (kovetes && sz.egyediKod != 0) t = IniFunct::AddFilterLabelText(t, QStringLiteral("Egyedazonosító: ") + sz.egyediAzonosito);
    return t;
}

EgyedListaAlap::~EgyedListaAlap() = default;

// ---- the sales list

EgyedMozgasLista::EgyedMozgasLista(platform::db::Connection* conn)
    : EgyedListaAlap(conn, QStringLiteral("EladasZReadOnlyQuery"))
    , m_conn(conn)
{
    using platform::db::FieldType;
    m_query.addCalculatedField(QStringLiteral("eladasiar"), FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("eladasiar_osszeg"), FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("vetelar"), FieldType::Decimal);
    // The handler captures this to reach m_reszek, so the query must not be used after the list is
    // gone.
    m_query.events().onCalcFields = [this](platform::db::Dataset& d) {
        const Decimal bevetel = d.fieldByName(QStringLiteral("sor_arbevetel")).asDecimal();
        d.fieldByName(QStringLiteral("eladasiar")).setAsDecimal(hanyados(bevetel, d.fieldByName(QStringLiteral("mennyiseg")).asDecimal()));
        // Only the first purchase row of a split shows its share; the others show 0. With two
        // purchases and a share of 100 the column adds up to 100, not 200. A split not found in
        // m_reszek gets a default Decimal.
        const bool elso = d.fieldByName(QStringLiteral("elso_vetel")).asBool();
        d.fieldByName(QStringLiteral("eladasiar_osszeg"))
            .setAsDecimal(elso ? m_reszek.value(d.fieldByName(QStringLiteral("eladas_egyedi_kod")).asInteger()) : Decimal(0));
        // The purchase price per unit comes from the receipt line: its net forint value over its
        // quantity, 0 if that quantity is 0.
        d.fieldByName(QStringLiteral("vetelar"))
            .setAsDecimal(hanyados(d.fieldByName(QStringLiteral("vetel_osszeg")).asDecimal(),
                                   d.fieldByName(QStringLiteral("vetel_mennyiseg")).asDecimal()));
    };
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Egyed mozgás listázó");
    l.fekvo = true;
    auto penz = [](int tag, const QString& cim, const QString& mezo, bool osszeg) { return szamOszlop(tag, cim, mezo, osszeg); };
    // The tags have gaps (8, 21 and 22 are not used) and need not be closed up: setNevsorok()
    // finds the labels through tags 14 to 16, so renumbering the name lines would put the captions
    // on other columns.
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Dátum"), QStringLiteral("datum")),
                  szovegOszlop(2, QStringLiteral("Kelte"), QStringLiteral("kelte")),
                  szovegOszlop(3, QStringLiteral("Egyedazonosító"), QStringLiteral("egyedi_azonosito")),
                  szovegOszlop(4, QStringLiteral("Értékesítés bizonylat"), QStringLiteral("eladas_bizonylat")),
                  penz(5, QStringLiteral("Árbevétel eá."), QStringLiteral("eladasiar"), true),
                  penz(6, QStringLiteral("Árbevétel"), QStringLiteral("eladasiar_osszeg"), true),
                  szovegOszlop(7, QStringLiteral("Beszállító"), QStringLiteral("elado_nev")),
                  szovegOszlop(9, QStringLiteral("Beszállító címe"), QStringLiteral("elado_cim")),
                  szovegOszlop(10, QStringLiteral("Beszállító adószám"), QStringLiteral("elado_adoszam")),
                  szovegOszlop(11, QStringLiteral("Beszállító adóazonosító"), QStringLiteral("elado_adoazonosito")),
                  penz(12, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), false),
                  szovegOszlop(13, QStringLiteral("Termék név"), QStringLiteral("termek_nev")),
                  szovegOszlop(14, QStringLiteral("Sor2"), QStringLiteral("termek_nev2")),
                  szovegOszlop(15, QStringLiteral("Sor3"), QStringLiteral("termek_nev3")),
                  szovegOszlop(16, QStringLiteral("Sor4"), QStringLiteral("termek_nev4")),
                  szovegOszlop(17, QStringLiteral("Mee."), QStringLiteral("termek_mee")),
                  szovegOszlop(18, QStringLiteral("Vétel bizonylat"), QStringLiteral("vetel_bizonylat")),
                  penz(19, QStringLiteral("Vételár"), QStringLiteral("vetelar"), true),
                  szovegOszlop(20, QStringLiteral("Vevő neve"), QStringLiteral("vevo_nev")),
                  szovegOszlop(23, QStringLiteral("Vevő cím"), QStringLiteral("vevo_cim")),
                  szovegOszlop(24, QStringLiteral("Vevő adószám"), QStringLiteral("vevo_adoszam")),
                  szovegOszlop(25, QStringLiteral("Vevő adóazonosító"), QStringLiteral("vevo_adoazonosito")),
                  szovegOszlop(26, QStringLiteral("Termék tételazonosító"), QStringLiteral("termek_tetel_azonosito_kod")),
                  szovegOszlop(27, QStringLiteral("Minősítés"), QStringLiteral("minosites")),
                  szovegOszlop(28, QStringLiteral("Beszállítás kelte"), QStringLiteral("vetel_datuma"))};
    m_report = analyses::listaReport(l);
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista a készletváltozás dátuma szerinti sorrendben készült /"), QString());
}

EgyedMozgasLista::~EgyedMozgasLista() = default;

// The three name lines have consecutive tags from 14, so the index is simply added. A caption
// missing from the list falls back to "Sor2", "Sor3" or "Sor4".
void EgyedMozgasLista::setNevsorok(const QStringList& sor234)
{
    for (int i = 0; i < 3; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(14 + i), sor234.value(i, QStringLiteral("Sor%1").arg(i + 2)));
}

void EgyedMozgasLista::reszekOlvas()
{
    // Every split of the listed lines, listed or not, shares the line's revenue.
    m_reszek.clear();
    QHash<qlonglong, std::pair<Decimal, Decimal>> sorok; // line: revenue, quantity
    QVariantList kodok;
    // The shares are still empty during this walk, so only fields that do not depend on them are
    // read.
    for (m_query.first(); !m_query.eof(); m_query.next()) {
        const qlonglong sor = m_query.fieldByName(QStringLiteral("eladas_sor_kod")).asInteger();
        // A line comes back once for each split and purchase with the same revenue and quantity,
        // so its first row is enough and its key is asked for once.
        if (sorok.contains(sor)) continue;
        sorok.insert(sor, {m_query.fieldByName(QStringLiteral("sor_arbevetel")).asDecimal(),
                           m_query.fieldByName(QStringLiteral("mennyiseg")).asDecimal()});
        kodok << sor;
    }
    // Back to the first row for the report, also when there is nothing to divide.
    m_query.first();
    if (kodok.isEmpty()) return;
    TZReadOnlyQuery q(m_conn);
    SqlSzoveg s;
    // The unit filter must not be applied here. If a line of 3 pieces worth 300 is listed for one
    // unit, that unit's share is 100; read alone, it would be the last part and take all 300.
    // Ordering by line is what the grouping below depends on, and ordering by key fixes which
    // split takes the rounding remainder.
    s.add(QStringLiteral("SELECT rm_kod, kod, mennyiseg FROM raktar_mozgas_egyedi WHERE rm_kod = ANY(:sorok) ORDER BY rm_kod, kod"));
    s.bind(QStringLiteral("sorok"), kodok);
    analyses::lekerdezesNyit(q, s, QStringLiteral("Egyed_mozgas_listazoForm_ReszekZReadOnlyQuery.sql"));
    // -1 means that no line has been started yet.
    qlonglong sor = -1;
    QList<qlonglong> egyedek;
    QList<Decimal> mennyisegek;
    // Closes the line collected so far: divides its revenue, stores each share under the key of
    // its split and empties both lists for the next line. The two lists are filled together, so
    // the same index means the same split.
    const auto lezar = [&] {
        if (sor < 0) return;
        const auto [bevetel, menny] = sorok.value(sor);
        const QList<Decimal> r = arbevetelReszek(bevetel, menny, mennyisegek);
        for (qsizetype i = 0; i < egyedek.size(); ++i) m_reszek.insert(egyedek[i], r[i]);
        egyedek.clear();
        mennyisegek.clear();
    };
    for (q.first(); !q.eof(); q.next()) {
        const qlonglong s2 = q.fieldByName(QStringLiteral("rm_kod")).asInteger();
        // The first row of a new line closes the one before it; sor may change only after that, as
        // the closing still looks up the old line.
        if (s2 != sor) {
            lezar();
            sor = s2;
        }
        egyedek << q.fieldByName(QStringLiteral("kod")).asInteger();
        mennyisegek << q.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
    }
    // The last line has no following row to close it. If no split was read, sor is still -1 and
    // nothing happens.
    lezar();
}

bool EgyedMozgasLista::run(const EgyedSzuro& sz)
{
    // Returns before opening anything, so the rows and header of an earlier run remain.
    if (sz.raktarak.isEmpty()) return false;
    analyses::lekerdezesNyit(m_query, egyedEladasStatement(sz), QStringLiteral("Egyed_mozgas_listazoForm_EladasZReadOnlyQuery.sql"));
    // Has to follow the opening, since it collects the lines from the open query, and to precede
    // printing, since the revenue column reads the shares it stores.
    reszekOlvas();
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista a készletváltozás dátuma szerinti sorrendben készült /"),
                             egyedSzuroSor(sz, false));
    return true;
}

// ---- the trace

EgyedKovetoLista::EgyedKovetoLista(platform::db::Connection* conn)
    : EgyedListaAlap(conn, QStringLiteral("KovetoZReadOnlyQuery"))
{
    using platform::db::FieldType;
    m_query.addCalculatedField(QStringLiteral("datum_ido"), FieldType::String);
    m_query.addCalculatedField(QStringLiteral("Mennyiseg_c"), FieldType::Decimal);
    m_query.addCalculatedField(QStringLiteral("Partner_nev"), FieldType::String);
    m_query.addCalculatedField(QStringLiteral("Mozgasnem_szoveg"), FieldType::String);
    // The handler works from the row alone and captures nothing, unlike the one in the sales list.
    m_query.events().onCalcFields = [](platform::db::Dataset& d) {
        d.fieldByName(QStringLiteral("datum_ido"))
            .setAsString(d.fieldByName(QStringLiteral("datum")).asDate().toString(kRovid) + QLatin1Char('(')
                         + d.fieldByName(QStringLiteral("ido")).asTime().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(')'));
        // A transfer has a source warehouse too, so it shows as negative whichever of its ends is
        // ticked: 2 pieces moved print as -2, 2 received from outside as 2.
        const Decimal m = d.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
        // Out of a warehouse negative, a receipt from outside positive.
        d.fieldByName(QStringLiteral("Mennyiseg_c"))
            .setAsDecimal(d.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger() != 0 ? Decimal(0) - m : m);
        d.fieldByName(QStringLiteral("Partner_nev")).setAsString(d.fieldByName(QStringLiteral("partner_nev_prl")).asString());
        d.fieldByName(QStringLiteral("Mozgasnem_szoveg")).setAsString(d.fieldByName(QStringLiteral("mozgasnem_nev")).asString());
    };
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Egyed mozgás követő");
    l.fekvo = true;
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                  szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                  szovegOszlop(3, QStringLiteral("Sor3"), QStringLiteral("sor3")),
                  szamOszlop(4, QStringLiteral("Mennyiség"), QStringLiteral("Mennyiseg_c")),
                  szovegOszlop(5, QStringLiteral("Mee"), QStringLiteral("mee")),
                  szovegOszlop(6, QStringLiteral("Telj.dátum"), QStringLiteral("telj_datum")),
                  szovegOszlop(7, QStringLiteral("Dátum"), QStringLiteral("datum_ido")),
                  szovegOszlop(8, QStringLiteral("Forrás raktár"), QStringLiteral("forras_raktar")),
                  szovegOszlop(9, QStringLiteral("Cél raktár"), QStringLiteral("cel_raktar")),
                  szovegOszlop(10, QStringLiteral("Mozgásnem"), QStringLiteral("Mozgasnem_szoveg")),
                  szovegOszlop(11, QStringLiteral("Bizonylat"), QStringLiteral("raktar_mozgas_bizonylat")),
                  szovegOszlop(12, QStringLiteral("Partner"), QStringLiteral("Partner_nev")),
                  szovegOszlop(13, QStringLiteral("Sor4"), QStringLiteral("sor4")),
                  szovegOszlop(14, QStringLiteral("Kelte"), QStringLiteral("kelte")),
                  szovegOszlop(15, QStringLiteral("Egyed azonosító"), QStringLiteral("egyedi_azonosito")),
                  szovegOszlop(16, QStringLiteral("Gyártási dátum"), QStringLiteral("gyartas_datum")),
                  szovegOszlop(17, QStringLiteral("Főbizonylat"), QStringLiteral("bizonylatszam"))};
    m_report = analyses::listaReport(l);
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista a készlet változás dátuma szerinti sorrendben készült /"), QString());
}

EgyedKovetoLista::~EgyedKovetoLista() = default;

// The fourth name line sits apart from the others under tag 13, so the tags are listed instead of
// counted up. They must follow the constructor's column list.
void EgyedKovetoLista::setNevsorok(const QStringList& sor234)
{
    static const int kTag[] = {2, 3, 13};
    for (int i = 0; i < 3; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(kTag[i]), sor234.value(i, QStringLiteral("Sor%1").arg(i + 2)));
}

bool EgyedKovetoLista::run(const EgyedSzuro& sz)
{
    // A trace needs a unit as well as a warehouse; if either is missing, nothing is opened and the
    // earlier rows stay.
    if (sz.raktarak.isEmpty() || sz.egyediKod == 0) return false;
    analyses::lekerdezesNyit(m_query, egyedKovetesStatement(sz), QStringLiteral("Egyedi_listazoForm_KovetoZReadOnlyQuery.sql"));
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista a készlet változás dátuma szerinti sorrendben készült /"),
                             egyedSzuroSor(sz, true));
    return true;
}

} // namespace lists
