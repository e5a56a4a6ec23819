/*
 * Checks how unit prices are reviewed and corrected from a receipt. The tests open an
 * EgysegarEllenorzo on a seeded receipt and edit its item and price datasets; edits stay pending
 * until Rogzites() writes them, so both the datasets and the stored tables are compared. User
 * settings come from _setup, and a test that needs another value updates it before the object is
 * built. The last test does the same through the real window with keys and mouse.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

#include "documents/registers/egysegar_ellenorzo_ablak_form.h"
#include "platform/decimal/decimal.h"
#include "stock_docs_fixture.h"
#include "data/sql_helpers.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"

using namespace stockdocs;
using documents::registers::EgysegarEllenorzo;
using platform::Decimal;
using platform::db::DatasetState;

namespace {

// Price kind 1 is the one typed by hand and kind 2 the one computed from the margin, as the
// expected values below show.
class EgysegarEllenorzoTest : public StockDocsTest {
protected:
    void SetUp() override
    {
        StockDocsTest::SetUp();
        m_bevet = fej({.szam = QStringLiteral("BEV-7")});
        // Item 200 comes first, so a newly opened object stands on it and tests that do not scroll
        // edit item 200. It is on two lines with different prices; item 202 has no price of kind
        // 1.
        sor(m_bevet, 200, 2, 80, 101);
        sor(m_bevet, 202, 1, 10, 13);
        sor(m_bevet, 201, 4, 40, 50);
        sor(m_bevet, 200, 1, 82, 104);
    }
    // Runs the rules without a window. BizKod has to be set before FormShow(), which loads the
    // lines of that document.
    std::unique_ptr<EgysegarEllenorzo> ellenorzo()
    {
        auto e = std::make_unique<EgysegarEllenorzo>(dm());
        e->BizKod = m_bevet;
        e->FormShow();
        return e;
    }
    // Reads the stored price, not the dataset. The column name is put into the statement because a
    // column cannot be a bound parameter; the keys are bound. The cast gives two decimals, so 104
    // reads "104.00".
    static QString ar(int tetel, int fajta, const char* oszlop = "egysegar")
    {
        return ertek(QStringLiteral("SELECT %1::numeric(18,2)::text FROM tetel_egysegar WHERE tetel_kod = $1 AND egysegar_kod = $2")
                         .arg(QLatin1String(oszlop)),
                     {tetel, fajta});
    }
    // Stands on the price row of kind `fajta` of the current item.
    static void arSor(EgysegarEllenorzo& e, int fajta)
    {
        ASSERT_TRUE(e.Tetel_egysegarZQuery.locate(QStringLiteral("egysegar_kod"), fajta));
    }
    int m_bevet = 0;
};

TEST_F(EgysegarEllenorzoTest, ListsEveryLineWhoseItemHasAPriceOfKindOne)
{
    auto e = ellenorzo();
    EXPECT_EQ(e->bevetBizonylatSzam, QStringLiteral("BEV-7"));
    QList<int> tetelek;
    QStringList beszerzesi;
    for (e->ZQuery.first(); !e->ZQuery.eof(); e->ZQuery.next()) {
        tetelek << int(e->ZQuery.fieldByName(QStringLiteral("tetel_kod")).asInteger());
        beszerzesi << e->ZQuery.fieldByName(QStringLiteral("netto_egysegar")).asDecimal().toString();
    }
    // the item without a kind-1 price is absent, the item on two lines twice
    EXPECT_EQ(tetelek, (QList<int>{200, 201, 200}));
    // The prices are those of the lines and not of the item: item 200 shows 80 on its first line
    // and 82 on its last.
    EXPECT_EQ(beszerzesi, (QStringList{"80", "40", "82"}));
    // each scroll brings the line's item and its prices
    e->ZQuery.first();
    // From the first line, item 200, to the second one listed, item 201; the test itself does not
    // reopen the item and price datasets.
    e->ZQuery.next();
    EXPECT_EQ(e->TetelZQuery.fieldByName(QStringLiteral("kod")).asInteger(), 201);
    EXPECT_EQ(e->Tetel_egysegarZQuery.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 201);
    EXPECT_EQ(e->mennyisegiEgyseg().isEmpty(), false);
}

TEST_F(EgysegarEllenorzoTest, NetAndGrossFollowEachOtherByTheRowsVatKey)
{
    struct Eset {
        const char* mezo;
        Decimal beirt;
        const char* masik;
        Decimal vart;
    };
    // With 27% VAT, 1000 × 1.27 = 1270, and back 1270 / 1.27 = 1000. Both directions must end in
    // the same stored pair.
    const Eset esetek[] = {
        {"egysegar", Decimal(1000), "egysegar_brutto", Decimal(1270)},
        {"egysegar_brutto", Decimal(1270), "egysegar", Decimal(1000)},
    };
    for (const Eset& c : esetek) {
        SCOPED_TRACE(c.mezo);
        auto e = ellenorzo();
        arSor(*e, 1);
        e->Tetel_egysegarZQuery.edit();
        e->Tetel_egysegarZQuery.fieldByName(QLatin1String(c.mezo)).setAsDecimal(c.beirt);
        // The other field is already right before the save, so it follows the typing and not
        // Rogzites().
        EXPECT_EQ(e->Tetel_egysegarZQuery.fieldByName(QLatin1String(c.masik)).asDecimal(), c.vart);
        e->Rogzites();
        EXPECT_EQ(ar(200, 1), QStringLiteral("1000.00"));
        EXPECT_EQ(ar(200, 1, "egysegar_brutto"), QStringLiteral("1270.00"));
    }
    // the audit rows, written once the save stands
    EXPECT_EQ(ertek(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = 'TÉTEL, EGYSÉGÁR' AND leiras = "
                                   "'Módosítás rögzítve: Kiskereskedelmi ár (HUF); 1000'")),
              QStringLiteral("2"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT m_userid FROM tetel_egysegar WHERE tetel_kod = 200 AND egysegar_kod = 1")),
              QStringLiteral("admin"));
}

TEST_F(EgysegarEllenorzoTest, MarginChangeRecomputesTheAutomaticPricesAtOnce)
{
    auto e = ellenorzo();
    e->TetelZQuery.edit();
    e->TetelZQuery.fieldByName(QStringLiteral("haszonkulcs")).setAsDecimal(Decimal(30));
    // Setting the field is enough to mark the margin as changed; the post and the recomputation
    // wait for Rogzites().
    EXPECT_TRUE(e->HaszonkulcsValtozott);
    EXPECT_TRUE(e->fuggoben());
    e->Rogzites();
    EXPECT_FALSE(e->fuggoben());
    // 80 purchase price × 1.30
    EXPECT_EQ(ar(200, 2), QStringLiteral("104.00"));
    // The gross follows the new net price: 104 × 1.27 = 132.08.
    EXPECT_EQ(ar(200, 2, "egysegar_brutto"), QStringLiteral("132.08"));
    // The open dataset shows the recomputed price as well, without the object being opened again.
    arSor(*e, 2);
    EXPECT_EQ(e->Tetel_egysegarZQuery.fieldByName(QStringLiteral("egysegar")).asDecimal(), Decimal(104));
    // the price kind typed by hand stays
    EXPECT_EQ(ar(200, 1), QStringLiteral("100.00"));
}

// Both edits are pending on price kind 2. The typed 500 is posted first and the recomputation, 80
// × 1.30 = 104, then replaces it; the other way round the 500 would stay in the table beside a
// margin it does not match.
TEST_F(EgysegarEllenorzoTest, PriceIsPostedBeforeTheMarginsRecomputationOverwritesIt)
{
    auto e = ellenorzo();
    arSor(*e, 2);
    e->Tetel_egysegarZQuery.edit();
    e->Tetel_egysegarZQuery.fieldByName(QStringLiteral("egysegar")).setAsDecimal(Decimal(500));
    e->TetelZQuery.edit();
    e->TetelZQuery.fieldByName(QStringLiteral("haszonkulcs")).setAsDecimal(Decimal(30));
    e->Rogzites();
    EXPECT_EQ(ar(200, 2), QStringLiteral("104.00"));
}

TEST_F(EgysegarEllenorzoTest, LastPurchasePricesAreTypedOnlyWithTheSetting)
{
    {
        auto e = ellenorzo();
        EXPECT_FALSE(e->beszerzesiArModosithato);
        e->TetelZQuery.edit();
        for (const QString& n : EgysegarEllenorzo::beszerzesiArMezok()) {
            SCOPED_TRACE(n.toStdString());
            EXPECT_TRUE(e->TetelZQuery.fieldByName(n).isReadOnly());
        }
        // The field refuses the value although the dataset is in edit state, and the same edit can
        // still take the margin and be saved.
        EXPECT_ANY_THROW(e->TetelZQuery.fieldByName(QStringLiteral("utolsobeszerzesiar")).setAsDecimal(Decimal(90)));
        // the margins still can
        e->TetelZQuery.fieldByName(QStringLiteral("minimum_haszonkulcs")).setAsDecimal(Decimal(5));
        e->Rogzites();
        EXPECT_EQ(ertek(QStringLiteral("SELECT minimum_haszonkulcs::integer FROM tetel WHERE kod = 200")),
                  QStringLiteral("5"));
    }
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET utolsobeszerzesiar_modosithato = 1 WHERE userid = 'admin'"));
    auto e = ellenorzo();
    e->TetelZQuery.edit();
    e->TetelZQuery.fieldByName(QStringLiteral("utolsobeszerzesiar")).setAsDecimal(Decimal(90));
    // Typing the price also sets its date to the current day of the audit service, before anything
    // is saved.
    EXPECT_EQ(e->TetelZQuery.fieldByName(QStringLiteral("utolsobeszerzesiardatuma")).asDate(), auditOf(dm()).GetDate());
    EXPECT_TRUE(e->UtolsoBeszerzesiArValtozott);
    e->Rogzites();
    // 90 × 1.20 on the margin's price kind
    EXPECT_EQ(ar(200, 2), QStringLiteral("108.00"));
}

TEST_F(EgysegarEllenorzoTest, WithoutTheItemEditRightNothingCanBeChanged)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET torzs_jog_tetel_e = 0 WHERE userid = 'admin'"));
    auto e = ellenorzo();
    // The box is queued for each attempt, since the item and the price dataset both refuse with
    // their own message and an exception.
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    EXPECT_ANY_THROW(e->TetelZQuery.edit());
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    arSor(*e, 1);
    EXPECT_ANY_THROW(e->Tetel_egysegarZQuery.edit());
    EXPECT_EQ(e->TetelZQuery.state(), DatasetState::Browse);
}

TEST_F(EgysegarEllenorzoTest, RetailModeEditsGrossAndTheHeadingSwitches)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 1 WHERE userid = 'admin'"));
    auto e = ellenorzo();
    EXPECT_TRUE(e->bruttoSzerkesztes);
    EXPECT_EQ(e->arCim(), QStringLiteral("Bruttó egységárak"));
    // Switches the view of the prices from gross to net; the heading tells which one is shown.
    e->ArNezetValtas();
    EXPECT_EQ(e->arCim(), QStringLiteral("Nettó egységárak"));
}

TEST_F(EgysegarEllenorzoTest, WindowSavesATypedGrossPriceWithRealKeys)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kiskermod = 1 WHERE userid = 'admin'"));
    documents::registers::Tegysegar_ellenorzo_ablakForm w(dm());
    w.setBizKod(m_bevet);
    // Filled inside the timer while the window is open and compared after exec() has returned.
    QString szam, cim, fejlec;
    bool beszarCsakOlvashato = false;
    GiveUp giveUp(w);
    // exec() blocks, so the steps are queued beforehand and run in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        szam = w.Label_bizonylatszam->text();
        cim = w.Label_egysegarak->text();
        beszarCsakOlvashato = w.DBEdit_beszar[0]->isReadOnly();
        fejlec = w.DBGrid1->model()->headerData(2, Qt::Horizontal).toString();
        // the first price row's amount: type the gross and save
        QTableView* g = w.DBGrid_egysegar;
        const QModelIndex ix = g->model()->index(0, 1);
        ASSERT_TRUE(ix.isValid() && (ix.flags() & Qt::ItemIsEditable));
        // Keys reach the cell's editor only in the active window.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        g->setFocus();
        // The grid edits on any trigger: moving onto the cell opens its editor.
        g->setCurrentIndex(ix);
        // Opens the editor by hand if moving onto the cell left the focus on the grid itself.
        if (QApplication::focusWidget() == g) g->edit(ix);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g);
        // Selects the old amount, so the typed 254 replaces it and is not added to its digits.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("254"));
        // Return closes the cell's editor and hands over its value before the save button is
        // clicked.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Button_Rogzites")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Button_Kilepes")), Qt::LeftButton);
    });
    w.exec();
    EXPECT_EQ(szam, QStringLiteral("BEV-7"));
    EXPECT_EQ(cim, QStringLiteral("Bruttó egységárak"));
    EXPECT_TRUE(beszarCsakOlvashato);
    EXPECT_EQ(fejlec, ertek(QStringLiteral("SELECT tetel_nevsor2 FROM _setup_main LIMIT 1")));
    EXPECT_EQ(ar(200, 1, "egysegar_brutto"), QStringLiteral("254.00"));
    // The net price comes from the typed gross one: 254 / 1.27 = 200.
    EXPECT_EQ(ar(200, 1), QStringLiteral("200.00"));
}

} // namespace
