// The stock valuation of warehouse 1: which movements count at which value,
// which items are listed, the proposed dates and the file read back.

#include <QtCore/QTemporaryDir>

#include "count_fixture.h"
#include "data/dm_connection.h"
#include "planning/stocktaking/leltar_ertekeles.h"
#include "platform/cells/cell_reader.h"

namespace counttest {
namespace {

class Valuation : public CountTest {
protected:
    // The lines are written as they stand, without the stock triggers.
    void SetUp() override
    {
        CountTest::SetUp();
        mainConnectionOf(dm()).exec(QStringLiteral("SET session_replication_role = replica"));
    }
    void TearDown() override
    {
        mainConnectionOf(dm()).exec(QStringLiteral("RESET session_replication_role"));
        CountTest::TearDown();
    }

    // A document header of `kind` dated `datum` from warehouse `forras` to `cel`.
    static int head(int kind, int forras, int cel, const QDate& datum, int sztornozott = 0)
    {
        return one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, forras_raktar_kod, cel_raktar_kod, datum, kelte, "
                                  "sztornozott_bizonylat_kod) VALUES ($1, $2, $3, $4, $4, $5) RETURNING kod"),
                   {kind, forras, cel, datum, sztornozott})
            .toInt();
    }
    // A line written bare (the valuation reads the lines as they stand).
    static void line(int fej, int tetel, int q, int forras, int cel, const QString& netto, const QString& atlag = QStringLiteral("0"),
                     const QString& fifo = QStringLiteral("0"))
    {
        mainConnectionOf(dm()).exec(
            QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                           "netto_osszeg_huf, forras_raktar_atlagar, forras_raktar_fifo_ar) "
                           "VALUES ($1, $2, $3, $4, $5, $6::numeric, $7::numeric, $8::numeric)"),
            {fej, tetel, q, forras, cel, netto, atlag, fifo});
    }
};

TEST_F(Valuation, ProposedDatesAreTheYearOfTwoHundredDaysBefore)
{
    struct Case {
        QDate ma, datum, hatar;
    };
    const Case cases[] = {
        {QDate(2025, 3, 15), QDate(2024, 12, 31), QDate(2024, 1, 1)},
        {QDate(2025, 9, 15), QDate(2025, 12, 31), QDate(2025, 1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeltarErtekeles::alapDatum(c.ma), c.datum);
        EXPECT_EQ(LeltarErtekeles::alapHatar(c.ma), c.hatar);
    }
}

TEST_F(Valuation, MovementsAtTheirValuesOnlyItemsSoldAfterTheBoundary)
{
    mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e) VALUES (901, 1, 'Gyümölcs') ON CONFLICT DO NOTHING;
UPDATE tetel SET fajta1 = 901 WHERE kod IN (100, 101, 104);
)SQL"));
    const QDate d(2024, 6, 1);
    // Item 100: receipt 10 for 1000, zero-value receipt 2, negative receipt -1
    // at the source's 90 / 95, a cancelling one -1 at its own -120, a
    // transfer in of 3 at 80 / 85, a sale of 4 at 100 / 105 on 2024-07-01.
    int f = head(1, 0, 1, d);
    line(f, 100, 10, 0, 1, QStringLiteral("1000"));
    line(f, 100, 2, 0, 1, QStringLiteral("0"));
    line(f, 100, -1, 0, 1, QStringLiteral("-100"), QStringLiteral("90"), QStringLiteral("95"));
    line(head(1, 0, 1, d, 77), 100, -1, 0, 1, QStringLiteral("-120"), QStringLiteral("90"), QStringLiteral("95"));
    line(head(6, 2, 1, d), 100, 3, 2, 1, QStringLiteral("0"), QStringLiteral("80"), QStringLiteral("85"));
    line(head(5, 1, 0, QDate(2024, 7, 1)), 100, 4, 1, 0, QStringLiteral("600"), QStringLiteral("100"), QStringLiteral("105"));
    // After the stock date: not counted.
    line(head(1, 0, 1, QDate(2025, 1, 5)), 100, 50, 0, 1, QStringLiteral("5000"));
    // Item 101: in stock, last sold before the boundary. Item 104: never sold.
    line(head(1, 0, 1, d), 101, 5, 0, 1, QStringLiteral("50"));
    line(head(5, 1, 0, QDate(2023, 12, 1)), 101, 1, 1, 0, QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"));
    line(head(1, 0, 1, d), 104, 5, 0, 1, QStringLiteral("50"));

    const QList<ErtekelesSor> rows = LeltarErtekeles::lista(mainConnectionOf(dm()), QDate(2024, 12, 31), QDate(2024, 1, 1));
    ASSERT_EQ(rows.size(), 1);
    const ErtekelesSor& r = rows.first();
    EXPECT_EQ(r.kod, 100);
    EXPECT_EQ(r.fajtaNev, QStringLiteral("Gyümölcs"));
    EXPECT_EQ(r.keszlet, Decimal(9));                      // 10 + 2 - 1 - 1 + 3 - 4
    EXPECT_EQ(r.keszletErtek, Decimal(1000 - 90 - 120 + 240 - 400));
    EXPECT_EQ(r.keszletErtekFifo, Decimal(1000 - 95 - 120 + 255 - 420));
    EXPECT_EQ(r.keszletErtekUtolsoBesz, Decimal(9 * 80));
    EXPECT_EQ(r.utolsoEladas, QDate(2024, 7, 1));
    const ErtekelesOsszeg o = LeltarErtekeles::osszegek(mainConnectionOf(dm()), QDate(2024, 12, 31), QDate(2024, 1, 1));
    EXPECT_EQ(o.tetel, 1);
    EXPECT_EQ(o.keszletErtek, r.keszletErtek);

    // Written, and written again over it: the second file stands.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("keszlet.xlsx"));
    ASSERT_TRUE(LeltarErtekeles::export_({}, path));
    ASSERT_TRUE(LeltarErtekeles::export_(rows, path));
    platform::cells::ReadOptions opt;
    opt.workFolder = dir.path();
    QString error;
    const std::optional<platform::cells::Sheet> sheet = platform::cells::ReadFirstSheet(path, opt, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(sheet->rowCount(), 2);
    EXPECT_EQ(sheet->cell(0, 0), QStringLiteral("tetelkod"));
    EXPECT_EQ(sheet->cell(0, 8), QStringLiteral("Utolsó eladás dátuma"));
    EXPECT_EQ(sheet->cell(1, 0), QStringLiteral("100"));
    EXPECT_EQ(sheet->cell(1, 1), QStringLiteral("Áru"));
    EXPECT_EQ(sheet->cell(1, 4), QStringLiteral("9"));
    EXPECT_EQ(sheet->cell(1, 8), QStringLiteral("2024.07.01."));

    // A folder that does not exist: a reason, no file.
    QString why;
    EXPECT_FALSE(LeltarErtekeles::export_(rows, dir.filePath(QStringLiteral("nincs/keszlet.xlsx")), &why));
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
} // namespace counttest
