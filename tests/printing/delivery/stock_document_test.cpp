// The stock-movement document: each line valued by itself, at purchase value
// when received and at cost by the firm's price-keeping method when issued.

#include "delivery_fixture.h"
#include "printing/delivery/raktarmozgasbizonylat.h"

using namespace deliverytest;
using printing::TQuickRep_raktarmozgasbizonylat;

namespace {

class StockDocumentTest : public DeliveryPrintTest {
protected:
    void TearDown() override
    {
        dm().ExecSQL(QStringLiteral("UPDATE _setup_main SET arnyilvantartas_modja = 0, raktarbiz_ertek_a_bizonylaton = 0"));
        DeliveryPrintTest::TearDown();
    }
    // The lines of `kod` in entry order.
    static QList<int> sorok(int kod)
    {
        QList<int> out;
        const auto r = dm().ZConnection.exec(QStringLiteral("SELECT kod FROM raktar_mozgas WHERE fej_kod = $1::int ORDER BY kod"),
                                             {kod});
        for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, 0).toInt();
        return out;
    }
};

TEST_F(StockDocumentTest, IssuedLinesAtCostByMethod)
{
    const int kod = ment({{100, Decimal(3), std::nullopt}});
    const int sor = sorok(kod).value(0);
    dm().ExecSQL(QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 1"));
    const QString kisker = dm().Kiskerar(100, QDate::fromString(one(QStringLiteral("SELECT datum FROM raktar_mozgas_fej "
                                                                                    "WHERE kod = $1::int"), {kod}),
                                                                Qt::ISODate))
                               .toHungarian(2);
    struct Eset {
        int modszer;
        const char* fifo;
        QString egysegar, osszeg;
    };
    const Eset esetek[] = {
        {0, "0", "10,50", "31,50"},
        {1, "0", "10,50", "31,50"},
        {1, "11", "11,00", "33,00"},
        {2, "0", kisker, QString()},
    };
    for (const Eset& e : esetek) {
        dm().ExecSQL(QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = 10.5, forras_raktar_fifo_ar = %1 "
                                    "WHERE kod = %2")
                         .arg(QString::fromLatin1(e.fifo))
                         .arg(sor));
        dm().ExecSQL(QStringLiteral("UPDATE _setup_main SET arnyilvantartas_modja = %1").arg(e.modszer));
        const auto d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
        EXPECT_EQ(controlTexts(d, "QRDBText_Egysegar_c"), QStringList{e.egysegar}) << e.modszer << " " << e.fifo;
        if (!e.osszeg.isEmpty()) {
            EXPECT_EQ(controlTexts(d, "QRDBText_Osszeg_c"), QStringList{e.osszeg}) << e.modszer << " " << e.fifo;
        }
        // An issue shows no gross value, and the source's new stock.
        EXPECT_TRUE(controlTexts(d, "QRDBText_brutto_osszeg_huf").isEmpty());
        EXPECT_EQ(controlTexts(d, "QRDBText_forras_raktar_ujkeszlet").size(), 1);
        EXPECT_TRUE(controlTexts(d, "QRDBText_cel_raktar_ujkeszlet").isEmpty());
    }
}

TEST_F(StockDocumentTest, EveryLineItsOwnValue)
{
    const int kod = ment({{101, Decimal(3), std::nullopt}, {100, Decimal(3), std::nullopt}});
    const QList<int> s = sorok(kod);
    ASSERT_EQ(s.size(), 2);
    // The first line received (no source warehouse) for 100, the second issued at 10.5.
    dm().ExecSQL(QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_kod = 0, cel_raktar_kod = 1, netto_osszeg_huf = 100 "
                                "WHERE kod = %1")
                     .arg(s[0]));
    dm().ExecSQL(QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = 10.5 WHERE kod = %1").arg(s[1]));
    dm().ExecSQL(QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 1"));
    auto d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_Egysegar_c"), (QStringList{"33,33", "10,50"}));
    EXPECT_EQ(controlTexts(d, "QRDBText_Osszeg_c"), (QStringList{"100,00", "31,50"}));
    EXPECT_EQ(controlTexts(d, "QRExpr_netto"), QStringList{"131,50"});
    // A line from a source warehouse: no gross column; both new stocks.
    EXPECT_TRUE(controlTexts(d, "QRDBText_brutto_osszeg_huf").isEmpty());
    EXPECT_EQ(controlTexts(d, "QRDBText_cel_raktar_ujkeszlet").size(), 2);
    // Values off: neither unit values nor values.
    dm().ExecSQL(QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 0"));
    d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
    EXPECT_TRUE(controlTexts(d, "QRDBText_Egysegar_c").isEmpty());
    EXPECT_TRUE(controlTexts(d, "QRDBText_Osszeg_c").isEmpty());
    // The kind's display name on the page.
    EXPECT_EQ(controlTexts(d, "QRDBText37"), QStringList{"Szállítós eladás"});
    // A quantity of 0 has no unit value to divide out.
    dm().ExecSQL(QStringLiteral("UPDATE _setup_main SET raktarbiz_ertek_a_bizonylaton = 1"));
    dm().ExecSQL(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg = 0 WHERE kod = %1").arg(s[0]));
    d = layout<TQuickRep_raktarmozgasbizonylat>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_Egysegar_c").value(0), QStringLiteral("0,00"));
}

TEST_F(StockDocumentTest, DraftShowsQuestionMarks)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}});
    piszkozat(kod);
    const auto d = layout<TQuickRep_raktarmozgasbizonylat>(kod, 1)->Elrendez(0);
    EXPECT_EQ(controlTexts(d, "QRDBText_raktar_mozgas_bizonylat"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam2"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(d, "QRDBText_forras_raktar_ujkeszlet"), QStringList{"?"});
    dm().ErasePrev(kod);
}

} // namespace
