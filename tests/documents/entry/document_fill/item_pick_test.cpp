// A line's item from the item picker and the barcode prompt, and the repeat
// of the lines with the opposite sign, hidden and on screen.

#include <QtTest/QSignalSpy>

#include "price_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace pricetest {
namespace {

// Exercises how an item gets onto the current line of a document, through the picker, through the
// barcode prompt and through copying lines with the sign reversed. The dialogs are callbacks on
// the session that the tests replace with lambdas, and message boxes are announced to m_boxes
// before the call that raises them. A line has to be opened with append or edit before the picker
// handler is called, since the pick goes into the current line. Results are read back from the
// session's MemoryTable, whose state tells whether the line was dropped, posted or left open.
const QString kNemKeszlet = QStringLiteral("Nem készlet jellegű tétel raktárbizonylaton nem alkalmazható!");
const QString kEloleg =
    QStringLiteral("Előleg típusú tételt közvetlenül csak előleg számlára vagy proforma számlára lehet rögzíteni!");
const QString kIsmetlodo = QStringLiteral("Ez a tétel már szerepel a bizonylaton!");

class ItemPickTest : public PriceTest {
protected:
    // The picker answers `kod` (empty: nothing chosen).
    static void picks(DocumentSession& s, const QString& kod)
    {
        // The key is captured by value because the callback runs after this helper has returned.
        s.lines().tetelDialogusok.tetel = [kod](const QString&) { return kod; };
    }
    // Walks the table and so moves its cursor to the end; read anything about the current line
    // before calling it.
    static std::vector<int> items(DocumentSession& s)
    {
        std::vector<int> v;
        for (s.model().MemoryTable.first(); !s.model().MemoryTable.eof(); s.model().MemoryTable.next())
            v.push_back(int(line(s, "tetel_kod").asInteger()));
        return v;
    }
};

TEST_F(ItemPickTest, WhatTheDocumentRefusesOfAPickedItem)
{
    struct Case {
        const char* what;
        int kind;
        bool elso;            // a line of Aru stands on the document first
        int tetel;            // the item picked for a new line
        const char* uzenet;   // the refusal; nullptr: taken
        std::vector<int> sorok; // the lines' items afterwards
        int aktualis;         // the item of the current line afterwards
    };
    // The same item meets different rules by document kind: an advance is refused on 5 but taken
    // on 9, and a repeat is refused on 5 but taken on 10. In the refused cases the empty new line
    // must be gone as well.
    const Case cases[] = {
        {"a service on a goods receipt", 1, false, Szolgaltatas, "nem", {}, 0},
        {"an advance on an invoice", 5, false, Eloleg, "eloleg", {}, 0},
        {"an advance on a proforma invoice", 9, false, Eloleg, nullptr, {Eloleg}, Eloleg},
        {"a service on an invoice", 5, false, Szolgaltatas, nullptr, {Szolgaltatas}, Szolgaltatas},
        {"a repeat on an invoice", 5, true, Aru, "ismetlodo", {Aru}, Aru},
        {"a repeat on a quote", 10, true, Aru, nullptr, {Aru, Aru}, Aru},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = session(c.kind);
        if (c.elso) addLine(*s, Aru, "1", "100");
        s->model().MemoryTable.append();
        picks(*s, QString::number(c.tetel));
        if (c.uzenet) {
            const QString u = QString::fromLatin1(c.uzenet);
            m_boxes.expect(u == QLatin1String("nem") ? kNemKeszlet : u == QLatin1String("eloleg") ? kEloleg : kIsmetlodo);
        }
        s->SpeedButton_EditItemNameClick();
        // An accepted pick leaves the new line open, so it gets a quantity and is posted. After a
        // refusal the line has been dropped, the table is in Browse and there is nothing to post.
        if (s->model().MemoryTable.state() != platform::db::DatasetState::Browse) {
            line(*s, "mennyiseg").setValue(QVariant::fromValue(D("1")));
            s->model().MemoryTable.post();
        }
        // Taken before items() moves the cursor; 0 stands for a document without lines.
        const int aktualis = s->model().MemoryTable.isEmpty() ? 0 : int(line(*s, "tetel_kod").asInteger());
        EXPECT_EQ(aktualis, c.aktualis);
        EXPECT_EQ(items(*s), c.sorok);
        // The flag must be true after a refusal that dropped the line just as after an accepted
        // pick.
        EXPECT_TRUE(s->TorlesKerdessel);
    }
}

TEST_F(ItemPickTest, RepeatsAllowedBySettingOrNoticedForAnOwner)
{
    // The setting lets a repeat through on an invoice.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET bizonylaton_tetel_ismetlodes = 1"));
    {
        // The blocks open their own sessions after the settings are changed, so none of them spans
        // a change.
        auto s = session(5);
        addLine(*s, Aru, "1", "100");
        s->model().MemoryTable.append();
        picks(*s, QString::number(Aru));
        s->SpeedButton_EditItemNameClick();
        EXPECT_EQ(line(*s, "tetel_kod").asInteger(), Aru);
    }
    // An owner sees a notice where repeats are allowed anyway.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET bizonylaton_tetel_ismetlodes = 0"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '90417326-2-13'"));
    {
        // Kind 10 takes repeats even with the setting at 0, so the box is a notice and the item
        // still arrives on the line.
        auto s = session(10);
        addLine(*s, Aru, "1", "100");
        s->model().MemoryTable.append();
        picks(*s, QString::number(Aru));
        m_boxes.expect(QStringLiteral("Ez a tétel már szerepel a bizonylaton, több tétel felvitele engedélyezett!"));
        s->SpeedButton_EditItemNameClick();
        EXPECT_EQ(line(*s, "tetel_kod").asInteger(), Aru);
    }
    // Picking the line's own item again is no repeat.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
    {
        auto s = session(5);
        addLine(*s, Aru, "1", "100");
        // The line is edited, not appended: the search for a repeat must not count the line being
        // changed against itself.
        s->model().MemoryTable.edit();
        picks(*s, QString::number(Aru));
        s->SpeedButton_EditItemNameClick();
        s->model().MemoryTable.post();
        EXPECT_EQ(items(*s), (std::vector<int>{Aru}));
    }
}

TEST_F(ItemPickTest, RefusedRepeatKeepsALineWithAQuantity)
{
    auto s = session(5);
    addLine(*s, Aru, "1", "100");
    addLine(*s, Olcso, "2", "60");
    // The second line already has quantity 2. Unlike an empty new line, it must survive the
    // refusal with its old item, Olcso.
    s->model().MemoryTable.edit();
    picks(*s, QString::number(Aru));
    m_boxes.expect(kIsmetlodo);
    s->SpeedButton_EditItemNameClick();
    // The refusal leaves the edit to be closed here; cancel gives up the edit without posting it.
    s->model().MemoryTable.cancel();
    EXPECT_EQ(items(*s), (std::vector<int>{Aru, Olcso}));
}

TEST_F(ItemPickTest, NothingPickedDropsTheEmptyNewLine)
{
    auto s = session(5);
    addLine(*s, Aru, "1", "100");
    s->model().MemoryTable.append();
    // An empty key is the picker closed without a choice. The new line is then removed and the
    // table returns to Browse, leaving the earlier line alone.
    picks(*s, QString());
    s->SpeedButton_EditItemNameClick();
    EXPECT_EQ(s->model().MemoryTable.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(items(*s), (std::vector<int>{Aru}));
}

TEST_F(ItemPickTest, DeliveryNoteLineKeepsItsItem)
{
    auto s = session(5);
    addLine(*s, Aru, "4", "100");
    s->model().MemoryTable.edit();
    // These two fields make the line look as if loaded from a delivery note. The message below
    // quotes both, the number SZ-7 and the limit 4.
    line(*s, "szallito_szama").setValue(QStringLiteral("SZ-7"));
    line(*s, "mennyiseg_szallitorol").setValue(QVariant::fromValue(D("4")));
    s->model().MemoryTable.post();
    const QString uzenet = QStringLiteral(
        "Ez egy a SZ-7 szállítóról betöltött tétel, nem változtatható meg a tétel megnevezése.\rA mennyisgége maximum 4 "
        "értékre növelhető.\rAkár törölhető is. Továbbá a számlára szálítótól független tételek is rögzíthetők.");
    bool kerdezte = false;
    // The callback would answer with another item, so the flag and the unchanged line together
    // prove that the refusal comes before the dialog opens.
    s->lines().tetelDialogusok.tetel = [&kerdezte](const QString&) {
        kerdezte = true;
        return QString::number(Olcso);
    };
    m_boxes.expect(uzenet);
    // The refusal shows its box and then leaves by exception, so nothing after it in the handler
    // runs.
    EXPECT_THROW(s->SpeedButton_EditItemNameClick(), platform::db::SilentAbort);
    EXPECT_FALSE(kerdezte);
    // The barcode prompt refuses it while the line is being edited.
    s->model().MemoryTable.edit();
    s->vonalkodDialogus = [&kerdezte] {
        kerdezte = true;
        return DocumentSession::VonalkodValasztas{Olcso, QStringLiteral("1"), true};
    };
    m_boxes.expect(uzenet);
    EXPECT_THROW(s->VonalkodBevitelExecute(), platform::db::SilentAbort);
    EXPECT_FALSE(kerdezte);
    s->model().MemoryTable.cancel();
    EXPECT_EQ(items(*s), (std::vector<int>{Aru}));
}

TEST_F(ItemPickTest, FocusAfterThePickFollowsTheLastField)
{
    struct Case {
        const char* fokuszMezo;
        const char* vart;
    };
    // With no field remembered the focus goes to the quantity; otherwise it returns to the
    // remembered field.
    for (const Case& c : {Case{"", "DBEdit_mennyiseg"}, Case{"DBMemoMegjegyzes", "DBMemoMegjegyzes"}}) {
        SCOPED_TRACE(c.vart);
        auto s = session(5, true);
        s->FokuszMezo = QString::fromLatin1(c.fokuszMezo);
        // The spy has to be attached before the pick, or the signal would be missed.
        QSignalSpy fokusz(s.get(), &DocumentSession::lookupFocusRequested);
        s->model().MemoryTable.append();
        picks(*s, QString::number(Aru));
        s->SpeedButton_EditItemNameClick();
        // An assertion that stops the test, because last() must not be called on an empty list.
        ASSERT_FALSE(fokusz.isEmpty());
        EXPECT_EQ(fokusz.last().at(0).toString(), QString::fromLatin1(c.vart));
        EXPECT_FALSE(s->TetelMezok.tiltott.contains(QStringLiteral("DBEdit_Osszeg")));
        s->model().MemoryTable.cancel();
    }
}

TEST_F(ItemPickTest, BarcodesOnAnInvoicePostLineAfterLine)
{
    auto s = session(5);
    // Answers are item, quantity text and whether the prompt was accepted; the last one ends the
    // loop. Three of the five become lines: 999 is skipped and the closing answer adds none.
    std::vector<DocumentSession::VonalkodValasztas> beolvasott = {
        {Aru, QStringLiteral("2"), true},
        {999, QStringLiteral("1"), true}, // not an item: the prompt comes again
        {Olcso, QStringLiteral("1,5"), true},
        {Aru, QStringLiteral("sok"), true}, // not a number: the quantity is left
        {0, QString(), false},
    };
    size_t n = 0;
    // at() throws if the prompt comes a sixth time, and the count checked below shows that all
    // five answers were used.
    s->vonalkodDialogus = [&] { return beolvasott.at(n++); };
    // Aru is scanned twice, which an invoice refuses without this setting. It takes effect
    // although the session is already open.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET bizonylaton_tetel_ismetlodes = 1"));
    s->VonalkodBevitelExecute();
    EXPECT_EQ(n, beolvasott.size());
    EXPECT_EQ(s->model().MemoryTable.state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(items(*s), (std::vector<int>{Aru, Olcso, Aru}));
    const std::vector<Decimal> mennyisegek = column(*s, "mennyiseg");
    EXPECT_EQ(mennyisegek[0], D("2"));
    // The comma in "1,5" is read as the decimal separator.
    EXPECT_EQ(mennyisegek[1], D("1.5"));
}

TEST_F(ItemPickTest, BarcodeOnAQuoteStopsAtTheQuantity)
{
    auto s = session(10, true);
    QSignalSpy fokusz(s.get(), &DocumentSession::lookupFocusRequested);
    int n = 0;
    // The prompt always has another answer ready, so a count of 1 shows that a quote, unlike an
    // invoice, doesn't ask again.
    s->vonalkodDialogus = [&n] {
        ++n;
        return DocumentSession::VonalkodValasztas{Aru, QStringLiteral("3"), true};
    };
    s->VonalkodBevitelExecute();
    EXPECT_EQ(n, 1);
    // The line is filled but stays unposted, with the focus on the quantity so that the user can
    // correct it.
    EXPECT_EQ(s->model().MemoryTable.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(line(*s, "tetel_kod").asInteger(), Aru);
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("3"));
    ASSERT_FALSE(fokusz.isEmpty());
    EXPECT_EQ(fokusz.last().at(0).toString(), QStringLiteral("DBEdit_mennyiseg"));
    s->model().MemoryTable.cancel();
}

TEST_F(ItemPickTest, RepeatWithTheOppositeSign)
{
    auto s = session(5);
    addLine(*s, Aru, "5", "100");
    const Decimal atlagar = lineDec(*s, "forras_raktar_atlagar");
    s->tetelek_ismetlese_ellenkezo_elojellelExecute();
    ASSERT_EQ(s->model().MemoryTable.recordCount(), 2);
    EXPECT_FALSE(s->model().MemoryTable_copy.isActive());
    // The copy is appended behind the original, so it is the last line.
    s->model().MemoryTable.last();
    EXPECT_EQ(line(*s, "tetel_kod").asInteger(), Aru);
    EXPECT_EQ(lineDec(*s, "mennyiseg"), D("-5"));
    EXPECT_EQ(lineDec(*s, "netto_egysegar"), D("100"));
    EXPECT_EQ(lineDec(*s, "netto_arbevetel"), D("-500"));
    // Prices keep their sign and the quantity alone turns: -5 × 100 = -500 net, and with 27% tax
    // -635 gross.
    EXPECT_EQ(lineDec(*s, "brutto_arbevetel"), D("-635"));
    EXPECT_EQ(lineDec(*s, "forras_raktar_atlagar"), atlagar);
    // Original and copy cancel out: 500 - 500 = 0.
    EXPECT_EQ(headDec(*s, "netto_arbevetel_vegosszeg"), D("0"));
}

TEST_F(ItemPickTest, RepeatStopsAtARefusedLineKeepingTheCopiesBefore)
{
    auto s = session(5);
    addLine(*s, Aru, "5", "100");
    // The advance stands at -50, which is allowed. Its copy would be +50, and a positive advance
    // is refused.
    addLine(*s, Eloleg, "-50", "1");
    m_boxes.expect(QStringLiteral("Előleg beszámításkor az előleg típusú tétel csak negatív végösszeggel kerülhet!"));
    EXPECT_THROW(s->tetelek_ismetlese_ellenkezo_elojellelExecute(), platform::db::SilentAbort);
    EXPECT_EQ(s->model().MemoryTable.state(), platform::db::DatasetState::Browse);
    EXPECT_FALSE(s->model().MemoryTable_copy.isActive());
    // Copies made before the refusal are not rolled back: the -5 of Aru stays, the refused copy of
    // the advance is gone, and both tables are left closed or in Browse despite the exception.
    EXPECT_EQ(items(*s), (std::vector<int>{Aru, Eloleg, Aru}));
    EXPECT_EQ(column(*s, "mennyiseg"), (std::vector<Decimal>{D("5"), D("-50"), D("-5")}));
}

} // namespace
} // namespace pricetest
