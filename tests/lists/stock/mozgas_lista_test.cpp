// The movement lines of one warehouse: one row per line and role with its
// signed quantity and value (transfers out at the average, in at the
// source's cost, receipts at their own value), the retail price at each
// line's stock-change date, foreign receipts, the typed name beginnings
// bound as patterns, and the service item refused as the item filter.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "lists/stock/mozgas_lista.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

class MozgasListaTest : public testsupport::FirmTest {
protected:
    MozgasListaTest() : FirmTest("lists_stock_mozgas") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), "
             "(2, 'Bolt', 1, 1)");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(100, 'abc', 1, 1, 1, 1), (101, 'O''Brien', 1, 1, 1, 1), (102, 'x\\y', 1, 1, 1, 1), (103, 'Munkadíj', 0, 1, 1, 1)");
        exec("INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs) VALUES "
             "(100, 1, 100, 127, 1) ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE "
             "SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto");
        exec("DELETE FROM tetel_egysegar_naplo");
        // the price from 03-02 on
        exec("INSERT INTO tetel_egysegar_naplo (tetel_kod, egysegar_kod, datum, egysegar, egysegar_brutto) VALUES "
             "(100, 1, '2024-01-01', 80, 101.6), (100, 1, '2024-03-02', 100, 127)");
        const int be = fej(1, "2024-03-01", "2024-03-01", "HUF");
        sor(be, 100, "10", 0, 1, "1000", "0");
        sor(be, 101, "1", 0, 1, "10", "0");
        sor(be, 102, "1", 0, 1, "10", "0");
        // a receipt in euro, its stock date a day after its issue date
        const int eur = fej(1, "2024-03-01", "2024-03-02", "EUR");
        sor(eur, 100, "2", 0, 1, "800", "2");
        const int atad = fej(6, "2024-03-03", "2024-03-03", "HUF");
        sor(atad, 100, "3", 1, 2, "0", "0");
        // goods sent back on a receipt: at their own value in the movement lists
        const int vissza = fej(1, "2024-03-04", "2024-03-04", "HUF");
        sor(vissza, 100, "-1", 0, 1, "-120", "0");
    }
    int fej(int fajta, const char* kelte, const char* datum, const char* deviza)
    {
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                                     "partner_kod, mozgasnem_kod, deviza_nev, c_userid, megjegyzes) "
                                     "VALUES ($1, 'B', $2::date, $2::date, $3::date, 0, 0, $4, 'teszt', 'fej') RETURNING kod"),
                      {fajta, QString::fromLatin1(kelte), QString::fromLatin1(datum), QString::fromLatin1(deviza)})
            .toInt();
    }
    void sor(int fejKod, int tetel, const char* menny, int forras, int cel, const char* netto, const char* deviza)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                            "afakulcs, netto_osszeg_huf, netto_osszeg) "
                            "VALUES ($1, $2, 1, $3::numeric, $4, $5, 1, $6::numeric, $7::numeric)"),
             {fejKod, tetel, QString::fromLatin1(menny), forras, cel, QString::fromLatin1(netto), QString::fromLatin1(deviza)});
    }
    MozgasListaKeres keres(int raktar)
    {
        MozgasListaKeres k;
        k.raktarKod = raktar;
        k.raktarNev = raktar == 1 ? QStringLiteral("Központ") : QStringLiteral("Bolt");
        k.datum1 = QDate(2024, 3, 1);
        k.datum2 = QDate(2024, 3, 31);
        k.fajtaNev.fill(analyses::uresFajtaNev());
        return k;
    }
    // "item|quantity|value|unit price" per row
    QStringList sorok(const MozgasListaKeres& k, const char* extra = nullptr)
    {
        MozgasLista l(&conn());
        EXPECT_TRUE(l.run(k).isEmpty());
        QStringList out;
        for (l.query().first(); !l.query().eof(); l.query().next()) {
            QString s = l.query().fieldByName("lang_0000040e").asString() + u'|'
                        + l.query().fieldByName("Mennyiseg_c").asDecimal().toString() + u'|'
                        + l.query().fieldByName("Osszeg_c").asDecimal().toString();
            if (extra) s += u'|' + l.query().fieldByName(QLatin1String(extra)).asString();
            out << s;
        }
        return out;
    }
};

} // namespace

TEST_F(MozgasListaTest, OneRowPerLineAndRoleWithItsValue)
{
    MozgasListaKeres k = keres(1);
    k.tetelKod = 100;
    // receipts at their value, the transfer out at −average × q, goods sent back at their own value
    EXPECT_EQ(sorok(k), (QStringList{"abc|10|1000", "abc|2|800", "abc|-3|-450", "abc|-1|-120"}));
    // the transfer in at the source's cost
    EXPECT_EQ(sorok(keres(2)), (QStringList{"abc|3|450"}));
}

TEST_F(MozgasListaTest, RetailAtEachLinesStockDateAndForeignReceipts)
{
    MozgasListaKeres k = keres(1);
    k.tetelKod = 100;
    k.ertekelesmod = 2;
    // "Bizonylat kelte" finds the euro receipt on 03-01; its retail price is that of its stock date 03-02
    k.datumFajta = 2;
    k.datum2 = QDate(2024, 3, 1);
    EXPECT_EQ(sorok(k, "osszeg_deviza"), (QStringList{"abc|10|1016|", "abc|2|254|2,00 EUR"}));
    MozgasLista l(&conn());
    ASSERT_TRUE(l.run(k).isEmpty());
    l.query().last();
    EXPECT_EQ(l.query().fieldByName("egyseg_deviza").asString(), QStringLiteral("1,00 EUR"));
    EXPECT_EQ(l.query().fieldByName("megj").asString(), QStringLiteral("fej"));
}

TEST_F(MozgasListaTest, TypedBeginningsAreBoundPatterns)
{
    struct Eset {
        const char* nev;
        QStringList sorok;
    };
    const Eset esetek[] = {
        {"ab", {"abc|10|1000", "abc|2|800", "abc|-3|-450", "abc|-1|-120"}},
        {"O'B", {"O'Brien|1|10"}},
        {"x\\", {"x\\y|1|10"}},
        {"\\", {}},
        {"_b", {"abc|10|1000", "abc|2|800", "abc|-3|-450", "abc|-1|-120"}},
    };
    for (const Eset& e : esetek) {
        MozgasListaKeres k = keres(1);
        k.nev = QString::fromUtf8(e.nev);
        SCOPED_TRACE(e.nev);
        EXPECT_EQ(sorok(k), e.sorok);
    }
    EXPECT_EQ(kezdetMinta(QStringLiteral("a\\")), QStringLiteral("A\\\\%"));
}

TEST_F(MozgasListaTest, ServiceItemIsRefusedAsTheItemFilter)
{
    EXPECT_EQ(tetelSzuroEllenoriz(conn(), 103), nemKeszletkezeltUzenet());
    EXPECT_TRUE(tetelSzuroEllenoriz(conn(), 100).isEmpty());
    MozgasLista l(&conn());
    EXPECT_EQ(l.run(keres(0)), QStringLiteral("A listához meg kell adni egy raktárat!"));
    EXPECT_FALSE(l.query().isActive());
}
