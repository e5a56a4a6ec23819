// The production windows on screen: the bill of materials in its editor, the
// sheet and its run, the list with the revocation, the requirement list and
// the unit register.

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>

#include "../../production/production_fixture.h"
#include "data/pick_contract.h"
#include "data/windows/master_editor.h"
#include "data/windows/progress_form.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"
#include "planning/production/window/gyartas_form.h"
#include "planning/production/window/gyartas_inditas_form.h"
#include "planning/production/window/gyartas_lista_form.h"
#include "planning/production/window/gyartas_szukseglet_lista_form.h"
#include "planning/shelves/window/tetel_egyed_nyilvantarto_form.h"

namespace productiontest {
namespace {

using platform::ui::DialogButton;

// Drives the production forms the way a user would and checks both what they show and what they
// leave in the database. A test writes its rights or warehouses to _setup, builds the form on
// dm(), shows it and then calls its Execute methods or sends clicks and keys. Two things stand in
// for the user: m_boxes holds the messages to come, scripted before the step that raises them, and
// pickItem sets the answer of the item picker. The quantities rest on one bill of materials:
// Asztal (200) takes 4 Láb, 2 Csavar and 1 Lap. Rows that a test adds to the bill or to the
// operations are deleted at its end, since other tests expect the plain bill and an empty
// operation list.
class ProductionWindow : public ProductionTest {
protected:
    // All three bill of materials rights are granted once the base class has set up the
    // connection. A test about missing rights takes them away again before it builds its form.
    void SetUp() override
    {
        ProductionTest::SetUp();
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET torzs_jog_szuksg_i = 1, torzs_jog_szuksg_e = 1, "
                                             "torzs_jog_szuksg_d = 1"));
    }
    void TearDown() override
    {
        // The picker sits in the application's services and not in the fixture, so it would stay
        // set for the next test. It goes before the base teardown because its function still calls
        // dm().
        app::services().picker<pick::TetelPicker>().reset();
        ProductionTest::TearDown();
    }
    // The item picker answers `kod` with its type.
    static void pickItem(int kod)
    {
        // The request is ignored: whatever a form asks for, it gets this item until pickItem is
        // called again. The type is looked up at the moment of the pick, so it is the one the
        // database holds for the item.
        app::services().picker<pick::TetelPicker>() = std::make_shared<pick::FunctionPicker>([kod](const pick::PickRequest&) {
            pick::PickResult r;
            r.KivalasztottKod = QString::number(kod);
            TTetelInfo info;
            lookupsOf(dm()).GetTetelInfo(kod, QString(), QString(), QString(), info);
            r.extras.insert(QStringLiteral("tetel_tipus"), info.tetel_tipus);
            return r;
        });
    }
    // Reads the display texts in row order, so comparing the result with a list checks the sorting
    // as well as the content. An empty model gives an empty list, on which first() must not be
    // called.
    static QStringList column(const QAbstractItemModel* m, int c)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
        return out;
    }
};

TEST_F(ProductionWindow, BillOfMaterialsLargestFirstSelfReferenceRefusedAudited)
{
    planning::production::TGyartasForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.KeszTermekKod, 200);
    EXPECT_EQ(f.Edit_kesztermek_kod->text(), QStringLiteral("Asztal"));
    // Largest quantity first: 4 Láb, 2 Csavar, 1 Lap.
    EXPECT_EQ(column(f.DBGridMAIN->model(), 0), (QStringList{QStringLiteral("Láb"), QStringLiteral("Csavar"), QStringLiteral("Lap")}));
    EXPECT_FALSE(f.Kivalaszt->isVisible());

    // A component equal to the product is refused and the edit stays open.
    pickItem(200);
    f.editor().Ujtetel();
    f.BeepuloValasztas();
    f.DBEdit_mennyiseg->setText(QStringLiteral("1"));
    // The message has to be scripted before the save, because the box is answered while the save
    // is still running.
    m_boxes.expect(QStringLiteral("Az egymásba ágyazott beépülésnek nincs értelme!"));
    platform::ui::runAction([&] { f.editor().Rogzites(); });
    EXPECT_TRUE(f.editor().isEditing());
    // Gives up the edit that the refusal left open, so that the next Ujtetel starts from a closed
    // editor.
    f.editor().Visszavonas();

    // A new component line is written and audited.
    pickItem(103);
    f.editor().Ujtetel();
    f.BeepuloValasztas();
    f.DBEdit_mennyiseg->setText(QStringLiteral("5"));
    f.editor().Rogzites();
    EXPECT_FALSE(f.editor().isEditing());
    // Festék with 5 goes ahead of Láb with 4, so the new line is first in the grid.
    EXPECT_EQ(column(f.DBGridMAIN->model(), 0).first(), QStringLiteral("Festék"));
    // The newest log row of this operation is the one just written. The 31 characters compared end
    // after the "Fe" of Festék, so the rest of the text, where the details follow, is left open.
    EXPECT_EQ(one(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'GYÁRTÁS SZÜKSÉGLET' ORDER BY kod DESC LIMIT 1")).left(31),
              QStringLiteral("Új tétel rögzítve: Asztal <- Fe"));
    // Taken out by hand: with Festék still in the bill, Asztal would have four lines where the
    // other tests count on three.
    mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM gyartas WHERE kesztermek = 200 AND beepulo = 103"));

    // A product of the wrong type is refused; the product stays.
    pickItem(100);
    m_boxes.expect(QStringLiteral("Csak félkész vagy késztermék besorolású tétel választható!"));
    f.TermekValasztas();
    EXPECT_EQ(f.KeszTermekKod, 200);
    // 201 is of an allowed type, so the form changes over and its grid is filled from the other
    // bill, which has two lines.
    pickItem(201);
    f.TermekValasztas();
    EXPECT_EQ(column(f.DBGridMAIN->model(), 0), (QStringList{QStringLiteral("Láb"), QStringLiteral("Festék")}));
    f.close();
}

TEST_F(ProductionWindow, BillOfMaterialsRights)
{
    // Only two of the three rights are withdrawn. Edit keeps the 1 from SetUp, which shows that
    // each right is read from its own column.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET torzs_jog_szuksg_i = 0, torzs_jog_szuksg_d = 0"));
    planning::production::TGyartasForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.editor().hasRight(master::Right::Insert));
    EXPECT_TRUE(f.editor().hasRight(master::Right::Edit));
    EXPECT_FALSE(f.editor().hasRight(master::Right::Delete));
    f.close();
}

TEST_F(ProductionWindow, RunFromTheSheet)
{
    stockUp();
    // Material comes from warehouse 1, the work is done in 4 and the finished goods go to 2. The
    // last column opens the source warehouse for change on the sheet; the target has no such
    // permission here and stays disabled.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET gyartas_anyag_raktar = 1, gyartas_keszaru_raktar = 2, "
                                         "gyartas_uzem_raktar = 4, gyartas_felhasznalas_mozgasnem = 8, "
                                         "gyartas_keszletrevetel_mozgasnem = 60, gyartas_raktarakkozott_mozgasnem = 61, "
                                         "gyartas_anyag_raktar_mezo_modosithato = 1"));
    planning::production::TGyartas_inditasForm f(dm());
    bool ablak = false;
    // Takes the place of the requirement window: it assigns the units itself and accepts only if
    // ellenoriz has nothing to report, which is an empty optional. The flag tells whether the run
    // got as far as asking.
    f.szuksegletAblak = [&](GyartasSzukseglet& sz) {
        ablak = true;
        sz.Egyed_feltoltes();
        return !sz.ellenoriz().has_value();
    };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.gyarto_raktar_kod->currentText(), QStringLiteral("Üzem"));
    EXPECT_TRUE(f.forras_raktar_kod->isEnabled());
    EXPECT_FALSE(f.cel_Raktar_kod->isEnabled());
    // Nothing on the sheet.
    m_boxes.expect(QStringLiteral("Legalább egy tétel szükséges a gyártási lapon!"));
    f.InditasExecute();
    // The empty sheet is refused before the requirement step, so the callback has not been
    // reached.
    EXPECT_FALSE(ablak);
    // A product of the wrong type is refused.
    pickItem(100);
    m_boxes.expect(QStringLiteral("A kiválasztott tétel nem kész- vagy félkésztermék típusú."));
    f.UjtetelExecute();
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    pickItem(200);
    f.UjtetelExecute();
    ASSERT_EQ(f.DBGrid1->rowCount(), 1);
    // A quantity of nothing keeps the old one.
    m_boxes.expect(QStringLiteral("A mennyiség mező nem maradhat üresen!"));
    // Column 4 is the quantity, and writing the cell sets off the check at once. "0,4" gets the
    // same message as an empty field, and the line keeps the 1 it started with.
    f.DBGrid1->item(0, 4)->setText(QStringLiteral("0,4"));
    EXPECT_EQ(f.lap().sorok.first().mennyiseg, Decimal(1));
    f.DBGrid1->item(0, 4)->setText(QStringLiteral("2"));
    f.InditasExecute();
    EXPECT_TRUE(ablak);
    EXPECT_EQ(headers(), 7);  // 3 receipts of stock, 4 of the run
    // A successful run clears the sheet. After a failed one the line stays, as the progress test
    // below shows.
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    // The 2 finished pieces lie in warehouse 2, the one set above for finished goods.
    EXPECT_EQ(stock(200, 2), Decimal(2));
    f.close();
}

TEST_F(ProductionWindow, ListAndRevocation)
{
    stockUp();
    // The run is made directly with the production classes and without the sheet window, so this
    // test depends only on the list form.
    GyartasLap l = lap({termek(200, 1)});
    GyartasSzukseglet sz(dm(), mainConnectionOf(dm()));
    explode(l, sz);
    const GyartasEredmeny e = GyartasInditas(dm()).futtat(l, sz);
    // The rest needs a production number, so there is no point in going on without a successful
    // run.
    ASSERT_TRUE(e.sikeres);
    planning::production::Tgyartas_listaForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.DBGridMAIN->rowCount(), 1);
    EXPECT_EQ(f.DBGridMAIN->item(0, 0)->text(), e.gyartasiszam);
    // One row for each line of Asztal's bill.
    EXPECT_EQ(f.DBGridTetel->rowCount(), 3);
    EXPECT_TRUE(f.visszavonas->isEnabled());
    // "Mégsem" changes nothing.
    m_boxes.expectChoice(GyartasLista::kerdes(e.gyartasiszam), QStringLiteral("Mégsem"));
    f.visszavonasExecute();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozo_bizonylat_kod <> 0")), 0);
    m_boxes.expectChoice(GyartasLista::kerdes(e.gyartasiszam), QStringLiteral("Visszavonás"));
    m_boxes.expect(QStringLiteral("A visszavonás megtörtént."));
    f.visszavonasExecute();
    // The run wrote four documents, and each of them now carries the code of the document that
    // cancels it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE sztornozo_bizonylat_kod <> 0")), 4);
    f.FrissitExecute();
    ASSERT_EQ(f.DBGridMAIN->rowCount(), 1);
    // A revoked run is not removed from the list: its row stays, struck out, and cannot be revoked
    // a second time.
    EXPECT_TRUE(f.DBGridMAIN->item(0, 1)->font().strikeOut());
    EXPECT_FALSE(f.visszavonas->isEnabled());
    f.close();
}

TEST_F(ProductionWindow, RequirementListNeedsAWarehouseAndMarksShortStock)
{
    receipt(100, 5, 1000);
    planning::production::TGyartas_szukseglet_listaForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The quantity to be made means something only for a chosen product, so the field opens with
    // setTermek below.
    EXPECT_FALSE(f.RxSpinEdit_gyart->isEnabled());
    m_boxes.expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    f.NyomtatasExecute();
    // The warehouse is found by its code, not by its place in the box.
    f.Edit_raktar_kod->setCurrentIndex(f.Edit_raktar_kod->findData(1));
    f.setTermek(200);
    EXPECT_TRUE(f.RxSpinEdit_gyart->isEnabled());
    // With a product chosen, the filter by component is closed.
    EXPECT_FALSE(f.Edit_beepulo_kod->isEnabled());
    f.RxSpinEdit_gyart->setValue(5);
    f.NyomtatasExecute();
    ASSERT_EQ(f.Lista->rowCount(), 3);
    // Lap: 5 needed, 5 free: black; Csavar: none in stock: red.
    EXPECT_EQ(f.Lista->item(0, 1)->text(), QStringLiteral("Lap"));
    // The edge of the rule: 5 tables need 5 x 1 = 5 Lap and exactly 5 were received, which does
    // not yet count as short.
    EXPECT_EQ(f.Lista->item(0, 6)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(f.Lista->item(1, 7)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.Lista->item(1, 6)->foreground().color(), QColor(Qt::red));
    f.close();
}

TEST_F(ProductionWindow, OperationsOfTheProductKeptByTheNavigator)
{
    planning::production::TGyartasForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.DBGrid_muvelet->model()->rowCount(), 0);
    EXPECT_FALSE(f.DBNavigator_muvelet_Post->isEnabled());

    // Two operations, each after the last; the list shows the last first.
    // (Typed keys are plain letters: the test's key map has no accents.)
    for (const QString& nev : {QStringLiteral("Vagas"), QStringLiteral("Festes")}) {
        QTest::mouseClick(f.DBNavigator_muvelet_Insert, Qt::LeftButton);
        ASSERT_TRUE(f.muveletek().isEditing());
        // An open edit swaps the buttons: Post becomes available and Insert is closed until the
        // edit is saved or given up.
        EXPECT_TRUE(f.DBNavigator_muvelet_Post->isEnabled());
        EXPECT_FALSE(f.DBNavigator_muvelet_Insert->isEnabled());
        QTest::keyClicks(f.DBEdit_muvelet_nev, nev);
        QTest::mouseClick(f.DBNavigator_muvelet_Post, Qt::LeftButton);
        EXPECT_FALSE(f.muveletek().isEditing());
    }
    // string_agg sorts by sorrend_id itself, so the text does not depend on how the rows are
    // stored. The order numbers were never typed: the form gave 1 to the first operation and 2 to
    // the second.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(nev || '=' || sorrend_id, ',' ORDER BY sorrend_id) FROM gyartas_muvelet "
                                 "WHERE kesztermek = 200")),
              QStringLiteral("Vagas=1,Festes=2"));
    EXPECT_EQ(column(f.DBGrid_muvelet->model(), 0), (QStringList{QStringLiteral("Festes"), QStringLiteral("Vagas")}));
    // Operations are logged under the same name as the bill's own lines and are told apart by
    // "művelet:" in the text. The 39 characters end with the first letter of the name.
    EXPECT_EQ(one(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'GYÁRTÁS SZÜKSÉGLET' ORDER BY kod DESC LIMIT 1"))
                  .left(39),
              QStringLiteral("Új tétel rögzítve: Asztal <- művelet: F"));

    // A name is required; the edit stays open until given up.
    QTest::mouseClick(f.DBNavigator_muvelet_Insert, Qt::LeftButton);
    m_boxes.expect(QStringLiteral("A művelet neve nem maradhat üresen!"));
    QTest::mouseClick(f.DBNavigator_muvelet_Post, Qt::LeftButton);
    EXPECT_TRUE(f.muveletek().isEditing());
    QTest::mouseClick(f.DBNavigator_muvelet_Cancel, Qt::LeftButton);
    EXPECT_FALSE(f.muveletek().isEditing());

    // The order is changed in place: "Vagas" goes last.
    f.DBGrid_muvelet->setCurrentIndex(f.DBGrid_muvelet->model()->index(1, 0));
    ASSERT_EQ(f.DBEdit_muvelet_nev->text(), QStringLiteral("Vagas"));
    // The old number is selected so that the key replaces it; otherwise the 3 would be added to
    // the 1. Typing alone opens the edit, with no button pressed before it.
    f.DBEdit_muvelet_sorrend->selectAll();
    QTest::keyClicks(f.DBEdit_muvelet_sorrend, QStringLiteral("3"));
    QTest::mouseClick(f.DBNavigator_muvelet_Post, Qt::LeftButton);
    // Reading the list again puts it in the new order: "Vagas" with 3 now stands above "Festes"
    // with 2.
    f.muveletek().Frissit();
    EXPECT_EQ(column(f.DBGrid_muvelet->model(), 0), (QStringList{QStringLiteral("Vagas"), QStringLiteral("Festes")}));

    // Another product shows its own (none).
    pickItem(201);
    f.TermekValasztas();
    EXPECT_EQ(f.DBGrid_muvelet->model()->rowCount(), 0);
    // Going back to 200 reads its two operations again, which shows that the change of product
    // only hid them.
    pickItem(200);
    f.TermekValasztas();
    ASSERT_EQ(f.DBGrid_muvelet->model()->rowCount(), 2);

    // Deleting asks; No keeps the row, Yes deletes it and logs it.
    f.DBGrid_muvelet->setCurrentIndex(f.DBGrid_muvelet->model()->index(0, 0));
    m_boxes.expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::No);
    QTest::mouseClick(f.DBNavigator_muvelet_Delete, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM gyartas_muvelet")), 2);
    m_boxes.expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    QTest::mouseClick(f.DBNavigator_muvelet_Delete, Qt::LeftButton);
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(nev, ',') FROM gyartas_muvelet")), QStringLiteral("Festes"));
    EXPECT_TRUE(one(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'GYÁRTÁS SZÜKSÉGLET' ORDER BY kod DESC LIMIT 1"))
                    .startsWith(QStringLiteral("Törölve: Asztal <- művelet: Vagas")));
    f.close();
    // Other checks read this table without a filter on the product, so a row left here would show
    // up in them.
    mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM gyartas_muvelet"));
}

TEST_F(ProductionWindow, OperationsNeedTheBillOfMaterialsRights)
{
    // The operation is written with SQL because the form, without rights, would not let it be
    // added.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO gyartas_muvelet (kesztermek, nev, sorrend_id) VALUES (200, 'Vágás', 1)"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET torzs_jog_szuksg_i = 0, torzs_jog_szuksg_e = 0, "
                                         "torzs_jog_szuksg_d = 0"));
    planning::production::TGyartasForm f(dm());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.DBGrid_muvelet->model()->rowCount(), 1);
    // The rights are checked when something is tried, not by greying the button, so the click goes
    // through and is answered with the message.
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    QTest::mouseClick(f.DBNavigator_muvelet_Insert, Qt::LeftButton);
    EXPECT_FALSE(f.muveletek().isEditing());
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    // Typing into the field is another way to open an edit and has to be refused as well. One key
    // is sent for the one message expected.
    QTest::keyClicks(f.DBEdit_muvelet_nev, QStringLiteral("x"));
    EXPECT_FALSE(f.muveletek().isEditing());
    // The refusal comes in place of the question whether the row may be deleted.
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    QTest::mouseClick(f.DBNavigator_muvelet_Delete, Qt::LeftButton);
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(nev, ',') FROM gyartas_muvelet")), QStringLiteral("Vágás"));
    f.close();
    mainConnectionOf(dm()).exec(QStringLiteral("DELETE FROM gyartas_muvelet"));
}

TEST_F(ProductionWindow, TheRunShowsItsProgressPerDocumentAndHidesItAfter)
{
    stockUp();
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET gyartas_anyag_raktar = 1, gyartas_keszaru_raktar = 2, "
                                         "gyartas_uzem_raktar = 4, gyartas_felhasznalas_mozgasnem = 8, "
                                         "gyartas_keszletrevetel_mozgasnem = 60, gyartas_raktarakkozott_mozgasnem = 61"));
    planning::production::TGyartas_inditasForm f(dm());
    // Accepts without calling ellenoriz; what matters here is the moment, after the requirement is
    // worked out and before the first document is written.
    f.szuksegletAblak = [&](GyartasSzukseglet& sz) {
        sz.Egyed_feltoltes();
        // Nothing of the run shows yet.
        EXPECT_FALSE(Progress_Form().isVisible());
        return true;
    };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The headings under which the bar moved while the window was up.
    QStringList headings;
    // The progress window is shared and outlives this test, while the function keeps a reference
    // to the local list. Only EXPECT checks stand between here and the disconnect: an ASSERT would
    // leave the test early with the connection still in place.
    const QMetaObject::Connection moves =
        QObject::connect(Progress_Form().ProgressBar, &QProgressBar::valueChanged, [&headings](int) {
            const QString h = Progress_Form().Heading();
            // Several moves under one heading are noted once, so the list shows the order of the
            // documents and not the number of steps. Moves while the window is hidden are left
            // out.
            if (Progress_Form().isVisible() && (headings.isEmpty() || headings.last() != h)) headings << h;
        });
    pickItem(200);
    f.UjtetelExecute();
    f.InditasExecute();
    EXPECT_EQ(headers(), 7);
    // One heading for each of the four documents, in the order they are written: material to the
    // workshop, use, taking into stock, finished goods to their warehouse.
    EXPECT_EQ(headings, (QStringList{kFejlecAnyagMozgatas, kFejlecFelhasznalas, kFejlecKeszletrevetel, kFejlecKeszaruMozgatas}))
        << headings.join(u'|').toStdString();
    // The last document's one line went through.
    EXPECT_EQ(Progress_Form().Count(), 1);
    EXPECT_EQ(Progress_Form().Position(), 1);
    EXPECT_FALSE(Progress_Form().isVisible());

    // A run that fails at its first document hides the window too.
    headings.clear();
    pickItem(200);
    f.UjtetelExecute();
    // 50 tables would need 200 Láb, more than the stock holds, so the first movement of material
    // already fails.
    f.DBGrid1->item(0, 4)->setText(QStringLiteral("50"));
    // Only a part of the message is compared, since the full text says more than these words.
    m_boxes.expect(QStringLiteral("termék nem elérhető"), DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Contains);
    f.InditasExecute();
    // Still 3 receipts and 4 documents: the failed run has left no document behind.
    EXPECT_EQ(headers(), 7);
    EXPECT_EQ(headings, QStringList{kFejlecAnyagMozgatas});
    EXPECT_FALSE(Progress_Form().isVisible());
    QObject::disconnect(moves);
    EXPECT_EQ(f.DBGrid1->rowCount(), 1);
    // The line of the failed run is still on the sheet, so closing asks first, and Yes lets the
    // window go.
    m_boxes.expect(QStringLiteral("Nem rögzített gyártásilap van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    f.close();
}

TEST_F(ProductionWindow, RequirementListPrintsReportNinetyNineGroupedByProduct)
{
    receipt(100, 5, 1000);
    receipt(101, 3, 250);
    int number = -1;
    QString mode, subtitle, filter;
    QStringList groups, names, needs, summary;
    QList<QColor> colours;
    // Stands in for the printing of the list: it takes the request and reads the finished layout,
    // so the checks see the texts and colours as they would be on paper.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        mode = r.reportMode;
        subtitle = r.report->control(QStringLiteral("QRLabel_alcim"))->caption;
        filter = r.report->control(QStringLiteral("QRLabel_szuro"))->caption;
        const platform::report::Document d = r.report->layout();
        for (const platform::report::Page& p : d.pages)
            for (const platform::report::PageItem& i : p.items) {
                if (i.band == QLatin1String("QRGroup_termek")) groups << i.text;
                if (i.control == QLatin1String("QRDBText_b_nev")) names << i.text;
                if (i.control == QLatin1String("QRDBText_sz_mennyiseg")) {
                    // Text and colour come from the same item and are added together, so the same
                    // index in both lists means the same line.
                    needs << i.text;
                    colours << i.color;
                }
                if (i.band == QLatin1String("SummaryBand1")) summary << i.text;
            }
    });
    planning::production::TGyartas_szukseglet_listaForm f(dm(), mainConnectionOf(dm()));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.Edit_raktar_kod->setCurrentIndex(f.Edit_raktar_kod->findData(1));
    // Button 1 is the second one, counted from 0, which is why the subtitle speaks of order 2.
    f.RadioGroup_sorrend->button(1)->setChecked(true);
    // Every bill: Asztal's three lines, Szék's two.
    f.NyomtatasExecute();
    EXPECT_EQ(number, 99);
    EXPECT_EQ(mode, QStringLiteral("Normal"));
    EXPECT_EQ(subtitle, QStringLiteral("/ A lista 2. sor sorrendben készült /"));
    EXPECT_TRUE(filter.contains(QStringLiteral("Beépülő forrás raktára:: Anyagraktár"))) << filter.toStdString();
    // No product is chosen, so the requirement is worked out for a single piece of each.
    EXPECT_TRUE(filter.contains(QStringLiteral("Gyártandó mennyiség: 1,00"))) << filter.toStdString();
    EXPECT_TRUE(filter.contains(QStringLiteral("Kész- / Félkésztermék: "))) << filter.toStdString();
    ASSERT_EQ(groups.size(), 2) << groups.join(u'|').toStdString();
    EXPECT_TRUE(groups.at(0).startsWith(QStringLiteral("Asztal"))) << groups.at(0).toStdString();
    EXPECT_TRUE(groups.at(1).startsWith(QStringLiteral("Szék"))) << groups.at(1).toStdString();
    EXPECT_EQ(summary, QStringList{QStringLiteral("sor: 5")});

    // Four tables: Lap 4 of 5 black, Láb 16 of 3 red, Csavar 8 of none red.
    f.setTermek(200);
    f.RxSpinEdit_gyart->setValue(4);
    // The runner adds to these lists, so the lines of the first print have to go before the
    // second. The number, mode and filter are simply overwritten.
    names.clear();
    needs.clear();
    colours.clear();
    groups.clear();
    f.NyomtatasExecute();
    master::setListReportRunner({});
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(groups.size(), 1);
    // Looked up by the component's name, so the checks hold in whatever order the lines are
    // printed.
    QHash<QString, QPair<QString, QColor>> by;
    for (int i = 0; i < names.size(); ++i) by.insert(names.at(i), {needs.at(i), colours.at(i)});
    EXPECT_EQ(by.value(QStringLiteral("Lap")).first, QStringLiteral("4,00"));
    EXPECT_EQ(by.value(QStringLiteral("Lap")).second, QColor(Qt::black));
    EXPECT_EQ(by.value(QStringLiteral("Láb")).first, QStringLiteral("16,00"));
    EXPECT_EQ(by.value(QStringLiteral("Láb")).second, QColor(Qt::red));
    EXPECT_EQ(by.value(QStringLiteral("Csavar")).second, QColor(Qt::red));
    EXPECT_TRUE(filter.contains(QStringLiteral("Kész- / Félkésztermék: Asztal"))) << filter.toStdString();
    EXPECT_TRUE(filter.contains(QStringLiteral("Gyártandó mennyiség: 4,00"))) << filter.toStdString();
    f.close();
}

TEST_F(ProductionWindow, UnitRegisterByWarehouseAndByLineWithItsPick)
{
    // The two units make up the received quantity: 2 + 3 = 5.
    const int fej = receipt(102, 5, 10, 1, {{QStringLiteral("CS-1"), Decimal(2)}, {QStringLiteral("CS-2"), Decimal(3)}});
    // count() returns the single number of any query; here it is the code of the receipt's only
    // line, not a count.
    const int rm = count(QStringLiteral("SELECT kod FROM raktar_mozgas WHERE fej_kod = $1"), {fej});
    planning::shelves::TTetel_egyed_nyilvantartoForm f(dm());
    // The item and the place are set before show(), which fills the grid from them.
    f.TetelKod = 102;
    f.RaktarKod = 1;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.Edit_hely->text(), QStringLiteral("Raktár: Anyagraktár"));
    EXPECT_EQ(f.DBGrid1->rowCount(), 2);
    EXPECT_EQ(f.keres().rendezes, QStringLiteral("muszak"));
    EXPECT_FALSE(f.Kivalaszt->isVisible());
    // Enter without pick mode does nothing.
    f.DBGrid1->setFocus();
    QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Kivalasztott.kod, -1);
    // Closing clears the item, so the same form can be used again, but what it is to show must be
    // set anew.
    f.reject();
    EXPECT_EQ(f.TetelKod, 0);

    f.TetelKod = 102;
    // With the code of a movement line given, the heading names the document instead of the
    // warehouse.
    f.RmKod = rm;
    f.KivalasztoMod = true;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.Edit_hely->text().startsWith(QStringLiteral("Bizonylat: ")));
    ASSERT_EQ(f.DBGrid1->rowCount(), 2);
    // The second row is chosen on purpose: a pick that took the first row regardless would fail
    // the last check.
    f.DBGrid1->setCurrentCell(1, 0);
    // Read from the grid before Enter closes the window, so the test need not assume which of the
    // two units stands in this row.
    const QString azonosito = f.DBGrid1->item(1, 0)->text();
    f.DBGrid1->setFocus();
    QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Kivalasztott.egyedi_azonosito, azonosito);
}

} // namespace
} // namespace productiontest
