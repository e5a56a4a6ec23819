// The payment steps inside a real save: the voucher booked with the saved
// document, and a failing voucher taking the whole document back.

#include "payment_fixture.h"

using namespace paymenttest;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

// Saves go through AdatokRogzitese(), and the outcome is read back from the tables and from the
// session's last-voucher fields. The document key in TBizonylat tells the result: not 0 after a
// good save, 0 after a failed one.
class ThroughWriterTest : public PaymentTest {
protected:
    // An on-screen cash invoice from the cash desk of setting 5 with two of
    // the item, its totals worked out from the line.
    std::unique_ptr<DocumentSession> invoice()
    {
        auto s = session(5, true, Keszpenz, penztar(5));
        head(*s, "mozgasnem_kod", 6);
        head(*s, "forras_raktar_kod", 1); // a movement type change empties the warehouses
        head(*s, "penzeszkoz_kod", penztar(5)); // and the warehouse picks the cash means afresh
        head(*s, "telj_datum", s->SzerverIdo.Date);
        head(*s, "fiz_hatarido", s->SzerverIdo.Date);
        // The header is posted before a line is appended. GetTetelData() is called between the
        // item code and the quantity, while the line is still open.
        s->FejMemoryTable.post();
        s->MemoryTable.append();
        s->MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setValue(kAru);
        QString progress;
        s->GetTetelData(kAru, progress);
        s->MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setValue(QVariant::fromValue(D("2")));
        s->MemoryTable.post();
        s->RefreshOsszeg();
        // RefreshOsszeg() may leave the header open; posting it then hands the session over with
        // nothing pending.
        if (s->FejMemoryTable.state() != platform::db::DatasetState::Browse) s->FejMemoryTable.post();
        return s;
    }
    static QString stock() { return one("SELECT keszlet::numeric(18,2)::text FROM tetel_raktar WHERE tetel_kod = 100"); }
};

TEST_F(ThroughWriterTest, TheVoucherIsBookedWithTheSavedDocument)
{
    auto s = invoice();
    TBizonylat b;
    s->AdatokRogzitese(0, true, b);
    ASSERT_NE(b.kod, 0);
    // The query has no filter, so one row also proves that no second voucher was booked. Two
    // pieces come to 254, that is 127 each.
    const auto r = dm().ZConnection.exec(QStringLiteral(
        "SELECT raktar_mozgas_fej_kod, penztar_bizonylat_irany, penztar_bizonylat, osszeg FROM penzeszkoz_iktato"));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.asInteger(0, 0), b.kod);
    EXPECT_EQ(r.asInteger(0, 1), 1);
    EXPECT_EQ(r.asString(0, 2), s->UtolsoPenztarBizonylatszam);
    EXPECT_EQ(r.asDecimal(0, 3), D("254"));
    EXPECT_EQ(s->UtolsoPenztarIrany, 1);
    ASSERT_EQ(m_totals.size(), 1u);
    EXPECT_EQ(m_totals[0].osszeg, D("254"));
}

TEST_F(ThroughWriterTest, AFailingVoucherNumberRollsTheWholeDocumentBack)
{
    // 9999999 is the last number of seven digits, so the next voucher number is refused. The row
    // goes in before the counters are read, so the later comparison shows only what the save
    // changed.
    dm().ExecSQL(QStringLiteral("INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam) "
                                "VALUES (101, 0, extract(year FROM current_date)::integer, 9999999)"));
    const QString counters = one("SELECT string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta) "
                                 "FROM szszb_max");
    const QString before = stock();
    auto s = invoice();
    m_boxes.expect({QStringLiteral("Sikertelen pénztárbizonylatszám kiosztás !"), DialogButton::Ok, Match::Contains, {}});
    m_boxes.expectLog(QStringLiteral("Sikertelen pénztárbizonylatszám kiosztás !"));
    TBizonylat b;
    s->AdatokRogzitese(0, true, b);
    EXPECT_EQ(b.kod, 0);
    EXPECT_EQ(one("SELECT count(*) FROM raktar_mozgas_fej"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM raktar_mozgas"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
    EXPECT_EQ(one("SELECT string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta) FROM szszb_max"),
              counters);
    EXPECT_EQ(stock(), before);
    // A voucher that was rolled back must not be remembered: the direction stays 0 and the number
    // empty, where a good save leaves 1 and the booked number.
    EXPECT_EQ(s->UtolsoPenztarIrany, 0);
    EXPECT_TRUE(s->UtolsoPenztarBizonylatszam.isEmpty());
    EXPECT_TRUE(m_totals.empty());
    EXPECT_FALSE(dm().ZConnection.inTransaction());
}

} // namespace
