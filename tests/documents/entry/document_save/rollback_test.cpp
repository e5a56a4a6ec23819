// Failures of a save: what the user is told, and that nothing of the
// document is left (rows, numbers, stock, the cancelled predecessor),
// while the audit log and the prices on screen stay.

#include <QtCore/QFile>

#include "data/ini_funct_log.h"
#include "save_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace savetest {
namespace {

const QString kCh3 = QStringLiteral("Az egyik tétel forrás raktárában nincs elegendő mennyiség a tranzakció "
                                    "végrehajtásához.\rElőször a visszavét tételeket ellenőrizze! (készlet túllépési "
                                    "kísérlet!)\r\r");

class RollbackTest : public SaveTest {
protected:
    // What a failed save must have left: exactly the state before it.
    struct Allapot {
        int fej, sor, szoveg;
        QString szamlalok;
        Decimal keszlet;
        bool operator==(const Allapot&) const = default;
    };
    static Allapot allapot()
    {
        return {count("raktar_mozgas_fej"), count("raktar_mozgas"), count("bizonylatszoveg_fej"), counters(),
                stock(Aru, 1)};
    }
};

TEST_F(RollbackTest, IssueBeyondStockLeavesNothingButTheAuditRow)
{
    // A saved invoice that the new document replaces, and a 10 % discount.
    int elozmeny = 0;
    {
        auto s = session(5);
        addLine(*s, Aru, "1");
        elozmeny = save(*s).kod;
        ASSERT_NE(elozmeny, 0);
    }
    partnerDiscount10();
    const Allapot elotte = allapot();
    const int naplo = count("_masterlog");
    m_prints.clear();

    auto s = session(5);
    addLine(*s, Aru, "20");
    head(*s, "projekt", 77);
    s->model().FejMemoryTable.post();
    s->ElozmenyKod = elozmeny;
    s->writer().UtolsoPenztarBizonylatszam = QStringLiteral("P-1");
    s->writer().UtolsoPenztarIrany = 1;
    expectFailure(kCh3);
    const TBizonylat b = save(*s);

    EXPECT_EQ(b.kod, 0);
    // The refusal of the stock guard reads in Hungarian; the server's own
    // text goes only to the log.
    ASSERT_FALSE(m_boxes.shown().empty());
    const QString doboz = m_boxes.shown().back().text;
    EXPECT_TRUE(doboz.endsWith(QStringLiteral("\r\rA művelet hatására a szabadkészlet negatívba lépne az egyik tétel esetén.")))
        << doboz.toStdString();
    EXPECT_FALSE(doboz.contains(QStringLiteral("tetel_raktar_ch3"))) << doboz.toStdString();
    QFile log(IniFunct::LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    const qsizetype utolso = logText.lastIndexOf(kCh3);
    ASSERT_GE(utolso, 0);
    EXPECT_TRUE(logText.mid(utolso).contains(QStringLiteral("tetel_raktar_ch3"))) << logText.mid(utolso).toStdString();
    EXPECT_TRUE(b.bizonylatszam.isEmpty());
    EXPECT_EQ(allapot(), elotte);
    // The predecessor is not cancelled after all.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                     {elozmeny}),
              QStringLiteral("0"));
    // The storno of an invoice is printed only once the document is
    // committed: nothing is on paper; the project's audit row outlives the
    // rollback.
    EXPECT_EQ(m_prints.requests().size(), 0);
    EXPECT_EQ(count("_masterlog"), naplo + 1);
    // The voucher of a payment that does not exist is not printed.
    EXPECT_TRUE(s->writer().UtolsoPenztarBizonylatszam.isEmpty());
    EXPECT_EQ(s->writer().UtolsoPenztarIrany, 0);
    // The screen keeps the prices the user saw, and the document may be saved again.
    EXPECT_EQ(line(*s, "netto_egysegar").asDecimal(), D("100"));
    EXPECT_EQ(s->ElozmenyKod, elozmeny);
    EXPECT_FALSE(mainConnectionOf(s->dm()).inTransaction());
    EXPECT_TRUE(mainConnectionOf(s->dm()).autoCommit());

    s->model().MemoryTable.edit();
    line(*s, "mennyiseg").setValue(QVariant::fromValue(D("2")));
    s->model().MemoryTable.post();
    s->lines().RefreshOsszeg();
    s->model().FejMemoryTable.post();
    m_prints.clear();
    const TBizonylat ujra = save(*s);
    ASSERT_NE(ujra.kod, 0);
    EXPECT_EQ(decimal(QStringLiteral("SELECT netto_egysegar FROM raktar_mozgas WHERE fej_kod = $1::integer"), {ujra.kod}),
              D("90"));
    EXPECT_NE(scalar(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                     {elozmeny}),
              QStringLiteral("0"));
    // 10 - 1 + 1 (the storno) - 2.
    EXPECT_EQ(stock(Aru, 1), D("8"));
    // Now the storno is on paper.
    ASSERT_EQ(m_prints.requests().size(), 1);
    EXPECT_EQ(m_prints.requests()[0].kod,
              scalar(QStringLiteral("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                     {elozmeny})
                  .toInt());
}

TEST_F(RollbackTest, UnitSplitIsCheckedAtTwoDecimals)
{
    struct Case {
        const char* masodik;
        bool ment;
    };
    for (const Case& c : {Case{"0.99", false}, Case{"1.004", true}}) {
        SCOPED_TRACE(c.masodik);
        const Allapot elotte = allapot();
        auto s = session(1, 0, 1);
        addLine(*s, Sorszamos, "2");
        s->model().MemoryTable.edit();
        line(*s, "egyedi").setValue(1);
        s->model().MemoryTable.post();
        const int sorKod = int(line(*s, "kod").asInteger());
        auto& e = s->model().EgyediMemoryTable;
        ASSERT_TRUE(e.locate(QStringLiteral("rm_kod"), sorKod));
        e.edit();
        e.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(QStringLiteral("SN-1"));
        e.fieldByName(QStringLiteral("Mennyiseg")).setValue(QVariant::fromValue(D("1")));
        e.post();
        e.append();
        e.fieldByName(QStringLiteral("rm_kod")).setValue(sorKod);
        e.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(QStringLiteral("SN-2"));
        e.fieldByName(QStringLiteral("Mennyiseg")).setValue(QVariant::fromValue(D(c.masodik)));
        e.post();
        if (!c.ment) {
            // Its own box only, no second one; the log keeps the abort.
            m_boxes.expect({QStringLiteral("nevű tétel egyedfelosztása csak részlegesen történt meg, a bizonylat ezért "
                                           "nem zárható le!"),
                            DialogButton::Ok, ScriptedDialogService::Match::Contains,
                            QStringLiteral("Részleges egyedfelosztás.")});
            m_boxes.expectLog(QStringLiteral("egyedfelosztása csak részlegesen"));
        }
        const TBizonylat b = save(*s);
        EXPECT_EQ(b.kod != 0, c.ment);
        if (!c.ment) {
            EXPECT_EQ(allapot(), elotte);
            continue;
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(te.egyedi_azonosito || '=' || e.mennyiseg::text, ',' ORDER BY te.egyedi_azonosito) "
                                        "FROM raktar_mozgas_egyedi e JOIN raktar_mozgas rm ON rm.kod = e.rm_kod "
                                        "JOIN tetel_egyedi te ON te.kod = e.egyedi_azonosito_kod "
                                        "WHERE rm.fej_kod = $1::integer"),
                         {b.kod}),
                  QStringLiteral("SN-1=1.0000,SN-2=1.0040"));
    }
}

TEST_F(RollbackTest, UnitWithoutStockIsNamedAsAUnitSplitError)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad) VALUES (103, 1, 5, 5)"));
    const Allapot elotte = allapot();
    auto s = session(5);
    addLine(*s, Sorszamos, "1");
    s->model().MemoryTable.edit();
    line(*s, "egyedi").setValue(1);
    s->model().MemoryTable.post();
    auto& e = s->model().EgyediMemoryTable;
    ASSERT_TRUE(e.locate(QStringLiteral("rm_kod"), line(*s, "kod").asInteger()));
    e.edit();
    e.fieldByName(QStringLiteral("egyedi_azonosito")).setValue(QStringLiteral("SN-NINCS"));
    e.fieldByName(QStringLiteral("Mennyiseg")).setValue(QVariant::fromValue(D("1")));
    e.post();
    expectFailure(QStringLiteral("Egyed felosztási hiba a kijelölt tételnél (készlet túllépési kísérlet)!\r\r"));
    EXPECT_EQ(save(*s).kod, 0);
    EXPECT_EQ(allapot(), elotte);
    EXPECT_EQ(stock(Sorszamos, 1), D("5"));
}

TEST_F(RollbackTest, ReturnIsWrittenBeforeTheIssueOfTheSameItem)
{
    // Nothing of the item is in stock: only the return makes the issue possible.
    auto s = session(5);
    addLine(*s, Ures, "3");
    addLine(*s, Ures, "-3");
    const TBizonylat b = save(*s);
    ASSERT_NE(b.kod, 0);
    EXPECT_EQ(stock(Ures, 1), D("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(mennyiseg::text, ',' ORDER BY kod) FROM raktar_mozgas "
                                    "WHERE fej_kod = $1::integer"),
                     {b.kod}),
              QStringLiteral("-3.0000,3.0000"));
}

} // namespace
} // namespace savetest
