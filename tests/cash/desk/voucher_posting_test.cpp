/*
 * Takes the entry form through whole vouchers and checks what posting leaves in the table, at the
 * printer and on the form. A line is filled in sor; Rogzites checks it and moves it to
 * FejMemoryTable; BizonylatRogzites then stores all lines in one transaction, with a rounding row
 * where one is due, and prints only after the commit. Success empties the list for the next
 * voucher, while a refusal or failure keeps the lines so that posting can be tried again.
 * Direction 1 stands for a receipt and -1 for a payment.
 */
#include <gtest/gtest.h>

#include "cash_fixture.h"

using cash::PostingStage;
using platform::Decimal;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

class VoucherPosting : public cashtest::CashTest {
protected:
    QString year() { return scalar("SELECT extract(year FROM current_date)::int"); }
    // The highest number used for a kind, whatever site or year it belongs to, or 0 if there is
    // none yet.
    QString counter(int key) { return scalar("SELECT COALESCE(max(szam), 0) FROM szszb_max WHERE bizonylat_fajta = $1", {key}); }
};

// forras and cel are the types of the two sides, not keys: 1 is a cash desk, 0 means the money
// comes from or goes to the outside. celKod is a key.
struct RoundingCase {
    const char* name;
    int forras, cel;
    int celKod; // the target chosen on the first line (0: the list's first)
    std::vector<const char*> amounts;
    int irany;
    const char* rounding; // nullptr: no rounding line
};

TEST_F(VoucherPosting, CashRoundingAddsOneLineUnderTheVouchersNumber)
{
    // Receipts are rounded to 5 on the total, not line by line: 3234 needs 1 to reach 3235, 3232
    // needs -2 to reach 3230, and 3230 needs nothing. A payment out of a desk stays at 3234. A
    // transfer into another desk is rounded although its direction is -1.
    const RoundingCase cases[] = {
        {"receipt 1 234 + 2 000", 0, 1, 0, {"1234", "2000"}, 1, "1"},
        {"receipt 1 232 + 2 000", 0, 1, 0, {"1232", "2000"}, 1, "-2"},
        {"receipt 1 230 + 2 000", 0, 1, 0, {"1230", "2000"}, 1, nullptr},
        {"payment out of a desk", 1, 0, 0, {"1234", "2000"}, -1, nullptr},
        {"desk to desk", 1, 1, 2, {"1234", "2000"}, -1, "1"},
    };
    for (const RoundingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // rows() is read as the result of this voucher alone, so rows of the case before must be
        // gone.
        exec("DELETE FROM penzeszkoz_iktato");
        prints.clear();
        auto e = entry(c.forras, c.cel, true);
        // With a desk on both sides the preset target is the same desk as the source, which the
        // line check refuses. Another one has to be chosen.
        if (c.celKod) e->SetCel(c.celKod);
        for (const char* a : c.amounts) ASSERT_TRUE(line(*e, a, {}, 10));
        ASSERT_TRUE(e->BizonylatRogzites());
        const QStringList got = rows();
        ASSERT_EQ(got.size(), int(c.amounts.size()) + (c.rounding ? 1 : 0)) << got.join("\n").toStdString();
        // A row comes as text with fields split by a bar: voucher number, direction, amount,
        // remark, key of the issued document, key of the supplier invoice.
        const QString voucher = got.first().section(u'|', 0, 0);
        EXPECT_TRUE(voucher.startsWith(year() + "/")) << voucher.toStdString();
        for (const QString& r : got) {
            EXPECT_EQ(r.section(u'|', 0, 0), voucher);
            EXPECT_EQ(r.section(u'|', 1, 1).toInt(), c.irany);
        }
        if (c.rounding) {
            // The rounding row is the last one, after the lines that were typed in.
            EXPECT_EQ(got.last().section(u'|', 2, 2), QString::fromLatin1(c.rounding));
            EXPECT_EQ(got.last().section(u'|', 3, 3), "pénztári bizonylat kerekítése");
        }
        EXPECT_EQ(prints, QStringList{QString::number(c.irany) + u' ' + voucher});
        EXPECT_TRUE(e->FejMemoryTable.empty());
        EXPECT_TRUE(e->szerkesztes);
    }
}

TEST_F(VoucherPosting, AVoucherHoldsSixLinesOrFiveWhenItMayBeRounded)
{
    // Six rows are the limit. A receipt into a desk may still need its rounding row, so only five
    // can be typed; a payment is not rounded and can use all six.
    struct Case {
        int forras, cel, lines;
    } cases[] = {{0, 1, 5}, {1, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        auto e = entry(c.forras, c.cel, true);
        for (int i = 0; i < c.lines; ++i) {
            EXPECT_TRUE(e->rogzitesEngedett());
            ASSERT_TRUE(line(*e, "100")) << i;
        }
        // The last allowed line closes editing by itself, and asking for a new line is then
        // refused as well.
        EXPECT_FALSE(e->szerkesztes);
        EXPECT_FALSE(e->rogzitesEngedett());
        EXPECT_FALSE(e->UjSor());
    }
}

TEST_F(VoucherPosting, OutsideVoucherModeLinesHaveNoDirectionNoNumberAndNoPrint)
{
    auto e = entry(0, 1, false);
    // Eight lines are more than a voucher could hold: the limit does not apply outside voucher
    // mode.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(line(*e, "1234"));
    EXPECT_TRUE(e->szerkesztes);
    ASSERT_TRUE(e->BizonylatRogzites());
    const QStringList got = rows();
    // The forint desk still rounds the change to 5: 9 872 -> 9 870.
    ASSERT_EQ(got.size(), 9);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(got[i].startsWith("|0|1234|")) << got[i].toStdString();
    EXPECT_EQ(got[8], "|0|-2|pénztári bizonylat kerekítése|0|0");
    EXPECT_TRUE(prints.isEmpty());
}

TEST_F(VoucherPosting, LineChecksRefuseAndKeepTheLineInEdit)
{
    document(50, 5, "2024/0000050", 10, "1000");
    // The cases about currency, means and date set an amount of 5, so that the missing amount is
    // not what gets refused.
    struct Case {
        const char* name;
        int forras, cel;
        std::function<void(cash::PenzeszkozValtozas&)> fill;
        const char* message;
    } cases[] = {
        {"other currency", 1, 1, [](auto& e) { e.SetCel(3); e.sor.osszeg = 5; },
         "A cél és a forrás pénzeszköz csak azonos devizanemű lehet!"},
        {"same cash means", 1, 1, [](auto& e) { e.sor.osszeg = 5; },
         "Azonos forrás és cél pénzeszköz beállítás mellett nem lehet mozgást kezdeményezni!"},
        {"future date", 0, 1, [](auto& e) { e.sor.osszeg = 5; e.sor.Datum = e.MaiNap.addDays(1); },
         "A megadott dátum nagyobb a mainapnál!"},
        {"no amount", 0, 1, [](auto&) {}, "Érték nélkül nem rögzíthető tétel!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = entry(c.forras, c.cel, true);
        c.fill(*e);
        // The refusal comes while the line is being taken over. It never reaches the list, and the
        // form stays in edit so the line can be corrected.
        EXPECT_EQ(refusal([&] { e->Rogzites(); }), QString::fromUtf8(c.message));
        EXPECT_TRUE(e->szerkesztes);
        EXPECT_TRUE(e->FejMemoryTable.empty());
    }
}

TEST_F(VoucherPosting, ADocumentSettlesOnceInAVoucherAndATransferSettlesNothing)
{
    document(50, 5, "2024/0000050", 10, "1000");
    auto e = entry(0, 1, true);
    e->PartnerValasztas(10, "Vevő Kft.");
    ASSERT_EQ(e->tartozoSzamlak.size(), 1u);
    e->DBGrid2CellClick(e->tartozoSzamlak.front());
    EXPECT_EQ(e->sor.osszeg, Decimal(1000));
    ASSERT_TRUE(e->Rogzites());
    // Picking the document again is allowed; only taking the line over is refused, because a
    // voucher may hold one line for a document.
    e->DBGrid2CellClick(e->tartozoSzamlak.front());
    EXPECT_EQ(refusal([&] { e->Rogzites(); }), "Egy számviteli bizonylathoz csak egy pénzmozgás bizonylat sor kapcsolódhat!");
    // Drops the refused second line, so that the voucher is posted with the first one only.
    e->Visszavonas();
    ASSERT_TRUE(e->BizonylatRogzites());
    // The used documents are remembered for one voucher. Left in place, they would block the same
    // document in the next.
    EXPECT_TRUE(e->FelhasznaltBizonylatok.isEmpty());

    // Removes the payment so that document 50 is open again; otherwise the partner's list would
    // have nothing to click.
    exec("DELETE FROM penzeszkoz_iktato");
    auto t = entry(1, 1, false);
    t->SetCel(2);
    t->PartnerValasztas(10, "Vevő Kft.");
    t->DBGrid2CellClick(t->tartozoSzamlak.front());
    ASSERT_TRUE(t->Rogzites());
    ASSERT_TRUE(t->BizonylatRogzites());
    // The transfer keeps the amount of the document, but both document keys are 0, so the
    // document's balance does not change.
    EXPECT_EQ(rows(), QStringList{"|0|1000||0|0"});
}

TEST_F(VoucherPosting, AnEarlierDateMovesToTheLatestVoucherExceptForTheExemptOwner)
{
    exec("INSERT INTO penzeszkoz_iktato (datum, penztar_bizonylat_irany, penztar_bizonylat, osszeg) "
         "VALUES (current_date - 3, 1, 'X', 1)");
    auto e = entry(0, 1, true);
    const QDate latest = e->MaiNap.addDays(-3);
    // Ten days back lies before the latest receipt, so the date moves up to that receipt, three
    // days back.
    e->SetDatum(e->MaiNap.addDays(-10));
    EXPECT_EQ(e->sor.Datum, latest);
    e->SetDatum(QDate(1999, 5, 5)); // before 2000: left alone
    EXPECT_EQ(e->sor.Datum, QDate(1999, 5, 5));

    exec("UPDATE tulajdonos SET adoszam = '91630551-2-13'");
    auto x = entry(0, 1, true);
    x->SetDatum(x->MaiNap.addDays(-10));
    EXPECT_EQ(x->sor.Datum, x->MaiNap.addDays(-10));
}

// Follows one date through three steps: as typed, as booked, and as the form offers it for the
// next line. The form must not offer a date that the rule would move again at once.
TEST_F(VoucherPosting, TheNextVouchersFirstLineMeetsTheDateRuleAsThePostingLeftIt)
{
    struct Case {
        const char* name;
        bool exempt;        // the owner the rule leaves alone
        bool printed;       // the voucher is printed once committed ...
        int laterByPrinter; // ... and meanwhile another desk books a receipt this many days back (0: none)
        int bookedBack, nextBack; // days back: the voucher's date as booked, the next line's date
    } cases[] = {
        {"moved under the lock, no print", false, false, 0, 3, 3},
        {"moved under the lock, printed", false, true, 0, 3, 3},
        {"a later receipt booked while printing", false, true, 1, 3, 1},
        {"exempt owner", true, false, 0, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM penzeszkoz_iktato");
        exec("UPDATE tulajdonos SET adoszam = $1",
             {c.exempt ? QStringLiteral("91630551-2-13") : QStringLiteral("12345678-2-41")});
        exec("UPDATE _setup_main SET penztarbiz_be_nyomtatas_letrejottekor = $1", {c.printed ? 1 : 0});
        prints.clear();
        // The printer is called after the commit, so a receipt inserted here cannot change the
        // date of the voucher just booked. It does change the next line: booked 3 days back,
        // offered 1 day back. The case is captured by value because the function is stored outside
        // the loop.
        app::services().voucherPrinter = [this, c](const IniFunct::PrintRequest& r) {
            prints << QString::number(r.voucher.irany) + u' ' + r.voucher.szam;
            if (c.laterByPrinter)
                exec("INSERT INTO penzeszkoz_iktato (datum, penztar_bizonylat_irany, penztar_bizonylat, osszeg) "
                     "VALUES (current_date - $1::int, 1, 'Y', 1)",
                     {c.laterByPrinter});
        };
        auto e = entry(0, 1, true);
        // The table is still empty, so ten days back is accepted. Only the receipt inserted after
        // the line makes this date too early.
        e->SetDatum(e->MaiNap.addDays(-10));
        ASSERT_TRUE(line(*e, "1000"));
        // Another desk books a receipt after the line was dated.
        exec("INSERT INTO penzeszkoz_iktato (datum, penztar_bizonylat_irany, penztar_bizonylat, osszeg) "
             "VALUES (current_date - 3, 1, 'X', 1)");
        // The date is checked again during posting: the line dated ten days back is booked three
        // days back, unless the owner is exempt.
        ASSERT_TRUE(e->BizonylatRogzites());
        EXPECT_EQ(prints.size(), c.printed ? 1 : 0);
        // Collects the distinct ages of all rows of the voucher. A single value proves that no
        // row, the rounding row included, would be left on another date.
        EXPECT_EQ(scalar("SELECT string_agg(DISTINCT (current_date - datum)::text, ',') FROM penzeszkoz_iktato "
                         "WHERE penztar_bizonylat = $1",
                         {e->lastVoucher()}),
                  QString::number(c.bookedBack));
        EXPECT_EQ(e->sor.Datum, e->MaiNap.addDays(-c.nextBack));
        // The next voucher asks again.
        exec("INSERT INTO penzeszkoz_iktato (datum, penztar_bizonylat_irany, penztar_bizonylat, osszeg) "
             "VALUES (current_date, 1, 'Z', 1)");
        e->SetDatum(e->MaiNap.addDays(-10));
        // A receipt of today now exists, so the rule moves the date to today. The exempt owner
        // keeps ten days back.
        EXPECT_EQ(e->sor.Datum, c.exempt ? e->MaiNap.addDays(-10) : e->MaiNap);
    }
}

TEST_F(VoucherPosting, EachDirectionPrintsByItsOwnSetting)
{
    struct Case {
        const char* name;
        // QVariant allows a null for a setting that was never made, which has to count as no
        // printing.
        QVariant be, ki;
        bool receiptPrinted, paymentPrinted;
    } cases[] = {
        {"both", 1, 1, true, true},
        {"receipts only", 1, 0, true, false},
        {"payments only", 0, 1, false, true},
        {"none set", QVariant(), QVariant(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE _setup_main SET penztarbiz_be_nyomtatas_letrejottekor = $1::smallint, "
             "penztarbiz_ki_nyomtatas_letrejottekor = $2::smallint",
             {c.be, c.ki});
        prints.clear();
        auto be = entry(0, 1, true);
        ASSERT_TRUE(line(*be, "1000"));
        ASSERT_TRUE(be->BizonylatRogzites());
        auto ki = entry(1, 0, true);
        ASSERT_TRUE(line(*ki, "500"));
        ASSERT_TRUE(ki->BizonylatRogzites());
        QStringList expected;
        if (c.receiptPrinted) expected << "1 " + be->lastVoucher();
        // Receipt and payment are both posted in every case, so a setting applied to the wrong
        // direction shows up as a missing or an extra print.
        if (c.paymentPrinted) expected << "-1 " + ki->lastVoucher();
        EXPECT_EQ(prints, expected);
    }
}

TEST_F(VoucherPosting, AFailureAnywhereLeavesNothingAndKeepsTheLines)
{
    const QString y = year();
    // Three places where posting can break: between rows (i counts from 0, so 1 is the second
    // row), just before the commit, and while the voucher number is drawn.
    struct Case {
        const char* name;
        std::function<void(cash::PenzeszkozValtozas&)> arrange;
    } cases[] = {
        {"at row 2", [](auto& e) { e.probe = [](PostingStage s, int i) { if (s == PostingStage::BeforeRow && i == 1) throw std::runtime_error("sor"); }; }},
        {"at commit", [](auto& e) { e.probe = [](PostingStage s, int) { if (s == PostingStage::BeforeCommit) throw std::runtime_error("commit"); }; }},
        {"at allocation", [this, y](auto&) {
             // 9999999 is the largest number that fits into seven digits, so the next one cannot
             // be given out. The conflict clause also covers a counter that already exists.
             exec("INSERT INTO szszb_max (bizonylat_fajta, raktar_kod, ev, szam) VALUES (101, 0, $1, 9999999), "
                  "(101, 1, $1, 9999999) ON CONFLICT (bizonylat_fajta, raktar_kod, ev) DO UPDATE SET szam = 9999999",
                  {y.toInt()});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = entry(0, 1, true);
        ASSERT_TRUE(line(*e, "1234"));
        ASSERT_TRUE(line(*e, "2000"));
        c.arrange(*e);
        // Read after arrange, because one of the cases sets the counter itself. What matters is
        // that the failed posting does not use up a number.
        const QString counterBefore = counter(101);
        EXPECT_TRUE(refusal([&] { e->BizonylatRogzites(); }).contains("Hiba a rögzítéskor e:"));
        EXPECT_EQ(count("SELECT count(*) FROM penzeszkoz_iktato"), 0);
        EXPECT_EQ(counter(101), counterBefore);
        // 1234 + 2000 = 3234 needs a rounding line of 1. It must not stay behind in the list, or a
        // second try would post it as if it had been typed.
        ASSERT_EQ(e->FejMemoryTable.size(), 2u); // the rounding line went again
        EXPECT_TRUE(prints.isEmpty());
    }
}

TEST_F(VoucherPosting, ABalanceThatMovedSinceTheLineTookItRefusesTheVoucher)
{
    document(50, 5, "2024/0000050", 10, "1000");
    // Two forms are open at the same time, and both take document 50 while its balance is still
    // 1000.
    auto a = entry(0, 1, true);
    auto b = entry(0, 1, true);
    for (auto* e : {a.get(), b.get()}) {
        e->PartnerValasztas(10, "Vevő Kft.");
        e->DBGrid2CellClick(e->tartozoSzamlak.front());
        ASSERT_TRUE(e->Rogzites());
    }
    ASSERT_TRUE(a->BizonylatRogzites());
    // The first voucher brought the balance from 1000 to 0, so the amount taken over by the second
    // form no longer holds. The balance is compared again when posting, not only when the line is
    // filled.
    EXPECT_EQ(refusal([&] { b->BizonylatRogzites(); }), "A(z) 2024/0000050 bizonylat egyenlege időközben megváltozott!");
    EXPECT_EQ(b->FejMemoryTable.size(), 1u);
    // A second booking would make this 2000.
    EXPECT_EQ(scalar("SELECT sum(osszeg) FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = 50"), "1000");
}

} // namespace

namespace {

TEST_F(VoucherPosting, APrintFailingAfterTheCommitKeepsTheVoucherAndSaysSo)
{
    // Stands in for a printer that breaks after the voucher is already stored.
    app::services().voucherPrinter = [](const IniFunct::PrintRequest&) { throw std::runtime_error("nincs papír"); };
    auto e = entry(0, 1, true);
    ASSERT_TRUE(line(*e, "1000", {}, 10));
    dialogs->expect({"A pénztárbizonylat rögzítve, de nem sikerült kinyomtatni: nincs papír", platform::ui::DialogButton::Ok,
                     Match::Contains, {}});
    // The posting still returns true and empties the list. Reported as a failure, the voucher
    // would invite a second booking, so the user only gets a message.
    EXPECT_TRUE(e->BizonylatRogzites());
    EXPECT_EQ(count("SELECT count(*) FROM penzeszkoz_iktato WHERE penztar_bizonylat = $1", {e->lastVoucher()}), 1);
    EXPECT_TRUE(e->FejMemoryTable.empty());
}

TEST_F(VoucherPosting, ACashDeskSideIsFixedForAUserBoundToOneSite)
{
    // A side of type 0 cannot be chosen at all, a desk (1) only by a user not bound to one site,
    // and type 2 even by a bound user.
    const struct {
        int forras, cel;
        bool bound;
        bool forrasValaszthato, celValaszthato;
    } cases[] = {
        {1, 0, false, true, false}, {1, 0, true, false, false}, {0, 1, false, false, true},
        {0, 1, true, false, false}, {2, 0, true, true, false},  {0, 2, true, false, true},
    };
    for (const auto& c : cases) {
        exec("UPDATE _setup SET kizarolagos_raktar = $1::smallint WHERE userid = $2",
             {c.bound ? 1 : 0, IniFunct::MainTable.UserId});
        // Built here without the entry helper, after the setting has been written, so that only
        // the two types and the binding decide the answer.
        cash::PenzeszkozValtozas e(dm());
        e.ForrasTipus = c.forras;
        e.CelTipus = c.cel;
        const QString what = QStringLiteral("%1 -> %2, bound %3").arg(c.forras).arg(c.cel).arg(c.bound);
        EXPECT_EQ(e.forrasEngedett(), c.forrasValaszthato) << what.toStdString();
        EXPECT_EQ(e.celEngedett(), c.celValaszthato) << what.toStdString();
    }
}

} // namespace
