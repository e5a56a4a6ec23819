// The supplier invoice dialog the data module asks through its window seam.

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "data/windows/add_new_szallitoi_szamla_dlg_form.h"
#include "platform/decimal/decimal.h"
#include "support/firm_fixture.h"

using platform::Decimal;

// The dialog on the firm database's data module.
class Documents : public testsupport::FirmTest {
protected:
    Documents() : FirmTest("supplier_invoice_dialog") {}
};

TEST_F(Documents, SupplierInvoiceDialogWindow)
{
    // The dialog is shown without exec(), so there is no nested loop: the test drives the widgets
    // directly and reads result() after the click.
    TAddNew_szallitoi_szamla_dlgForm dlg(dm());
    TAddNew_szallitoi_szamla_dlgValues v;
    v.bizonylatszam = QStringLiteral("B-2");
    v.deviza_nev = QStringLiteral("HUF");
    v.netto_vegosszeg = Decimal(100);
    v.brutto_vegosszeg = Decimal(127);
    dlg.setValues(v);
    EXPECT_EQ(dlg.windowTitle(), "Szállítói számla automatikus rögzítése");
    EXPECT_EQ(dlg.rogzitesButton()->text(), "Szállítói számla rögzítése");
    EXPECT_EQ(dlg.eldobasButton()->text(), "Szállítói számla eldobása");
    dlg.show();
    // Selecting all first makes the typed text replace the 100 that setValues put there instead of
    // being added to it.
    dlg.nettoEdit()->selectAll();
    QTest::keyClicks(dlg.nettoEdit(), QStringLiteral("101,50"));
    QTest::mouseClick(dlg.rogzitesButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The decimal comma is understood and the trailing zero dropped: "101,50" comes back as 101.5.
    EXPECT_EQ(dlg.values().netto_vegosszeg.toString(), "101.5");
    // The gross stays at 127, since changing the net does not recalculate it.
    EXPECT_EQ(dlg.values().brutto_vegosszeg.toString(), "127");
}
