// The forms' register on screen (offscreen), driven by real key and mouse
// events: the list, the internal codes, a form started from the defaults,
// pages, the order of the variables, the default flag and pick mode.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include "platform/widgets/dataset_model.h"
#include "printing/forms/window/nyomtatvany_edit_form.h"
#include "support/firm_fixture.h"

namespace {

using platform::ui::DialogButton;
using printing::forms::TNyomtatvanyEditForm;

class NyomtatvanyEditFormTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite() { openDatabase("print_forms_edit"); }
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        dm().ZConnection.execScript(QStringLiteral("DELETE FROM doc_fej; DELETE FROM _masterlog"));
        m_belso = form("Belső", "497", 0, 1, 0);
        m_level = form("Levél", "L1", 0, 1, 1);
        m_fejlec = form("Fejléc", "F1", 1, 1, 1);
        m_regi = form("Régi", "R1", 0, 0, 0);
        dm().ZConnection.exec(QStringLiteral("INSERT INTO doc (fej_kod, lap, megjegyzes) VALUES ($1, 1, 'a'), ($1, 2, 'b'), "
                                             "($1, 2, 'c')"),
                              {m_level});
        dm().ZConnection.exec(QStringLiteral("INSERT INTO doc (fej_kod, lap) VALUES ($1, 1)"), {m_fejlec});
        for (int i = 1; i <= 3; ++i)
            dm().ZConnection.exec(QStringLiteral("INSERT INTO doc_var (fej_kod, var_id, var_nev, var_type) "
                                                 "VALUES ($1, $2, $3, 'SZÖVEG')"),
                                  {m_level, i * 10, QStringLiteral("V%1").arg(i)});
        m_form = std::make_unique<TNyomtatvanyEditForm>();
    }
    void TearDown() override
    {
        if (m_form) m_form->hide();
        m_form.reset();
    }
    int form(const char* nev, const char* kod, int fejlec, int hasznalatban, int alap)
    {
        return one(QStringLiteral("INSERT INTO doc_fej (nev, azonosito, fejlec, hasznalatban, alapertelmezett) "
                                  "VALUES ($1, $2, $3, $4, $5) RETURNING kod"),
                   {QString::fromUtf8(nev), QString::fromUtf8(kod), fejlec, hasznalatban, alap})
            .toInt();
    }
    void showForm()
    {
        m_form->resize(900, 700);
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void select(int kod) { ASSERT_TRUE(m_form->editor().query().locate(QStringLiteral("kod"), kod)); }
    QString variables(int fej)
    {
        return one(QStringLiteral("SELECT string_agg(var_nev, ',' ORDER BY var_id) FROM doc_var WHERE fej_kod = $1"), {fej});
    }
    std::unique_ptr<TNyomtatvanyEditForm> m_form;
    int m_belso = 0, m_level = 0, m_fejlec = 0, m_regi = 0;
};

TEST_F(NyomtatvanyEditFormTest, OpensOnEveryFormAndAnInternalFormKeepsItsCode)
{
    showForm();
    EXPECT_EQ(m_form->model()->rowCount(), 4);
    EXPECT_TRUE(m_form->Teszt->isVisible());
    EXPECT_FALSE(m_form->Kivalaszt->isVisible());
    EXPECT_TRUE(m_form->isEditPanelOpen());

    select(m_belso);
    EXPECT_FALSE(m_form->Edit_Kod->isEnabled());
    EXPECT_FALSE(m_form->Check_Alapertelmezett->isEnabled());
    EXPECT_FALSE(m_form->Lapok->widget(2)->isEnabled());
    EXPECT_TRUE(m_form->Edit_Nev->isEnabled());

    // A piece of the internal codes' text counts as internal too.
    select(m_level);
    EXPECT_TRUE(m_form->Edit_Kod->isEnabled());
    EXPECT_EQ(m_form->Oldalak->count(), 3);
    EXPECT_EQ(m_form->Mezok->rowCount(), 3);
    for (const char* kod : {"49", "7,4", "DIJ"}) {
        m_form->Edit_Kod->setFocus();
        m_form->Edit_Kod->selectAll();
        QTest::keyClicks(m_form->Edit_Kod, QString::fromUtf8(kod));
        m_boxes.expect(QStringLiteral("Belső nyomtatványok kódjai nem módosíthatók!"));
        QTest::mouseClick(m_form->RogzitesButton, Qt::LeftButton);
        EXPECT_EQ(one(QStringLiteral("SELECT azonosito FROM doc_fej WHERE kod = $1"), {m_level}), QStringLiteral("L1")) << kod;
        m_form->Visszavonas->trigger();
    }
    // An ordinary code goes through, with its audit row.
    m_form->Edit_Kod->setFocus();
    m_form->Edit_Kod->selectAll();
    QTest::keyClicks(m_form->Edit_Kod, QStringLiteral("L2"));
    QTest::mouseClick(m_form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(one(QStringLiteral("SELECT azonosito FROM doc_fej WHERE kod = $1"), {m_level}), QStringLiteral("L2"));
    EXPECT_EQ(one(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'NYOMTATVANY'")),
              QStringLiteral("Módosítás rögzítve: L2; Levél"));
}

TEST_F(NyomtatvanyEditFormTest, ANewFormStartsFromTheDefaultOrdinaryForms)
{
    showForm();
    m_boxes.expect(QStringLiteral("Az alapértelmezett nyomtatványból szeretne kiindulni a nyomtatvány létrehozásakor?"),
                   DialogButton::Yes);
    m_boxes.expect(QStringLiteral("Nyomtatvány importálása megtörtént."));
    QTest::keyClick(m_form->DBGridMAIN, Qt::Key_Insert);
    const int uj = one(QStringLiteral("SELECT max(kod) FROM doc_fej")).toInt();
    EXPECT_EQ(one(QStringLiteral("SELECT nev || hasznalatban || fejlec_kapcsolodik || fejlec || alapertelmezett "
                                 "FROM doc_fej WHERE kod = $1"), {uj}),
              QStringLiteral("névtelen1100"));
    // The letterhead's page is not copied, nor are the remarks.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(lap || coalesce(nullif(megjegyzes, ''), '-'), ',' ORDER BY lap) FROM doc "
                                 "WHERE fej_kod = $1"), {uj}),
              QStringLiteral("1-,2-,2-"));
    EXPECT_EQ(variables(uj), QStringLiteral("V1,V2,V3"));
    EXPECT_FALSE(m_form->editor().isEditing());
    EXPECT_EQ(m_form->AktualisKod(), uj);
    EXPECT_EQ(m_form->Oldalak->count(), 3);
    EXPECT_EQ(m_form->model()->rowCount(), 5);

    // Answered No: an empty new form waits for its data.
    m_boxes.expect(QStringLiteral("Az alapértelmezett nyomtatványból szeretne kiindulni a nyomtatvány létrehozásakor?"),
                   DialogButton::No);
    QTest::keyClick(m_form->DBGridMAIN, Qt::Key_Insert);
    EXPECT_TRUE(m_form->editor().isInserting());
    EXPECT_EQ(m_form->Edit_Nev->text(), QStringLiteral("névtelen"));
    m_form->Visszavonas->trigger();
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc_fej")), QStringLiteral("5"));
}

TEST_F(NyomtatvanyEditFormTest, PagesVariablesAndTheDefaultFlag)
{
    showForm();
    select(m_level);
    m_form->Lapok->setCurrentIndex(1);
    // Pages 1, 2, 2: the next is 3.
    QTest::mouseClick(m_form->UjOldal, Qt::LeftButton);
    EXPECT_EQ(one(QStringLiteral("SELECT max(lap) || '/' || count(*) FROM doc WHERE fej_kod = $1"), {m_level}),
              QStringLiteral("3/4"));
    EXPECT_EQ(m_form->Oldalak->count(), 4);
    EXPECT_EQ(one(QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = 'NYOMTATVANY'")),
              QStringLiteral("Új tétel rögzítve: L1; Levél; 3"));

    // The first variable has none above; moving it down swaps two positions.
    m_form->Lapok->setCurrentIndex(2);
    m_form->Mezok->setCurrentCell(0, 0);
    EXPECT_FALSE(m_form->MezoFel->isEnabled());
    QTest::mouseClick(m_form->MezoLe, Qt::LeftButton);
    EXPECT_EQ(variables(m_level), QStringLiteral("V2,V1,V3"));
    EXPECT_EQ(one(QStringLiteral("SELECT var_id FROM doc_var WHERE var_nev = 'V1'")), QStringLiteral("20"));
    EXPECT_EQ(m_form->Mezok->currentRow(), 1);
    QTest::mouseClick(m_form->MezoLe, Qt::LeftButton);
    EXPECT_EQ(variables(m_level), QStringLiteral("V2,V3,V1"));
    EXPECT_FALSE(m_form->MezoLe->isEnabled());
    QTest::mouseClick(m_form->MezoFel, Qt::LeftButton);
    EXPECT_EQ(variables(m_level), QStringLiteral("V2,V1,V3"));

    // A second ordinary default clears the first; the letterhead keeps its own.
    select(m_regi);
    m_form->Lapok->setCurrentIndex(0);
    QTest::mouseClick(m_form->Check_Alapertelmezett, Qt::LeftButton, {}, QPoint(6, m_form->Check_Alapertelmezett->height() / 2));
    QTest::mouseClick(m_form->RogzitesButton, Qt::LeftButton);
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(nev, ',' ORDER BY nev) FROM doc_fej WHERE alapertelmezett = 1")),
              QStringLiteral("Fejléc,Régi"));
}

TEST_F(NyomtatvanyEditFormTest, PickModeListsFormsInUseWithoutLetterheads)
{
    int sorok = -1;
    bool tesztLathato = true;
    QTimer::singleShot(0, m_form.get(), [&] {
        sorok = m_form->model()->rowCount();
        tesztLathato = m_form->Teszt->isVisible();
        select(m_level);
        QTest::keyClick(m_form->DBGridMAIN, Qt::Key_Return);
    });
    QTimer::singleShot(5000, m_form.get(), [this] { m_form->hide(); });
    EXPECT_EQ(m_form->Valasztas(), m_level);
    EXPECT_EQ(sorok, 2); // the internal form and "Levél"
    EXPECT_FALSE(tesztLathato);
    EXPECT_EQ(m_form->ValasztottAdatok.value(QStringLiteral("nev")).toString(), QStringLiteral("Levél"));
    EXPECT_EQ(m_form->ValasztottAdatok.value(QStringLiteral("alapertelmezett")).toInt(), 1);
    EXPECT_FALSE(m_form->Valaszt);
    EXPECT_FALSE(m_form->editor().KivalasztoMod);

    // Opened again from the menu, every form is listed.
    showForm();
    EXPECT_EQ(m_form->model()->rowCount(), 4);
}

} // namespace
