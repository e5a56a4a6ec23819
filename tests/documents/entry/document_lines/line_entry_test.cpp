// Filling lines from their items and the checks of a line post, each case
// hidden (a document built by another window) and on screen.

#include <QtCore/QScopeGuard>

#include "lines_fixture.h"
#include "data/sql_helpers.h"
#include "data/vat_rates.h"
#include "data/dm_connection.h"

namespace linestest {
namespace {

using platform::db::DatasetState;
using platform::db::SilentAbort;

// The 6 is the package size of the item Csomagolt, read from tetel.min_ert_egyseg.
const QString kCsomag = QStringLiteral("A tétel csak a következő értékesítési csomagban értékesíthető:\r(6 db)");
const QString kUres = QStringLiteral("A mennyiség mező nem maradhat üresen!");
const QString kForras = QStringLiteral("A mennyiség mező nem lehet nagyobb a forráskészlet mező értékénél!");
// The question asked before the lines take new prices. Only tests on screen expect it.
const QString kArKerdes = QStringLiteral("Partner vagy fizetésmód változás kihatással lehet az eladási árra,\rezért most "
                                         "az árak felülvizsgálatra kerülnek. Jóváhagyja az eladásiár felülvizsgálatát?");

class LineEntryTest : public LinesTest {
protected:
    static const char* mode(bool onScreen) { return onScreen ? "on screen" : "hidden"; }

    // Sets the quantity of the current line and posts it; false when refused.
    bool postQuantity(DocumentSession& s, const char* qty)
    {
        // Only a line at rest is put into edit. A line still being inserted, or left in edit by a
        // refused post, is carried on with, so a test can call this again with a better quantity.
        if (s.model().MemoryTable.state() == DatasetState::Browse) s.model().MemoryTable.edit();
        line(s, "mennyiseg").setValue(QVariant::fromValue(D(qty)));
        try {
            s.model().MemoryTable.post();
            // Only SilentAbort, which the checks throw after their message, counts as a refusal.
            // Any other exception goes on and fails the test.
            return true;
        } catch (const SilentAbort&) {
            return false;
        }
    }

    // A document with one line of the item at its price of 100, whose price
    // then rises to 120; the test puts it back.
    std::unique_ptr<DocumentSession> lineThenDearer(bool onScreen)
    {
        // The order matters: the line must be filled and posted at 100 before the price in the
        // database goes up, so that the document holds an old price to be revised. The gross
        // prices are the net ones with 27 % VAT: 127 and 152.4.
        setListPrice("100", "127");
        auto s = session(5, onScreen);
        filled(*s, Aru);
        s->model().MemoryTable.post();
        setListPrice("120", "152.4");
        return s;
    }
    static void setListPrice(const char* netto, const char* brutto)
    {
        // Writes straight to the price row of Aru (item 100), past any open document, whose lines
        // keep their price until they are re-priced.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_egysegar SET egysegar = $1::numeric, egysegar_brutto = $2::numeric "
                                                        "WHERE tetel_kod = 100"),
                       {QString::fromLatin1(netto), QString::fromLatin1(brutto)});
    }
};

TEST_F(LineEntryTest, ServiceItemRefusedOnTransferAcceptedOnInvoice)
{
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(mode(onScreen));
        auto transfer = session(6, onScreen, 2);
        transfer->model().MemoryTable.append();
        // The line is filled by hand and not with filled(), so that the call which throws can be
        // caught on its own.
        line(*transfer, "tetel_kod").setValue(int(Szolgaltatas));
        // The whole message is given here, so the title, the button and the exact text are
        // compared too.
        m_boxes.expect({QStringLiteral("A kiválasztott tétel szolgáltatási tétel típusú, ezért a készletkezelése nem "
                                       "lehetséges. (tetelkód:101)"),
                        platform::ui::DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                        QStringLiteral("Tétel hiba")});
        QString progress;
        EXPECT_THROW(transfer->lines().GetTetelData(Szolgaltatas, progress), SilentAbort);
        // A refused item takes its line with it: the insert is cancelled, with no line, unit row
        // or listed item code left behind.
        EXPECT_EQ(transfer->model().MemoryTable.state(), DatasetState::Browse);
        EXPECT_TRUE(transfer->model().MemoryTable.isEmpty());
        EXPECT_TRUE(transfer->model().EgyediMemoryTable.isEmpty());
        EXPECT_TRUE(transfer->TetelKodLista.isEmpty());

        auto invoice = session(5, onScreen);
        filled(*invoice, Szolgaltatas);
        EXPECT_EQ(line(*invoice, "csak_fobizonylat_tetel").asInteger(), 1);
        // A service has no stock, yet its quantity of 1 is posted below on screen as well, where
        // an item from stock would be refused for exceeding the free quantity.
        EXPECT_EQ(lineDec(*invoice, "szabad"), D("0"));
        EXPECT_EQ(lineDec(*invoice, "mennyiseg"), D("1"));
        EXPECT_EQ(lineDec(*invoice, "netto_egysegar"), D("50"));
        EXPECT_EQ(line(*invoice, "tetel_mee").asString(), QStringLiteral("óra"));
        invoice->model().MemoryTable.post();
        // The first post makes the line's one unit row.
        ASSERT_EQ(invoice->model().EgyediMemoryTable.recordCount(), 1);
        EXPECT_EQ(invoice->model().EgyediMemoryTable.fieldByName(QStringLiteral("rm_kod")).asInteger(),
                  line(*invoice, "kod").asInteger());
        // The item code joins this list when the line is posted, as text.
        EXPECT_EQ(invoice->TetelKodLista, QStringList{QStringLiteral("101")});
        // Posting the same line again must keep its one unit row and not add another.
        invoice->model().MemoryTable.edit();
        invoice->model().MemoryTable.post();
        EXPECT_EQ(invoice->model().EgyediMemoryTable.recordCount(), 1);
    }
}

TEST_F(LineEntryTest, ReservationSetsQuantityAndFreeStock)
{
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(mode(onScreen));
        auto s = session(5, onScreen);
        filled(*s, Aru);
        // The quantity comes from the reservation and needs no typing.
        EXPECT_EQ(lineDec(*s, "mennyiseg"), D("5"));
        // Pieces reserved do not count as taken here: 3 free and 5 reserved make up the stock of
        // 8.
        EXPECT_EQ(lineDec(*s, "szabad"), D("8"));
        EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("100"));
        // 5 × 100 = 500 net; with 27 % VAT the gross amount below is 635.
        EXPECT_EQ(lineDec(*s, "netto_arbevetel"), D("500"));
        EXPECT_EQ(lineDec(*s, "lista_egysegar_netto"), D("100"));
        s->model().MemoryTable.post();
        EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("635"));
        EXPECT_EQ(s->model().EgyediMemoryTable.fieldByName(QStringLiteral("Mennyiseg")).asDecimal(), D("5"));
    }
    // With less stock than reserved, the stock is what is free.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET keszlet = 4, szabad = 0, foglalt = 4 "
                                                    "WHERE tetel_kod = 100 AND raktar_kod = 1"));
    // A new document is needed, as the stock is read when a line is filled. The quantity stays at
    // the reserved 5 while the free stock is 4 and not 0 + 5.
    auto s = session(5);
    filled(*s, Aru);
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("5"));
    EXPECT_EQ(lineDec(*s, "szabad"), D("4"));
    // Puts back the stock that other tests count on.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET keszlet = 8, szabad = 3, foglalt = 5 "
                                                    "WHERE tetel_kod = 100 AND raktar_kod = 1"));
}

TEST_F(LineEntryTest, SalesPackage)
{
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(mode(onScreen));
        auto s = session(5, onScreen);
        filled(*s, Csomagolt);
        // 12 is two packages of 6. 12.4 passes like 12, as the fraction does not count, while 13
        // leaves one piece over and is refused.
        EXPECT_TRUE(postQuantity(*s, "12"));
        EXPECT_TRUE(postQuantity(*s, "12.4"));
        m_boxes.expect(kCsomag);
        EXPECT_FALSE(postQuantity(*s, "13"));
        // After a refusal the line stays in edit with what was typed, so that it can be corrected.
        EXPECT_EQ(s->model().MemoryTable.state(), DatasetState::Edit);
    }
    // A package below one half rounds to nothing and is not checked.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET min_ert_egyseg = 0.4 WHERE kod = 102"));
    // The package size is read when the line is filled, so the changed item is tried in a new
    // document. The 13 refused above now goes through.
    auto s = session(5);
    filled(*s, Csomagolt);
    EXPECT_TRUE(postQuantity(*s, "13"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel SET min_ert_egyseg = 6 WHERE kod = 102"));
}

TEST_F(LineEntryTest, ReturnAboveTheSoldQuantityRefused)
{
    // Turns on the check of returned goods, with a period of 30 days.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET termek_visszahozast_kezelo_rendszer = 1, "
                                                    "termek_visszahozas_engedelyezett_idoszaka_napban = 30, "
                                                    "termek_visszahozas_a_legutobbi_eladasiaron = 0"));
    // A sale dated today to the customer of the test documents, so it falls inside the period.
    // With its line below, 3 pieces of item 105 can be brought back.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, partner_kod, datum) "
                                                    "VALUES (9001, 5, 504, current_date)"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, csak_fobizonylat_tetel) "
                                                    "VALUES (9001, 105, 3, 0)"));
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(mode(onScreen));
        auto s = session(5, onScreen);
        filled(*s, Visszahozott);
        m_boxes.expect(QStringLiteral("Az illető partner az engedélyezett visszahozási időszakot figyelembe véve\rebből "
                                      "a termékből ennnyit nem hozhat vissza, ezért a visszavét nem végezhető el!"));
        // Returning 5 of the 3 sold is refused; returning exactly 3 is still allowed. The limit
        // holds for hidden documents too.
        EXPECT_FALSE(postQuantity(*s, "-5"));
        EXPECT_TRUE(postQuantity(*s, "-3"));

        // Aru was not sold to this partner in the period, so even one piece is refused, and with a
        // different message.
        filled(*s, Aru);
        m_boxes.expect(QStringLiteral("Az illető partner az engedélyezett visszahozási időszakban nem vitt ilyen "
                                      "terméket vagy\rmár visszahozta, ezért a visszavét nem végezhető el!"));
        EXPECT_FALSE(postQuantity(*s, "-1"));
        // The refused line is still open and is dropped here.
        s->model().MemoryTable.cancel();
    }
    // The line goes before the header its fej_kod points to.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas WHERE fej_kod = 9001"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej WHERE kod = 9001"));
}

TEST_F(LineEntryTest, ZeroQuantityAndFreeStockRefusedOnlyOnScreen)
{
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(mode(onScreen));
        auto s = session(5, onScreen);
        filled(*s, Aru);
        // A hidden document takes a quantity of 0 and one above the free stock without asking, so
        // a message is expected only on screen.
        if (onScreen) m_boxes.expect(kUres);
        EXPECT_EQ(postQuantity(*s, "0"), !onScreen);
        if (onScreen) {
            // The refusal names the control that should get the focus, and leaves it to the window
            // to move it there.
            EXPECT_EQ(s->lines().FokuszKeres, QStringLiteral("DBEdit_mennyiseg"));
            m_boxes.expect(kForras);
        }
        // 9 is one more than the free stock of 8. The next line posts exactly 8, which is allowed.
        EXPECT_EQ(postQuantity(*s, "9"), !onScreen);
        EXPECT_TRUE(postQuantity(*s, "8"));

        // An empty quantity is refused hidden as well.
        s->model().MemoryTable.edit();
        // An empty field is not the same as 0: it is refused in both modes.
        line(*s, "mennyiseg").setNull();
        m_boxes.expect(kUres);
        EXPECT_THROW(s->model().MemoryTable.post(), SilentAbort);
        // Drops the edit, so the line goes back to the 8 posted before.
        s->model().MemoryTable.cancel();
    }
}

TEST_F(LineEntryTest, NoFreeStockOnScreenKeepsTheTypedLine)
{
    auto s = session(5, true);
    // The item has no free stock at all, so any positive quantity is too much on screen.
    filled(*s, Nullas);
    EXPECT_EQ(lineDec(*s, "szabad"), D("0"));
    line(*s, "mennyiseg").setValue(QVariant::fromValue(D("3")));
    m_boxes.expect(kForras);
    EXPECT_THROW(s->model().MemoryTable.post(), SilentAbort);
    // Refused, not thrown away: still being inserted, as typed, the focus
    // asked for on the quantity.
    EXPECT_EQ(s->model().MemoryTable.state(), DatasetState::Insert);
    EXPECT_EQ(line(*s, "tetel_kod").asInteger(), Nullas);
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("3"));
    EXPECT_EQ(s->lines().FokuszKeres, QStringLiteral("DBEdit_mennyiseg"));
    // The code is listed only once a post succeeds, so a refused line must not appear here.
    EXPECT_TRUE(s->TetelKodLista.isEmpty());
    // Cancelling a line that was never posted removes it altogether, and no unit row may stay
    // without its line.
    s->model().MemoryTable.cancel();
    EXPECT_TRUE(s->model().MemoryTable.isEmpty());
    EXPECT_TRUE(s->model().EgyediMemoryTable.isEmpty());
}

TEST_F(LineEntryTest, EkaerNumber)
{
    for (bool onScreen : {false, true}) {
        SCOPED_TRACE(mode(onScreen));
        auto s = session(5, onScreen);
        filled(*s, Csomagolt);
        // A good number is an E with 14 characters after it, 15 in all.
        const QString jo = QStringLiteral("E") + QString(14, QLatin1Char('1'));
        line(*s, "ekaer_szam").setValue(jo);
        m_boxes.expect(QStringLiteral("A megadott ekaer hibás"));
        // The check runs as the field is written, not when the line is posted. This number is one
        // character short; the one below has the right length but no E in front.
        EXPECT_THROW(line(*s, "ekaer_szam").setValue(QStringLiteral("E") + QString(13, QLatin1Char('1'))), SilentAbort);
        m_boxes.expect(QStringLiteral("A megadott ekaer hibás"));
        EXPECT_THROW(line(*s, "ekaer_szam").setValue(QString(15, QLatin1Char('1'))), SilentAbort);
        // A refused value does not replace the good one already in the field.
        EXPECT_EQ(line(*s, "ekaer_szam").asString(), jo);
        // 6 is one full package, so the package rule does not get in the way here.
        EXPECT_TRUE(postQuantity(*s, "6"));
        // The next line starts with the last number.
        s->model().MemoryTable.append();
        EXPECT_EQ(line(*s, "ekaer_szam").asString(), jo);
        // An empty number is let through without a message, so the field can be cleared.
        line(*s, "ekaer_szam").setValue(QString());
        s->model().MemoryTable.cancel();
    }
}

TEST_F(LineEntryTest, InsertRefusals)
{
    auto s = session(5);
    // The conditions are broken one at a time, and each is put right before the next, because a
    // refusal shows only the first condition that fails: the source warehouse comes before the
    // partner, and the partner before the movement type.
    head(*s, "forras_raktar_kod", 0);
    m_boxes.expect(QStringLiteral("A forrás raktár nem lehet üres!"));
    // The refusal comes from the append itself, before there is a line to fill.
    EXPECT_THROW(s->model().MemoryTable.append(), SilentAbort);
    head(*s, "forras_raktar_kod", 1);
    head(*s, "partner_kod", 0);
    m_boxes.expect(QStringLiteral("Először meg kell adni egy partnert!"));
    EXPECT_THROW(s->model().MemoryTable.append(), SilentAbort);
    head(*s, "partner_kod", kVevo);
    // Clearing the movement type gives the source warehouse back to the
    // user's default (none here); with a warehouse chosen again the type is
    // what is missing.
    head(*s, "mozgasnem_kod", 0);
    // Without this side effect the next append would complain of the movement type at once; as it
    // is, the warehouse has to be set again first.
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("forras_raktar_kod")).asInteger(), 0);
    head(*s, "forras_raktar_kod", 1);
    m_boxes.expect(QStringLiteral("Először meg kell adni egy mozgásnemet!"));
    EXPECT_THROW(s->model().MemoryTable.append(), SilentAbort);

    // The last argument is the target warehouse, here the same as the source, 1.
    auto t = session(6, false, 1);
    m_boxes.expect(QStringLiteral("A forrás és a cél raktár nem lehet azonos!"));
    EXPECT_THROW(t->model().MemoryTable.append(), SilentAbort);
    EXPECT_EQ(t->model().MemoryTable.state(), DatasetState::Browse);
}

TEST_F(LineEntryTest, DeleteRemovesTheLineAndItsUnitRow)
{
    // On screen, so that the deletion asks first.
    auto s = session(5, true);
    filled(*s, Csomagolt);
    EXPECT_TRUE(postQuantity(*s, "6"));
    // The second line is the current one from here on, and so the one to be deleted.
    filled(*s, Aru);
    s->model().MemoryTable.post();
    ASSERT_EQ(s->model().EgyediMemoryTable.recordCount(), 2);
    const QString kerdes = QStringLiteral("Törölhető a kijelölt tétel?");
    m_boxes.expect(kerdes, platform::ui::DialogButton::No);
    // Answering No ends the deletion with SilentAbort, and both lines stay.
    EXPECT_THROW(s->model().MemoryTable.deleteRecord(), SilentAbort);
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 2);
    // The key is read before the deletion, since afterwards another line is the current one.
    const qlonglong kod = line(*s, "kod").asInteger();
    m_boxes.expect(kerdes, platform::ui::DialogButton::Yes);
    s->model().MemoryTable.deleteRecord();
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 1);
    ASSERT_EQ(s->model().EgyediMemoryTable.recordCount(), 1);
    // The unit row left must belong to the remaining line, so rows are matched by the line's key
    // and not by position.
    EXPECT_NE(s->model().EgyediMemoryTable.fieldByName(QStringLiteral("rm_kod")).asInteger(), kod);
    EXPECT_EQ(s->TetelKodLista, QStringList{QStringLiteral("102")});
    // The total is recalculated after the deletion: 6 pieces at 10 remain, and the 500 of the
    // deleted line is gone.
    EXPECT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("60"));
}

TEST_F(LineEntryTest, RepricingAfterYesOnlyAndNeverOnATransfer)
{
    auto s = lineThenDearer(true);
    m_boxes.expect(kArKerdes, platform::ui::DialogButton::No);
    // After No the call still returns 1, so the result does not tell whether prices changed; the
    // price on the line does.
    EXPECT_EQ(s->lines().TetelekEgysegarFrissitese(), 1);
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("100"));
    m_boxes.expect(kArKerdes, platform::ui::DialogButton::Yes);
    s->lines().TetelekEgysegarFrissitese();
    // After Yes the line takes the new list price and its amounts follow: 5 × 120 = 600 net and
    // 762 gross.
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("120"));
    EXPECT_EQ(lineDec(*s, "netto_arbevetel"), D("600"));
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("762"));
    EXPECT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("600"));

    // Hidden, the builder's prices stay; on a transfer nothing is asked.
    auto hidden = lineThenDearer(false);
    // No message is expected here, because a hidden document neither asks nor changes its prices.
    hidden->lines().TetelekEgysegarFrissitese();
    EXPECT_EQ(lineDec(*hidden, "netto_egysegar"), D("100"));

    auto transfer = session(6, true, 2);
    filled(*transfer, Csomagolt);
    EXPECT_TRUE(postQuantity(*transfer, "6"));
    // The line on a transfer has a price of 0 and keeps it, even on screen.
    transfer->lines().TetelekEgysegarFrissitese();
    EXPECT_EQ(lineDec(*transfer, "netto_egysegar"), D("0"));
    // Puts back the price raised by lineThenDearer.
    setListPrice("100", "127");
}

TEST_F(LineEntryTest, AnotherPartnerOnTheHeaderRepricesTheLines)
{
    auto s = lineThenDearer(true);
    // The partner's code written by any road re-prices the lines after the question.
    m_boxes.expect(kArKerdes, platform::ui::DialogButton::Yes);
    // The write alone sets everything off: the partner's name is looked up, the question is asked
    // and the lines are re-priced, with no further call from the test. The answer therefore has to
    // be scripted before it.
    head(*s, "partner_kod", 505);
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("partner_nev")).asString(), QStringLiteral("Saját cég"));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("120"));
    EXPECT_EQ(lineDec(*s, "netto_arbevetel"), D("600"));
    EXPECT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("600"));
    setListPrice("100", "127");
}

// The look-ups a document keeps between its lines (pricing settings, the
// partner's discounts) never answer for a header or a document they were not
// read for.
TEST_F(LineEntryTest, KeptLookUpsFollowThePartnerAndTheNextDocument)
{
    // Under this setting the partner's discount is taken off the list price as the line is filled.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET arazasimod = 1"));
    // Two discounts, 10 % and 20 %, linked below to partners 504 and 505, so the price on a line
    // tells whose discount was used.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e, fizetesmod)"
                                                    "  VALUES (71, 10, 'Törzsvevő', 0), (72, 20, 'Nagyker', 0)"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES (504, 71), (505, 72)"));
    // The guard runs however the test ends, by a failed assertion or an exception too. The links
    // to partners are deleted before the discounts they refer to.
    const auto cleanUp = qScopeGuard([] {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_kedvezmeny WHERE kedvezmeny_kod IN (71, 72)"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM kedvezmeny WHERE kod IN (71, 72)"));
    });
    auto s = session(5);
    // Adds a line for the item and returns the price it was filled with, read before the post.
    // Each call makes a new line, so kept look-ups are put to the test between lines.
    const auto price = [&s](int tetel) {
        filled(*s, tetel);
        const Decimal netto = lineDec(*s, "netto_egysegar");
        s->model().MemoryTable.post();
        return netto;
    };
    // 100 less 10 %; the second item's 20 becomes 18 with the same discount.
    EXPECT_EQ(price(Aru), D("90"));
    EXPECT_EQ(price(Visszahozott), D("18"));
    // Another partner between two lines: the next line has its discount.
    head(*s, "partner_kod", 505);
    s->model().FejMemoryTable.post();
    // The same item now costs 100 less 20 %. A discount still kept from the first partner would
    // give 90.
    EXPECT_EQ(price(Aru), D("80"));
    head(*s, "partner_kod", kVevo);
    s->model().FejMemoryTable.post();
    // Back to the first partner, the price must be 18 again and not 16, which the other partner's
    // 20 % would give.
    EXPECT_EQ(price(Visszahozott), D("18"));

    // A discount changed meanwhile holds from the next document on.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE kedvezmeny SET kedvezmeny = 30 WHERE kod = 71"));
    // Starts the next document in the same session, which must also drop the kept look-ups. The
    // header is emptied with it, so the fields a line needs are written again below.
    s->ClearTempTable();
    head(*s, "partner_kod", kVevo);
    head(*s, "mozgasnem_kod", 6);
    head(*s, "forras_raktar_kod", 1);
    head(*s, "fizetesmod_kod", 1);
    s->model().FejMemoryTable.post();
    // 100 less the new 30 %. With the old discount still kept it would be 90.
    EXPECT_EQ(price(Aru), D("70"));
}

TEST_F(LineEntryTest, ConsignmentLinePickerChoosesOnce)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET bizatadas_bizraktarbol_kiadas_tetelazonositassal = 1"));
    auto s = session(5, true);
    s->BizomanyosMod = true;
    int asked = 0;
    // Stands in for the picker dialog. It gets the partner, the source warehouse and the item, and
    // returns the same delivery line each time, which is what brings about the refusal further
    // down.
    s->lines().tetelDialogusok.bizomanyos = [&](int partner, int raktar, int tetel) {
        ++asked;
        EXPECT_EQ(partner, kVevo);
        EXPECT_EQ(raktar, 1);
        EXPECT_EQ(tetel, int(Aru));
        // 114.3 is the gross price for 90 net at 27 % VAT, and the last 4 is the quantity still
        // open on the delivery.
        return std::optional<documents::entry::DocumentLines::BizomanyosSor>(
            documents::entry::DocumentLines::BizomanyosSor{77, QStringLiteral("SZ-1"), D("90"), D("114.3"), D("4")});
    };
    filled(*s, Aru);
    // Price and free quantity come from the chosen delivery line, not from the item, whose own
    // values are 100 and 8.
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("90"));
    EXPECT_EQ(lineDec(*s, "szabad"), D("4"));
    EXPECT_EQ(line(*s, "szallito_szama").asString(), QStringLiteral("SZ-1"));
    EXPECT_EQ(line(*s, "szallitos_bizonylat_tipus").asInteger(), 2);
    // 4 uses up the whole delivery line and is just allowed.
    EXPECT_TRUE(postQuantity(*s, "4"));
    // The same delivery line again: refused and the line cancelled.
    s->model().MemoryTable.append();
    line(*s, "tetel_kod").setValue(int(Aru));
    m_boxes.expect(QStringLiteral("Egy már a bizonylaton levő tételhez ezt a bizományosi szállító tételt hozzárendelte."));
    QString progress;
    // The refusal can come only after the choice, when the delivery line is compared with those
    // already on the document.
    EXPECT_THROW(s->lines().GetTetelData(Aru, progress), SilentAbort);
    // The text keeps the name of the step that was running when the call was broken off.
    EXPECT_EQ(progress, QStringLiteral("3. raktarmozgas_bizomanyos_valaszto_dialogusForm"));
    EXPECT_EQ(s->model().MemoryTable.recordCount(), 1);
    // The picker is asked once for each filled line, the refused one included.
    EXPECT_EQ(asked, 2);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET bizatadas_bizraktarbol_kiadas_tetelazonositassal = 0"));
}

TEST_F(LineEntryTest, ItemPickerFillsTheLine)
{
    auto s = session(5);
    // The picker answers with the item's code as text; an empty answer means that nothing was
    // chosen.
    s->lines().tetelDialogusok.tetel = [](const QString& kod) { return kod == QLatin1String("ar") ? QStringLiteral("102") : QString(); };
    s->model().MemoryTable.append();
    // With nothing chosen the call returns false and the new line stays open, so the next call can
    // still fill it.
    EXPECT_FALSE(s->lines().TetelKivalasztas(QStringLiteral("semmi")));
    EXPECT_TRUE(s->lines().TetelKivalasztas(QStringLiteral("ar")));
    EXPECT_EQ(line(*s, "tetel_nev").asString(), QStringLiteral("Hatos csomag"));
    EXPECT_TRUE(postQuantity(*s, "6"));
}

TEST_F(LineEntryTest, ReverseChargeFollowsThePartnersDeclaration)
{
    auto s = session(5);
    // Told also while hidden.
    m_boxes.expect(QStringLiteral("Ez egy fordított adózás mellett értékesíthető tétel és a kiválasztott partnernek "
                                  "nincs / nincs rögzítve nyilatkozata!"));
    filled(*s, Forditott);
    // The message is only a warning: the line is posted all the same, with ordinary VAT, 100 net
    // and 127 gross.
    s->model().MemoryTable.post();
    EXPECT_EQ(line(*s, "afakulcs").asInteger(), 1);
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("127"));

    // The key of the reverse-charge rate is looked up from the database, as the test cannot count
    // on a fixed number.
    const int fad = dmvat::GetForditottAdosMentesAFAKulcs(mainConnectionOf(dm()), Forditott);
    // The declaration is changed only in the partner data the session holds. The lines do not
    // follow until they are refreshed by the next call.
    s->partner().PartnerAdat.forditott_ados_nyiltkozat = 1;
    s->lines().TetelekFADFrissitese();
    EXPECT_EQ(line(*s, "afakulcs").asInteger(), fad);
    EXPECT_EQ(lineDec(*s, "AFA_kulcs_szazalek"), D("0"));
    // The net price stays as it is and only the VAT goes: at 0 % the gross amount equals the net
    // 100.
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("100"));
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("100"));

    // Without the declaration the refresh has to bring back the ordinary rate, so the change works
    // in both directions.
    s->partner().PartnerAdat.forditott_ados_nyiltkozat = 0;
    s->lines().TetelekFADFrissitese();
    EXPECT_EQ(line(*s, "afakulcs").asInteger(), 1);
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("127"));
}

} // namespace
} // namespace linestest
