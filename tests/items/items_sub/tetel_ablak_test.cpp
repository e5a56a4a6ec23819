// The item window's record look-ups, the memo editor, the further fields of
// "Egyéb" and "Webbolt", and the sub-record tabs following the item.

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "items/tetel_ablakok.h"
#include "items/tetel_alrekord_fulek.h"
#include "items/tetel_form.h"
#include "items/tetel_form_valaszto.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"
#include "support/modal_window.h"
#include "items/items_tetel/tetel_fixture.h"

using items::TTetelForm;

namespace {

// Opens the item window on the item Alma for each test. The form is built after the rights are
// set, and the tests work on the row that SetUp located.
class TetelAblakTest : public TetelFixture {
protected:
    void SetUp() override
    {
        TetelFixture::SetUp();
        for (const char* op : {"i", "e", "d"}) setRight(QString::fromLatin1(op), 1);
        alma = item(QStringLiteral("Alma"));
        form = std::make_unique<TTetelForm>(dm());
        form->resize(1000, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(form->torzs().TetelZQuery().locate(QStringLiteral("kod"), alma));
    }
    void TearDown() override
    {
        // The hooks sit in one shared object that outlives the test, and several of them capture
        // locals of the test body by reference. Clearing them here keeps a later test from calling
        // into a finished one.
        items::tetelAblakok() = {};
        form.reset();
        TetelFixture::TearDown();
    }
    // Reads the current row of the form's own query, so it shows an edit before it is saved. Tests
    // that care about the stored value use scalar() after Rogzites().
    QString field(const char* name) const
    {
        return form->torzs().TetelZQuery().fieldByName(QString::fromLatin1(name)).asString();
    }
    // A missing button ends only this helper, not the test that called it; the failure is still
    // recorded under the button's name.
    void click(const char* button)
    {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    int alma = 0;
    std::unique_ptr<TTetelForm> form;
};

// Each button is pressed twice, first with a window that returns an empty text and then with one
// that returns a value. An empty answer means no choice, so the field must keep what it had.
TEST_F(TetelAblakTest, LookUpButtonsStoreWhatTheirWindowReturns)
{
    const QString afa = scalar("SELECT max(kod) FROM afa_kulcs WHERE kod <> 0");
    const QString partner = scalar("INSERT INTO partner (nev, partner_tipus) VALUES ('Szállító Kft', 2) RETURNING kod");
    exec("INSERT INTO besorolasok (besorolas, leiras, tipus) VALUES ('8471', 'Gépek', 'T')");
    struct Case {
        const char* button;
        // A pointer to member names the hook that the button is expected to call, so one loop can
        // replace a different hook in each round.
        items::TetelAblakok::Pick items::TetelAblakok::* slot;
        const char* field;
        QString value;
    };
    // Two buttons share the afaKulcs hook and return the same code. They differ in the field they
    // fill, so both fields are compared.
    const Case cases[] = {{"Button_afa_kulcs", &items::TetelAblakok::afaKulcs, "afa_kulcs", afa},
                          {"Button_tetel_azonosito", &items::TetelAblakok::besorolas, "tetel_azonosito_kod", "8471"},
                          {"Button_beszallito", &items::TetelAblakok::partner, "jellemzo_beszallito", partner},
                          {"Button_fokonyviszam", &items::TetelAblakok::fokonyviSzam, "kapcsolt_fokonyviszam", "466"},
                          {"Button_kompenzacio", &items::TetelAblakok::afaKulcs, "kompenzacio_mezogazd", afa}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const QString elotte = field(c.field);
        // Closed without a choice: nothing changes.
        items::tetelAblakok().*c.slot = [](const QString&) { return QString(); };
        click(c.button);
        EXPECT_EQ(field(c.field), elotte);
        QString kapott = QStringLiteral("-");
        items::tetelAblakok().*c.slot = [&kapott, &c](const QString& kod) {
            kapott = kod;
            return c.value;
        };
        click(c.button);
        EXPECT_EQ(field(c.field), c.value);
        EXPECT_TRUE(form->editor().isEditing());
    }
    // One save posts the five picks together; the rounds before it changed only the row being
    // edited.
    form->torzs().Rogzites();
    EXPECT_EQ(scalar("SELECT afa_kulcs || '|' || tetel_azonosito_kod || '|' || jellemzo_beszallito || '|' || "
                     "kapcsolt_fokonyviszam || '|' || kompenzacio_mezogazd FROM tetel WHERE kod = $1",
                     {alma}),
              afa + "|8471|" + partner + "|466|" + afa);
}

// Del is pressed in three fields: the supplier goes to 0, the ledger account becomes empty, and
// the categories return to the rows marked ures = 1.
TEST_F(TetelAblakTest, DelEmptiesTheCodedFieldsAndPutsTheCategoriesBackToTheirPlaceholders)
{
    const QString partner = scalar("INSERT INTO partner (nev, partner_tipus) VALUES ('Szállító Kft', 2) RETURNING kod");
    // The placeholder codes in fajta_kod order, joined by a bar, which is the shape concat_ws
    // gives to fajta1 to fajta6 in the final query.
    const QString ures = scalar("SELECT string_agg(kod::text, '|' ORDER BY fajta_kod) FROM tetel_fajtak WHERE ures = 1");
    // An ordinary category placed in fajta1, so that there is something to put back.
    const QString fajta = scalar("INSERT INTO tetel_fajtak (fajta_kod, lang_0000040e) VALUES (1, 'Gyümölcs') RETURNING kod");
    exec("UPDATE tetel SET jellemzo_beszallito = $2, kapcsolt_fokonyviszam = '466', fajta1 = $3 WHERE kod = $1",
         {alma, partner.toInt(), fajta.toInt()});
    // The row was changed in the database behind the form's back, so the form has to read it
    // again. The item is then located anew, because the test relies on the current row.
    form->torzs().RefreshData(false);
    ASSERT_TRUE(form->torzs().TetelZQuery().locate(QStringLiteral("kod"), alma));
    form->PageControl1->setCurrentWidget(form->TabSheet_egyeb);
    // Del is pressed in the third category field while the changed category is the first. The test
    // passes only if one key press resets the whole set.
    for (const char* name : {"DBEdit_beszallito", "DBEdit_fokonyviszam", "DBEdit_fajta3"}) {
        auto* e = form->TabSheet_egyeb->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(e) << name;
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Delete);
    }
    // Any other field keeps Del for its text.
    auto* garancia = form->TabSheet_egyeb->findChild<QLineEdit*>(QStringLiteral("DBEdit_garancia"));
    ASSERT_TRUE(garancia);
    EXPECT_TRUE(garancia->property("tetelTorolhetoMezo").toString().isEmpty());
    EXPECT_TRUE(form->editor().isEditing());
    form->torzs().Rogzites();
    // The account is wrapped in coalesce because one null would make the whole joined text null.
    // With supplier 0 and an empty account the text begins with 0 and two bars, followed by the
    // placeholder codes.
    EXPECT_EQ(scalar("SELECT jellemzo_beszallito || '|' || coalesce(kapcsolt_fokonyviszam, '') || '|' || "
                     "concat_ws('|', fajta1, fajta2, fajta3, fajta4, fajta5, fajta6) FROM tetel WHERE kod = $1",
                     {alma}),
              QStringLiteral("0||") + ures);
}

TEST_F(TetelAblakTest, MemoDoubleClickReplacesTheTextInEditMode)
{
    exec("UPDATE tetel SET megjegyzes = 'régi' WHERE kod = $1", {alma});
    form->torzs().RefreshData(false);
    ASSERT_TRUE(form->torzs().TetelZQuery().locate(QStringLiteral("kod"), alma));
    QString felirat, kapott;
    bool ok = false;
    items::tetelAblakok().memo = [&](const QString& caption, QString& text) {
        felirat = caption;
        kapott = text;
        text = QStringLiteral("új sor\nmásodik");
        return ok;
    };
    form->PageControl1->setCurrentWidget(form->TabSheet_megjegyzes);
    auto* memo = form->findChild<QPlainTextEdit*>(QStringLiteral("DBMemo_megjegyzes"));
    ASSERT_TRUE(memo);
    // A QPlainTextEdit receives its mouse events on the viewport, so the double click is sent
    // there and not to the memo itself.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(felirat, QStringLiteral("Tétel megjegyzés"));
    EXPECT_EQ(kapott, QStringLiteral("régi"));
    EXPECT_FALSE(form->editor().isEditing()); // cancelled: nothing changes
    ok = true;
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    EXPECT_TRUE(form->editor().isEditing());
    EXPECT_EQ(field("megjegyzes"), QStringLiteral("új sor\nmásodik"));
}

// Each of the four buttons opens the language sheet for its own text. The round checks the
// Hungarian text shown, types an English one and looks for it in the column of that language.
TEST_F(TetelAblakTest, NameWebTextNoteAndClauseEachOpenInEveryLanguage)
{
    exec("UPDATE tetel SET leiras = 'Ropogós', megjegyzes = 'Hűtve', zaradek_lang_0000040e = 'Garancia' WHERE kod = $1",
         {alma});
    form->torzs().RefreshData(false);
    ASSERT_TRUE(form->torzs().TetelZQuery().locate(QStringLiteral("kod"), alma));
    const struct {
        QToolButton* button;
        QWidget* tab;
        const char* hungarian;
        const char* english;
        const char* typed;
    } cases[] = {{form->SpeedButton_nev, form->TabSheet_adatok, "Alma", "lang_00000409", "Apple"},
                 {form->SpeedButton_leiras, form->TabSheet_webleiras, "Ropogós", "leiras_lang_00000409", "Crisp"},
                 {form->SpeedButton_megjegyzes, form->TabSheet_megjegyzes, "Hűtve", "megjegyzes_lang_00000409", "Chilled"},
                 {form->SpeedButton_zaradek, form->TabSheet1, "Garancia", "zaradek_lang_00000409", "Warranty"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        ASSERT_TRUE(c.button);
        // The button lies on this tab, which has to be the current one before the button can be
        // clicked as a user would.
        form->PageControl1->setCurrentWidget(c.tab);
        QString title, hungarian;
        // Set up before the click, because the click opens a modal sheet and comes back only once
        // the sheet has closed.
        testsupport::onNextModal<TTobbNyelvuAdatlapForm>([&](TTobbNyelvuAdatlapForm& sheet) {
            title = sheet.Label_cim->text();
            hungarian = sheet.DataField[0]->text();
            QTest::keyClicks(sheet.DataField[1], QString::fromUtf8(c.typed));
            QTest::mouseClick(sheet.findChild<QPushButton*>("Button_Rogzites"), Qt::LeftButton);
        });
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(title, form->windowTitle());
        EXPECT_EQ(hungarian, QString::fromUtf8(c.hungarian));
        // The sheet stores its texts by itself: the item never enters edit mode, and the new text
        // is in the table without a call to Rogzites().
        EXPECT_FALSE(form->editor().isEditing());
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM tetel WHERE kod = $1").arg(QLatin1String(c.english)), {alma}),
                  QString::fromUtf8(c.typed));
    }
    // The linked-item picker keeps its note and web text in Hungarian only.
    items::TTetelForm_ picker(dm());
    // The picker is never shown, so isVisible() would be false for every button. isHidden() tells
    // apart a button that was hidden explicitly from one that merely waits for its window.
    EXPECT_TRUE(picker.SpeedButton_megjegyzes->isHidden());
    EXPECT_TRUE(picker.SpeedButton_leiras->isHidden());
    EXPECT_FALSE(picker.SpeedButton_nev->isHidden());
}

TEST_F(TetelAblakTest, FurtherFieldsOfTheTabsArePosted)
{
    form->PageControl1->setCurrentWidget(form->TabSheet_webleiras);
    // Replaces the content of a field by keyboard. selectAll() matters because the keys would
    // otherwise be added to the text already there. The field's tab has to be current first, since
    // a widget that is not visible does not take the focus at once.
    auto type = [this](const char* name, const QString& text) {
        auto* e = form->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(e) << name;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    };
    type("DBEdit_webbolt_nev", QStringLiteral("Alma webbolt"));
    form->PageControl1->setCurrentWidget(form->TabSheet_egyeb);
    type("DBEdit_garancia", QStringLiteral("24"));
    type("DBEdit_besorolas", QStringLiteral("B-1"));
    type("DBEdit_csomagolasi_egyseg", QStringLiteral("6|12"));
    form->torzs().Rogzites();
    // The packaging units contain a bar themselves, so the last two parts of the expected text, 6
    // and 12, are a single column.
    EXPECT_EQ(scalar("SELECT webbolt_nev || '|' || garancia || '|' || besorolas || '|' || csomagolasi_egyseg "
                     "FROM tetel WHERE kod = $1",
                     {alma}),
              QStringLiteral("Alma webbolt|24|B-1|6|12"));
}

TEST_F(TetelAblakTest, SubRecordTabFollowsTheCurrentItem)
{
    const int korte = item(QStringLiteral("Körte"));
    // One row for Alma and two for Körte, so the record count alone tells whose rows the tab
    // holds.
    exec("INSERT INTO tetel_termekdij (tetel_kod, termekdij_kod) VALUES ($1, 'A'), ($2, 'B'), ($2, 'C')", {alma, korte});
    form->torzs().RefreshData(false);
    ASSERT_TRUE(form->torzs().TetelZQuery().locate(QStringLiteral("kod"), alma));
    items::TetelAlrekord& dij = form->Alrekordok->alrekord(items::AlrekordFajta::Termekdij);
    EXPECT_FALSE(dij.query().isActive()); // opened only when seen
    // Showing the tab opens its query for the item that is current at that moment.
    form->PageControl1->setCurrentWidget(form->TabSheet_termekdij);
    EXPECT_EQ(dij.tetelKod(), alma);
    EXPECT_EQ(dij.query().recordCount(), 1);
    // The tab stays in front while the item changes, so its rows must be read again without a
    // change of tab.
    ASSERT_TRUE(form->torzs().TetelZQuery().locate(QStringLiteral("kod"), korte));
    EXPECT_EQ(dij.tetelKod(), korte);
    EXPECT_EQ(dij.query().recordCount(), 2);
}

} // namespace

namespace {

// The key's button and the colour of its field follow forditottan_adozhat of the current item.
TEST_F(TetelAblakTest, ReverseChargeKeyOnlyForItemsThatMayBeSoldSo)
{
    const int forditott = item(QStringLiteral("Fordított"));
    exec("UPDATE tetel SET forditottan_adozhat = 1 WHERE kod = $1", {forditott});
    form->torzs().RefreshData(false);
    form->PageControl1->setCurrentWidget(form->TabSheet_egyeb);
    auto* gomb = form->findChild<QPushButton*>(QStringLiteral("Button_forditottado_kulcs"));
    auto* mezo = form->findChild<QLineEdit*>(QStringLiteral("DBEdit_forditottado_kulcs"));
    ASSERT_TRUE(gomb && mezo);
    struct Case {
        int kod;
        bool enabled;
        QColor colour;
    };
    // The permitted item comes first, so the second round also shows that moving on takes the
    // permission back: the button is disabled and the field turns from light yellow to grey.
    for (const Case& c : {Case{forditott, true, QColor(0xFF, 0xFF, 0xBF)}, Case{alma, false, QColor(0xC0, 0xC0, 0xC0)}}) {
        ASSERT_TRUE(form->torzs().TetelZQuery().locate(QStringLiteral("kod"), c.kod));
        EXPECT_EQ(gomb->isEnabled(), c.enabled) << c.kod;
        EXPECT_EQ(mezo->palette().color(QPalette::Base), c.colour) << c.kod;
    }
}

} // namespace
