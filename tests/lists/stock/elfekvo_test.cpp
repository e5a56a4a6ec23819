// The slow-moving list: the issued quantity of the period against the share
// of the stock at the stock date, the earlier turnover counted with the
// documents, the lines that move no stock, the items created after the
// period, the statuses never listed, the percentage bound as a number, and
// the filter line.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "lists/stock/elfekvo_lista.h"
#include "lists/stock/keszlet_lista.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

class ElfekvoTest : public testsupport::FirmTest {
protected:
    ElfekvoTest() : FirmTest("lists_stock_elfekvo") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1), "
             "(2, 'Bolt', 1, 1)");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, c_date) VALUES "
             "(200, 'Álló', 1, 1, 1, 1, '2023-01-01'), (201, 'Lassú', 1, 1, 1, 1, '2023-01-01'), "
             "(202, 'Forgó', 1, 1, 1, 1, '2023-01-01'), (203, 'Régi', 1, 1, 1, 1, '2023-01-01'), "
             "(204, 'Új', 1, 1, 1, 1, '2024-12-01'), (205, 'Elfekvőnek jelölt', 1, 2, 1, 1, '2023-01-01'), "
             "(206, 'Rendelésre', 1, 3, 1, 1, '2023-01-01')");
        const int be = fej(1, QDate(2024, 1, 5), 0, 1);
        for (int kod = 200; kod <= 206; ++kod) sor(be, kod, "10", 0, 1);
        const int ki = fej(5, QDate(2024, 2, 10), 1, 0);
        sor(ki, 201, "0.5", 1, 0);
        sor(ki, 202, "6", 1, 0);
        // before the period: not an issue of the period
        const int korai = fej(5, QDate(2024, 1, 6), 1, 0);
        sor(korai, 200, "1", 1, 0);
        // the earlier turnover: item 203 was issued only there
        exec("INSERT INTO _temp_forgalom_2016ig (tetel_kod, mennyiseg, datum) VALUES (203, 3, '2024-03-01'), "
             "(203, NULL, '2024-03-02'), (NULL, 50, '2024-03-01'), (201, 100, '2023-03-01')");
    }

    int fej(int fajta, const QDate& datum, int forras, int cel)
    {
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                                     "partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, cel_raktar_kod, c_userid) "
                                     "VALUES ($1, 'B', $2, $2, $2, 0, 0, 'HUF', $3, $4, 'teszt') RETURNING kod"),
                      {fajta, datum, forras, cel})
            .toInt();
    }
    void sor(int fejKod, int tetel, const char* menny, int forras, int cel, int csak = 0)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                            "cel_raktar_kod, afakulcs, netto_osszeg_huf, csak_fobizonylat_tetel) "
                            "VALUES ($1, $2, 1, $3::numeric, $4, $5, 1, 100, $6)"),
             {fejKod, tetel, QString::fromLatin1(menny), forras, cel, csak});
    }

    ElfekvoKeres keres(int szazalek, int mukodes = 0)
    {
        ElfekvoKeres k;
        k.raktarak = {{1, QStringLiteral("Központ"), true, 0}, {2, QStringLiteral("Bolt"), false, 0}};
        k.datum1 = QDate(2024, 1, 10);
        k.datum2 = QDate(2024, 6, 30);
        k.keszletDatum = QDate(2024, 6, 30);
        k.szazalek = szazalek;
        k.mukodes = mukodes;
        k.fajtaNev.fill(analyses::uresFajtaNev());
        return k;
    }
    QStringList nevek(const ElfekvoKeres& k)
    {
        ElfekvoLista l(&conn());
        EXPECT_TRUE(l.run(k).isEmpty());
        QStringList out;
        for (l.query().first(); !l.query().eof(); l.query().next()) out << l.query().fieldByName("lang_0000040e").asString();
        return out;
    }
};

} // namespace

TEST_F(ElfekvoTest, IssuedShareAgainstTheStockInBothModes)
{
    struct Eset {
        int szazalek, mukodes;
        QStringList nevek;
    };
    const Eset esetek[] = {
        // percentage 0: only items without any issue; the earlier turnover is an issue
        {0, 0, {"Álló"}},
        {10, 0, {"Álló", "Lassú"}},
        {100, 0, {"Álló", "Lassú", "Régi"}},
        {100, 1, {"Forgó"}},
        {10, 1, {"Forgó", "Régi"}},
        // an item never issued never qualifies the other way
        {0, 1, {"Forgó", "Lassú", "Régi"}},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.szazalek * 10 + e.mukodes);
        EXPECT_EQ(nevek(keres(e.szazalek, e.mukodes)), e.nevek);
    }
}

TEST_F(ElfekvoTest, LinesThatMoveNoStockAreNoIssues)
{
    // in the period, out of warehouse 1: a line of the main document only
    // and an order line of the never-issued item
    const int fo = fej(5, QDate(2024, 3, 1), 1, 0);
    sor(fo, 200, "5", 1, 0, 1);
    const int rendeles = fej(12, QDate(2024, 3, 2), 1, 0);
    sor(rendeles, 200, "5", 1, 0, 2);
    struct Eset {
        int tetelek;
        QStringList nevek;
    };
    const Eset esetek[] = {
        // issues out of the firm count the lines that took stock out only
        {0, {"Álló"}},
        // every movement leaves out the main-document lines, not the order lines
        {1, {}},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.tetelek);
        ElfekvoKeres k = keres(0);
        k.tetelek = e.tetelek;
        EXPECT_EQ(nevek(k), e.nevek);
    }
    exec("DELETE FROM raktar_mozgas WHERE fej_kod = $1", {rendeles});
    ElfekvoKeres k = keres(0);
    k.tetelek = 1;
    EXPECT_EQ(nevek(k), (QStringList{"Álló"}));
}

TEST_F(ElfekvoTest, ItemsCreatedAfterThePeriodOnlyWithoutTheExclusion)
{
    ElfekvoKeres k = keres(0);
    k.kesobbiekKizarasa = false;
    EXPECT_EQ(nevek(k), (QStringList{"Álló", "Új"}));
}

TEST_F(ElfekvoTest, RowsCarryStockIssueAndValuesAndTheFilterLine)
{
    ElfekvoLista l(&conn());
    ElfekvoKeres k = keres(10);
    ASSERT_TRUE(l.run(k).isEmpty());
    l.query().first();
    EXPECT_EQ(l.query().fieldByName("lang_0000040e").asString(), QStringLiteral("Álló"));
    EXPECT_EQ(l.query().fieldByName("keszlet").asDecimal().toString(), QStringLiteral("9"));
    EXPECT_TRUE(l.query().fieldByName("eladas").isNull());
    EXPECT_EQ(l.query().fieldByName("osszeg").asDecimal().toString(), QStringLiteral("90"));
    EXPECT_EQ(l.query().fieldByName("egysegar").asDecimal().toString(), QStringLiteral("10"));
    l.query().next();
    EXPECT_EQ(l.query().fieldByName("eladas").asDecimal().toString(), QStringLiteral("0.5"));
    EXPECT_EQ(l.report().control(QStringLiteral("QRLabel_szuro"))->caption,
              QStringLiteral("Szűrő:Raktár: Központ  *  Elemzési időszak: 2024.01.10. - 2024.06.30.  *  "
                             "Készlet időpontja: 2024.06.30.  *  Tétel típus: Minden tétel  *  "
                             "Értékelés módja: Mérlegelt átlagáron  *  Engedély köteles: Minden tétel  *  "
                             "Érintett tételek: Csak a raktári kiadások (Számla, Szállító)  *   [Kizárólag az elemzési "
                             "időszakban ki nem adott, vagy csak a készlet 10%-ának erejig kiadott tételek megjelenítése] "));
    EXPECT_EQ(l.report().title, QStringLiteral("Elfekvők listája"));
    // no warehouse: nothing read
    ElfekvoLista ures(&conn());
    k.raktarak[0].jelolt = false;
    EXPECT_EQ(ures.run(k), raktarKellUzenet());
    EXPECT_FALSE(ures.query().isActive());
}

TEST_F(ElfekvoTest, DialogChoicesAreChecked)
{
    int mezo = 0;
    EXPECT_EQ(kiadasEllenoriz({0, 1, 0}, &mezo), mozgasnemKellUzenet());
    EXPECT_EQ(mezo, 1);
    EXPECT_EQ(kiadasEllenoriz({2, 0, 0}, &mezo), forrasraktarKellUzenet());
    EXPECT_EQ(mezo, 2);
    EXPECT_TRUE(kiadasEllenoriz({2, 1, 0}, &mezo).isEmpty());
    const QList<JeloltSor> m = kiadasiMozgasnemek(conn());
    ASSERT_FALSE(m.isEmpty());
    for (const JeloltSor& s : m) EXPECT_EQ(count("SELECT tipus FROM mozgasnem WHERE kod = $1", {s.kod}), 2);
}
