// Immediate payment of a saved document, the link to its source, the
// supplier invoice of a goods receipt and the steps after the commit.

#include "data/bizonylatszam_kiosztas_error.h"
#include "payment_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace paymenttest;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

// The question is matched word for word in PaymentTable, so a change to its wording in the program
// has to be repeated here.
const QString kKerdes = QStringLiteral("Készpénzel/bankkártyával azonnal fizetve?");

// One row holds both the input of a save and everything expected of it. The row is used twice:
// first to set up the session and the scripted answer, then to check the database, the writer's
// voucher fields and the windows shown.
struct PaymentCase {
    const char* name;
    int kind;
    bool interactive;
    int setting;          // of the cash desk
    int fizmod;
    // Goes to decided() as its second argument. 0 is a real save and 1 a preview, which must
    // neither pay nor show the totals.
    int prev;
    DialogButton answer;  // NoButton: no question
    // expected
    bool paid;
    // Either 0 or 1. The columns of the movement are compared just when it is 1, so a row with 0
    // can leave irany 0 and leiras null.
    int rows;             // cash movements
    // Direction of the voucher: 1 when money comes in, -1 when it goes out, 0 when the movement is
    // booked without a voucher. With 0 the voucher number must be empty too.
    int irany;
    bool forrasPenztar;   // the money leaves the cash desk
    const char* leiras;
    const char* log;      // audit entry; nullptr: none
    // Not tied to paid: the Setting3 row pays nothing yet shows the window, while the purchase
    // ticket is paid and shows none.
    bool totalWindow;
};

// Setting 5 books with a voucher and 4 without one, neither asking; 3 books nothing; 1 and 2 ask
// first. Setting 2 still gives no voucher for a card, but does give one for the purchase ticket
// paid in cash. The last rows switch off one condition at a time: the payment method, the real
// save, the window, the document kind.
const PaymentCase kCases[] = {
    {"Setting5CashInvoiceBooksAnIncomingVoucherUnasked", 5, true, 5, Keszpenz, 0, DialogButton::NoButton,
     true, 1, 1, false, "számlás értékesítés", "Azonnali fizetésmódú bizonylat / azonnal fizetve: SZ-1", true},
    {"Setting3BooksNothingAsksNothing", 5, true, 3, Keszpenz, 0, DialogButton::NoButton,
     false, 0, 0, false, nullptr, nullptr, true},
    {"Setting2CardIsAskedAndBookedWithoutVoucher", 5, true, 2, Bankkartya, 0, DialogButton::Yes,
     true, 1, 0, false, "számlás értékesítés", "Azonnali fizetésmódú bizonylat / azonnal fizetve: SZ-1", true},
    {"Setting2AnsweredNoBooksNothing", 5, true, 2, Keszpenz, 0, DialogButton::No,
     false, 0, 0, false, nullptr, "Azonnali fizetésmódú bizonylat / halasztott fizetésű kp számla: SZ-1", true},
    {"Setting4BooksWithoutVoucherUnasked", 5, true, 4, Keszpenz, 0, DialogButton::NoButton,
     true, 1, 0, false, "számlás értékesítés", "Azonnali fizetésmódú bizonylat / azonnal fizetve: SZ-1", true},
    {"Setting1AskedBooksWithoutVoucher", 16, true, 1, Keszpenz, 0, DialogButton::Yes,
     true, 1, 0, false, "számlás értékesítés", "Azonnali fizetésmódú bizonylat / azonnal fizetve: SZ-1", true},
    {"PurchaseTicketSetting2BooksAnOutgoingVoucherFromTheDesk", 14, true, 2, Keszpenz, 0, DialogButton::Yes,
     true, 1, -1, true, "felvásárlási jegy alapján", "Azonnali fizetésmódú bizonylat / azonnal fizetve: SZ-1", false},
    {"ReceiptSaleNeverGetsAVoucher", 3, true, 5, Keszpenz, 0, DialogButton::NoButton,
     true, 1, 0, false, "nyugtás értékesítés", "Azonnali fizetésmódú bizonylat / azonnal fizetve: SZ-1", true},
    {"DeferredPaymentNothingAndNoTotalWindow", 5, true, 5, Atutalas, 0, DialogButton::NoButton,
     false, 0, 0, false, nullptr, nullptr, false},
    {"PreviewNothingAndNoTotalWindow", 5, true, 5, Keszpenz, 1, DialogButton::NoButton,
     false, 0, 0, false, nullptr, nullptr, false},
    {"AutomaticBuildPostsNoCash", 5, false, 5, Keszpenz, 0, DialogButton::NoButton,
     false, 0, 0, false, nullptr, nullptr, false},
    {"DeliveryNoteIsNotPaidOnTheSpot", 4, true, 5, Keszpenz, 0, DialogButton::NoButton,
     false, 0, 0, false, nullptr, nullptr, false},
};

} // namespace

TEST_F(PaymentTest, PaymentTable)
{
    // The cases share one database and one fixture, so each round has to clear what the previous
    // one left before it counts anything.
    for (const PaymentCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The checks below count whole tables without a filter; a movement or log row kept from
        // the previous case would spoil them.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM penzeszkoz_iktato"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _masterlog"));
        m_totals.clear();
        m_prints.clear();
        // The last argument is the movement type. Just the purchase ticket, kind 14, needs one
        // here, and it gets 10.
        auto s = session(c.kind, c.interactive, c.fizmod, penztar(c.setting), c.kind == 14 ? 10 : 0);
        // An answer is scripted just for the rows that expect the question. The unanswered() check
        // after decided() then proves that the question really came up and used the answer.
        if (c.answer != DialogButton::NoButton)
            m_boxes.expect({kKerdes, c.answer, Match::Exact, QStringLiteral("Kiegyenlítés")});

        // The decision to pay, with its question, is made before anything is written; run carries
        // the result on to the posting.
        SaveRun run = decided(*s, c.prev);
        EXPECT_EQ(run.azonnalFizetve, c.paid);
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());

        // Plants the voucher of an imaginary earlier save. The posting must overwrite it or clear
        // it, otherwise a document without a voucher would be printed with the old number.
        s->writer().UtolsoPenztarIrany = 1;
        s->writer().UtolsoPenztarBizonylatszam = QStringLiteral("régi");
        postedAndCommitted(*s, run, QStringLiteral("SZ-1"));
        // The steps after the commit are called directly here, so the result a full save would
        // hand over is filled in by hand from run.
        TBizonylat b;
        b.kod = run.fejKod;
        b.bizonylatszam = run.bizonylatszam;
        s->writer().RogzitesUtaniLepesek(run, b);

        EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato").toInt(), c.rows);
        if (c.rows == 1) {
            const auto r = mainConnectionOf(dm()).exec(QStringLiteral(
                "SELECT partner_kod, bizonylatszam, forras_penzeszkoz, cel_penzeszkoz, osszeg, megjegyzes, "
                "raktar_mozgas_fej_kod, szallitoi_szamlak_kod, penztar_bizonylat_irany, penztar_bizonylat, "
                "datum = current_date FROM penzeszkoz_iktato"));
            // The purchase ticket buys from the supplier; the other kinds that book a movement
            // sell to the customer.
            EXPECT_EQ(r.asInteger(0, 0), c.kind == 14 ? kSzallito : kVevo);
            EXPECT_EQ(r.asString(0, 1), "SZ-1");
            // The desk stands on one side of the movement and the other side reads 0. For the
            // purchase ticket the desk is the source, for a sale it is the target.
            EXPECT_EQ(r.asInteger(0, 2), c.forrasPenztar ? penztar(c.setting) : 0);
            EXPECT_EQ(r.asInteger(0, 3), c.forrasPenztar ? 0 : penztar(c.setting));
            EXPECT_EQ(r.asDecimal(0, 4), D("1270"));
            EXPECT_EQ(r.asString(0, 5), QString::fromUtf8(c.leiras));
            // A movement belongs either to a document or to a supplier invoice. Here it points to
            // the saved header and the invoice key stays 0.
            EXPECT_EQ(r.asInteger(0, 6), run.fejKod);
            EXPECT_EQ(r.asInteger(0, 7), 0);
            EXPECT_EQ(r.asInteger(0, 8), c.irany);
            // A number exists exactly when there is a direction: setting 5 gives direction 1 and a
            // number, setting 4 gives 0 and an empty string.
            EXPECT_EQ(r.asString(0, 9).isEmpty(), c.irany == 0);
            EXPECT_TRUE(r.asBool(0, 10));
            // The writer keeps the same direction and number as the stored row, because the print
            // takes them from there.
            EXPECT_EQ(s->writer().UtolsoPenztarIrany, c.irany);
            EXPECT_EQ(s->writer().UtolsoPenztarBizonylatszam, r.asString(0, 9));
        } else {
            // No earlier save's voucher is left for the print.
            EXPECT_EQ(s->writer().UtolsoPenztarIrany, 0);
            EXPECT_TRUE(s->writer().UtolsoPenztarBizonylatszam.isEmpty());
        }
        if (c.log) {
            // Operation and text are joined with a bar so that one comparison covers both columns.
            EXPECT_EQ(one("SELECT muvelet || '|' || leiras FROM _masterlog"),
                      QStringLiteral("NYUGTA/SZÁMLA|") + QString::fromUtf8(c.log));
        } else {
            EXPECT_EQ(one("SELECT count(*) FROM _masterlog"), "0");
        }
        // Must stop the test on a mismatch, since the next lines index the first element.
        ASSERT_EQ(m_totals.size(), c.totalWindow ? 1u : 0u);
        if (c.totalWindow) {
            EXPECT_EQ(m_totals[0].osszeg, D("1270"));
            EXPECT_EQ(m_totals[0].deviza, "HUF");
            // The display time in seconds comes from the user's setup column
            // vegosszeg_megjelenites_mp, not from the document.
            EXPECT_EQ(m_totals[0].mp, 5);
        }
        // Not one of these cases may start a print from the follow-up steps; that happens just for
        // a project's consumption, tested further down.
        EXPECT_TRUE(m_prints.requests().isEmpty());
    }
}

// Books two incoming vouchers and then one outgoing. The two directions are numbered under
// separate kinds in szszb, 101 for incoming and 99 for outgoing, so the expected counts are 2 and
// 1.
TEST_F(PaymentTest, VouchersAreNumberedPerDirectionInTheYearOfTheIssueDate)
{
    for (int i = 0; i < 2; ++i) {
        auto s = session(5, true, Keszpenz, penztar(5));
        SaveRun run = decided(*s);
        postedAndCommitted(*s, run, QStringLiteral("SZ-%1").arg(i + 1));
    }
    // The purchase ticket pays out of the same desk, which gives the third voucher the opposite
    // direction.
    auto t = session(14, true, Keszpenz, penztar(5), 10);
    SaveRun run = decided(*t);
    postedAndCommitted(*t, run, QStringLiteral("FJ-1"));
    const auto r = mainConnectionOf(dm()).exec(QStringLiteral(
        "SELECT penztar_bizonylat_irany, penztar_bizonylat FROM penzeszkoz_iktato ORDER BY kod"));
    ASSERT_EQ(r.rowCount(), 3);
    // Ordered by kod, rows 0 and 1 are the two invoices and row 2 is the ticket. Just the
    // difference between the two incoming numbers is checked, not their format.
    EXPECT_NE(r.asString(0, 1), r.asString(1, 1));
    EXPECT_FALSE(r.asString(2, 1).isEmpty());
    EXPECT_EQ(one("SELECT count(*) FROM szszb WHERE bizonylat_fajta = 101 AND ev = extract(year FROM current_date)"),
              "2");
    EXPECT_EQ(one("SELECT count(*) FROM szszb WHERE bizonylat_fajta = 99 AND ev = extract(year FROM current_date)"),
              "1");
}

TEST_F(PaymentTest, AFailingVoucherNumberThrowsAndTheWholeDocumentRollsBack)
{
    // Puts this year's counter of the incoming vouchers at a value from which the next number
    // cannot be given out, so the failure comes from the real numbering and not from a stub.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam) "
                                                    "VALUES (101, 0, extract(year FROM current_date)::integer, 9999999)"));
    auto s = session(5, true, Keszpenz, penztar(5));
    SaveRun run = decided(*s);
    ASSERT_TRUE(run.azonnalFizetve);
    // The old voucher must be gone after a failed save as well, not just after a successful one.
    s->writer().UtolsoPenztarIrany = 1;
    s->writer().UtolsoPenztarBizonylatszam = QStringLiteral("régi");
    // Caught by hand rather than with EXPECT_THROW because the message is checked too. FAIL()
    // leaves the test at once, so the checks below run just after the expected error.
    try {
        postedAndCommitted(*s, run, QStringLiteral("SZ-1"));
        FAIL() << "no error";
    } catch (const EBizonylatszamKiosztasError& e) {
        EXPECT_EQ(e.message(), "Sikertelen pénztárbizonylatszám kiosztás !");
    }
    // MentesiLepes names the step the save had reached; after an error it tells where the save
    // stopped.
    EXPECT_EQ(s->writer().MentesiLepes, "Pénzügyi kapcsolat");
    // The header is written before the payment step, so an empty table proves that the rollback
    // covers the document and not the payment alone.
    EXPECT_EQ(one("SELECT count(*) FROM raktar_mozgas_fej"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
    EXPECT_EQ(s->writer().UtolsoPenztarIrany, 0);
    EXPECT_TRUE(s->writer().UtolsoPenztarBizonylatszam.isEmpty());
    EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
}

TEST_F(PaymentTest, TheSourceDocumentLearnsItsFollowUp)
{
    // The save is given two numbers, SZ-7 and RM-7. Which one the source document receives depends
    // on its own kind: kind 4 gets SZ-7, kind 1 gets RM-7.
    struct Case {
        int forrasFajta;
        const char* expected;
    };
    for (const Case c : {Case{4, "SZ-7"}, Case{1, "RM-7"}}) {
        SCOPED_TRACE(c.forrasFajta);
        // A bare header row is enough as the source; its generated key is what the new document
        // will refer to.
        const int forras = int(mainConnectionOf(dm())
                                   .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam) "
                                                        "VALUES ($1::integer, 'ELŐZMÉNY') RETURNING kod"),
                                         {c.forrasFajta})
                                   .asInteger(0, 0));
        auto s = session(5, false, Atutalas, 0);
        // The link is made from the key and the kind together, both taken from the header of the
        // new document.
        head(*s, "forras_bizonylat_kod", forras);
        head(*s, "forras_bizonylat_fajta", c.forrasFajta);
        s->model().FejMemoryTable.post();
        SaveRun run = decided(*s);
        postedAndCommitted(*s, run, QStringLiteral("SZ-7"), QStringLiteral("RM-7"));
        const auto r = mainConnectionOf(dm()).exec(
            QStringLiteral("SELECT cel_bizonylat, cel_bizonylat_kod, cel_bizonylat_fajta FROM raktar_mozgas_fej "
                           "WHERE kod = $1::integer"),
            {forras});
        EXPECT_EQ(r.asString(0, 0), c.expected);
        // Besides the number, the source stores the key and the kind of its follow-up, here the
        // invoice's kind 5.
        EXPECT_EQ(r.asInteger(0, 1), run.fejKod);
        EXPECT_EQ(r.asInteger(0, 2), 5);
        // After a successful save the field keeps the last step, which for this unpaid invoice is
        // the linking of the source.
        EXPECT_EQ(s->writer().MentesiLepes, "DM.SetCelbizonylat");
    }

    // A preview links nothing.
    const int forras = int(mainConnectionOf(dm())
                               .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam) "
                                                    "VALUES (4, 'ELŐZMÉNY') RETURNING kod"))
                               .asInteger(0, 0));
    auto s = session(5, false, Atutalas, 0);
    head(*s, "forras_bizonylat_kod", forras);
    head(*s, "forras_bizonylat_fajta", 4);
    s->model().FejMemoryTable.post();
    // The second argument 1 makes this a preview, although the header names a source just as
    // above.
    SaveRun run = decided(*s, 1);
    postedAndCommitted(*s, run, QStringLiteral("SZ-8"));
    // COALESCE lets a null and a 0 both count as not linked.
    EXPECT_EQ(one("SELECT COALESCE(cel_bizonylat_kod, 0) FROM raktar_mozgas_fej WHERE kod = $1::integer", {forras}),
              "0");
}

// With the movement type kSzamlasBevet the receipt also stands for the supplier's invoice. The
// save then writes a row in szallitoi_szamlak and books the payment against that row instead of
// against the receipt.
TEST_F(PaymentTest, AReceiptStandingForAnInvoiceBecomesASupplierInvoicePaidFromTheDesk)
{
    auto s = session(1, true, Keszpenz, penztar(5), kSzamlasBevet);
    SaveRun run = decided(*s);
    EXPECT_TRUE(run.azonnalFizetve);
    // The first number is the supplier's invoice number and the second the receipt's own; the
    // invoice row and the log must carry the first.
    postedAndCommitted(*s, run, QStringLiteral("SZLA-2024/15"), QStringLiteral("RM-1"));

    EXPECT_EQ(m_szallitoiDialogok, 1);
    const auto sz = mainConnectionOf(dm()).exec(QStringLiteral(
        "SELECT kod, bizonylatszam, partner_kod, brutto_vegosszeg, netto_vegosszeg_huf, afa_vegosszeg_huf, "
        "penzeszkoz_kod, fizetesmod_kod, megjegyzes, kelte = current_date FROM szallitoi_szamlak"));
    ASSERT_EQ(sz.rowCount(), 1);
    EXPECT_EQ(sz.asString(0, 1), "SZLA-2024/15");
    EXPECT_EQ(sz.asInteger(0, 2), kSzallito);
    // Gross is net plus tax: 1000 + 270 = 1270, and the payment below has to be the same gross
    // amount.
    EXPECT_EQ(sz.asDecimal(0, 3), D("1270"));
    EXPECT_EQ(sz.asDecimal(0, 4), D("1000"));
    EXPECT_EQ(sz.asDecimal(0, 5), D("270"));
    EXPECT_EQ(sz.asInteger(0, 6), penztar(5));
    EXPECT_EQ(sz.asInteger(0, 7), Keszpenz);
    EXPECT_EQ(sz.asString(0, 8), "megj");
    EXPECT_TRUE(sz.asBool(0, 9));

    const auto p = mainConnectionOf(dm()).exec(QStringLiteral(
        "SELECT forras_penzeszkoz, cel_penzeszkoz, osszeg, megjegyzes, raktar_mozgas_fej_kod, szallitoi_szamlak_kod, "
        "penztar_bizonylat_irany, penztar_bizonylat FROM penzeszkoz_iktato"));
    ASSERT_EQ(p.rowCount(), 1);
    EXPECT_EQ(p.asInteger(0, 0), penztar(5));
    EXPECT_EQ(p.asInteger(0, 1), 0);
    EXPECT_EQ(p.asDecimal(0, 2), D("1270"));
    EXPECT_EQ(p.asString(0, 3), "Szállítói számla azonnali fizetéssel");
    // The reverse of an ordinary sale: the receipt's key stays 0 and the movement points to the
    // supplier invoice, so the payment is not counted against both.
    EXPECT_EQ(p.asInteger(0, 4), 0);
    EXPECT_EQ(p.asInteger(0, 5), sz.asInteger(0, 0));
    // Buying takes money out of the desk, hence an outgoing voucher.
    EXPECT_EQ(p.asInteger(0, 6), -1);
    EXPECT_EQ(s->writer().UtolsoPenztarIrany, -1);
    EXPECT_EQ(s->writer().UtolsoPenztarBizonylatszam, p.asString(0, 7));
    EXPECT_EQ(one("SELECT muvelet || '|' || leiras FROM _masterlog"),
              "SZÁLLÍTÓI SZÁMA|Azonnali fizetésmódú bizonylat / azonnal fizetve: SZLA-2024/15");
    EXPECT_EQ(s->writer().MentesiLepes, "Szállítói számla rögzítése");
}

// Each row changes one condition of the paid case above. No row ends with a payment; they differ
// in whether an invoice is made and whether the log mentions the payment.
TEST_F(PaymentTest, SupplierInvoiceVariants)
{
    struct Case {
        const char* name;
        int mozgasnem;
        int atvetel;       // szallitoi_szamla_bevetkor_aut_atvetele
        int setting;
        int fizmod;
        bool interactive;
        // When false the user discards the dialog. The receipt is still saved, but without an
        // invoice there is nothing to pay or log either.
        bool rogzit;       // the supplier-invoice dialog's answer
        DialogButton answer;
        int invoices;
        int payments;
        const char* log;
    };
    // An invoice needs the movement type kSzamlasBevet, the setup switch at 1 and an accepted
    // dialog. The log needs more: the hidden receipt and the answer No are logged as deferred
    // cash, while transfer, card and setting 3 leave no entry.
    const Case cases[] = {
        {"DeferredIsNeitherPaidNorLogged", kSzamlasBevet, 1, 5, Atutalas, true, true, DialogButton::NoButton, 1, 0, nullptr},
        {"CardIsNeitherPaidNorLogged", kSzamlasBevet, 1, 5, Bankkartya, true, true, DialogButton::NoButton, 1, 0,
         nullptr},
        {"Setting2AnsweredNoIsLoggedAsDeferred", kSzamlasBevet, 1, 2, Keszpenz, true, true, DialogButton::No, 1, 0,
         "SZÁLLÍTÓI SZÁMA|Azonnali fizetésmódú bizonylat / halasztott fizetésű kp számla: SZLA-1"},
        {"Setting3MakesTheInvoiceOnly", kSzamlasBevet, 1, 3, Keszpenz, true, true, DialogButton::NoButton, 1, 0,
         nullptr},
        {"HiddenReceiptMakesTheInvoiceButPostsNoCash", kSzamlasBevet, 1, 5, Keszpenz, false, true,
         DialogButton::NoButton, 1, 0, "SZÁLLÍTÓI SZÁMA|Azonnali fizetésmódú bizonylat / halasztott fizetésű kp számla: SZLA-1"},
        {"DiscardedDialogLeavesNoInvoiceAndNoPayment", kSzamlasBevet, 1, 5, Keszpenz, true, false,
         DialogButton::NoButton, 0, 0, nullptr},
        {"SettingOffMakesNoInvoice", kSzamlasBevet, 0, 5, Keszpenz, true, true, DialogButton::NoButton, 0, 0, nullptr},
        {"PlainReceiptMakesNoInvoice", 1, 1, 5, Keszpenz, true, true, DialogButton::NoButton, 0, 0, nullptr},
        {"ExportInvoiceReceiptAsksNothingMakesNoInvoice", kExportBevet, 1, 2, Keszpenz, true, true,
         DialogButton::NoButton, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The movements go first because they refer to the invoices by key.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM penzeszkoz_iktato"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM szallitoi_szamlak"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _masterlog"));
        // Written in every round, so that the case with the switch off does not affect the ones
        // after it.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallitoi_szamla_bevetkor_aut_atvetele = $1::integer"),
                       {c.atvetel});
        m_szallitoiRogzit = c.rogzit;
        auto s = session(1, c.interactive, c.fizmod, penztar(c.setting), c.mozgasnem);
        if (c.answer != DialogButton::NoButton) m_boxes.expect(kKerdes, c.answer);
        SaveRun run = decided(*s);
        postedAndCommitted(*s, run, QStringLiteral("SZLA-1"), QStringLiteral("RM-1"));
        EXPECT_EQ(one("SELECT count(*) FROM szallitoi_szamlak").toInt(), c.invoices);
        EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato").toInt(), c.payments);
        // When no log is expected the query finds no row, and its result is compared with an empty
        // string.
        EXPECT_EQ(one("SELECT muvelet || '|' || leiras FROM _masterlog"), c.log ? QString::fromUtf8(c.log) : QString());
    }
}

TEST_F(PaymentTest, AFailingSupplierInvoiceRollsTheReceiptBack)
{
    // The invoice table refuses the row: the error reaches the writer.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("ALTER TABLE szallitoi_szamlak ADD CONSTRAINT teszt_tiltas CHECK (bizonylatszam <> 'ROSSZ')"));
    auto s = session(1, true, Keszpenz, penztar(5), kSzamlasBevet);
    SaveRun run = decided(*s);
    EXPECT_ANY_THROW(postedAndCommitted(*s, run, QStringLiteral("ROSSZ"), QStringLiteral("RM-1")));
    // Dropped before the checks so that the table is back to normal whatever they find.
    // EXPECT_ANY_THROW does not leave the test, so this line is reached even when no error came.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("ALTER TABLE szallitoi_szamlak DROP CONSTRAINT teszt_tiltas"));
    EXPECT_EQ(s->writer().MentesiLepes, "Szállítói számla rögzítése");
    // The invoice is written in the receipt's transaction: when it is refused, the receipt must
    // not stay without it.
    EXPECT_EQ(one("SELECT count(*) FROM raktar_mozgas_fej"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM szallitoi_szamlak"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
}

// Once a receipt for a project is saved, the follow-up steps turn the same session into a
// consumption, kind 13, that issues the goods just received to the project.
TEST_F(PaymentTest, AProjectReceiptTurnsIntoTheProjectsConsumption)
{
    // A plain receipt, movement type 1, paid by transfer, so neither a supplier invoice nor a cash
    // movement gets in the way.
    auto s = session(1, true, Atutalas, 0, 1);
    head(*s, "projekt", kProjekt);
    s->model().FejMemoryTable.post();
    // Two lines with different quantities, one of them a fraction, show that each line is carried
    // over with its own amount.
    for (const char* q : {"2", "3.5"}) {
        s->model().MemoryTable.append();
        s->model().MemoryTable.fieldByName(QStringLiteral("tetel_kod")).setValue(kAru);
        QString progress;
        // Loads the item's data into the line, which has to happen after the item key is set and
        // before the quantity is entered.
        s->lines().GetTetelData(kAru, progress);
        s->model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).setValue(QVariant::fromValue(D(q)));
        // The receipt takes the goods at no value: the user confirms it.
        m_boxes.expect({QStringLiteral("A tétel beszerzési értéke 0 Ft."), DialogButton::Yes, Match::Contains,
                        QStringLiteral("Érték nélküli bevét")});
        s->model().MemoryTable.post();
    }
    SaveRun run = decided(*s);
    postedAndCommitted(*s, run, QString(), QStringLiteral("RM-1"));
    const int bevetKod = run.fejKod;
    // Set after the posting, as if the receipt had produced a voucher. The follow-up has to leave
    // these values alone, unlike a new posting, which clears them.
    s->writer().UtolsoPenztarIrany = -1;
    s->writer().UtolsoPenztarBizonylatszam = QStringLiteral("K-1");

    TBizonylat b;
    b.kod = bevetKod;
    s->writer().RogzitesUtaniLepesek(run, b);

    // The session itself changes kind, so its profile and the header field must agree.
    EXPECT_EQ(s->profileKind(), 13);
    EXPECT_EQ(headValue(*s, "bizonylat_fajta").toInt(), 13);
    EXPECT_EQ(headValue(*s, "partner_kod").toInt(), kProjektPartner);
    // The warehouse changes sides: what came into warehouse 1 now leaves it, and the target is
    // emptied. The lines must follow the header in this.
    EXPECT_EQ(headValue(*s, "forras_raktar_kod").toInt(), 1);
    EXPECT_EQ(headValue(*s, "cel_raktar_kod").toInt(), 0);
    EXPECT_EQ(headValue(*s, "deviza_nev").toString(), "HUF");
    // The receipt's voucher is still the one printed after this save.
    EXPECT_EQ(s->writer().UtolsoPenztarIrany, -1);
    EXPECT_EQ(s->writer().UtolsoPenztarBizonylatszam, "K-1");
    ASSERT_EQ(s->model().MemoryTable.recordCount(), 2);
    const char* mennyisegek[] = {"2", "3.5"};
    for (int i = 1; i <= 2; ++i) {
        // Record numbers start at 1 while the array of expected quantities starts at 0, hence the
        // i - 1 below.
        s->model().MemoryTable.setRecNo(i);
        EXPECT_EQ(s->model().MemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger(), 1);
        EXPECT_EQ(s->model().MemoryTable.fieldByName(QStringLiteral("cel_raktar_kod")).asInteger(), 0);
        EXPECT_EQ(s->model().MemoryTable.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), D(mennyisegek[i - 1]));
    }
    // Whatever the writer made of it: a saved consumption is printed once as
    // main document, an unsaved one not at all.
    const QString projektKod = one("SELECT kod FROM raktar_mozgas_fej WHERE bizonylat_fajta = 13");
    const auto hivasok = m_prints.requests();
    if (projektKod.isEmpty()) {
        EXPECT_TRUE(hivasok.isEmpty());
    } else {
        ASSERT_EQ(hivasok.size(), 1);
        EXPECT_EQ(hivasok[0].kod, projektKod.toInt());
        EXPECT_EQ(hivasok[0].kind, IniFunct::PrintKind::Paper);
        EXPECT_EQ(int(hivasok[0].role), 1);
        EXPECT_FALSE(hivasok[0].draft);
    }
    EXPECT_TRUE(m_totals.empty());
}

// Each case takes away one of the three conditions for the consumption: a visible session, a
// project in the header, and a saved receipt. The session must then stay a receipt of kind 1.
TEST_F(PaymentTest, NoFollowUpWithoutAWindowOrAProjectOrAfterAFailedSave)
{
    struct Case {
        const char* name;
        bool interactive;
        int projekt;
        bool saved;
    };
    for (const Case c : {Case{"Hidden", false, kProjekt, true}, Case{"NoProject", true, 0, true},
                         Case{"NotSaved", true, kProjekt, false}}) {
        SCOPED_TRACE(c.name);
        auto s = session(1, c.interactive, Atutalas, 0, 1);
        head(*s, "projekt", c.projekt);
        s->model().FejMemoryTable.post();
        SaveRun run = decided(*s);
        TBizonylat b;
        // A key of 0 means that the save failed. 99 merely has to be non-zero, as no receipt is
        // posted here.
        b.kod = c.saved ? 99 : 0;
        s->writer().RogzitesUtaniLepesek(run, b);
        EXPECT_EQ(s->profileKind(), 1);
        EXPECT_EQ(headValue(*s, "bizonylat_fajta").toInt(), 1);
    }
}

TEST_F(PaymentTest, TheTotalWindowIsNotShownWithoutSeconds)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET vegosszeg_megjelenites_mp = 0 WHERE userid = 'admin'"));
    auto s = session(5, true, Atutalas, 0);
    SaveRun run = decided(*s);
    TBizonylat b;
    b.kod = 99;
    s->writer().RogzitesUtaniLepesek(run, b);
    EXPECT_TRUE(m_totals.empty());
}

// When the caller owns the transaction, the payment step may write its rows but must neither
// commit nor roll back.
TEST_F(PaymentTest, InsideACallersTransactionThePostingIsTheCallers)
{
    auto s = session(5, true, Keszpenz, penztar(5));
    SaveRun run = decided(*s);
    // Tells the writer that the transaction is not its own.
    run.tranz = false;
    {
        platform::db::Transaction caller(mainConnectionOf(dm()));
        // Header and payment step are called one by one here instead of through
        // postedAndCommitted, which would finish the transaction itself.
        writeHeader(*s, run, QStringLiteral("SZ-1"));
        s->writer().PenzugyiKapcsolatok(run);
        // Read on the same connection, so the movement is visible before any commit; the same
        // count is 0 once the caller's transaction is gone.
        EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "1");
        EXPECT_TRUE(mainConnectionOf(dm()).inTransaction());
        // The caller rolls back: nothing of the save stays.
    }
    EXPECT_EQ(one("SELECT count(*) FROM raktar_mozgas_fej"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM penzeszkoz_iktato"), "0");
}
