// The storno dialogs on the storno's way: what they show, what they give
// back, and the storno they stop.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "data/message_box.h"
#include "data/storno_service.h"
#include "data/windows/sz_egytek_okirat_dialog_form.h"
#include "data/windows/sztorno_dialog_form.h"
#include "data/document_storno/storno_cases.h"
#include "data/dm_connection.h"

using Match = platform::ui::ScriptedDialogService::Match;

// The modal dialog is replaced by a lambda in d->RunSztornoDialog: it works on the form's widgets
// as a user would, and its bool tells whether the storno goes on. The three runs build on one
// another: the second cancels the document that the first made, and the third takes a fresh
// invoice.
TEST_F(Storno, DialogClearsTheBoxesAndGivesTheReason)
{
    const int inv = szamla("10:00:00");
    testsupport::DialogScript boxes;
    QString shown;
    d->RunSztornoDialog = [&](TSztorno_dialogForm& f) {
        shown = f.Label_bizonylat->text();
        // The state the form opens with is checked before it is changed, so that clearing penzugy
        // below is a real change and the reason read back later can only be the typed one.
        EXPECT_TRUE(f.CheckBox_penzugy->isChecked());
        EXPECT_FALSE(f.CheckBox_jelen->isChecked());
        EXPECT_EQ(f.OkMemo->toPlainText(), "");
        f.OkMemo->setPlainText(QStringLiteral("Téves ár"));
        f.CheckBox_penzugy->setChecked(false);
        return true;
    };
    // The returned value is the kod of the new header row and the key for the queries below; 0
    // means that nothing was made, so the assertion stops the test before they run on it.
    const int uj = stornoOf(*d).BizonylatSztorno(inv, true, true);
    ASSERT_GT(uj, 0);
    EXPECT_EQ(shown, "A 2024/0000001 számú bizonylat sztornózását kezdte meg!");
    // With the jelen box left clear the storno is dated after its invoice, not by the clock:
    // 10:00:00 gives 10:00:01.
    EXPECT_EQ(one("SELECT megjegyzes || '|' || ido FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}),
              "Téves ár|10:00:01");
    // Clearing penzugy in the dialog keeps the money side out: no penzeszkoz_iktato row points to
    // the new document.
    EXPECT_EQ(num("SELECT count(*) FROM penzeszkoz_iktato WHERE raktar_mozgas_fej_kod = $1::integer", {uj}), 0);

    // The storno of the storno proposes its reason and is dated now: the
    // server's moment, since no document is dated later.
    QString ok;
    d->RunSztornoDialog = [&](TSztorno_dialogForm& f) {
        ok = f.OkMemo->toPlainText();
        f.CheckBox_jelen->setChecked(true);
        return true;
    };
    // The input is itself a storno, so the proposed reason names two numbers: 2024/0000001, which
    // was cancelled by mistake, and 2024/0000002, the storno now being undone.
    const int vissza = stornoOf(*d).BizonylatSztorno(uj, true, true);
    ASSERT_GT(vissza, 0);
    EXPECT_EQ(ok, "A 2024/0000001 számu bizonylat tévesen sztornózásra került. Ez a bizonylat a téves sztornózó "
                  "bizonylatot (száma:2024/0000002) érvényteleníti!");
    // The comparison is made in SQL, so both sides come from the server's clock; the 60 seconds
    // leave room for the time between the write and this check.
    EXPECT_EQ(one("SELECT (datum = current_date AND abs(extract(epoch FROM ido - localtime)) < 60)::text "
                  "FROM raktar_mozgas_fej WHERE kod = $1::integer", {vissza}),
              "true");

    // Cancelled dialog: a message, nothing written.
    const int masik = szamla("11:00:00");
    // Taken after the invoice is made, so that only what the cancelled storno writes could make
    // the two snapshots differ.
    const QString elotte = pillanatkep();
    d->RunSztornoDialog = [](TSztorno_dialogForm&) { return false; };
    boxes.expect({QStringLiteral("A sztornózás felhasználói megszakítás miatt nem folytatódik."),
                  platform::ui::DialogButton::Ok, Match::Exact, QStringLiteral("Sztornózás leállítva")});
    EXPECT_EQ(stornoOf(*d).BizonylatSztorno(masik, true, true), 0);
    EXPECT_EQ(pillanatkep(), elotte);
}

// No lambda is set here, so the real form opens. The call does not return until that form is
// closed, which is why the typing and the click have to be queued beforehand.
TEST_F(Storno, TheDialogOnScreenRecordsWithItsButton)
{
    const int inv = szamla("10:00:00");
    // A zero timer fires only once an event loop runs, and here that is the dialog's own loop
    // inside BizonylatSztorno. Queued after the call, it would come too late to close the form.
    QTimer::singleShot(0, [&] {
        auto& f = Sztorno_dialogForm(*d);
        QTest::keyClicks(f.OkMemo, QStringLiteral("Hibas ar"));
        QTest::mouseClick(f.RogzitesButton, Qt::LeftButton);
    });
    const int uj = stornoOf(*d).BizonylatSztorno(inv, true, true);
    ASSERT_GT(uj, 0);
    EXPECT_EQ(one("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}), "Hibas ar");
}

// Follows one delivery note that is partly invoiced and one that is invoiced in full. The first is
// cancelled for what is left of it, the second is refused both with and without the screen.
TEST_F(Storno, DeliveryNoteCancelsOnlyItsUninvoicedRest)
{
    const int dn = fej(4, 5, kRaktar, 0, "SZL2024/0000001", "2024/0000011", "2024-03-10", "09:00:00");
    const int dnSor = sor(dn, kCsavar, "10", "10", "12.70", kRaktar, 0);
    // The note took 10 from a stock of 100; the storno's effect is measured against this 90 at the
    // end.
    EXPECT_EQ(keszlet(kCsavar), "90");
    // Two invoices took 3 and 1 of it; their lines carry the delivery
    // note's costs although they move no stock themselves.
    for (const char* szamla : {"SZ2024/0000051", "SZ2024/0000052"}) {
        const int inv = fej(5, 6, kRaktar, 0, szamla, "", "2024-03-12", "10:00:00");
        // Index 13 is the last character of the invoice number, so ...51 takes 3 pieces and ...52
        // takes 1. The dnSor argument ties each line to the delivery note's line.
        const int invSor = sor(inv, kCsavar, szamla[13] == '1' ? "3" : "1", "10", "12.70", kRaktar, 0, 1, dnSor,
                               QStringLiteral("SZL2024/0000001"));
        EXPECT_EQ(one("SELECT forras_raktar_atlagar || '|' || forras_raktar_fifo_ar FROM raktar_mozgas "
                      "WHERE kod = $1::integer", {invSor}),
                  "100.0000|100.0000");
    }
    // The invoiced quantity is set by hand to 3 + 1 = 4, which leaves 10 - 4 = 6 to cancel.
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 4 WHERE kod = $1::integer"), {dnSor});

    const int uj = stornoOf(*d).BizonylatSztorno(dn, false, true);
    ASSERT_GT(uj, 0);
    // The amounts follow from the rest: -6 x 10 = -60.00 net and -6 x 12.70 = -76.20 gross, while
    // the cost stays at the note's own 100.
    EXPECT_EQ(sorok(uj), "1|-6.0000|10.0000|12.7000|-60.00|-76.20|0.0000|100.0000|100.0000|2024/0000001");
    // The header's gross is rounded to -76.00 although its line keeps -76.20, and the reason lists
    // both invoices after the original remark.
    EXPECT_EQ(one("SELECT concat_ws('|', netto_arbevetel_vegosszeg, netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg, "
                  "brutto_arbevetel_vegosszeg_huf, kerekites, kerekites_huf, megjegyzes) FROM raktar_mozgas_fej "
                  "WHERE kod = $1::integer", {uj}),
              "-60.00|-60.00|-76.00|-76.00|0.00|0.00|eredeti {Az eredeti szállító alapján a következő számlák készültek el: "
              "SZ2024/0000051, SZ2024/0000052. Ezért a szállító nem számlázott része került sztornózásra.}");
    // Only the six uninvoiced pieces come back: 90 + 6 = 96.
    EXPECT_EQ(keszlet(kCsavar), "96");

    // Invoiced in full: refused before anything is written, with the message
    // when on screen.
    const int teljes = fej(4, 5, kRaktar, 0, "SZL2024/0000002", "2024/0000012", "2024-03-10", "09:30:00");
    // All 5 pieces go to the invoice line made below, so the rest to cancel is 5 - 5 = 0.
    const int teljesSor = sor(teljes, kAnya, "5", "20", "25.40", kRaktar, 0, 0, 0, {}, "5");
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000053", "", "2024-03-12", "11:00:00");
    sor(inv, kAnya, "5", "20", "25.40", kRaktar, 0, 1, teljesSor, QStringLiteral("SZL2024/0000002"));
    const QString elotte = pillanatkep();
    // Without the screen the refusal is the exception alone; the call further down adds the box
    // and ends in the same SilentAbort.
    EXPECT_THROW(stornoOf(*d).BizonylatSztorno(teljes, false, true), platform::db::SilentAbort);
    testsupport::DialogScript boxes;
    boxes.expect({QStringLiteral("A szállító a következő számlá(k)hoz kapcsolódik és maradéktalanul kiszámlázásra került, "
                                 "ezért nem sztornózható: \rSZ2024/0000053"),
                  platform::ui::DialogButton::Ok, Match::Exact, QStringLiteral("Sztornózás nem engedélyezett!")});
    // The dialog would agree if it were asked, so the refusal cannot come from a cancelled dialog.
    d->RunSztornoDialog = [](TSztorno_dialogForm&) { return true; };
    EXPECT_THROW(stornoOf(*d).BizonylatSztorno(teljes, true, true), platform::db::SilentAbort);
    EXPECT_EQ(pillanatkep(), elotte);
}

// The modifying document takes the same road as the storno but asks through its own seam,
// RunSzEgytekOkiratDialog, and is tested once accepted and once cancelled.
TEST_F(Muveletek, ModifyingDocumentOnScreen)
{
    const int inv = fej(5, 6, kRaktar, 0, "SZ2024/0000051", "2024/0000051", "2024-03-12", "10:00:00");
    sor(inv, kCsavar, "4", "10", "12.70", kRaktar, 0);
    testsupport::DialogScript boxes;
    QString shown;
    d->RunSzEgytekOkiratDialog = [&](TSzEgytekOkirat_dialogForm& f) {
        shown = f.Label_bizonylat->text();
        f.OkMemo->setPlainText(QStringLiteral("Fizetési határidő: 2024.04.30."));
        return true;
    };
    const int uj = stornoOf(*d).BizonylatSzEgytekOkirat(inv, true);
    ASSERT_GT(uj, 0);
    EXPECT_EQ(shown, "A SZ2024/0000051 számú bizonylat módosítását kezdte meg!");
    // The label shows the invoice's SZ number, but the new document refers back to it by its other
    // number, 2024/0000051. Its type is the one that the invoice's type, 6, names in
    // kapcsolt_mozgas.
    EXPECT_EQ(one("SELECT concat_ws('|', bizonylatszam, megjegyzes, mozgasnem_kod = (SELECT kapcsolt_mozgas FROM mozgasnem "
                  "WHERE kod = 6), COALESCE(sztornozott_bizonylat, '')) FROM raktar_mozgas_fej WHERE kod = $1::integer", {uj}),
              "2024/0000001|Fizetési határidő: 2024.04.30.|t|2024/0000051");
    // The expected name is read from mozgasnem instead of being written out, so the check follows
    // the type table's own text.
    EXPECT_EQ(one("SELECT mozgasnem_nev FROM bizonylatszoveg_fej WHERE fej_kod = $1::integer", {uj}),
              one("SELECT lang_0000040e FROM mozgasnem WHERE kapcsolt_mozgas = 6 AND sztorno = 1"));

    const int masik = fej(5, 6, kRaktar, 0, "SZ2024/0000052", "2024/0000052", "2024-03-12", "11:00:00");
    const QString elotte = pillanatkep();
    d->RunSzEgytekOkiratDialog = [](TSzEgytekOkirat_dialogForm&) { return false; };
    // Cancelling here gives the same box as a cancelled storno, caption included. It has to be
    // expected before the call, since it appears during it.
    boxes.expect({QStringLiteral("A sztornózás felhasználói megszakítás miatt nem folytatódik."),
                  platform::ui::DialogButton::Ok, Match::Exact, QStringLiteral("Sztornózás leállítva")});
    EXPECT_EQ(stornoOf(*d).BizonylatSzEgytekOkirat(masik, true), 0);
    EXPECT_EQ(pillanatkep(), elotte);
}
