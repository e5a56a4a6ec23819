// The quote's options window: every showing starts with all boxes ticked,
// OK hands back the boxes, Kilépés nothing, F1 does nothing.

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "printing/window/arajanlat_print_dialog_form.h"
#include "support/firm_fixture.h"

using printing::Tarajanlat_print_dialogForm;

namespace {

// Runs `lepes` on the shown window; closes it after 15 s so that a test
// waiting for it fails instead of hanging.
void amikorLathato(Tarajanlat_print_dialogForm& f, std::function<void()> lepes, bool* volt)
{
    QTimer::singleShot(0, &f, [&f, lepes, volt] {
        if (!QTest::qWaitForWindowExposed(&f, 15000)) return;
        f.activateWindow();
        // Only time for the activation to arrive; the steps check what they need.
        (void)QTest::qWaitForWindowActive(&f, 2000);
        *volt = true;
        lepes();
    });
    QTimer::singleShot(15000, &f, [&f] { f.reject(); });
}

// The window on the firm database's data module.
class QuoteOptionsWindow : public testsupport::FirmTest {
protected:
    QuoteOptionsWindow() : FirmTest("quote_options_window") {}
};

TEST_F(QuoteOptionsWindow, BoxesTickedAtEveryShow)
{
    Tarajanlat_print_dialogForm f(dm());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Árajánlat nyomtató ablak"));
    bool volt = false;
    bool mindBejelolve = false;
    amikorLathato(
        f,
        [&] {
            mindBejelolve = f.CheckBox_fedolap->isChecked() && f.CheckBox_osszegek_soronkent->isChecked()
                            && f.CheckBox_reszosszegek->isChecked() && f.CheckBox_szoveges_leiras->isChecked();
            QTest::mouseClick(f.CheckBox_fedolap, Qt::LeftButton);
            QTest::mouseClick(f.CheckBox_reszosszegek, Qt::LeftButton);
            // The help key is inert: the window stays open.
            QTest::keyClick(&f, Qt::Key_F1);
            QTest::mouseClick(f.ListazasButton, Qt::LeftButton);
        },
        &volt);
    const auto elso = f.Valasztas();
    ASSERT_TRUE(volt);
    EXPECT_TRUE(mindBejelolve);
    ASSERT_TRUE(elso.has_value());
    EXPECT_FALSE(elso->fedolap);
    EXPECT_TRUE(elso->osszegek_soronkent);
    EXPECT_FALSE(elso->reszosszegek);
    EXPECT_TRUE(elso->szoveges_leiras);

    // The next showing starts ticked again; Kilépés chooses nothing.
    volt = false;
    mindBejelolve = false;
    amikorLathato(
        f,
        [&] {
            mindBejelolve = f.CheckBox_fedolap->isChecked() && f.CheckBox_reszosszegek->isChecked();
            QTest::mouseClick(f.KilepesButton, Qt::LeftButton);
        },
        &volt);
    const auto masodik = f.Valasztas();
    ASSERT_TRUE(volt);
    EXPECT_TRUE(mindBejelolve);
    EXPECT_FALSE(masodik.has_value());
}

} // namespace
