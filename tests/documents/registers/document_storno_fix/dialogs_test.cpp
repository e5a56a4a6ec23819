// The storno dialog and the invoice-modifying document's dialog on screen:
// what they show, the memo's start, and that record and exit close them.

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include "data/windows/sz_egytek_okirat_dialog_form.h"
#include "data/windows/sztorno_dialog_form.h"
#include "support/firm_fixture.h"

namespace {

// The starting values differ from what the storno dialog should show (cursor -1, ticked, not
// fixed), so a callback that did not run cannot pass for a correct dialog.
struct Megjelenes {
    QString memo;
    int kurzor = -1;
    bool fokusz = false;
    bool jelen = true;
    QString kerdes;
    bool fix = false;
    bool felul = false;
};

// Shows the dialog modally, notes what it shows, then presses `gomb`.
Megjelenes futtat(TBizonylatOkDialogForm& d, QAction* gomb, int& eredmeny, const QString& beirt = {})
{
    Megjelenes m;
    // Has to be queued before exec, which blocks. The callback then runs in the dialog's own event
    // loop, once it is shown, and the captured references are still valid there.
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(&d);
        m.memo = d.OkMemo->toPlainText();
        m.kurzor = d.OkMemo->textCursor().position();
        // Either test will do, since hasFocus also needs the window to be active, which the
        // platform may not grant.
        m.fokusz = d.OkMemo->hasFocus() || d.focusWidget() == d.OkMemo;
        // Only the storno dialog has this tick box; for the other dialog jelen keeps its default
        // true and says nothing.
        if (auto* s = qobject_cast<TSztorno_dialogForm*>(&d)) m.jelen = s->CheckBox_jelen->isChecked();
        m.kerdes = d.Label_biztkerdes->text();
        m.fix = d.minimumSize() == d.maximumSize();
        m.felul = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Typed at the cursor as the dialog left it, so the resulting text also shows where the
        // cursor was.
        if (!beirt.isEmpty()) QTest::keyClicks(d.OkMemo, beirt);
        // Closes the dialog and thereby lets exec return; with an action that did not close it,
        // the test would hang.
        gomb->trigger();
    });
    eredmeny = d.exec();
    return m;
}

// The dialogs on the firm database's data module.
class StornoDialogs : public testsupport::FirmTest {
protected:
    StornoDialogs() : FirmTest("storno_dialogs") {}
};

// One dialog object is shown twice, so the test also covers what must not carry over from one
// showing to the next.
TEST_F(StornoDialogs, StornoDialogStartsFromThePresetTextUntickedAndRecordsWithItsAction)
{
    TSztorno_dialogForm d(dm());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Bizonylat sztornózás"));
    EXPECT_EQ(d.Rogzites->text(), QStringLiteral("Rögzítés és a bizonylat sztornózása"));
    EXPECT_EQ(d.Kilepes->text(), QStringLiteral("Kilépés"));
    EXPECT_EQ(d.Segitseg->text(), QStringLiteral("Segítség"));
    EXPECT_TRUE(d.CheckBox_jelen->toolTip().startsWith(
        QStringLiteral("A sztornózás normál esetben az eredeti bizonylatot követő másodpercre \n")));
    // Three line breaks, so the tooltip has four lines.
    EXPECT_EQ(d.CheckBox_jelen->toolTip().count(u'\n'), 3);
    EXPECT_TRUE(d.ElotoltottSzoveg().isEmpty());

    d.Start(QStringLiteral("SZ2024/0000001"), QStringLiteral("Téves ár"));
    // The tick and the old text are set after Start on purpose: the dialog has to reset both when
    // it is shown, not merely when it is created or started.
    d.CheckBox_jelen->setChecked(true);
    d.OkMemo->setPlainText(QStringLiteral("régi szöveg"));
    int eredmeny = -1;
    const Megjelenes m = futtat(d, d.Rogzites, eredmeny, QStringLiteral("Javitott "));
    EXPECT_EQ(eredmeny, QDialog::Accepted);
    EXPECT_EQ(m.memo, QStringLiteral("Téves ár"));
    EXPECT_EQ(m.kurzor, 0);
    EXPECT_TRUE(m.fokusz);
    EXPECT_FALSE(m.jelen);
    EXPECT_EQ(m.kerdes, QStringLiteral("A SZ2024/0000001 számú bizonylat sztornózását kezdte meg!"));
    EXPECT_TRUE(m.fix);
    EXPECT_TRUE(m.felul);
    // The caller reads the memo; the preset text is gone with the close.
    EXPECT_EQ(d.OkMemo->toPlainText(), QStringLiteral("Javitott Téves ár"));
    EXPECT_TRUE(d.ElotoltottSzoveg().isEmpty());

    // Without a preset text the memo starts empty; exit cancels.
    d.Start(QStringLiteral("SZ2024/0000002"), {});
    // The memo still held the text of the first showing, so an empty one proves that it is
    // overwritten even when there is no preset.
    const Megjelenes ures = futtat(d, d.Kilepes, eredmeny);
    EXPECT_EQ(eredmeny, QDialog::Rejected);
    EXPECT_EQ(ures.memo, QString());
}

// This dialog shares futtat with the storno dialog and differs in its texts.
TEST_F(StornoDialogs, ModifyingDocumentDialogNamesTheDocumentAndExplainsItself)
{
    TSzEgytekOkirat_dialogForm d(dm());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Számlával egytekintet alá eső okirat létrehozása"));
    EXPECT_EQ(d.Rogzites->text(), QStringLiteral("Rögzítés és a számlával egytekintet alá eső okirat létrehozása"));
    // Looked up by object name, so renaming the label breaks the test at the assertion below
    // rather than at a null pointer.
    auto* magyarazat = d.findChild<QLabel*>(QStringLiteral("Label_magyarazat"));
    ASSERT_TRUE(magyarazat);
    EXPECT_EQ(magyarazat->text(),
              QStringLiteral("Ez a dokumentum forma a teljesítés és/vagy fizetési határidő módosítására szolgál, \r\ntehát "
                             "tételeket és végösszeget nem érintő módosításokra alkalmazható.\r\n\r\nSzámlával "
                             "egytekintet alá eső okirat szöveges része, \r\namely a módosítás leírását tartalmazza "
                             "(kötelező kitölteni):"));
    d.Start(QStringLiteral("SZ2024/0000003"), QStringLiteral("Határidő módosítás"));
    int eredmeny = -1;
    const Megjelenes m = futtat(d, d.Kilepes, eredmeny);
    EXPECT_EQ(eredmeny, QDialog::Rejected);
    EXPECT_EQ(m.memo, QStringLiteral("Határidő módosítás"));
    EXPECT_EQ(m.kerdes, QStringLiteral("A SZ2024/0000003 számú bizonylat módosítását kezdte meg!"));
    // Exit clears the preset text as well, not just recording.
    EXPECT_TRUE(d.ElotoltottSzoveg().isEmpty());
}

} // namespace
