// The main documents window offscreen: what each kind shows, what a row
// enables, the work-sheet date range, the operations bound by action name,
// sorting by a title click and refreshing from the filters.

#include <memory>

#include <gtest/gtest.h>

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/sql_helpers.h"
#include "data/ini_funct_settings.h"
#include "data/windows/kereses_form.h"
#include "data/pick_contract.h"
#include "data/dm_connection.h"
#include "documents/registers/fo_bizonylatok_form.h"
#include "documents/registers/fo_bizonylatok_listazas.h"
#include "documents/registers/bizonylat_muveletek.h"
#include "importexport/window/export_ablak_form.h"
#include "shell/window_registry.h"
#include "shell/wire_importexport.h"
#include "support/modal_window.h"
#include "platform/widgets/dataset_model.h"
#include "support/dialog_script.h"
#include "support/grid_titles.h"
#include "support/document_headers.h"
#include "support/firm_fixture.h"

using namespace documents::registers;

namespace {

// The box text expected when an action is triggered with no operation registered under its name;
// m_boxes matches it in ActionsRunTheirRegisteredOperation.
const QString kNotice = QStringLiteral("Ez a funkció ebben a változatban még nem érhető el.");

// Fixture for the documents window. The database is opened once for the suite, while each test
// gets a freshly built form. Tests insert their headers first and then call show(), because
// opening the window is what fills the list; after that they drive the form with keys, clicks or
// triggered actions and compare the listed codes and the state of the widgets.
class DocumentsWindow : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite() { openDatabase("documents_window"); }

    // Puts back whatever another test may have changed: the superuser flag, the exclusive
    // warehouse, project handling and the document headers. The rows outlive a test and the tests
    // reuse codes such as 1 and 2, so the headers have to go before new ones are inserted. The
    // form is built last, over the reset settings.
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        IniFunct::MainTable.UserSuperuser = 0;
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 0 WHERE userid = 'admin'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET projektkezeles = 0"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM bizonylatszoveg_fej"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
        m_form = std::make_unique<TFoBizonylatok_Form>(dm());
    }
    // Closes a window still open before destroying it, so its closing steps run on a live form.
    // The two operations are unregistered because their handlers may hold references to locals of
    // the finished test. An expected box that never appeared becomes a failure here, so a test
    // that calls m_boxes.expect() needs no check of its own.
    void TearDown() override
    {
        if (m_form->isVisible()) m_form->reject();
        m_form.reset();
        for (const char* a : {"BizonylatSztorno", "BizonylatJavitas"}) RegisterFoBizonylatMuvelet(QLatin1String(a), {});
        for (const QString& text : m_boxes.unanswered()) ADD_FAILURE() << "no box came for \"" << text.toStdString() << '"';
    }

    // A header issued today.
    static void doc(int kod, int fajta, const QString& extra = {}, const QString& nev = QStringLiteral("Vevő"))
    {
        testsupport::insertDocumentHeader(dm(), kod, fajta, QStringLiteral("current_date"), extra, nev);
    }

    // The kind must be set before the window opens, since opening applies it to the panels, the
    // actions and the list. Processing events lets queued work finish before the test looks at the
    // result.
    void show(int fajta)
    {
        m_form->Fajta = fajta;
        m_form->show();
        QCoreApplication::processEvents();
    }
    // Moves the dataset cursor to the header with this code. The assertion leaves only this
    // helper, so after a failed locate the calling test still goes on, with whatever row was
    // current.
    void selectRow(int kod)
    {
        ASSERT_TRUE(m_form->lista().raktar_mozgas_fej_ZQuery.locate(QStringLiteral("kod"), kod));
        QCoreApplication::processEvents();
    }
    // The codes come in list order, so comparing them checks the filter and the sorting together.
    QList<int> listed() { return m_form->lista().kodok(); }
    // Looks a name up as an action, then as a menu item, then as a panel. A name found nowhere is
    // reported as a failure, so a misspelt entry in a list of hidden names cannot pass as hidden.
    // Panels are asked isHidden() because isVisible() would also depend on their parents.
    bool shown(const QString& name)
    {
        if (QAction* a = m_form->action(name)) return a->isVisible();
        if (QAction* a = m_form->menuItem(name)) return a->isVisible();
        QWidget* p = m_form->panel(name);
        EXPECT_NE(p, nullptr) << name.toStdString();
        return p && !p->isHidden();
    }
    // An action takes precedence over a menu item of the same name. A name that is neither yields
    // false without a failure, unlike in shown().
    bool enabled(const QString& name)
    {
        QAction* a = m_form->action(name) ? m_form->action(name) : m_form->menuItem(name);
        return a && a->isEnabled();
    }
    // Clicks the main grid's title of a field.
    void clickTitle(const QString& field)
    {
        auto* model = static_cast<platform::ui::DatasetModel*>(m_form->DBGridMAIN->model());
        const int col = model->columnOf(field);
        ASSERT_GE(col, 0) << field.toStdString();
        QHeaderView* h = m_form->DBGridMAIN->horizontalHeader();
        // Brings the column into view before its position is read, since a section scrolled out of
        // the viewport could not be clicked. The events are processed first so that the header has
        // followed the scroll.
        m_form->DBGridMAIN->scrollTo(model->index(0, col));
        QCoreApplication::processEvents();
        // Aims at the middle of the section, away from its edges, where a press can start a resize
        // instead of a title click.
        const QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }

    std::unique_ptr<TFoBizonylatok_Form> m_form;
};

TEST_F(DocumentsWindow, VisibilityPerKind)
{
    // One kind of document with the names that must be visible and those that must be hidden when
    // the window opens for it.
    struct Case { int fajta; QStringList shown; QStringList hidden; };
    const Case cases[] = {
        {5, {"Panel_kor", "Jovairoszamla", "Helyesbitoszamla", "RaktarbizonylatNezet", "Panel_mozgasnem",
             "RadioButton_telj", "BizonylatSztorno", "UjraNyomtatas", "MPL_cimke_keszites", "szigoruszamadasu_jel"},
         {"BizMegjMod", "Panel_proforma", "Torolve", "BizFord", "KomissioFordito", "Panel_munkalap", "Panel_statusz",
          "SzallitoSzamlazasa", "Panel_projekt", "ElolegszamlaBeszamitott"}},
        {9, {"Panel_proforma", "Torolve", "BizFord", "CheckBox_forditottak", "BizMegjMod"},
         {"RaktarbizonylatNezet", "Panel_mozgasnem", "Panel_forras_raktar", "Panel_cel_raktar", "Panel_kor",
          "Jovairoszamla"}},
        {25, {"Panel_munkalap", "Panel_munkalap_statusz", "Atveteli_elismerveny_nyomtatas", "MunkalapAdatlap",
              "Panel_projekt"},
         {"BizMegjMod", "Panel_proforma", "ArajanlatAdatlap"}},
        {101, {"Panel_komissio", "KomissioFordito"}, {"RaktarbizonylatNezet", "Panel_munkalap"}},
        {10, {"Panel_statusz", "ArajanlatAdatlap", "BizFord"}, {"AtveteliJegyAdatlap", "Panel_mozgasnem"}},
        {17, {"Panel_statusz", "AtveteliJegyAdatlap"}, {"ArajanlatAdatlap"}},
        {4, {"SzallitoSzamlazasa", "Panel_kor"}, {"Jovairoszamla"}},
        {3, {"RadioButton_kelte"}, {"RadioButton_telj", "RadioButton_fiz"}},
        {16, {"Jovairoszamla"}, {"ElolegszamlaBeszamitott"}},
    };
    // All kinds run through the same form, so a kind must also show again what the previous one
    // hid. Panel_kor, for example, is visible for 5, hidden for 9 and visible again for 4.
    for (const Case& c : cases) {
        show(c.fajta);
        for (const QString& n : c.shown) {
            // Radio buttons are found by object name instead of through shown().
            // RaktarbizonylatNezet also begins with R, so it is the full prefix that decides.
            const bool v = n.startsWith(u'R') && n.startsWith(QStringLiteral("RadioButton"))
                               ? !m_form->findChild<QWidget*>(n)->isHidden()
                               : shown(n);
            EXPECT_TRUE(v) << c.fajta << ' ' << n.toStdString();
        }
        for (const QString& n : c.hidden) {
            const bool v = n.startsWith(QStringLiteral("RadioButton")) ? !m_form->findChild<QWidget*>(n)->isHidden()
                                                                       : shown(n);
            EXPECT_FALSE(v) << c.fajta << ' ' << n.toStdString();
        }
        m_form->reject();
    }
    // The advance-offset item is for a superuser; project handling shows the
    // project panel and, for kind 13, the project move.
    IniFunct::MainTable.UserSuperuser = 1;
    // The form was built while both settings were 0, and kind 16 has just been checked with the
    // advance-offset item hidden. The expectations below therefore hold only if the window reads
    // the settings again each time it opens.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET projektkezeles = 1"));
    show(16);
    EXPECT_TRUE(shown(QStringLiteral("ElolegszamlaBeszamitott")));
    EXPECT_TRUE(shown(QStringLiteral("Panel_projekt")));
    m_form->reject();
    show(13);
    EXPECT_TRUE(shown(QStringLiteral("ProjektUjrasorolas")));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Projekt felhasználás bizonylatai"));
}

TEST_F(DocumentsWindow, TheReprintHasAToolbarButtonBesideTheStorno)
{
    show(5);
    QStringList names;
    for (const QAction* a : m_form->ActionToolBar1->actions()) names << a->objectName();
    const qsizetype storno = names.indexOf(QStringLiteral("BizonylatSztorno"));
    ASSERT_GE(storno, 0) << names.join(u' ').toStdString();
    EXPECT_EQ(names.value(storno + 1), QStringLiteral("UjraNyomtatas")) << names.join(u' ').toStdString();
    // The button must be the very same QAction that is found by name, so that enabling and
    // triggering are shared between the toolbar and the rest of the window.
    EXPECT_EQ(m_form->ActionToolBar1->actions().at(storno + 1), m_form->action(QStringLiteral("UjraNyomtatas")));
    m_form->reject();
}

TEST_F(DocumentsWindow, EnablingFollowsTheSelectedRow)
{
    show(5);
    EXPECT_TRUE(listed().isEmpty());
    // With an empty list there is no current row, so the actions that work on a document must be
    // off.
    for (const char* a : {"Listazas", "BizFord", "BizonylatSztorno", "UjraNyomtatas", "BizonylatMasolas"})
        EXPECT_FALSE(enabled(QLatin1String(a))) << a;
    m_form->reject();

    // Each header differs in the column that decides an action. Row 1 has a
    // raktar_mozgas_bizonylat, which enables RaktarbizonylatNezet; row 2 has none, and its
    // sztornozo_bizonylat_kod turns BizonylatSztorno off. Code 3 is never inserted: the filled
    // column is enough. Rows 6 and 7 each carry a different reason for SzallitoSzamlazasa to be
    // off, while the plain row 5 has it on.
    doc(1, 5, QStringLiteral("raktar_mozgas_bizonylat = 'R1'"));
    doc(2, 5, QStringLiteral("sztornozo_bizonylat_kod = 3"));
    doc(5, 4);
    doc(6, 4, QStringLiteral("c_userid = 'imported'"));
    doc(7, 4, QStringLiteral("sztornozott_bizonylat_kod = 5"));
    doc(8, 105, QStringLiteral("raktar_mozgas_bizonylat = 'K8'"));
    // A header of kind 5 whose source kind is 105 is also listed when the window opens for 105,
    // where the cases below select it. There it enables FobizonylatNezet and disables
    // KomissioFordito, the reverse of row 8, which is itself of kind 105.
    doc(9, 5, QStringLiteral("forras_bizonylat_fajta = 105"));
    struct Case { int fajta; int kod; QStringList on; QStringList off; };
    const Case cases[] = {
        {5, 1, {"Listazas", "BizonylatSztorno", "RaktarbizonylatNezet", "FobizonylatNezet", "Jovairoszamla"},
         {"KomissioFordito", "Komissio", "SzallitoSzamlazasa"}},
        {5, 2, {"UjraNyomtatas", "BoritekNyomtatas"}, {"BizonylatSztorno", "RaktarbizonylatNezet"}},
        {4, 5, {"SzallitoSzamlazasa"}, {}},
        {4, 6, {"BizonylatSztorno"}, {"SzallitoSzamlazasa"}},
        {4, 7, {}, {"SzallitoSzamlazasa"}},
        {105, 8, {"KomissioFordito", "Komissio", "RaktarbizonylatNezet"}, {"FobizonylatNezet"}},
        {105, 9, {"Komissio", "FobizonylatNezet"}, {"KomissioFordito"}},
    };
    for (const Case& c : cases) {
        show(c.fajta);
        selectRow(c.kod);
        for (const QString& a : c.on) EXPECT_TRUE(enabled(a)) << c.kod << ' ' << a.toStdString();
        for (const QString& a : c.off) EXPECT_FALSE(enabled(a)) << c.kod << ' ' << a.toStdString();
        m_form->reject();
    }
    // The deleted mark is ticked from the row whenever the grid menu opens.
    doc(20, 9, QStringLiteral("torolve = 1"));
    show(9);
    // The box for deleted documents is ticked and the list refreshed before row 20 is located,
    // because the row has to be in the list to be selected.
    m_form->CheckBox_torolt->setChecked(true);
    m_form->Frissit();
    selectRow(20);
    // Emitting the signal runs the menu's update without opening a popup, which would wait for
    // input.
    Q_EMIT m_form->PopupActionBar1->aboutToShow();
    EXPECT_TRUE(m_form->menuItem(QStringLiteral("Torolve"))->isChecked());
}

TEST_F(DocumentsWindow, WorkSheetRangeIsRestoredOnClose)
{
    const QDate d1(2023, 2, 1), d2(2023, 2, 28);
    // The dates are set before the window opens, because opening for kind 25 replaces them with
    // the last 60 days and closing has to give these values back.
    m_form->DateTimePicker1->setDate(d1);
    m_form->DateTimePicker2->setDate(d2);
    show(25);
    const QDate ma = QDate::currentDate();
    EXPECT_EQ(m_form->DateTimePicker1->date(), ma.addDays(-60));
    EXPECT_EQ(m_form->DateTimePicker2->date(), ma);
    EXPECT_TRUE(m_form->CheckBox_sztorno->isChecked());
    m_form->reject();
    EXPECT_EQ(m_form->DateTimePicker1->date(), d1);
    EXPECT_EQ(m_form->DateTimePicker2->date(), d2);
    // Other kinds keep the user's range.
    show(5);
    EXPECT_EQ(m_form->DateTimePicker1->date(), d1);
    EXPECT_FALSE(m_form->CheckBox_sztorno->isChecked());
}

TEST_F(DocumentsWindow, ActionsRunTheirRegisteredOperation)
{
    doc(1, 5, {}, QStringLiteral("Első"));
    doc(2, 5, {}, QStringLiteral("Második"));
    FoBizonylatKornyezet got;
    int runs = 0;
    // The handler writes to locals of this test by reference; TearDown unregisters the name before
    // another test could run it.
    RegisterFoBizonylatMuvelet(QStringLiteral("BizonylatJavitas"), [&](FoBizonylatKornyezet& env) {
        ++runs;
        // The copy lets the plain fields be checked after the operation has returned. The fej
        // accessor is called while the operation runs and is dropped from the copy.
        got = env;
        got.fej = {};
        EXPECT_EQ(env.fej(QStringLiteral("nev")).toString(), QStringLiteral("Első"));
        // The operation sees the whole list, newest first, and not only the selected document.
        EXPECT_EQ(env.listaKodok(), (QList<int>{2, 1}));
    });
    show(5);
    selectRow(1);
    m_form->DBGridMAIN->setFocus();
    // The shortcut is sent to the focused grid, so this covers the way from the key to the
    // operation registered under the action's name.
    QTest::keyClick(m_form->DBGridMAIN, Qt::Key_J, Qt::ControlModifier);
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(got.Fajta, 5);
    EXPECT_EQ(got.kod, 1);
    EXPECT_EQ(got.dm, &dm());
    EXPECT_EQ(got.parent, m_form.get());

    // The refresh an operation asks for keeps the row.
    RegisterFoBizonylatMuvelet(QStringLiteral("BizonylatSztorno"), [](FoBizonylatKornyezet& env) {
        // The handler changes the row in the database behind the window's back, so only the
        // refresh can bring the change in. Document 2 stands first in the list; kod() still being
        // 1 afterwards shows that the row was found again and not reset to the top. The new
        // sztornozo_bizonylat_kod then disables the action.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = 99 WHERE kod = $1"),
                       {qlonglong(env.kod)});
        env.frissit();
    });
    m_form->action(QStringLiteral("BizonylatSztorno"))->trigger();
    EXPECT_EQ(m_form->lista().kod(), 1);
    EXPECT_FALSE(enabled(QStringLiteral("BizonylatSztorno")));

    // Without a registered operation the action says so.
    m_boxes.expect(kNotice);
    m_form->menuItem(QStringLiteral("ElolegszamlaBeszamitott"))->trigger();
}

TEST_F(DocumentsWindow, TheLinesExportOpensTheExportWindowOnTheSelectedDocumentsLines)
{
    dmsql::ExecSQL(mainConnectionOf(dm()),
                   QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, "
                                  "mennyisegi_egyseg) VALUES (300, 'Csavar', 1, 1, 1, 1) ON CONFLICT DO NOTHING"));
    doc(1, 5, {}, QStringLiteral("Első"));
    doc(2, 5, {}, QStringLiteral("Második"));
    // One line goes to document 1 and two to document 2. A count of 2 thus tells the selected
    // document's lines from the other document's single line and from all three together.
    for (const int fej : {1, 2, 2})
        dmsql::ExecSQL(mainConnectionOf(dm()),
                       QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mee_kod, afakulcs) "
                                      "VALUES ($1, 300, 1, 1, 1)"),
                       {fej});
    shell::wireImportExport(shell::Windows());
    RegisterFoBizonylatMuvelet(QStringLiteral("Export"), Export);
    // TearDown does not undo this wiring: it clears only the storno and correction operations. The
    // guard removes the export operation, both runners and the registry's windows, even when an
    // assertion ends the test early.
    const auto undo = qScopeGuard([] {
        RegisterFoBizonylatMuvelet(QStringLiteral("Export"), {});
        master::setExportRunner({});
        master::setImportRunner({});
        shell::Windows().DestroyWindows();
    });
    show(5);
    selectRow(2);
    QString statement;
    // Stays -1 if the export window never opens or its grid has no model, which keeps those cases
    // apart from an empty result.
    int rows = -1;
    // Has to be set up before the action is triggered, since trigger() does not return until the
    // modal window is closed. The callback works inside that window: it reads the statement, runs
    // it and counts the rows.
    testsupport::onNextModal<TForm_export_ablak>([&](TForm_export_ablak& w) {
        statement = w.Memo_lekerdezes->toPlainText();
        QTest::mouseClick(w.Execute_table, Qt::LeftButton);
        rows = w.DBGrid_tabla->model() ? w.DBGrid_tabla->model()->rowCount() : -1;
    });
    m_form->action(QStringLiteral("Export"))->trigger();
    EXPECT_TRUE(statement.contains(QStringLiteral("a.fej_kod = :kod"))) << statement.toStdString();
    EXPECT_EQ(rows, 2) << "the two lines of the selected document";
}

TEST_F(DocumentsWindow, TitleClickSortsAndTurns)
{
    doc(1, 5, {}, QStringLiteral("Csaba"));
    doc(2, 5, {}, QStringLiteral("Ábel"));
    doc(3, 5, {}, QStringLiteral("Cukor"));
    doc(4, 5, {}, QStringLiteral("abel"));
    show(5);
    EXPECT_EQ(listed(), (QList<int>{4, 3, 2, 1})); // by number, newest first
    clickTitle(QStringLiteral("nev"));
    EXPECT_EQ(m_form->RendezoMezo, QStringLiteral("nev"));
    // The first click sorts downwards: Csaba, Cukor, Ábel, abel. Csaba comes before Cukor here
    // because Hungarian treats cs as a letter of its own after c, so upwards it follows every
    // plain c. The second click turns the order into abel, Ábel, Cukor, Csaba, that is 4, 2, 3, 1.
    EXPECT_EQ(listed(), (QList<int>{1, 3, 2, 4}));
    clickTitle(QStringLiteral("nev"));
    EXPECT_EQ(listed(), (QList<int>{4, 2, 3, 1}));
    // A calculated column keeps the order.
    clickTitle(QStringLiteral("bizonylat_fajta_nev"));
    // The direction must not turn either: the order is still the one left by the second click on
    // the name.
    EXPECT_EQ(m_form->RendezoMezo, QStringLiteral("nev"));
    EXPECT_EQ(listed(), (QList<int>{4, 2, 3, 1}));
}

TEST_F(DocumentsWindow, FiltersMarkStaleAndEnterRefreshes)
{
    doc(1, 5, QStringLiteral("megjegyzes = '50% előleg'"));
    doc(2, 5, QStringLiteral("megjegyzes = '500 db'"));
    show(5);
    EXPECT_FALSE(m_form->Elavult());
    m_form->Edit_megjegyzes->setFocus();
    // The percent sign has to be matched literally. As an SQL wildcard, 50% would also find "500
    // db" and both documents would stay listed.
    QTest::keyClicks(m_form->Edit_megjegyzes, QStringLiteral("50%"));
    EXPECT_TRUE(m_form->Elavult());
    // Typing only marks the list stale; the old rows remain until Enter refreshes them.
    EXPECT_EQ(listed().size(), 2);
    QTest::keyClick(m_form->Edit_megjegyzes, Qt::Key_Return);
    EXPECT_FALSE(m_form->Elavult());
    EXPECT_EQ(listed(), QList<int>{1});
    // Enter in an edit must refresh and not act as the dialog's default button, which could close
    // the window.
    EXPECT_TRUE(m_form->isVisible());
    // A number search moves the pickers to its year.
    m_form->Edit_megjegyzes->clear();
    m_form->Edit_bizonylatszam->setText(QStringLiteral("1"));
    m_form->SpinEdit_ev->setValue(2021);
    QTest::keyClick(m_form->Edit_bizonylatszam, Qt::Key_Return);
    EXPECT_EQ(m_form->DateTimePicker1->date(), QDate(2021, 1, 1));
    EXPECT_EQ(m_form->DateTimePicker2->date(), QDate(2021, 12, 31));
    // Clearing the filters empties the edits and refreshes.
    m_form->SpeedButton_torles->click();
    EXPECT_TRUE(m_form->Edit_bizonylatszam->text().isEmpty());
    EXPECT_FALSE(m_form->Elavult());
}

TEST_F(DocumentsWindow, MovementTypeAndExclusiveWarehouse)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
                                                    "(1, 'Központi', 1, 1), (2, 'Bolt', 1, 1), (3, 'Telep', 1, 1) ON CONFLICT DO NOTHING"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO mozgasnem (kod, lang_0000040e, tipus, forras_raktar, cel_raktar) VALUES "
                                                    "(51, 'Bevét', 1, 1, 2), (52, 'Kiadás', 2, 1, 2), (53, 'Átadás', 3, 1, 2) "
                                                    "ON CONFLICT DO NOTHING"));
    QString next;
    // Stands in for the movement type picker and returns whatever code next holds at that moment,
    // so one function serves every case. It also checks the type filter the window passes along.
    app::services().picker<pick::MozgasnemPicker>() = std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& req) {
        EXPECT_EQ(req.presets.value(QStringLiteral("TipusSzuro")).toInt(), -1);
        return pick::PickResult{next, {}};
    });
    doc(1, 5, QStringLiteral("forras_raktar_kod = 1"));
    doc(2, 5, QStringLiteral("forras_raktar_kod = 3"));
    show(5);
    // Every movement type is stored with source 1 and target 2, but its tipus decides which of
    // them count. Type 1 (code 51) fills only the target, type 2 (52) only the source and type 3
    // (53) both. The button of an unused side is disabled and its code becomes 0.
    struct Case { const char* kod; int forras; int cel; bool forrasGomb; bool celGomb; };
    for (const Case& c : {Case{"51", 0, 2, false, true}, Case{"52", 1, 0, true, false}, Case{"53", 1, 2, true, true}}) {
        next = QLatin1String(c.kod);
        QTest::keyClick(m_form->Edit_mozgasnem, Qt::Key_F2);
        EXPECT_EQ(m_form->ForrasRaktarKod, c.forras) << c.kod;
        EXPECT_EQ(m_form->CelRaktarKod, c.cel) << c.kod;
        EXPECT_EQ(m_form->SpeedButton_forras_raktar->isEnabled(), c.forrasGomb) << c.kod;
        EXPECT_EQ(m_form->SpeedButton_cel_raktar->isEnabled(), c.celGomb) << c.kod;
        EXPECT_TRUE(m_form->Elavult());
    }
    // The last case was 53, so the source is warehouse 1 and its name has been looked up.
    EXPECT_EQ(m_form->Edit_forras_raktar->text(), QStringLiteral("Központi"));
    QTest::keyClick(m_form->Edit_mozgasnem, Qt::Key_Delete);
    EXPECT_EQ(m_form->MozgasnemKod, 0);
    EXPECT_TRUE(m_form->SpeedButton_forras_raktar->isEnabled());
    m_form->reject();

    // A user bound to warehouse 3 sees its documents only, and a movement
    // type's warehouses give way to it.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 3 WHERE userid = 'admin'"));
    // The filter fields are set to 0 while the window is closed, so the warehouse found after
    // opening can only come from the user's setting.
    m_form->MozgasnemKod = 0;
    m_form->ForrasRaktarKod = m_form->CelRaktarKod = 0;
    show(5);
    EXPECT_EQ(m_form->ForrasRaktarKod, 3);
    EXPECT_EQ(m_form->Edit_forras_raktar->text(), QStringLiteral("Telep"));
    EXPECT_FALSE(m_form->SpeedButton_forras_raktar->isEnabled());
    EXPECT_FALSE(m_form->SpeedButton_cel_raktar->isEnabled());
    // Document 2 was issued from warehouse 3; document 1, from warehouse 1, drops out.
    EXPECT_EQ(listed(), QList<int>{2});
    next = QStringLiteral("53");
    QTest::keyClick(m_form->Edit_mozgasnem, Qt::Key_F2);
    // Movement type 53 gave warehouses 1 and 2 earlier; for this user both sides become 3 and stay
    // locked.
    EXPECT_EQ(m_form->ForrasRaktarKod, 3);
    EXPECT_EQ(m_form->CelRaktarKod, 3);
    EXPECT_FALSE(m_form->SpeedButton_forras_raktar->isEnabled());
    // Clearing the filters gives the user's warehouse back.
    m_form->SzuresTorlese();
    EXPECT_EQ(m_form->ForrasRaktarKod, 3);
    EXPECT_EQ(m_form->MozgasnemKod, 0);
    // The picker refers to the local next and lives in the shared services, so it is removed
    // before the test returns.
    app::services().picker<pick::MozgasnemPicker>() = nullptr;
}

TEST_F(DocumentsWindow, PartnerWindowsFilter)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim) "
                                                    "VALUES (77, 'Partner Kft', 1, 1, '1111', 'Budapest', 'Fő u. 1') ON CONFLICT DO NOTHING"));
    doc(1, 5, QStringLiteral("partner_kod = 77"));
    doc(2, 5);
    // Set before opening, the partner code acts as a ready filter: the window looks up the name
    // and lists only that partner's documents.
    m_form->PartnerKod = 77;
    show(5);
    EXPECT_EQ(m_form->Edit_partner->text(), QStringLiteral("Partner Kft"));
    EXPECT_EQ(listed(), QList<int>{1});
    // Delete empties the partner filter, and Enter then refreshes the list to both documents.
    QTest::keyClick(m_form->Edit_partner, Qt::Key_Delete);
    EXPECT_EQ(m_form->PartnerKod, 0);
    QTest::keyClick(m_form->Edit_partner, Qt::Key_Return);
    EXPECT_EQ(listed().size(), 2);
}

TEST_F(DocumentsWindow, AFailingOpenLeavesTheListEmptyAndSaysWhy)
{
    doc(1, 5);
    // The list query reads this table, so renaming it makes the open fail with a database error
    // that names it. The box is matched on that name alone, because the rest of the wording
    // belongs to the server.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("ALTER TABLE penzeszkoz_iktato RENAME TO penzeszkoz_iktato_el"));
    m_boxes.expect(QStringLiteral("penzeszkoz_iktato"), platform::ui::DialogButton::Ok,
                   platform::ui::ScriptedDialogService::Match::Contains);
    show(5);
    // The name is restored straight after the failed open, since later refreshes and the other
    // tests use the same database.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("ALTER TABLE penzeszkoz_iktato_el RENAME TO penzeszkoz_iktato"));
    // A failed open must leave nothing half loaded: the query is inactive, the grid has no rows
    // and the row actions are off.
    EXPECT_FALSE(m_form->lista().raktar_mozgas_fej_ZQuery.isActive());
    EXPECT_EQ(m_form->DBGridMAIN->model()->rowCount(), 0);
    EXPECT_FALSE(enabled(QStringLiteral("Listazas")));
    // The next refresh lists again.
    m_form->action(QStringLiteral("Frissit"))->trigger();
    EXPECT_EQ(listed(), QList<int>{1});
}

TEST_F(DocumentsWindow, TypingOnTheListSearchesTheSortColumn)
{
    doc(1, 5, {}, QStringLiteral("Csaba"));
    doc(2, 5, {}, QStringLiteral("Cukor"));
    doc(3, 5, {}, QStringLiteral("Ábel"));
    show(5);
    m_form->Rendez(QStringLiteral("nev"));
    QString opened;
    // The timer is queued before the key is sent because the search form runs modally inside the
    // key press. It fires in that form's event loop, notes the text the form opened with, replaces
    // it and accepts.
    QTimer::singleShot(0, [&opened] {
        TKeresesForm& f = KeresesForm();
        opened = f.Edit_kereses->text();
        f.Edit_kereses->setText(QStringLiteral("cu"));
        f.accept();
    });
    m_form->DBGridMAIN->setFocus();
    QTest::keyClicks(m_form->DBGridMAIN, QStringLiteral("C"));
    EXPECT_EQ(opened, QStringLiteral("C"));
    // Typing "cu" finds Cukor, document 2, so the search ignores case and passes over Csaba.
    EXPECT_EQ(m_form->lista().kod(), 2);
    // recNo() counts from 1 and grid rows from 0; the check ties the grid's current row to the
    // dataset's.
    EXPECT_EQ(m_form->DBGridMAIN->currentIndex().row(), m_form->lista().raktar_mozgas_fej_ZQuery.recNo() - 1);
}

TEST_F(DocumentsWindow, GridsShowHungarianTitlesAndFiltersReadHungarianDatesUnderTheCLocale)
{
    // A default-built QLocale copies the current default, which is put back at the end of the
    // test.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    // The form made in SetUp was built under the earlier default locale, and widgets take their
    // locale when they are created. It is rebuilt so that the whole window comes up under the C
    // locale.
    m_form.reset();
    m_form = std::make_unique<TFoBizonylatok_Form>(dm());
    doc(1, 5);
    show(5);
    for (QTableView* grid : {m_form->DBGridMAIN, m_form->DBGridTetel}) {
        auto* model = static_cast<platform::ui::DatasetModel*>(grid->model());
        EXPECT_GT(testsupport::expectHungarianTitles(*model), 3) << grid->objectName().toStdString();
    }
    m_form->DateTimePicker1->setDate(QDate(2026, 12, 14));
    EXPECT_EQ(m_form->DateTimePicker1->text(), QStringLiteral("2026.12.14."));
    EXPECT_EQ(m_form->DateTimePicker2->displayFormat(), QStringLiteral("yyyy.MM.dd."));
    QLocale::setDefault(before);
}

} // namespace

TEST_F(DocumentsWindow, ListPrintTakesTheFilterLineAndAStaleListIsRefreshedFirst)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim) "
                                                    "VALUES (77, 'Partner Kft', 1, 1, '1111', 'Budapest', 'Fő u. 1') ON CONFLICT DO NOTHING"));
    doc(1, 5, QStringLiteral("partner_kod = 77, megjegyzes = 'sürgős'"));
    doc(2, 5);
    m_form->PartnerKod = 77;
    show(5);
    const QDate ma = QDate::currentDate();
    // Changing the dates and the remark without a refresh leaves the list stale. The new range,
    // from 40 days ago to tomorrow, still holds the documents issued today.
    m_form->DateTimePicker1->setDate(ma.addDays(-40));
    m_form->DateTimePicker2->setDate(ma.addDays(1));
    m_form->Edit_megjegyzes->setText(QStringLiteral("sürgős"));
    ASSERT_TRUE(m_form->Elavult());

    QList<int> printed;
    ListazasKiegeszites kieg;
    // By the time the operation runs, the window must have refreshed, so it sees the list for the
    // filters as they stand now. The filter line is fetched in here, while the environment is
    // valid, and compared afterwards.
    RegisterFoBizonylatMuvelet(QStringLiteral("Listazas"), [&](FoBizonylatKornyezet& env) {
        printed = env.listaKodok();
        // What the list report reads: the window's own, through the operation's environment.
        ASSERT_TRUE(env.listazasKiegeszites);
        kieg = env.listazasKiegeszites();
        env.ugras(2); // not listed: stays put
    });
    m_form->action(QStringLiteral("Listazas"))->trigger();
    // TearDown does not clear this name, and the handler refers to locals of this test, so it is
    // unregistered at once.
    RegisterFoBizonylatMuvelet(QStringLiteral("Listazas"), {});
    EXPECT_FALSE(m_form->Elavult());
    EXPECT_EQ(printed, QList<int>{1});
    const auto nap = [](const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); };
    // The filter line joins the filters in use with "  *  " in a fixed order: date range, partner,
    // remark and finally the bracketed choice of documents.
    EXPECT_EQ(kieg.szuro, QStringLiteral("Szűrő:Bizonylat kelte: ") + nap(ma.addDays(-40)) + QStringLiteral(" - ")
                              + nap(ma.addDays(1))
                              + QStringLiteral("  *  Partner: Partner Kft  *  Megjegyzés: sürgős  *  [Minden bizonylat]"));
    // No title was clicked, so the report is given the window's starting sort field.
    EXPECT_EQ(kieg.rendezes, QStringLiteral("bizonylatszam"));
    EXPECT_EQ(m_form->lista().kod(), 1);
}
