// The payment steps inside a real save: the voucher booked with the saved
// document, and a failing voucher taking the whole document back.

#include <QtCore/QScopeGuard>

#include "data/dm_storno_tx.h"
#include "data/dm_windows.h"
#include "payment_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace paymenttest;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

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
        twoOfTheItem(*s);
        return s;
    }
    // An on-screen goods receipt from the supplier, standing for the
    // supplier's invoice SZLA-77, paid from the cash desk of setting 5, with
    // two of the item for 200 net.
    std::unique_ptr<DocumentSession> receipt()
    {
        auto s = session(1, true, Keszpenz, penztar(5), kSzamlasBevet);
        head(*s, "bizonylatszam", QStringLiteral("SZLA-77"));
        // A receipt is entered by its amount.
        twoOfTheItem(*s, "200");
        return s;
    }
    // Fulfilled and due today, with one line of two of the item (for
    // `netto` net when given) and the totals worked out from it.
    static void twoOfTheItem(DocumentSession& s, const char* netto = nullptr)
    {
        head(s, "telj_datum", s.SzerverIdo.Date);
        head(s, "fiz_hatarido", s.SzerverIdo.Date);
        s.model().FejMemoryTable.post();
        s.model().MemoryTable.append();
        s.model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setValue(kAru);
        QString progress;
        s.lines().GetTetelData(kAru, progress);
        s.model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setValue(QVariant::fromValue(D("2")));
        if (netto) s.model().MemoryTable.fieldByName(QStringLiteral("netto_osszeg")).setValue(QVariant::fromValue(D(netto)));
        s.model().MemoryTable.post();
        s.lines().RefreshOsszeg();
        if (s.model().FejMemoryTable.state() != platform::db::DatasetState::Browse) s.model().FejMemoryTable.post();
    }
    static QString stock() { return one("SELECT keszlet::numeric(18,2)::text FROM tetel_raktar WHERE tetel_kod = 100"); }
};

TEST_F(ThroughWriterTest, TheVoucherIsBookedWithTheSavedDocument)
{
    auto s = invoice();
    TBizonylat b;
    s->writer().AdatokRogzitese(0, true, b);
    ASSERT_NE(b.kod, 0);
    const auto r = mainConnectionOf(dm()).exec(QStringLiteral(
        "SELECT raktar_mozgas_fej_kod, penztar_bizonylat_irany, penztar_bizonylat, osszeg FROM penzeszkoz_iktato"));
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.asInteger(0, 0), b.kod);
    EXPECT_EQ(r.asInteger(0, 1), 1);
    EXPECT_EQ(r.asString(0, 2), s->writer().UtolsoPenztarBizonylatszam);
    EXPECT_EQ(r.asDecimal(0, 3), D("254"));
    EXPECT_EQ(s->writer().UtolsoPenztarIrany, 1);
    ASSERT_EQ(m_totals.size(), 1u);
    EXPECT_EQ(m_totals[0].osszeg, D("254"));
}

TEST_F(ThroughWriterTest, AFailingVoucherNumberRollsTheWholeDocumentBack)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam) "
                                                    "VALUES (101, 0, extract(year FROM current_date)::integer, 9999999)"));
    const QString counters = one("SELECT string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta) "
                                 "FROM szszb_max");
    const QString before = stock();
    auto s = invoice();
    m_boxes.expect({QStringLiteral("Sikertelen pénztárbizonylatszám kiosztás !"), DialogButton::Ok, Match::Contains, {}});
    m_boxes.expectLog(QStringLiteral("Sikertelen pénztárbizonylatszám kiosztás !"));
    TBizonylat b;
    s->writer().AdatokRogzitese(0, true, b);
    EXPECT_EQ(b.kod, 0);
    EXPECT_EQ(one("SELECT count(*) FROM raktar_mozgas_fej"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM raktar_mozgas"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
    EXPECT_EQ(one("SELECT string_agg(bizonylat_fajta || ':' || szam, ',' ORDER BY bizonylat_fajta) FROM szszb_max"),
              counters);
    EXPECT_EQ(stock(), before);
    EXPECT_EQ(s->writer().UtolsoPenztarIrany, 0);
    EXPECT_TRUE(s->writer().UtolsoPenztarBizonylatszam.isEmpty());
    EXPECT_TRUE(m_totals.empty());
    EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
}

TEST_F(ThroughWriterTest, TheSupplierInvoiceIsAskedBeforeTheTransactionAndWrittenInsideIt)
{
    bool dialogInTransaction = false;
    TAddNew_szallitoi_szamla_dlgValues shown;
    dm().RunSzallitoiSzamlaDialog = [&](TAddNew_szallitoi_szamla_dlgValues& v) {
        ++m_szallitoiDialogok;
        dialogInTransaction = mainConnectionOf(dm()).inTransaction();
        shown = v;
        v.fokonyviszam = QStringLiteral("454");
        return true;
    };
    auto s = receipt();
    TBizonylat b;
    s->writer().AdatokRogzitese(0, true, b);
    ASSERT_NE(b.kod, 0);
    EXPECT_EQ(m_szallitoiDialogok, 1);
    EXPECT_FALSE(dialogInTransaction);
    // The dialog showed the totals the header was written with.
    const auto fej = mainConnectionOf(dm()).exec(
        QStringLiteral("SELECT netto_vegosszeg, brutto_vegosszeg FROM raktar_mozgas_fej WHERE kod = $1::integer"),
        {b.kod});
    EXPECT_EQ(shown.bizonylatszam, "SZLA-77");
    EXPECT_EQ(shown.netto_vegosszeg, fej.asDecimal(0, 0));
    EXPECT_EQ(shown.brutto_vegosszeg, fej.asDecimal(0, 1));
    EXPECT_FALSE(shown.brutto_vegosszeg.isZero());
    // Written inside the receipt's transaction with what the user confirmed,
    // and paid from the desk.
    const auto sz = mainConnectionOf(dm()).exec(QStringLiteral(
        "SELECT concat_ws('|', bizonylatszam, partner_kod, kapcsolt_fokonyviszam), brutto_vegosszeg FROM szallitoi_szamlak"));
    ASSERT_EQ(sz.rowCount(), 1);
    EXPECT_EQ(sz.asString(0, 0), QStringLiteral("SZLA-77|%1|454").arg(kSzallito));
    EXPECT_EQ(sz.asDecimal(0, 1), fej.asDecimal(0, 1));
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = "
                  "(SELECT kod FROM szallitoi_szamlak)"),
              "1");
}

TEST_F(ThroughWriterTest, ADiscardedSupplierInvoiceLeavesTheReceiptWithoutOne)
{
    m_szallitoiRogzit = false;
    auto s = receipt();
    TBizonylat b;
    s->writer().AdatokRogzitese(0, true, b);
    ASSERT_NE(b.kod, 0);
    EXPECT_EQ(m_szallitoiDialogok, 1);
    EXPECT_EQ(one("SELECT count(*) FROM szallitoi_szamlak"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
}

TEST_F(ThroughWriterTest, InsideTheCallersTransactionWhatPrintsOrShowsWaitsForItsCommit)
{
    // The replaced invoice's storno is accepted as the user would.
    dmwindows::windows().sztorno = [](TDM&, const QString&, const QString&, SztornoValasz&) { return true; };
    auto restore = qScopeGuard([] { dmwindows::windows().sztorno = {}; });
    testsupport::RecordedVouchers vouchers;
    platform::db::Connection& c = mainConnectionOf(dm());
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "caller commits" : "caller rolls back");
        // A cash invoice saved on its own, which the next one replaces.
        TBizonylat regi;
        invoice()->writer().AdatokRogzitese(0, true, regi);
        ASSERT_NE(regi.kod, 0);
        m_totals.clear();
        m_prints.clear();
        const std::size_t voucherek = vouchers.list().size();

        auto s = invoice();
        s->ElozmenyKod = regi.kod;
        c.begin();
        TBizonylat b;
        s->writer().AdatokRogzitese(0, false, b);
        ASSERT_NE(b.kod, 0);
        // Saved under the caller's open transaction: no storno on paper, no
        // voucher of the revoked payment, no totals window yet.
        ASSERT_TRUE(c.inTransaction());
        EXPECT_TRUE(m_prints.requests().isEmpty());
        EXPECT_EQ(vouchers.list().size(), voucherek);
        EXPECT_TRUE(m_totals.empty());

        if (committed) c.commit();
        else c.rollback();
        dmop::callerFollowUpOf(dm()).run(committed);
        // Run once.
        dmop::callerFollowUpOf(dm()).run(committed);
        const int sztorno =
            one("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {regi.kod}).toInt();
        if (committed) {
            ASSERT_NE(sztorno, 0);
            ASSERT_EQ(m_prints.requests().size(), 1);
            EXPECT_EQ(m_prints.requests()[0].kod, sztorno);
            ASSERT_EQ(vouchers.list().size(), voucherek + 1);
            EXPECT_EQ(vouchers.list().back().first, 1);
            ASSERT_EQ(m_totals.size(), 1u);
            EXPECT_EQ(m_totals[0].osszeg, D("254"));
        } else {
            EXPECT_EQ(sztorno, 0);
            EXPECT_TRUE(m_prints.requests().isEmpty());
            EXPECT_EQ(vouchers.list().size(), voucherek);
            EXPECT_TRUE(m_totals.empty());
        }
    }
}

} // namespace
