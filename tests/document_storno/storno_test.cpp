/*
 * Cancels stock documents through BizonylatSztorno() and compares the stored headers, lines,
 * stock, cash rows and links with expected text. The call returns the key of the counter-document
 * or 0 when none was made, and throws SilentAbort for a delivery note invoiced in full. Its second
 * argument brings up the dialog, the third dates the storno right after the original instead of
 * now, and the fourth lets the call end the transaction itself. Where nothing may be written,
 * pillanatkep() is taken just before the call and compared after it, so new preparation steps
 * belong before that snapshot.
 */
#include <chrono>
#include <thread>

#include <QtTest/QTest>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "data/message_box.h"
#include "data/sztorno_dialog_form.h"
#include "platform/db/transaction.h"
#include "storno_fixture.h"

using platform::Decimal;
using platform::db::Transaction;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

// Adds a paid invoice and readers that turn rows into one text, so a whole header or all lines of
// a document are checked in one comparison. A column added to a reader must be added at the same
// place in the expected texts that use it.
class Storno : public StornoFixture {
protected:
    // A euro invoice of 3 screws at 10 / 12.70, dated 2024-03-15 at
    // `ido`, paid in two cash instalments.
    int szamla(const char* ido = "23:59:59")
    {
        // Numbers drawn from the counters make the storno continue the row: the invoice gets
        // 2024/0000001, its storno 2024/0000002. The byte arrays are named variables because fej()
        // receives pointers into them, which have to stay valid during the call.
        const QByteArray foszam = szam(5).toUtf8();
        const QByteArray rmb = szam(1).toUtf8();
        const int kod = fej(5, 6, kRaktar, 0, foszam.constData(), rmb.constData(), "2024-03-15", ido, "EUR", "400.50");
        szamlaSor = sor(kod, kCsavar, "3", "10", "12.70", kRaktar, 0);
        // The two payments use up voucher numbers 1 and 2, so the storno's own vouchers begin at
        // 2024/0000003.
        for (const char* osszeg : {"8000", "7258.06"})
            d->AddNew_PenzeszkozValt(kPartner, QString::fromUtf8(foszam), QDate(2024, 3, 15), 0, kPenztar,
                                     *Decimal::parse(QString::fromUtf8(osszeg)), QStringLiteral("befizetés"), {}, kod, 0, 1,
                                     {}, true);
        return kod;
    }
    QString fejSor(int kod)
    {
        // concat_ws leaves out NULL arguments together with their separator. COALESCE keeps an
        // empty place for the text columns that may be NULL; without it the later fields would
        // move one place to the left.
        return one(QStringLiteral(
                       "SELECT concat_ws('|', bizonylat_fajta, bizonylatszam, raktar_mozgas_bizonylat, datum, ido, kelte, "
                       "mozgasnem_kod, COALESCE(sztornozott_bizonylat, ''), sztornozott_bizonylat_kod, "
                       "COALESCE(sztornozo_bizonylat, ''), sztornozo_bizonylat_kod, deviza_arfolyam, "
                       "netto_arbevetel_vegosszeg, brutto_arbevetel_vegosszeg_huf, COALESCE(megjegyzes, ''), nav_kuldendo, "
                       "forras_bizonylat_kod) "
                       "FROM raktar_mozgas_fej WHERE kod = $1::integer"),
                   {kod});
    }
    QString sorok(int kod)
    {
        // The order by key is needed, as the aggregate may otherwise join the lines in any order.
        return one(QStringLiteral(
                       "SELECT string_agg(concat_ws('|', tetel_kod, mennyiseg, netto_egysegar, brutto_egysegar, "
                       "netto_arbevetel, brutto_arbevetel_huf, mennyiseg_szamlazva, forras_raktar_atlagar, "
                       "forras_raktar_fifo_ar, raktar_mozgas_bizonylat), ' ; ' ORDER BY kod) "
                       "FROM raktar_mozgas WHERE fej_kod = $1::integer"),
                   {kod});
    }
    int twin(int mozgasnem)
    {
        // The pairing works in both directions: 6 leads to its storno type, and cancelling a
        // document of that type gives 6 again.
        return num(QStringLiteral("SELECT kapcsolt_mozgas FROM mozgasnem WHERE kod = $1::integer"), {mozgasnem});
    }
    // Key of the line made by the latest szamla() call.
    int szamlaSor = 0;
};

} // namespace

TEST_F(Storno, InvoiceWithTwoCashPayments)
{
    const int inv = szamla();
    // Three of 100 screws have left; the storno has to bring the stock back to 100.
    EXPECT_EQ(keszlet(kCsavar), "97");
    const int uj = d->BizonylatSztorno(inv, false, true, true);
    ASSERT_GT(uj, 0);
    EXPECT_FALSE(d->ZConnection.inTransaction());

    // New numbers; dated a second after the invoice, which carries into the
    // next day; issued on the day of the last presence sign.
    const QString tw = QString::number(twin(6));
    // 3 x 12.70 is 38.10 euro, and at 400.50 that makes 15259.05, here with a minus. The net total
    // stays in euro: 3 x 10 = 30.00.
    EXPECT_EQ(fejSor(uj), "5|2024/0000002|2024/0000002|2024-03-16|00:00:00|2024-03-20|" + tw
                              + "|2024/0000001|" + QString::number(inv) + "||0|400.5000|-30.00|-15259.05|eredeti|1|0");
    // The invoice keeps its own amounts and date; only its link to the storno is filled in. The
    // two headers point at each other through different pairs of fields, the cancelled one here
    // and the cancelling one there.
    EXPECT_EQ(fejSor(inv), "5|2024/0000001|2024/0000001|2024-03-15|23:59:59|2024-03-15|6||0|2024/0000002|"
                               + QString::number(uj) + "|400.5000|30.00|15259.05|eredeti|1|0");
    // Negated line keeping its unit prices and the costs the goods left with.
    EXPECT_EQ(sorok(uj), "1|-3.0000|10.0000|12.7000|-30.00|-15259.05|0.0000|100.0000|100.0000|2024/0000002");
    EXPECT_EQ(keszlet(kCsavar), "100");
    // Snapshots follow, the header's with the storno movement type's name.
    EXPECT_EQ(one("SELECT partner_nev || '|' || mozgasnem_nev FROM bizonylatszoveg_fej WHERE fej_kod = $1::integer", {uj}),
              "Vevő Kft.|" + one("SELECT lang_0000040e FROM mozgasnem WHERE kod = $1::integer", {twin(6)}));
    // The expected name holds the key of the invoice's line, not of the new one, so the text must
    // come from the original line's snapshot.
    EXPECT_EQ(one("SELECT b.nev FROM bizonylatszoveg b JOIN raktar_mozgas s ON s.kod = b.sor_kod "
                  "WHERE s.fej_kod = $1::integer", {uj}),
              "sor " + QString::number(szamlaSor));
    // Two negating cash rows under new voucher numbers, printed after the commit.
    EXPECT_EQ(one("SELECT string_agg(concat_ws('|', partner_kod, bizonylatszam, datum, forras_penzeszkoz, cel_penzeszkoz, "
                  "osszeg, penztar_bizonylat_irany, penztar_bizonylat, megjegyzes), ' ; ' ORDER BY kod) "
                  "FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = $1::integer", {uj}),
              "10|2024/0000002|2024-03-20|0|1|-8000.0000|1|2024/0000003|2024/0000002 számú sztornó Számlás eladás bizonylathoz "
              "kapcsolódó pénzmozgás ; 10|2024/0000002|2024-03-20|0|1|-7258.0600|1|2024/0000004|2024/0000002 számú "
              "sztornó Számlás eladás bizonylathoz kapcsolódó pénzmozgás");
    // Two entries, although four vouchers exist by now: those that szamla() booked directly are
    // not in this list.
    ASSERT_EQ(d->RecordedPenztarbizonylatok().size(), 2u);
    EXPECT_EQ(d->RecordedPenztarbizonylatok()[1].second, "2024/0000004");

    // Cancelling the storno makes the invoice active again.
    const int vissza = d->BizonylatSztorno(uj, false, true, true);
    ASSERT_GT(vissza, 0);
    // The invoice's link goes back to 0, while the first storno now points to the document that
    // cancelled it. That link is also what makes the third attempt on the same storno below give
    // 0.
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}), 0);
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}), vissza);
    EXPECT_EQ(num("SELECT mozgasnem_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {vissza}), 6);
    // One second after the first storno's 00:00:00, by the same rule that dated that storno after
    // the invoice.
    EXPECT_EQ(one("SELECT datum || ' ' || ido FROM raktar_mozgas_fej WHERE kod = $1::integer", {vissza}),
              "2024-03-16 00:00:01");
    EXPECT_EQ(keszlet(kCsavar), "97");

    // A cancelled document gives 0 and writes nothing.
    const QString elotte = pillanatkep();
    EXPECT_EQ(d->BizonylatSztorno(uj, false, true, true), 0);
    EXPECT_EQ(pillanatkep(), elotte);
}

TEST_F(Storno, DialogClearsTheBoxesAndGivesTheReason)
{
    const int inv = szamla("10:00:00");
    testsupport::DialogScript boxes;
    QString shown;
    // The hook stands in for the dialog on screen: it gets the form already filled in, changes it
    // as a user would, and returns true to record or false to give up.
    d->RunSztornoDialog = [&](TSztorno_dialogForm& f) {
        shown = f.Label_bizonylat->text();
        EXPECT_TRUE(f.CheckBox_penzugy->isChecked());
        EXPECT_FALSE(f.CheckBox_jelen->isChecked());
        EXPECT_EQ(f.OkMemo->toPlainText(), "");
        f.OkMemo->setPlainText(QStringLiteral("Téves ár"));
        f.CheckBox_penzugy->setChecked(false);
        return true;
    };
    const int uj = d->BizonylatSztorno(inv, true, true, true);
    ASSERT_GT(uj, 0);
    EXPECT_EQ(shown, "A 2024/0000001 számú bizonylat sztornózását kezdte meg!");
    EXPECT_EQ(one("SELECT megjegyzes || '|' || ido FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}),
              "Téves ár|10:00:01");
    // The invoice had two payments, but the hook cleared CheckBox_penzugy, so none of them is
    // reversed.
    EXPECT_EQ(num("SELECT count(*) FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = $1::integer", {uj}), 0);

    // The storno of the storno proposes its reason and is dated now: the
    // server's moment, since no document is dated later.
    QString ok;
    // Ticking CheckBox_jelen here overrides the third argument of the call, which is still true
    // and would date the document a second after the storno.
    d->RunSztornoDialog = [&](TSztorno_dialogForm& f) {
        ok = f.OkMemo->toPlainText();
        f.CheckBox_jelen->setChecked(true);
        return true;
    };
    const int vissza = d->BizonylatSztorno(uj, true, true, true);
    ASSERT_GT(vissza, 0);
    EXPECT_EQ(ok, "A 2024/0000001 számu bizonylat tévesen sztornózásra került. Ez a bizonylat a téves sztornózó "
                  "bizonylatot (száma:2024/0000002) érvényteleníti!");
    // The comparison runs on the server's own clock with a minute to spare, so neither the test
    // machine's clock nor a slow run matters.
    EXPECT_EQ(one("SELECT (datum = current_date AND abs(extract(epoch FROM ido - localtime)) < 60)::text "
                  "FROM raktar_mozgas_fej WHERE kod = $1::integer", {vissza}),
              "true");

    // Cancelled dialog: a message, nothing written.
    const int masik = szamla("11:00:00");
    const QString elotte = pillanatkep();
    d->RunSztornoDialog = [](TSztorno_dialogForm&) { return false; };
    boxes.expect({QStringLiteral("A sztornózás felhasználói megszakítás miatt nem folytatódik."),
                  platform::ui::DialogButton::Ok, Match::Exact, QStringLiteral("Sztornózás leállítva")});
    // Giving up returns 0, the same as an already cancelled document; here the message tells the
    // user why.
    EXPECT_EQ(d->BizonylatSztorno(masik, true, true, true), 0);
    EXPECT_EQ(pillanatkep(), elotte);
}

TEST_F(Storno, TheDialogOnScreenRecordsWithItsButton)
{
    const int inv = szamla("10:00:00");
    // The shot is set before the call because the call does not return while the dialog is open.
    // It fires in the dialog's event loop, then types and clicks there. No hook is set in this
    // test, so the real dialog appears.
    QTimer::singleShot(0, [&] {
        auto& f = d->Sztorno_dialogForm();
        QTest::keyClicks(f.OkMemo, QStringLiteral("Hibas ar"));
        QTest::mouseClick(f.RogzitesButton, Qt::LeftButton);
    });
    const int uj = d->BizonylatSztorno(inv, true, true, true);
    ASSERT_GT(uj, 0);
    EXPECT_EQ(one("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}), "Hibas ar");
}

TEST_F(Storno, DeliveryNoteCancelsOnlyItsUninvoicedRest)
{
    // Literal numbers leave the counters untouched, which is why the storno of this note gets
    // 2024/0000001 as its stock number.
    const int dn = fej(4, 5, kRaktar, 0, "SZL2024/0000001", "2024/0000011", "2024-03-10", "09:00:00");
    const int dnSor = sor(dn, kCsavar, "10", "10", "12.70", kRaktar, 0);
    EXPECT_EQ(keszlet(kCsavar), "90");
    // Two invoices took 3 and 1 of it; their lines carry the delivery
    // note's costs although they move no stock themselves.
    for (const char* szamla : {"SZ2024/0000051", "SZ2024/0000052"}) {
        const int inv = fej(5, 6, kRaktar, 0, szamla, "", "2024-03-12", "10:00:00");
        // Character 13 is the last digit of the invoice number: 1 gives 3 pieces, 2 gives 1 piece.
        const int invSor = sor(inv, kCsavar, szamla[13] == '1' ? "3" : "1", "10", "12.70", kRaktar, 0, 1, dnSor,
                               QStringLiteral("SZL2024/0000001"));
        EXPECT_EQ(one("SELECT forras_raktar_atlagar || '|' || forras_raktar_fifo_ar FROM raktar_mozgas "
                      "WHERE kod = $1::integer", {invSor}),
                  "100.0000|100.0000");
    }
    // 3 + 1 = 4 pieces are entered as invoiced, which leaves 10 - 4 = 6 for the storno.
    d->ZConnection.exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 4 WHERE kod = $1::integer"), {dnSor});

    const int uj = d->BizonylatSztorno(dn, false, true, true);
    ASSERT_GT(uj, 0);
    // The uninvoiced 6 pieces give 6 x 10 = 60.00 net and 6 x 12.70 = 76.20 gross.
    EXPECT_EQ(sorok(uj), "1|-6.0000|10.0000|12.7000|-60.00|-76.20|0.0000|100.0000|100.0000|2024/0000001");
    // The header's gross is the whole 76.00 while the line keeps 76.20, and both rounding fields
    // stay 0. The invoice numbers are added in braces behind the original remark, which is kept.
    EXPECT_EQ(one("SELECT concat_ws('|', netto_arbevetel_vegosszeg, netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg, "
                  "brutto_arbevetel_vegosszeg_huf, kerekites, kerekites_huf, megjegyzes) FROM raktar_mozgas_fej "
                  "WHERE kod = $1::integer", {uj}),
              "-60.00|-60.00|-76.00|-76.00|0.00|0.00|eredeti {Az eredeti szállító alapján a következő számlák készültek el: "
              "SZ2024/0000051, SZ2024/0000052. Ezért a szállító nem számlázott része került sztornózásra.}");
    // 90 plus the 6 cancelled pieces; the 4 invoiced ones stay out of stock.
    EXPECT_EQ(keszlet(kCsavar), "96");

    // Invoiced in full: refused before anything is written, with the message
    // when on screen.
    const int teljes = fej(4, 5, kRaktar, 0, "SZL2024/0000002", "2024/0000012", "2024-03-10", "09:30:00");
    // The last argument presets the invoiced quantity: 5 of 5, so nothing is left to cancel.
    const int teljesSor = sor(teljes, kAnya, "5", "20", "25.40", kRaktar, 0, 0, 0, {}, "5");
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000053", "", "2024-03-12", "11:00:00");
    sor(inv, kAnya, "5", "20", "25.40", kRaktar, 0, 1, teljesSor, QStringLiteral("SZL2024/0000002"));
    const QString elotte = pillanatkep();
    // This refusal is an exception and not a 0, so a caller has to be ready for both. Without the
    // dialog it comes with no message box, so the script is set up only after this call.
    EXPECT_THROW(d->BizonylatSztorno(teljes, false, true, true), platform::db::SilentAbort);
    testsupport::DialogScript boxes;
    boxes.expect({QStringLiteral("A szállító a következő számlá(k)hoz kapcsolódik és maradéktalanul kiszámlázásra került, "
                                 "ezért nem sztornózható: \rSZ2024/0000053"),
                  platform::ui::DialogButton::Ok, Match::Exact, QStringLiteral("Sztornózás nem engedélyezett!")});
    // The hook would accept the dialog, so the abort can come only from the check on the invoices.
    d->RunSztornoDialog = [](TSztorno_dialogForm&) { return true; };
    EXPECT_THROW(d->BizonylatSztorno(teljes, true, true, true), platform::db::SilentAbort);
    EXPECT_EQ(pillanatkep(), elotte);
}

TEST_F(Storno, InvoiceFromADeliveryNoteGivesItsQuantityBack)
{
    const int dn = fej(4, 5, kRaktar, 0, "SZL2024/0000001", "2024/0000011", "2024-03-10", "09:00:00");
    // 10 pieces delivered, 4 of them preset as invoiced. The invoice below takes the same 4 and
    // refers to this line by its key.
    const int dnSor = sor(dn, kCsavar, "10", "10", "12.70", kRaktar, 0, 0, 0, {}, "4");
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000051", "", "2024-03-12", "10:00:00");
    sor(inv, kCsavar, "4", "10", "12.70", kRaktar, 0, 1, dnSor, QStringLiteral("SZL2024/0000001"));

    // Refused give-back (the counter holds less than the invoice gave it):
    // nothing written, no number used, the message after the rollback.
    d->ZConnection.exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 2 WHERE kod = $1::integer"), {dnSor});
    const QString elotte = pillanatkep();
    {
        testsupport::DialogScript boxes;
        // Adding -4 to a counter of 2 would give -2, so the give-back is refused; the message
        // names the delivery-note line and the -4.
        boxes.expect({QStringLiteral("Szállítólevélen feltüntetett készlet túllépése!\rsor_kod: ") + QString::number(dnSor)
                          + QStringLiteral("; Mennyiseg:-4"),
                      platform::ui::DialogButton::Ok, Match::Contains, IniFunct::DialogCaption()});
        EXPECT_EQ(d->BizonylatSztorno(inv, false, true, true), 0);
    }
    EXPECT_EQ(pillanatkep(), elotte);

    // Accepted: the delivery-note line can be invoiced again.
    d->ZConnection.exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 4 WHERE kod = $1::integer"), {dnSor});
    const int uj = d->BizonylatSztorno(inv, false, true, true);
    ASSERT_GT(uj, 0);
    // 4 - 4 = 0, so all 10 pieces are open for invoicing again.
    EXPECT_EQ(one("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1::integer", {dnSor}), "0");
    // The new line keeps the reference to the delivery-note line and the flag 1 of the line it
    // reverses.
    EXPECT_EQ(one("SELECT concat_ws('|', mennyiseg, szallitos_tetel_kod, csak_fobizonylat_tetel, forras_raktar_atlagar) "
                  "FROM raktar_mozgas WHERE fej_kod = $1::integer", {uj}),
              "-4.0000|" + QString::number(dnSor) + "|1|100.0000");
    EXPECT_EQ(keszlet(kCsavar), "90"); // the delivery note moved the stock, not the invoice
}

TEST_F(Storno, StockRefusalAndFailingPostingLeaveNothing)
{
    // Cancelling a receipt whose goods are sold: the negative stock check.
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000061", "2024/0000061", "2024-03-12", "10:00:00");
    sor(inv, kAnya, "45", "300", "381", kRaktar, 0);
    // The receipt is paid as well: the money leaves kPenztar with direction -1, the mirror image
    // of the payments in szamla().
    d->AddNew_PenzeszkozValt(kPartner, QStringLiteral("B1"), QDate(2024, 3, 1), kPenztar, 0, Decimal(1000),
                             QStringLiteral("kifizetés"), {}, bevet, 0, -1, {}, true);
    // Taken after the sale and the payment, which have to survive the refusal.
    QString elotte = pillanatkep();
    {
        testsupport::DialogScript boxes;
        boxes.expect({QStringLiteral("Rögzítési hiba!\rA művelet hatására a szabadkészlet negatívba lépne az egyik tétel "
                                     "esetén.\r\rTecnikai leírás:\r"),
                      platform::ui::DialogButton::Ok, Match::Contains, IniFunct::DialogCaption()});
        EXPECT_EQ(d->BizonylatSztorno(bevet, false, true, true), 0);
    }
    EXPECT_EQ(pillanatkep(), elotte);
    EXPECT_FALSE(d->ZConnection.inTransaction());

    // A cash posting that fails takes the storno back with it.
    const int masik = szamla("10:00:00");
    // Set only after szamla(), whose own two payments still need voucher numbers. From 9999999
    // there is no next number of seven digits, so the storno's first cash row fails.
    d->ZConnection.exec(QStringLiteral("UPDATE szszb_max SET szam = 9999999 WHERE bizonylat_fajta = 101"));
    elotte = pillanatkep();
    {
        testsupport::DialogScript boxes;
        boxes.expect({QStringLiteral("Rögzítési hiba!\r\r\rTecnikai leírás:\rSikertelen pénztárbizonylatszám kiosztás !"),
                      platform::ui::DialogButton::Ok, Match::Exact, IniFunct::DialogCaption()});
        EXPECT_EQ(d->BizonylatSztorno(masik, false, true, true), 0);
    }
    EXPECT_EQ(pillanatkep(), elotte);
    EXPECT_TRUE(d->RecordedPenztarbizonylatok().empty());
}

TEST_F(Storno, InsideTheCallersTransaction)
{
    const int inv = szamla("10:00:00");
    // Failure: the caller's own rows stay and its transaction stays open.
    {
        // In this block and the next the fourth argument is false: the operation may undo its own
        // work but must leave this transaction to its owner.
        Transaction caller(d->ZConnection);
        d->ZConnection.exec(QStringLiteral("INSERT INTO partner (kod, nev) VALUES (77, 'Hívó')"));
        // The refusal is shown after the operation's own rollback, inside
        // the transaction the test holds.
        testsupport::CallersTransaction callers;
        testsupport::DialogScript boxes;
        boxes.expect({QStringLiteral("Rögzítési hiba!"), platform::ui::DialogButton::Ok, Match::Contains, IniFunct::DialogCaption()});
        EXPECT_EQ(d->BizonylatSztorno(bevet, false, true, false), 0);
        EXPECT_TRUE(d->ZConnection.inTransaction());
        // A rollback of the whole transaction would have taken this partner along and left nothing
        // for the commit below.
        EXPECT_EQ(num("SELECT count(*) FROM partner WHERE kod = 77"), 1);
        caller.commit();
    }
    EXPECT_EQ(num("SELECT count(*) FROM partner WHERE kod = 77"), 1);

    // Success: written, but committed only with the caller.
    {
        Transaction caller(d->ZConnection);
        const int uj = d->BizonylatSztorno(inv, false, true, false);
        ASSERT_GT(uj, 0);
        EXPECT_TRUE(d->ZConnection.inTransaction());
        // The storno had already returned a key, yet it goes with the caller's rollback; such a
        // key is final only once the caller commits.
        caller.rollback();
    }
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}), 0);
    EXPECT_EQ(num("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozott_bizonylat_kod = $1::integer", {inv}), 0);

    // A caller that switched autocommit off keeps its transaction to end.
    d->ZConnection.setAutoCommit(false);
    // The fourth argument is true here, but with autocommit off the call still leaves the
    // transaction open; the commit below ends it, before autocommit is switched on again.
    const int uj = d->BizonylatSztorno(inv, false, true, true);
    EXPECT_GT(uj, 0);
    EXPECT_TRUE(d->ZConnection.inTransaction());
    d->ZConnection.commit();
    d->ZConnection.setAutoCommit(true);
    EXPECT_EQ(num("SELECT sztornozo_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}), uj);
}

TEST_F(Storno, TwoWorkstationsCancellingOneInvoice)
{
    const int inv = szamla("10:00:00");
    // The second workstation needs its own connection, as a row lock holds back only another
    // transaction.
    TDM other(testsupport::connectionParams(t->database().name()));
    other.ZConnection.connect();
    Transaction first(d->ZConnection);
    const int uj = d->BizonylatSztorno(inv, false, true, false);
    ASSERT_GT(uj, 0);
    // -1 is neither a key nor the 0 of a refusal, so it shows that the call has not returned yet.
    int second = -1;
    std::thread th([&] { second = other.BizonylatSztorno(inv, false, true, true); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the other one waits on the locked header
    EXPECT_EQ(second, -1);
    // The commit must come before join(): the thread waits for this lock, and joining it first
    // would wait for ever. Once let through, the other call finds the invoice cancelled and gives
    // 0.
    first.commit();
    th.join();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(num("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozott_bizonylat_kod = $1::integer", {inv}), 1);
    // Two payments reversed once. A second storno would have made four negative rows and raised
    // the stock from 100 to 103.
    EXPECT_EQ(num("SELECT count(*) FROM penzeszkoz_iktato WHERE osszeg < 0"), 2);
    EXPECT_EQ(keszlet(kCsavar), "100");
}

TEST_F(Storno, UnitsProformaAndTheLatestDates)
{
    // A serial unit received with the screws, then sold on an invoice made
    // from a proforma.
    sql("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (5, 'SN-1')");
    // Tying the unit to the receipt's line of item 1 brings the unit's own stock to 1; the invoice
    // line later takes it to 0.
    d->ZConnection.exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) "
                                       "SELECT kod, 5, 1 FROM raktar_mozgas WHERE fej_kod = $1::integer AND tetel_kod = 1"),
                        {bevet});
    const QString egyed = QStringLiteral("SELECT mennyiseg FROM tetel_raktar_egyedi WHERE egyedi_azonosito_kod = 5");
    EXPECT_EQ(one(egyed), "1");
    const int proforma = fej(9, 0, kRaktar, 0, "D2024/0000001", "", "2024-03-14", "09:00:00");
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000071", "2024/0000071", "2024-03-15", "10:00:00");
    // The link consists of number, key and kind, and the storno has to clear all three on the
    // invoice.
    d->ZConnection.exec(QStringLiteral("UPDATE raktar_mozgas_fej SET forras_bizonylat = 'D2024/0000001', "
                                       "forras_bizonylat_kod = $2::integer, forras_bizonylat_fajta = 9 WHERE kod = $1::integer"),
                        {inv, proforma});
    const int invSor = sor(inv, kCsavar, "1", "10", "12.70", kRaktar, 0);
    d->ZConnection.exec(QStringLiteral("INSERT INTO raktar_mozgas_egyedi (rm_kod, egyedi_azonosito_kod, mennyiseg) "
                                       "VALUES ($1::integer, 5, 1)"),
                        {invSor});
    EXPECT_EQ(one(egyed), "0");
    // A later invoice: the storno is issued no earlier, and dated now it
    // takes that newest document's moment, which is later than the server's.
    fej(5, 6, kRaktar, 0, "SZ2030/0000001", "2030/0000001", "2030-01-02", "07:00:00");

    const int uj = d->BizonylatSztorno(inv, false, false, true);
    ASSERT_GT(uj, 0);
    // The newest document's moment is taken as it is, 07:00:00, without the extra second that is
    // added when a storno is dated after its original.
    EXPECT_EQ(one("SELECT kelte || ' ' || datum || ' ' || ido FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}),
              "2030-01-02 2030-01-02 07:00:00");
    // The unit's row is repeated with -1, which lifts the unit's stock from 0 back to 1.
    EXPECT_EQ(one("SELECT string_agg(concat_ws('|', e.egyedi_azonosito_kod, e.mennyiseg, e.csak_fobizonylat_tetel), ' ') "
                  "FROM raktar_mozgas_egyedi e JOIN raktar_mozgas s ON s.kod = e.rm_kod WHERE s.fej_kod = $1::integer",
                  {uj}),
              "5|-1.0000|0");
    EXPECT_EQ(one(egyed), "1");
    // The proforma can be invoiced again.
    EXPECT_EQ(one("SELECT concat_ws('|', COALESCE(forras_bizonylat, ''), forras_bizonylat_kod, forras_bizonylat_fajta) "
                  "FROM raktar_mozgas_fej WHERE kod = $1::integer", {inv}),
              "|0|0");
}
