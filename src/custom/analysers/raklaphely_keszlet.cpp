/*
 * Lists items with their pallet places in one warehouse, filtered by place, item and stock at a
 * date, and feeds the rows to a printed list. raklaphelyStatement turns the filter into a single
 * statement, raklaphelyMinta makes the place text a prefix pattern for both that statement and the
 * printed filter line, and RaklaphelyLista::run opens the query and then writes the headings. The
 * report columns name the statement's output fields, so the two change together.
 */
#include "custom/analysers/raklaphely_keszlet.h"

#include "analyses/kod_nevek.h"
#include "analyses/lista_report.h"
#include "analyses/osszesito_lista.h"
#include "custom/analysers/eladas_elemzo.h"
#include "platform/core/user_error.h"
#include "platform/report/report.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/sql_text.h"

namespace custom {

using analyses::SqlSzoveg;

platform::EditMask raklaphelyMaszk()
{
    platform::FormatSettings fs = platform::FormatSettings::hungarian();
    // A slash in such a mask stands for the date separator, so the separator is set to a slash;
    // otherwise the Hungarian one would appear between the parts of the place.
    fs.dateSeparator = QLatin1Char('/');
    return platform::EditMask(QStringLiteral(">L/99/9/9;1;_"), fs);
}

QString raklaphelyMinta(const QString& szoveg)
{
    QString t = szoveg.trimmed();
    // A partly filled place can end in separators and blanks. "A/12/ /" loses the last slash, then
    // the blank, then the next slash and becomes "A/12"; the % added below makes it a prefix.
    // Slashes and blanks alone shrink to an empty text. Each pass takes off at least one
    // character, so the loop ends.
    while (t.endsWith(u'/')) {
        t.chop(1);
        t = t.trimmed();
    }
    return platform::db::likePattern(t) + u'%';
}

int raklapRaktar(platform::db::Connection& db)
{
    const analyses::SajatRaktar sajat = analyses::sajatRaktar(db);
    if (sajat.kotott != 0) return sajat.kod;
    // Without a fixed warehouse the lowest non-zero code is taken, or 0 if there is none; 0 is the
    // value RaklaphelyLista::run refuses.
    const platform::db::Result r = db.exec(QStringLiteral("SELECT kod FROM raktar_nevek WHERE kod <> 0 ORDER BY kod LIMIT 1"));
    return r.rowCount() > 0 ? r.value(0, 0).toInt() : 0;
}

const QStringList& raklapTeljessegFeliratok()
{
    static const QStringList l{QStringLiteral("Csak készlettel rendelkezők"), QStringLiteral("Minden használatban levő tétel")};
    return l;
}

QStringList raklapSorrendFeliratok(const QStringList& nevsor234)
{
    QStringList l{QStringLiteral("Megnevezés")};
    for (int i = 0; i < 3; ++i) l << nevsor234.value(i);
    l << QStringLiteral("Raklaphely");
    return l;
}

SqlSzoveg raklaphelyStatement(const RaklapSzuro& sz)
{
    const bool csakKeszlet = sz.teljesseg == RaklapTeljesseg::CsakKeszlettel;
    SqlSzoveg s;
    // Out here raktar_mozgas is the alias of the joined subquery; inside it, it is the movement
    // table. keszlet is a place's free stock, not the quantity at the date: an item with 12 pieces
    // then, and 5 and 7 free in two places, gives two rows with 5 and 7.
    s.add(QStringLiteral("SELECT tetel.*, mennyisegi_egyseg.lang_0000040e as mee, egyedi_azonosito, "
                         "null_to_zero(raktar_mozgas.szabad) as keszlet, raktar_mozgas.letrejott, raktar_mozgas.modosult, "
                         "afa_kulcs.afakulcs"));
    s.add(QStringLiteral("  FROM tetel"));
    s.add(QStringLiteral("    INNER JOIN mennyisegi_egyseg ON (mennyisegi_egyseg.kod = tetel.mennyisegi_egyseg)"));
    s.add(QStringLiteral("    INNER JOIN afa_kulcs ON (afa_kulcs.kod = tetel.afa_kulcs)"));
    // With the LEFT JOIN an item without a matching place still gets a row, with a null place and
    // keszlet 0, so the place filter removes no item from that list.
    s.add(csakKeszlet ? QStringLiteral("    INNER JOIN") : QStringLiteral("    LEFT JOIN"));
    // The item's stock in the warehouse at the date ...
    s.add(QStringLiteral("      (SELECT mozg.tetel_kod, mozg.mennyiseg, hely.egyedi_azonosito, hely.szabad, hely.letrejott, "
                         "hely.modosult"));
    s.add(QStringLiteral("         FROM (SELECT raktar_mozgas.tetel_kod,"));
    // The stock is what came into the warehouse minus what left it, up to and including the date:
    // 20 in and 8 out give 12.
    s.add(QStringLiteral("                      SUM(CASE WHEN raktar_mozgas.cel_raktar_kod = :raktar_kod THEN raktar_mozgas.mennyiseg "
                         "ELSE 0 END)"));
    s.add(QStringLiteral("                    - SUM(CASE WHEN raktar_mozgas.forras_raktar_kod = :raktar_kod THEN "
                         "raktar_mozgas.mennyiseg ELSE 0 END) as mennyiseg"));
    s.add(QStringLiteral("                 FROM raktar_mozgas"));
    s.add(QStringLiteral("                 INNER JOIN raktar_mozgas_fej ON (raktar_mozgas_fej.kod = raktar_mozgas.fej_kod)"));
    s.add(QStringLiteral("                WHERE (raktar_mozgas.csak_fobizonylat_tetel = 0)"));
    s.add(QStringLiteral("                  AND ((raktar_mozgas.cel_raktar_kod = :raktar_kod) OR "
                         "(raktar_mozgas.forras_raktar_kod = :raktar_kod))"));
    s.add(QStringLiteral("                  AND (raktar_mozgas_fej.datum <= :datum)"));
    s.add(QStringLiteral("                GROUP BY raktar_mozgas.tetel_kod) mozg"));
    // ... and each matching place's current free stock.
    s.add(QStringLiteral("         INNER JOIN (SELECT tetel_raktar_egyedi.tetel_kod, tetel_egyedi.egyedi_azonosito,"));
    // Several records of an item in one place become one row: the free quantities are summed and
    // the latest times are kept.
    s.add(QStringLiteral("                            SUM(tetel_raktar_egyedi.szabad) as szabad, MAX(tetel_raktar_egyedi.letrejott) "
                         "as letrejott, MAX(tetel_raktar_egyedi.modosult) as modosult"));
    s.add(QStringLiteral("                       FROM tetel_raktar_egyedi"));
    s.add(QStringLiteral("                       INNER JOIN tetel_egyedi ON (tetel_egyedi.kod = tetel_raktar_egyedi.egyedi_azonosito_kod)"));
    s.add(QStringLiteral("                      WHERE (tetel_raktar_egyedi.raktar_kod = :raktar_kod)"));
    s.add(QStringLiteral("                        AND (tetel_egyedi.egyedi_azonosito LIKE :raklaphely)"));
    s.add(QStringLiteral("                      GROUP BY tetel_raktar_egyedi.tetel_kod, tetel_egyedi.egyedi_azonosito) hely"));
    s.add(QStringLiteral("           ON (hely.tetel_kod = mozg.tetel_kod)) raktar_mozgas"));
    s.add(QStringLiteral("      ON (raktar_mozgas.tetel_kod = tetel.kod)"));
    // Tests the stock at the date, not the free stock that is shown; <> 0 lets negative stock
    // through as well.
    if (csakKeszlet) s.add(QStringLiteral("             AND (null_to_zero(raktar_mozgas.mennyiseg) <> 0)"));
    s.add(QStringLiteral(" WHERE tetel.hasznalatban = 1"));
    s.add(QStringLiteral("   AND tetel_tipus <> 0"));
    if (sz.tetelKod != 0) {
        s.add(QStringLiteral("   and (tetel.kod = :tetel_kod)"));
        s.bind(QStringLiteral("tetel_kod"), sz.tetelKod);
    }
    switch (sz.sorrend) {
    case RaklapSorrend::Megnevezes: s.add(QStringLiteral("  order by lang_0000040e, sor2, sor3, sor4, egyedi_azonosito")); break;
    case RaklapSorrend::Sor2: s.add(QStringLiteral("  order by sor2, lang_0000040e, egyedi_azonosito")); break;
    case RaklapSorrend::Sor3: s.add(QStringLiteral("  order by sor3, lang_0000040e, egyedi_azonosito")); break;
    case RaklapSorrend::Sor4: s.add(QStringLiteral("  order by sor4, lang_0000040e, egyedi_azonosito")); break;
    case RaklapSorrend::Raklaphely: s.add(QStringLiteral("  order by egyedi_azonosito, lang_0000040e")); break;
    }
    s.bind(QStringLiteral("raktar_kod"), sz.raktarKod);
    s.bind(QStringLiteral("datum"), sz.datum);
    s.bind(QStringLiteral("raklaphely"), raklaphelyMinta(sz.raklaphely));
    return s;
}

QString raklapSzuroSor(const RaklapSzuro& sz, const RaklapNevek& n)
{
    QStringList r{QStringLiteral("Raktár: %1").arg(sz.raktarKod),
                  QStringLiteral("Elszámolás dátuma: ") + sz.datum.toString(QStringLiteral("yyyy.MM.dd.")),
                  QStringLiteral("Teljesség: ") + n.teljesseg, QStringLiteral("Raklaphely: ") + raklaphelyMinta(sz.raklaphely)};
    // The same test as in the statement, so the line names an item exactly when the list is
    // limited to one.
    if (sz.tetelKod != 0) r << QStringLiteral("Tétel: ") + n.tetel;
    return r.join(QStringLiteral("  "));
}

RaklaphelyLista::RaklaphelyLista(platform::db::Connection* conn)
    : EgyLekerdezesLista(conn, QStringLiteral("KeszletZReadOnlyQuery"))
{
    using analyses::szamOszlop;
    using analyses::szovegOszlop;
    analyses::ListaReportLeiras l;
    l.cim = QStringLiteral("Leltár lista");
    l.oszlopok = {szovegOszlop(1, QStringLiteral("Név"), QStringLiteral("lang_0000040e")),
                  szovegOszlop(2, QStringLiteral("Sor2"), QStringLiteral("sor2")),
                  szovegOszlop(3, QStringLiteral("Sor3"), QStringLiteral("sor3")),
                  szamOszlop(4, QStringLiteral("Készlet"), QStringLiteral("keszlet"), false),
                  szovegOszlop(5, QStringLiteral("Me.e."), QStringLiteral("mee")),
                  szovegOszlop(6, QStringLiteral("Raklaphely"), QStringLiteral("egyedi_azonosito")),
                  szovegOszlop(7, QStringLiteral("Sor4"), QStringLiteral("sor4")),
                  szovegOszlop(8, QStringLiteral("Kód"), QStringLiteral("kod")),
                  szovegOszlop(9, QStringLiteral("Szöveges kód"), QStringLiteral("szoveges_kod")),
                  szovegOszlop(10, QStringLiteral("Létrejött"), QStringLiteral("letrejott")),
                  szovegOszlop(11, QStringLiteral("Módosult"), QStringLiteral("modosult"))};
    m_report = analyses::listaReport(l);
    analyses::setFejSzovegek(*m_report, QStringLiteral("-"), QString());
}

void RaklaphelyLista::setNevsorok(const QStringList& sor234)
{
    // The tags of the sor2, sor3 and sor4 columns in the constructor; sor4 has 7 because it
    // follows the unit and the place there. A name missing from the list falls back to Sor2, Sor3
    // or Sor4.
    static const int kRaklapTag[] = {2, 3, 7};
    for (int i = 0; i < 3; ++i)
        m_report->relabel(QStringLiteral("QRLabel%1").arg(kRaklapTag[i]), sor234.value(i, QStringLiteral("Sor%1").arg(i + 2)));
}

void RaklaphelyLista::run(const RaklapSzuro& sz, const RaklapNevek& n)
{
    // With 0 the statement would match movements whose source or target code is 0, which is no
    // warehouse, so the check comes before the query is touched.
    if (sz.raktarKod == 0) throw platform::UserError(raktarKellUzenet());
    analyses::lekerdezesNyit(m_query, raklaphelyStatement(sz), QStringLiteral("EGYEDI_61_tetelek_listazasaForm_KeszletZReadOnlyQuery.sql"));
    analyses::setFejSzovegek(*m_report, QStringLiteral("/ A lista ") + n.sorrend + QStringLiteral(" sorrendben készült /"),
                             raklapSzuroSor(sz, n));
}

} // namespace custom
