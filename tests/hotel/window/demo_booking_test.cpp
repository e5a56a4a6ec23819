// A new user's hotel booking on the demo firm as it is loaded: the booking
// made on the sheet through its controls with the firm's own room, guest
// category and accommodation item is saved, and invoiced with the user's
// invoice movement type; without that setting the invoice is refused with
// the setting named.

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/ini_funct_settings.h"
#include "hotel/booking/foglalas_szamlazas.h"
#include "hotel/booking/window/rendeles_form.h"
#include "platform/db/mem_table.h"
#include "../../database/demo_firm/demo_fixture.h"
#include "sheet_helpers.h"

namespace {

// The demo firm as scripts/run loads it, with the hotel's windows.
class HotelDemoTest : public demotest::DemoFirm {
protected:
    // A result that holds no number reads as 0, and the tests take 0 as "not found".
    static int kod(const QString& sql) { return one(sql).toInt(); }
};

// A booking of two nights in room 101 for two adults with two nights'
// accommodation, made on the sheet; its document's key.
int foglalasASheeten(TDM& dm, int partner, int szallas)
{
    // The item to choose is set up as its key in text form before the window exists. Declared
    // first, this object also outlives the window that uses it.
    hoteltest::TetelValasztas tetelek;
    tetelek.valaszok = {QString::number(szallas)};
    TEGYEDI_57_rendelesForm form(dm);
    form.show();
    QTest::qWait(10);
    // A control has the keyboard focus only in the active window, and the steps below type into
    // controls and wait for the focus.
    form.activateWindow();
    form.lap().setPartner(partner);
    form.DateEdit_erkezes->setFocus();
    // The arrival is counted from today, so it stays in the future whenever the test runs.
    QTest::keyClicks(form.DateEdit_erkezes, QDate::currentDate().addDays(10).toString(QStringLiteral("yyyy.MM.dd.")));
    QTest::keyClick(form.DateEdit_erkezes, Qt::Key_Return);
    // The old number is selected first, so that the typed 2 replaces it instead of being added to
    // its digits.
    form.SpinEdit_ejszakak->selectAll();
    QTest::keyClicks(form.SpinEdit_ejszakak, QStringLiteral("2"));
    QTest::keyClick(form.SpinEdit_ejszakak, Qt::Key_Return);
    form.PageControl->setCurrentIndex(1);
    // findText gives -1 for a missing room, which leaves the box with nothing chosen.
    form.ComboBox_szoba->setCurrentIndex(form.ComboBox_szoba->findText(QStringLiteral("101")));
    // The number of guests has to be set before the period is added, since the new period's guest
    // row is made from it.
    form.SpinEdit_fo->setValue(2);
    using hoteltest::gomb;
    QTest::mouseClick(gomb(form.UjIdoszak), Qt::LeftButton);
    EXPECT_EQ(form.Grid_idoszakok->rowCount(), 1);
    EXPECT_EQ(form.Grid_idoszak_vendegek->rowCount(), 1);
    EXPECT_EQ(form.Grid_idoszak_vendegek->item(0, 0)->text(), QStringLiteral("Felnőtt"));
    form.PageControl->setCurrentIndex(0);
    QTest::mouseClick(gomb(form.Ujtetel), Qt::LeftButton);
    // The quantity box gets the focus some time after the click, once the item is chosen. The loop
    // waits at most 100 times 10 ms and goes on as soon as the focus is there.
    for (int i = 0; i < 100 && !form.DBEdit_mennyiseg->hasFocus(); ++i) QTest::qWait(10);
    EXPECT_TRUE(form.DBEdit_mennyiseg->hasFocus());
    form.DBEdit_mennyiseg->selectAll();
    // Two guests for two nights make 2 * 2 = 4 units of accommodation.
    QTest::keyClicks(form.DBEdit_mennyiseg, QStringLiteral("4"));
    QTest::keyClick(form.DBEdit_mennyiseg, Qt::Key_Return);
    QTest::mouseClick(gomb(form.Rogzites_egy), Qt::LeftButton);
    EXPECT_EQ(form.lap().MemoryTable().recordCount(), 1);
    form.Rogzites->trigger();
    EXPECT_FALSE(form.isVisible());
    // The window is closed by now, but the object still lives and holds the key of the saved
    // document.
    return form.EredmenyKod;
}

TEST_F(HotelDemoTest, ABookingMadeOnTheSheetSavesAndInvoices)
{
    const int partner = kod(QStringLiteral("SELECT kod FROM partner WHERE nev = 'Minta Kereskedelmi Bt.'"));
    const int szallas = kod(QStringLiteral("SELECT kod FROM tetel WHERE lang_0000040e = 'Szállás'"));
    ASSERT_NE(partner, 0);
    ASSERT_NE(szallas, 0) << "the demo firm's accommodation item";
    const int foglalas = foglalasASheeten(dm(), partner, szallas);
    ASSERT_NE(foglalas, 0);
    // Guests are stored per night, so one guest row of two adults over two nights gives two
    // records with fo = 2. The key returned by the sheet is the document's, hence the join up to
    // the booking row and its fej_kod.
    EXPECT_EQ(kod(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak_szemelyek g JOIN _57_foglalas_szobak s"
                                 " ON s.kod = g.foglalas_szobak_kod JOIN _57_foglalas_fej f ON f.kod = s.fej_kod"
                                 " WHERE f.fej_kod = %1 AND g.fo = 2")
                      .arg(foglalas)),
              2);

    // The invoice takes the user's invoice movement type and the lines.
    hotel::FoglalasSzamlazas sz(dm());
    // The last step of invoicing is supplied by the caller. Here it saves the prepared document at
    // once, with no window.
    sz.befejezes = [](docbuild::DocumentBuilder& d) { return d.Rogzites(); };
    const TBizonylat inv = sz.Szamlazas(foglalas);
    ASSERT_NE(inv.kod, 0) << m_boxes.unanswered().join(u'|').toStdString();
    // The invoice must carry the movement type set for the user, document type 5 and the key of
    // the booking's document as its source.
    EXPECT_EQ(one(QStringLiteral("SELECT m.lang_0000040e || '/' || h.bizonylat_fajta || '/' || h.forras_bizonylat_kod"
                                 " FROM raktar_mozgas_fej h JOIN mozgasnem m ON m.kod = h.mozgasnem_kod WHERE h.kod = $1"),
                  {inv.kod}),
              QStringLiteral("Számlás értékesítés/5/%1").arg(foglalas));
    // The cast fixes two decimals, so the text does not depend on how the column stores the
    // quantity.
    EXPECT_EQ(one(QStringLiteral("SELECT tetel_kod || ':' || mennyiseg::numeric(10,2) FROM raktar_mozgas WHERE fej_kod = $1"),
                  {inv.kod}),
              QStringLiteral("%1:4.00").arg(szallas));
}

TEST_F(HotelDemoTest, WithoutTheUsersInvoiceMovementTypeTheSettingIsNamed)
{
    const int partner = kod(QStringLiteral("SELECT kod FROM partner WHERE nev = 'Kis Bolt Kft.'"));
    const int szallas = kod(QStringLiteral("SELECT kod FROM tetel WHERE lang_0000040e = 'Szállás'"));
    const int foglalas = foglalasASheeten(dm(), partner, szallas);
    ASSERT_NE(foglalas, 0);
    // The setting is kept so that the end of the test can put it back for whatever runs on the
    // same firm later.
    const QString regi = one(QStringLiteral("SELECT szamla_mozgasnem FROM _setup WHERE userid = 'admin'"));
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET szamla_mozgasnem = 0 WHERE userid = 'admin'"));
    // Invoices may already exist from another test, so the count is compared with the one before
    // and not with zero.
    const int szamlak = kod(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5"));
    bool megnyitva = false;
    hotel::FoglalasSzamlazas sz(dm());
    // The flag shows whether the prepared invoice ever reached its last step. It has to stay
    // false.
    sz.befejezes = [&](docbuild::DocumentBuilder& d) {
        megnyitva = true;
        return d.Rogzites();
    };
    m_boxes.expect({hotel::szamlaMozgasnemHianyzik(false), platform::ui::DialogButton::Ok,
                    platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Számlázás")});
    EXPECT_EQ(sz.Szamlazas(foglalas).kod, 0);
    EXPECT_FALSE(megnyitva) << "stopped before anything is prepared";
    // The box above was compared with the text of this same function, so that check would pass
    // with any wording. This one makes sure that the setting is really named.
    EXPECT_TRUE(hotel::szamlaMozgasnemHianyzik(false).contains(QStringLiteral("„Számla mozgásnem:”")));
    EXPECT_EQ(kod(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5")), szamlak);
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET szamla_mozgasnem = %1 WHERE userid = 'admin'").arg(regi.toInt()));
}

} // namespace
