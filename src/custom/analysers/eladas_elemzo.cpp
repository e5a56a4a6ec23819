/*
 * Lists sales lines and sets beside each one the latest receipt of the same item. The statement
 * builder gathers the SQL text and its bound values side by side, the opening function refuses a
 * filter without a warehouse before anything is queried, and the list class ties result fields to
 * report columns by name. The aliases in the SELECT and the field names in the constructor
 * therefore have to change together. One filter object drives both the query and the printed
 * filter line, while the names in that line are supplied separately by the caller.
 */
#include "custom/analysers/eladas_elemzo.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "analyses/sales/ertekesites_szuro.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/report/report.h"

namespace custom {

using analyses::SqlSzoveg;

QString raktarKellUzenet() { return QStringLiteral("A listához meg kell adni egy raktárat!"); }
QString nemKeszletkezeltUzenet() { return QStringLiteral("A kiválasztott tétel nem készletkezet típusú."); }

// Each optional condition adds its text and its value in the same branch, so a placeholder is not
// left without a value. The warehouse condition is unconditional; eladasElemzoNyit is the place
// where an empty list is refused.
SqlSzoveg eladasElemzoStatement(const EladasElemzoSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT rmf1.datum, rmf1.ido, rmf1.kelte, rmf1.bizonylatszam as eladas_bizonylat,"));
    s.add(QStringLiteral("       bszf1.partner_nev as vevo_nev,"));
    // In SQL a NULL operand makes the whole || result NULL, so the address is empty as soon as one
    // of its parts is NULL.
    s.add(QStringLiteral("       (bszf1.partner_iszam||' '||bszf1.partner_telepules||', '||bszf1.partner_cim) as vevo_cim,"));
    s.add(QStringLiteral("       bszf1.partner_adoszam as vevo_adoszam, bszf1.partner_adoazonosito as vevo_adoazonosito,"));
    // NULLIF turns a quantity of 0 into NULL, and the division then gives NULL instead of an
    // error: 12000 for 4 pieces gives 3000, 12000 for 0 pieces gives an empty price.
    s.add(QStringLiteral("       (rm1.netto_arbevetel_huf / NULLIF(rm1.mennyiseg, 0)) as eladasiar,"));
    s.add(QStringLiteral("       rm1.netto_arbevetel_huf as eladasiar_osszeg, rm1.mennyiseg,"));
    s.add(QStringLiteral("       bsz1.nev as termek_nev, bsz1.sor2 as termek_nev2, bsz1.sor3 as termek_nev3, bsz1.sor4 as termek_nev4,"));
    s.add(QStringLiteral("       bsz1.mee as termek_mee, bsz1.nev_teljes as termek_nev_teljes,"));
    s.add(QStringLiteral("       bsz1.tetel_azonosito_kod as termek_tetel_azonosito_kod,"));
    s.add(QStringLiteral("       rmf2.bizonylatszam as vetel_bizonylat, rmf2.kelte as vetel_datuma,"));
    s.add(QStringLiteral("       bszf2.partner_nev as elado_nev,"));
    s.add(QStringLiteral("       (bszf2.partner_iszam||' '||bszf2.partner_telepules||' '||bszf2.partner_cim) as elado_cim,"));
    s.add(QStringLiteral("       bszf2.partner_adoszam as elado_adoszam, bszf2.partner_adoazonosito as elado_adoazonosito,"));
    s.add(QStringLiteral("       (rm2.netto_osszeg_huf / NULLIF(rm2.mennyiseg, 0)) as vetelar"));
    s.add(QStringLiteral("  FROM raktar_mozgas_fej rmf1"));
    s.add(QStringLiteral("  INNER JOIN raktar_mozgas rm1 ON (rm1.fej_kod = rmf1.kod)"));
    // The document texts are joined with LEFT JOIN, so a sales line without them is still listed,
    // with those columns empty.
    s.add(QStringLiteral("  LEFT JOIN bizonylatszoveg_fej bszf1 ON (bszf1.fej_kod = rmf1.kod)"));
    s.add(QStringLiteral("  LEFT JOIN bizonylatszoveg bsz1 ON (bsz1.sor_kod = rm1.kod)"));
    // Each item's latest receipt, found once for all the lines.
    s.add(QStringLiteral("  LEFT JOIN (SELECT rm.tetel_kod, MAX(rm.kod) as rm_kod"));
    s.add(QStringLiteral("               FROM raktar_mozgas rm"));
    s.add(QStringLiteral("               INNER JOIN raktar_mozgas_fej rmf ON (rmf.kod = rm.fej_kod)"));
    s.add(QStringLiteral("              WHERE rmf.forras_raktar_kod = 0"));
    // Grouping leaves one row per item, so this join cannot multiply the sales lines.
    s.add(QStringLiteral("              GROUP BY rm.tetel_kod) besz ON (besz.tetel_kod = rm1.tetel_kod)"));
    // The subquery yields only a key; the line is joined again by it to reach the price, and
    // through its head the document and the supplier. For an item without a receipt the key is
    // NULL and these joins find nothing.
    s.add(QStringLiteral("  LEFT JOIN raktar_mozgas rm2 ON (rm2.kod = besz.rm_kod)"));
    s.add(QStringLiteral("  LEFT JOIN raktar_mozgas_fej rmf2 ON (rmf2.kod = rm2.fej_kod)"));
    s.add(QStringLiteral("  LEFT JOIN bizonylatszoveg_fej bszf2 ON (bszf2.fej_kod = rmf2.kod)"));
    s.add(QStringLiteral(" WHERE rmf1.cel_raktar_kod = 0"));
    // Both end dates belong to the period. The filter works on kelte, while the order at the end
    // goes by datum and ido.
    s.add(QStringLiteral("   and rmf1.kelte >= :datum1 and rmf1.kelte <= :datum2 "));
    s.add(QStringLiteral("   and (rmf1.forras_raktar_kod = ANY(:raktarak))"));
    s.bind(QStringLiteral("datum1"), sz.datum1);
    s.bind(QStringLiteral("datum2"), sz.datum2);
    s.bind(QStringLiteral("raktarak"), analyses::kodokParam(sz.raktarak));
    // In this filter 0 or an empty list means no restriction, so the condition is left out instead
    // of being compared with 0.
    if (sz.tetelKod != 0) {
        s.add(QStringLiteral("   and (rm1.tetel_kod = :tetel_kod)"));
        s.bind(QStringLiteral("tetel_kod"), sz.tetelKod);
    }
    if (!sz.partnerek.isEmpty()) {
        s.add(QStringLiteral("   and (rmf1.partner_kod = ANY(:partnerek))"));
        s.bind(QStringLiteral("partnerek"), analyses::kodokParam(sz.partnerek));
    }
    if (sz.afaKod != 0) {
        s.add(QStringLiteral("   and (rm1.afakulcs = :afa_kod)"));
        s.bind(QStringLiteral("afa_kod"), sz.afaKod);
    }
    // The line key comes last so that lines with the same date and time keep a fixed order.
    s.add(QStringLiteral(" ORDER BY rmf1.datum, rmf1.ido, rm1.kod"));
    return s;
}

void eladasElemzoNyit(TZReadOnlyQuery& q, const EladasElemzoSzuro& sz)
{
    if (sz.raktarak.isEmpty()) throw platform::UserError(raktarKellUzenet());
    analyses::lekerdezesNyit(q, eladasElemzoStatement(sz), QStringLiteral("EGYEDI_53_eladas_elemzo_ZQV_RkmozgZReadOnlyQuery.sql"));
}

// An unknown item code gives no row and is refused just like an item of type 0.
bool keszletkezeltTetel(platform::db::Connection& db, int tetelKod)
{
    const platform::db::Result r = db.exec(QStringLiteral("SELECT tetel_tipus FROM tetel WHERE kod = $1"), {tetelKod});
    return r.rowCount() > 0 && r.value(0, 0).toInt() != 0;
}

QList<QPair<int, QString>> afaKulcsok(platform::db::Connection& db)
{
    // Key 0 is left out because the filter uses 0 for every VAT key. The code as second sort key
    // settles equal names.
    const platform::db::Result r =
        db.exec(QStringLiteral("SELECT kod, lang_0000040e FROM afa_kulcs WHERE kod <> 0 ORDER BY lang_0000040e, kod"));
    QList<QPair<int, QString>> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out.append({r.value(i, QStringLiteral("kod")).toInt(), r.asString(i, QStringLiteral("lang_0000040e"))});
    return out;
}

// The period and the warehouses are always shown. Item and VAT appear when their code is set, but
// partners appear when their names are given, so a caller that filters by partner must fill
// n.partnerek too or the line will not mention it. Warehouses A and B come out as "Raktár: A, B".
QString eladasElemzoSzuroSor(const EladasElemzoSzuro& sz, const EladasElemzoNevek& n)
{
    const QString f = QStringLiteral("yyyy.MM.dd.");
    QStringList r{QStringLiteral("Dátum: ") + sz.datum1.toString(f) + QStringLiteral(" - ") + sz.datum2.toString(f),
                  QStringLiteral("Raktár: ") + n.raktarak.join(QStringLiteral(", "))};
    if (sz.tetelKod != 0) r << QStringLiteral("Tétel: ") + n.tetel;
    if (!n.partnerek.isEmpty()) r << QStringLiteral("Partner: ") + n.partnerek.join(QStringLiteral(", "));
    if (sz.afaKod != 0) r << QStringLiteral("ÁFA: ") + n.afa;
    return r.join(QStringLiteral("  "));
}

EladasElemzo::EladasElemzo(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("RkmozgZReadOnlyQuery"))
{
    using analyses::szamOszlop;
    using analyses::szovegOszlop;
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Értékesítés elemző");
    l.fekvo = true;
    // A number column with the amount mask in place of the mask szamOszlop gives; the quantity
    // column below uses szamOszlop directly.
    auto osszeg = [](int tag, const QString& cim, const QString& mezo, bool ossz) {
        analyses::ListaOszlop o = szamOszlop(tag, cim, mezo, ossz);
        o.maszk = analyses::osszegMaszk();
        return o;
    };
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Dátum"), QStringLiteral("datum")),
                  szovegOszlop(2, QStringLiteral("Kelte"), QStringLiteral("kelte")),
                  szovegOszlop(4, QStringLiteral("Értékesítés bizonylat"), QStringLiteral("eladas_bizonylat")),
                  osszeg(5, QStringLiteral("Árbevétel eá."), QStringLiteral("eladasiar"), true),
                  osszeg(6, QStringLiteral("Árbevétel"), QStringLiteral("eladasiar_osszeg"), true),
                  szovegOszlop(7, QStringLiteral("Beszállító"), QStringLiteral("elado_nev")),
                  szovegOszlop(9, QStringLiteral("Beszállító címe"), QStringLiteral("elado_cim")),
                  szovegOszlop(10, QStringLiteral("Beszállító adószám"), QStringLiteral("elado_adoszam")),
                  szovegOszlop(11, QStringLiteral("Beszállító adóazonosító"), QStringLiteral("elado_adoazonosito")),
                  szamOszlop(12, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), false),
                  szovegOszlop(13, QStringLiteral("Termék név"), QStringLiteral("termek_nev")),
                  szovegOszlop(14, QStringLiteral("Termék név2"), QStringLiteral("termek_nev2")),
                  szovegOszlop(15, QStringLiteral("Termék név3"), QStringLiteral("termek_nev3")),
                  szovegOszlop(16, QStringLiteral("Termék név4"), QStringLiteral("termek_nev4")),
                  szovegOszlop(17, QStringLiteral("Mee."), QStringLiteral("termek_mee")),
                  szovegOszlop(18, QStringLiteral("Vétel bizonylat"), QStringLiteral("vetel_bizonylat")),
                  osszeg(19, QStringLiteral("Vételár"), QStringLiteral("vetelar"), true),
                  szovegOszlop(20, QStringLiteral("Vevő neve"), QStringLiteral("vevo_nev")),
                  szovegOszlop(23, QStringLiteral("Vevő cím"), QStringLiteral("vevo_cim")),
                  szovegOszlop(24, QStringLiteral("Vevő adószám"), QStringLiteral("vevo_adoszam")),
                  szovegOszlop(25, QStringLiteral("Vevő adóazonosító"), QStringLiteral("vevo_adoazonosito")),
                  szovegOszlop(26, QStringLiteral("Termék tételazonosító"), QStringLiteral("termek_tetel_azonosito_kod")),
                  szovegOszlop(28, QStringLiteral("Beszállítás kelte"), QStringLiteral("vetel_datuma"))};
    m_report = analyses::listaReport(l);
    // The filter line stays empty until run() supplies it.
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista a készletváltozás dátuma szerinti sorrendben készült /"), QString());
}

// Index 0 maps to QRLabel14 and the default "Termék név2", index 2 to QRLabel16 and "Termék név4".
// With a list shorter than three the missing captions fall back to these defaults; an entry that
// is present is used even if it is empty.
void EladasElemzo::setNevsorok(const QStringList& sor234)
{
    for (int i = 0; i < 3; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(14 + i), sor234.value(i, QStringLiteral("Termék név%1").arg(i + 2)));
}

void EladasElemzo::run(const EladasElemzoSzuro& sz, const EladasElemzoNevek& n)
{
    // Opened first: when the filter is refused the exception leaves here and the report keeps its
    // previous heading. The fixed subtitle is passed again below because the call sets both texts.
    eladasElemzoNyit(m_query, sz);
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista a készletváltozás dátuma szerinti sorrendben készült /"),
                             eladasElemzoSzuroSor(sz, n));
}

} // namespace custom
