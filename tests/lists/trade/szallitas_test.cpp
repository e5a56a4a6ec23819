// The shipping organiser's rules: only documents with a shipping method,
// the document-number pattern bound and the period set to its year, the
// remark contained in any case, postings summed per document, the order
// from a fixed list, subtotals per currency only with a foreign one, and the
// printed list in portrait with its columns, totals and struck-through voids.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "lists/trade/szallitas_szervezo.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;
using platform::Decimal;

class SzallitasTest : public testsupport::FirmTest {
protected:
    SzallitasTest() : FirmTest("lists_trade_szallitas") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO deviza (nev, megjegyzes) VALUES ('EUR', 'Euró')");
        exec("INSERT INTO partner (kod, nev) VALUES (100, 'Alfa Kft')");
        fej(1, "SZ2021/0000012", "2021-03-01", 1, "HUF", "Hívjon előtte", 1000);
        fej(2, "SZ2021/0000120", "2021-03-02", 1, "HUF", "", 2000);
        fej(3, "SZ2022/0000012", "2022-01-05", 1, "HUF", "", 3000);
        fej(4, "SZ2021/0000013", "2021-03-03", 0, "HUF", "", 4000); // no shipping method
        fej(5, "SZ2021/0000014", "2021-03-04", 1, "EUR", "hívjon", 500);
        exec("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, osszeg) VALUES (1, 600), (1, 400), (2, 50)");
    }
    void fej(int kod, const char* szam, const char* kelte, int szallitasmod, const char* deviza, const char* megj, int brutto)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, datum, partner_kod, "
                            "szallitasmod_kod, deviza_nev, megjegyzes, brutto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, "
                            "c_userid) VALUES ($1, 5, $2, $3::date, $3::date, 100, $4, $5, $6, $7, $7, 'teszt')"),
             {kod, QString::fromLatin1(szam), QString::fromLatin1(kelte), szallitasmod, QString::fromLatin1(deviza),
              QString::fromUtf8(megj), brutto});
    }
    SzallitasSzuro szuro()
    {
        SzallitasSzuro sz;
        sz.datum1 = QDate(2021, 1, 1);
        sz.datum2 = QDate(2021, 12, 31);
        return sz;
    }
    static platform::report::Document lista(SzallitasSzervezo& l, const SzallitasSzuro& sz)
    {
        l.run(sz);
        l.listaElokeszit(sz);
        platform::report::DatasetSource src(l.query());
        l.report().dataSource = &src;
        platform::report::Document doc = l.report().layout();
        l.report().dataSource = nullptr;
        return doc;
    }
    QStringList szamok(SzallitasSzervezo& l, const SzallitasSzuro& sz)
    {
        l.run(sz);
        QStringList out;
        for (l.query().first(); !l.query().eof(); l.query().next()) out << l.query().fieldByName(QStringLiteral("bizonylatszam")).asString();
        return out;
    }
};

TEST_F(SzallitasTest, FiltersNumberPatternRemarkAndOrder)
{
    SzallitasSzervezo l(&conn());
    EXPECT_EQ(szamok(l, szuro()), (QStringList{"SZ2021/0000120", "SZ2021/0000014", "SZ2021/0000012"}));
    // 12 with no prefix in 2021: the whole of 2021, whatever the dates say.
    SzallitasSzuro sz = szuro();
    sz.szam = QStringLiteral("12");
    sz.ev = 2021;
    sz.datum1 = sz.datum2 = QDate(2025, 6, 1);
    EXPECT_EQ(bizonylatszamMinta(sz), QStringLiteral("%2021%0000012%"));
    EXPECT_EQ(szamok(l, sz), QStringList{"SZ2021/0000012"});
    sz.elotag = QStringLiteral("SZ");
    sz.szam = QStringLiteral("a'1%_");
    EXPECT_EQ(bizonylatszamMinta(sz), QStringLiteral("SZ2021%00a'1\\%\\_%"));
    EXPECT_TRUE(szamok(l, sz).isEmpty());
    // The remark: contained, any case.
    sz = szuro();
    sz.megjegyzes = QStringLiteral("HÍVJON");
    EXPECT_EQ(szamok(l, sz), (QStringList{"SZ2021/0000014", "SZ2021/0000012"}));
    // Postings summed per document: no row repeated.
    ASSERT_TRUE(l.query().locate(QStringLiteral("bizonylatszam"), QStringLiteral("SZ2021/0000012")));
    EXPECT_EQ(l.query().fieldByName(QStringLiteral("osszeg")).asDecimal(), Decimal(1000));
    EXPECT_EQ(l.query().fieldByName(QStringLiteral("tartozas")).asDecimal(), Decimal(0));
    // The order: a column of the list flips on a second click; a computed one changes nothing.
    sz = szuro();
    EXPECT_TRUE(szallitasRendezes(sz, QStringLiteral("kelte")));
    EXPECT_EQ(szamok(l, sz), (QStringList{"SZ2021/0000014", "SZ2021/0000120", "SZ2021/0000012"}));
    EXPECT_TRUE(szallitasRendezes(sz, QStringLiteral("kelte")));
    EXPECT_EQ(sz.irany, 2);
    EXPECT_EQ(szamok(l, sz), (QStringList{"SZ2021/0000012", "SZ2021/0000120", "SZ2021/0000014"}));
    EXPECT_FALSE(szallitasRendezes(sz, QStringLiteral("sztorno_info")));
    EXPECT_FALSE(szallitasRendezes(sz, QStringLiteral("kelte; drop table partner")));
    EXPECT_EQ(sz.rendezoMezo, QStringLiteral("kelte"));
    EXPECT_EQ(SzallitasSzervezo::reportNumber(), 90);
}

TEST_F(SzallitasTest, CurrencySubtotalsOnlyWithAForeignDocument)
{
    SzallitasSzervezo l(&conn());
    const auto reszosszegek = [&l](const SzallitasSzuro& sz) {
        QStringList out;
        for (const auto& p : lista(l, sz).pages)
            for (const auto& it : p.items)
                if (it.control == QLatin1String("QRExpr_GF6") || it.control == QLatin1String("QRExpr_Sum6")) out << it.text;
        return out;
    };
    // Forint only: no groups, the total alone.
    SzallitasSzuro huf = szuro();
    huf.megjegyzes = QString();
    huf.datum2 = QDate(2021, 3, 2);
    EXPECT_EQ(reszosszegek(huf).size(), 1);
    // One euro document: a subtotal per currency, and they add up to the total.
    const QStringList s = reszosszegek(szuro());
    ASSERT_EQ(s.size(), 3) << s.join(u'|').toStdString();
    const auto szam = [](QString t) { return t.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).toLongLong(); };
    EXPECT_EQ(szam(s[0]) + szam(s[1]), szam(s[2]));
    EXPECT_EQ(szam(s[2]), 3500);
}

TEST_F(SzallitasTest, ThePrintedListIsPortraitWithItsColumnsAndTotals)
{
    using platform::report::Orientation;
    SzallitasSzervezo l(&conn());
    platform::report::Report& r = l.report();
    EXPECT_EQ(r.orientation(), Orientation::Portrait);
    QStringList cimek;
    for (const auto& c : r.band(QStringLiteral("HeaderBand2"))->controls()) cimek << c->caption;
    EXPECT_EQ(cimek, (QStringList{"Mozgásnem", "Dátum", "Bizonylatszám", "Rk.mozg.biz.", "Nettó (HUF)", "Bruttó (HUF)", "Név",
                                  "Település", "Cím", "Munkatárs", "Bizonylat fajta", "Ajánlat elfogadva", "Fizetésmód", "Nettó",
                                  "Bruttó", "Kelte", "Fiz.határidő", "Telj.dátum", "Projekt", "Kedvezmény", "Kedvezmény (HUF)",
                                  "Partner kód", "Partner kódmező", "Sztornó info", "Megjegyzés"}));
    // Six sums, on the summary and on the currency footer alike, in whole
    // forints or with two decimals.
    for (const char* sav : {"QRBand_Summary2", "QRBand_deviza_lab"}) {
        QHash<int, QString> maszkok;
        for (const auto& c : r.band(QLatin1String(sav))->controls())
            if (c->kind == platform::report::ControlKind::Sum) maszkok.insert(c->tag, c->mask);
        const QString egesz = QStringLiteral("###,###,###,###,##0"), tizedes = QStringLiteral("###,###,###,###,##0.00");
        EXPECT_EQ(maszkok, (QHash<int, QString>{{5, egesz}, {6, egesz}, {14, tizedes}, {15, tizedes}, {20, tizedes}, {21, tizedes}}))
            << sav;
    }

    // The dialog leaves out the gross column and moves the forint gross:
    // the subtotals follow, the forint ones the summary's total.
    r.control(QStringLiteral("QRDBText15"))->enabled = false;
    for (const char* n : {"QRDBText6", "QRExpr_Sum6"}) r.control(QLatin1String(n))->geometry.moveLeft(150);
    r.control(QStringLiteral("QRExpr_Sum6"))->geometry.setWidth(30);
    exec("UPDATE raktar_mozgas_fej SET torolve = 1 WHERE kod = 2");
    const platform::report::Document doc = lista(l, szuro());
    QStringList gf15, gf6;
    QStringList athuzott, vegosszesen;
    for (const auto& p : doc.pages)
        for (const auto& it : p.items) {
            if (it.control == QLatin1String("QRExpr_GF15")) gf15 << it.text;
            if (it.control == QLatin1String("QRExpr_GF6")) {
                gf6 << it.text;
                EXPECT_DOUBLE_EQ(it.rect.width(), 30);
            }
            if (it.control == QLatin1String("QRDBText3") && it.font.strikeOut()) athuzott << it.text;
            if (it.control == QLatin1String("QRLabel_Vegosszesen")) vegosszesen << it.text;
        }
    EXPECT_TRUE(gf15.isEmpty()) << gf15.join(u'|').toStdString();
    EXPECT_EQ(gf6.size(), 2);
    EXPECT_EQ(athuzott, QStringList{"SZ2021/0000120"});
    EXPECT_EQ(vegosszesen, QStringList{"Teljes összeg:"});
}

} // namespace
