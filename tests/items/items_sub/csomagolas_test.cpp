// The packaging-unit dialog and its place in the item window.

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "items/tetel_csomagolasi_egyseg_dialog_form.h"
#include "items/tetel_egyeb_fulek.h"
#include "items/tetel_form.h"
#include "items/items_tetel/tetel_fixture.h"

namespace {

// The dialog alone, on the firm database's data module.
class CsomagolasiEgysegDialog : public testsupport::FirmTest {
protected:
    CsomagolasiEgysegDialog() : FirmTest("csomagolas_dialog") {}
};

// Each round types a unit list into BemenoSzoveg, triggers Rogzites and reads the result. The
// order is by number, not by text: as text 12 and 24 would come before 6. A part that is no number
// counts as 0 and so sorts to the front, which turns 6|x|12 into 0|6|12.
TEST_F(CsomagolasiEgysegDialog, ComesBackSortedWithNonNumbersAsZero)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"24|6|12", "6|12|24"}, Case{"6|x|12", "0|6|12"}}) {
        Ttetel_csomagolasi_egyseg_dialogForm dlg(dm());
        dlg.BemenoSzoveg = QString::fromLatin1(c.in);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.Rogzites->trigger();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.EredmenySzoveg, QString::fromLatin1(c.out)) << c.in;
    }
}

TEST_F(CsomagolasiEgysegDialog, AddedAndDeletedRowsKeepTheOrder)
{
    Ttetel_csomagolasi_egyseg_dialogForm dlg(dm());
    dlg.BemenoSzoveg = QStringLiteral("12|24");
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // NavInsert must leave the new row current, since the test fetches it through currentItem()
    // and types into it there.
    dlg.NavInsert->trigger();
    QListWidgetItem* uj = dlg.csegysegLista->currentItem();
    ASSERT_TRUE(uj);
    uj->setText(QStringLiteral("6"));
    EXPECT_EQ(dlg.szoveg(), QStringLiteral("6|12|24"));
    // Row 1 holds 12 only when the new 6 already stands above it. Had 6 stayed below 24, this
    // delete would take 24 and leave 6|12.
    dlg.csegysegLista->setCurrentRow(1);
    dlg.NavDelete->trigger();
    EXPECT_EQ(dlg.szoveg(), QStringLiteral("6|24"));
    dlg.Kilepes->trigger();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Leaving by Kilepes hands nothing back, although szoveg() had already changed to 6|24.
    EXPECT_EQ(dlg.EredmenySzoveg, QString());
}

class CsomagolasAblakTest : public TetelFixture {};

TEST_F(CsomagolasAblakTest, OwnerWithTheDialogEditsTheFieldOnlyThere)
{
    setRight(QStringLiteral("e"), 1);
    const int alma = item(QStringLiteral("Alma"));
    // Stored out of order on purpose, so that the sorted 6|24 further down can only come from the
    // dialog.
    exec("UPDATE tetel SET csomagolasi_egyseg = '24|6' WHERE kod = $1", {alma});
    items::TTetelForm form(dm());
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.torzs().TetelZQuery().locate(QStringLiteral("kod"), alma));
    form.PageControl1->setCurrentWidget(form.TabSheet_egyeb);
    QLineEdit* mezo = form.EgyebFulek->DBEdit_csomagolasi_egyseg;
    // Other owners type the units in; a click opens nothing.
    EXPECT_FALSE(form.EgyebFulek->csomagolasDialogussal());
    EXPECT_FALSE(mezo->isReadOnly());

    // The owner is changed while the form is open, and csomagolasDialogussal() has to follow
    // without a new form.
    form.torzs().kornyezet.tulajdonosAdoszam = QStringLiteral("90417326-2-13");
    ASSERT_TRUE(form.EgyebFulek->csomagolasDialogussal());
    // The click below does not return while the modal dialog is open, so the answer is queued
    // first and runs in the dialog's own event loop.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Ttetel_csomagolasi_egyseg_dialogForm*>(QApplication::activeModalWidget()),
                                 5000);
        auto* dlg = qobject_cast<Ttetel_csomagolasi_egyseg_dialogForm*>(QApplication::activeModalWidget());
        EXPECT_EQ(dlg->szoveg(), QStringLiteral("6|24"));
        dlg->Rogzites->trigger();
    });
    QTest::mouseClick(mezo, Qt::LeftButton);
    EXPECT_TRUE(mezo->isReadOnly());
    EXPECT_TRUE(form.editor().isEditing());
    // The dialog's text goes into the item being edited; the table is read only after this save.
    form.torzs().Rogzites();
    EXPECT_EQ(scalar("SELECT csomagolasi_egyseg FROM tetel WHERE kod = $1", {alma}), QStringLiteral("6|24"));
}

} // namespace
