// The document languages window: the Hungarian row never listed, languages
// neither added nor deleted, the key code fixed, and the translation of the
// selected language edited beside the Hungarian text.

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "../settings_fixture.h"
#include "data/windows/tobbnyelvu_adatlap_form.h"
#include "masters/fizetesmod_form.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "settings/admin/languages/bizonylat_nyelv.h"
#include "settings/admin/languages/window/bizonylat_nyelv_form.h"

namespace {

// Gives each test the same two text rows in three languages, so row counts and cell texts are
// known in advance. The open helper shows the window and keys reads the listed languages from the
// editor's query.
class Languages : public settingstest::SettingsTest {
protected:
    Languages() : SettingsTest("settings_languages") {}
    void SetUp() override
    {
        SettingsTest::SetUp();
        exec(QStringLiteral("DELETE FROM bizonylat_nyelv"));
        exec(QStringLiteral("INSERT INTO bizonylat_nyelv (kod, order_field, lang_0000040e, lang_00000409, lang_00000407) "
                            "VALUES (1, 10, 'Számla', 'Invoice', 'Rechnung'), (2, 20, 'Vevő', 'Customer', 'Kunde')"));
    }
    void open(TBizonylat_nyelvForm& f)
    {
        f.resize(1000, 700);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // Walks the form's own query, not a copy, and leaves it at the end. Tests have to locate a
    // language again before they look at the translation grid.
    QStringList keys(TBizonylat_nyelvForm& f)
    {
        QStringList out;
        auto& q = f.editor().query();
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QStringLiteral("key_code")).asString();
        return out;
    }
};

TEST_F(Languages, TheHungarianRowIsNeverListedAndTheTranslationFollowsTheLanguage)
{
    TBizonylat_nyelvForm f(dm());
    open(f);
    // sorted by the first column, the key code
    EXPECT_EQ(keys(f), (QStringList{"00000407", "00000409"}));
    f.editor().query().locate(QStringLiteral("key_code"), QStringLiteral("00000409"));
    // Column 0 holds the Hungarian text and column 1 the located language; the rows come in
    // order_field order, so row 1 is kod 2.
    ASSERT_EQ(f.Bizonylat_nyelvGrid->rowCount(), 2);
    EXPECT_EQ(f.Bizonylat_nyelvGrid->item(0, 0)->text(), "Számla");
    EXPECT_EQ(f.Bizonylat_nyelvGrid->item(0, 1)->text(), "Invoice");
    EXPECT_FALSE(f.Bizonylat_nyelvGrid->item(0, 0)->flags() & Qt::ItemIsEditable);
    f.editor().query().locate(QStringLiteral("key_code"), QStringLiteral("00000407"));
    EXPECT_EQ(f.Bizonylat_nyelvGrid->item(1, 1)->text(), "Kunde");
    // Changing the cell stores the translation at once; no save action is triggered before the
    // query below reads it.
    f.Bizonylat_nyelvGrid->item(1, 1)->setText(QStringLiteral("Käufer"));
    // All three languages are read together, to show that only the German column was written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT lang_00000407 || '|' || lang_0000040e || '|' || lang_00000409 "
                                    "FROM bizonylat_nyelv WHERE kod = 2")),
              "Käufer|Vevő|Customer");
    f.reject();
}

TEST_F(Languages, LanguagesAreNeitherAddedNorDeletedEvenWithEveryRight)
{
    TBizonylat_nyelvForm f(dm());
    open(f);
    // Each refusal needs its own expectation, set before the action that raises the box.
    dialogs->expect(settings::atmenetilegLetiltvaText());
    f.Ujtetel->trigger();
    EXPECT_FALSE(f.editor().isInserting());
    dialogs->expect(settings::atmenetilegLetiltvaText());
    f.Torles->trigger();
    // The table holds three languages while the window lists two; the third is the Hungarian one.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM lang_key")), 3);
    f.reject();
}

TEST_F(Languages, ALanguagesAttributesAreSavedButNotItsKeyCode)
{
    TBizonylat_nyelvForm f(dm());
    open(f);
    f.editor().query().locate(QStringLiteral("key_code"), QStringLiteral("00000409"));
    f.FirstField->setFocus();
    // Selecting the old name first makes the typed text replace it instead of being added to it.
    f.FirstField->selectAll();
    QTest::keyClicks(f.FirstField, QStringLiteral("English"));
    f.Rogzites->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT key_name FROM lang_key WHERE key_code = '00000409'")), "English");
    EXPECT_EQ(audit(QStringLiteral("BIZONYLAT NYELV")).value(0), "Módosítás rögzítve: English; 00000409");
    platform::ui::runAction([&] { f.editor().Modositas(); });
    // The new code is put straight into the query field, past the window's controls, so it is the
    // save that has to refuse it. Visszavonas then drops the pending edit before the window
    // closes.
    f.editor().query().fieldByName(QStringLiteral("key_code")).setValue(QStringLiteral("0000040C"));
    dialogs->expect(QStringLiteral("A nyelv billentyűzet kódja nem módosítható!"));
    f.Rogzites->trigger();
    f.Visszavonas->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM lang_key WHERE key_code = '00000409'")), 1);
    f.reject();
}

// The language code becomes part of a column name, which SQL cannot take as a bound parameter. So
// oszlop gives a name for 00000409 and an empty text for the Hungarian code or a malformed one.
TEST_F(Languages, ATranslationNeedsTheEditRightAndAColumnOfItsOwn)
{
    settings::BizonylatNyelv texts(conn());
    EXPECT_EQ(texts.oszlop(QStringLiteral("0000040E")), "");
    EXPECT_EQ(texts.oszlop(QStringLiteral("x; DROP TABLE partner")), "");
    EXPECT_EQ(texts.oszlop(QStringLiteral("00000409")), "lang_00000409");
    // The two refusals are kept apart: here the column is the obstacle, while below kezelo asks
    // for a valid column but has lost the edit right.
    EXPECT_THROW(texts.ment(QStringLiteral("fonok"), QStringLiteral("0000040E"), 1, QStringLiteral("x")),
                 platform::UserError);
    exec(QStringLiteral("UPDATE _setup SET torzs_jog_bizonylatnyelv_e = 0 WHERE userid = 'kezelo'"));
    EXPECT_THROW(texts.ment(QStringLiteral("kezelo"), QStringLiteral("00000409"), 1, QStringLiteral("x")),
                 platform::UserError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT lang_0000040e || lang_00000409 FROM bizonylat_nyelv WHERE kod = 1")),
              "SzámlaInvoice");
}

TEST_F(Languages, AMasterWindowsLanguageButtonOpensTheSheetOnItsRecord)
{
    TFizetesmodForm f(dm());
    f.resize(1000, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto& q = f.editor().query();
    ASSERT_FALSE(q.isEmpty());
    const int kod = int(q.fieldByName(QStringLiteral("kod")).asInteger());
    // Read before the sheet opens, to be compared with the text its first field shows.
    const QString hungarian = q.fieldByName(QStringLiteral("lang_0000040e")).asString();
    QStringList labels;
    QString title, shown;
    // Queued before the button is clicked, because that click returns only when the modal sheet
    // has closed. The lambda copies what it sees into the locals above, and they are checked
    // afterwards.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<TTobbNyelvuAdatlapForm*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        title = sheet->Label_cim->text();
        shown = sheet->DataField[0]->text();
        // The sheet has five label slots; those not used for a language are hidden and left out.
        for (int i = 0; i < 5; ++i)
            if (!sheet->LabelForField[size_t(i)]->isHidden()) labels << sheet->LabelForField[size_t(i)]->text();
        // Field 1 belongs to the second label, Angol, so its text must arrive in lang_00000409.
        sheet->DataField[1]->setFocus();
        sheet->DataField[1]->selectAll();
        QTest::keyClicks(sheet->DataField[1], "Cash payment");
        QTest::mouseClick(sheet->findChild<QPushButton*>("Button_Rogzites"), Qt::LeftButton);
    });
    QTest::mouseClick(f.NyelvButton, Qt::LeftButton);
    EXPECT_EQ(title, f.windowTitle());
    EXPECT_EQ(labels, (QStringList{"Magyar", "Angol", "Német"}));
    EXPECT_EQ(shown, hungarian);
    EXPECT_EQ(scalar(QStringLiteral("SELECT lang_00000409 FROM fizetesmod WHERE kod = $1"), {kod}), "Cash payment");
    f.reject();
}

} // namespace
