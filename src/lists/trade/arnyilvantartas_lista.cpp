/*
 * Builds the list of logged unit price changes for a period. The statement is put together from
 * the filter, opened in the query inherited from the base class, and printed through a report
 * whose columns are laid out once in the constructor. Running binds the filter, opens the rows and
 * then rewrites the header texts, so one object can be run again with another filter. The captions
 * of the name lines are patched into the finished report by tag, which ties the tags in the column
 * list to those used for relabelling.
 */
#include "lists/trade/arnyilvantartas_lista.h"

#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "data/ini_funct_text.h"
#include "platform/report/report.h"

namespace lists {

using analyses::ListaOszlop;
using analyses::SqlSzoveg;
using analyses::szamOszlop;
using analyses::szovegOszlop;

// The rows start from the log: an item changed three times in the period gives three rows, an
// unchanged one none. The log's prices are renamed with uj_ and its VAT key with naplo_, which
// keeps them apart from whatever tetel.* brings under the plain names.
SqlSzoveg arnyilvantartasStatement(const ArnyilvantartasSzuro& sz)
{
    SqlSzoveg s;
    s.add(QStringLiteral("SELECT tetel.*, tetel_egysegar_naplo.egysegar_kod, tetel_egysegar_naplo.afa_kulcs as naplo_afa_kulcs,"));
    s.add(QStringLiteral("tetel_egysegar_naplo.datum, tetel_egysegar_naplo.egysegar as uj_egysegar,"));
    s.add(QStringLiteral("tetel_egysegar_naplo.egysegar_brutto as uj_egysegar_brutto, egysegarak.lang_0000040e as egysegar_nev,"));
    s.add(QStringLiteral("egysegarak.alapertelmezett, afa_kulcs.lang_0000040e as afa_nev, afa_kulcs.afakulcs,"));
    s.add(QStringLiteral("mennyisegi_egyseg.lang_0000040e as mee"));
    s.add(QStringLiteral("FROM tetel_egysegar_naplo"));
    // Inner joins: a log row whose item or price kind has no row drops out. The left joins below
    // keep a row without a VAT key or unit and leave those columns null.
    s.add(QStringLiteral("JOIN tetel ON tetel.kod = tetel_egysegar_naplo.tetel_kod"));
    s.add(QStringLiteral("JOIN egysegarak ON egysegarak.kod = tetel_egysegar_naplo.egysegar_kod"));
    // The key the change was logged under, not the item's key of today.
    s.add(QStringLiteral("LEFT JOIN afa_kulcs ON afa_kulcs.kod = tetel_egysegar_naplo.afa_kulcs"));
    s.add(QStringLiteral("LEFT JOIN mennyisegi_egyseg ON mennyisegi_egyseg.kod = tetel.mennyisegi_egyseg"));
    // Every change of the last day, none of the day after.
    s.add(QStringLiteral("WHERE tetel_egysegar_naplo.datum >= :datum1 AND tetel_egysegar_naplo.datum < :datum2"));
    s.bind(QStringLiteral("datum1"), QDateTime(sz.datum1, QTime(0, 0)));
    // The bound is exclusive and one day on: with the 31st as last day it is midnight starting the
    // 1st, so a change at 23:59:59 on the 31st still counts.
    s.bind(QStringLiteral("datum2"), QDateTime(sz.datum2.addDays(1), QTime(0, 0)));
    if (sz.tetelKod != 0) {
        s.add(QStringLiteral("AND tetel.kod = :tetel"));
        s.bind(QStringLiteral("tetel"), sz.tetelKod);
    }
    if (sz.egysegarKod != 0) {
        s.add(QStringLiteral("AND tetel_egysegar_naplo.egysegar_kod = :egysegar"));
        s.bind(QStringLiteral("egysegar"), sz.egysegarKod);
    }
    // The log key settles the order of changes logged at the same moment.
    s.add(QStringLiteral("ORDER BY tetel_egysegar_naplo.datum, tetel_egysegar_naplo.kod"));
    return s;
}

// Only the item is written out; a chosen price kind can be read from its own column in the rows.
// Without an item the line is empty.
QString arnyilvantartasSzuroSor(const ArnyilvantartasSzuro& sz)
{
    return sz.tetelKod != 0 ? IniFunct::AddFilterLabelText(QString(), QStringLiteral("Tétel: ") + sz.tetelNev) : QString();
}

ArnyilvantartasLista::ArnyilvantartasLista(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("ArnyilvantartasZReadOnlyQuery"))
{
    using platform::db::FieldType;
    m_query.addCalculatedField(QStringLiteral("alapertelmezett_szoveg"), FieldType::String);
    // Only the value 1 prints "Igen"; any other leaves the cell blank.
    m_query.events().onCalcFields = [](platform::db::Dataset& d) {
        d.fieldByName(QStringLiteral("alapertelmezett_szoveg"))
            .setAsString(d.fieldByName(QStringLiteral("alapertelmezett")).asInteger() == 1 ? QStringLiteral("Igen") : QString());
    };
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Árnyilvántartás listázó");
    ListaOszlop netto = szamOszlop(11, QStringLiteral("Nettó egységár"), QStringLiteral("uj_egysegar"), false);
    netto.maszk = QStringLiteral("###,###,###,##0.00");
    ListaOszlop brutto = szamOszlop(12, QStringLiteral("Bruttó egységár"), QStringLiteral("uj_egysegar_brutto"), false);
    brutto.maszk = QStringLiteral("###,###,###,##0");
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                  szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                  szovegOszlop(3, QStringLiteral("Vonalkód"), QStringLiteral("vonalkod")),
                  szovegOszlop(4, QStringLiteral("Mee."), QStringLiteral("mee")),
                  szovegOszlop(5, QStringLiteral("Tétel besorolás"), QStringLiteral("tetel_azonosito_kod")),
                  szovegOszlop(6, QStringLiteral("Sor3"), QStringLiteral("sor3")),
                  szovegOszlop(7, QStringLiteral("Sor4"), QStringLiteral("sor4")),
                  szovegOszlop(8, QStringLiteral("Változás időpontja"), QStringLiteral("datum")),
                  szovegOszlop(9, QStringLiteral("Egységár"), QStringLiteral("egysegar_nev")),
                  szamOszlop(10, QStringLiteral("ÁFA"), QStringLiteral("afakulcs"), false),
                  netto,
                  brutto,
                  szovegOszlop(13, QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett_szoveg"))};
    m_report = analyses::listaReport(l);
    // The number columns are all created without a total, so the band for totals is switched off.
    m_report->band(l.summaryBand)->enabled = false;
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista az árváltozás dátuma szerinti sorrendben készült /"), QString());
}

ArnyilvantartasLista::~ArnyilvantartasLista() = default;

// The tags are those of Sor2, Sor3 and Sor4 in the constructor's column list, and must change with
// it. A short list is filled up: with one caption given, the other two read "Sor3" and "Sor4".
void ArnyilvantartasLista::setNevsorok(const QStringList& sor234)
{
    static const int kTag[] = {2, 6, 7};
    for (int i = 0; i < 3; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(kTag[i]), sor234.value(i, QStringLiteral("Sor%1").arg(i + 2)));
}

void ArnyilvantartasLista::run(const ArnyilvantartasSzuro& sz)
{
    analyses::lekerdezesNyit(m_query, arnyilvantartasStatement(sz), QStringLiteral("Arnyilvantartas_listaForm_ZReadOnlyQuery.sql"));
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ a lista az árváltozás dátuma szerinti sorrendben készült /"),
                             arnyilvantartasSzuroSor(sz));
}

} // namespace lists
