// The work-sheet register and the web-shop settings on screen: a number
// typed with its year and Enter lists that sheet over the whole year; an
// empty list refuses the previews and the list report with their messages.
// The web-shop window makes its row from the owner firm, takes a warehouse
// from the picker with F2, clears the stock source to 0 with Delete and
// refuses a thumbnail rebuild to a size of 0 and an empty firm name in words.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include "custom/window/munkalapok_form.h"
#include "custom/window/webaruhaz_beallitas_form.h"
#include "data/pick_contract.h"
#include "data/services.h"
#include "data/z_query.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;

class MunkalapAblakTest : public testsupport::FirmTest {
protected:
    MunkalapAblakTest() : FirmTest("custom_munkalap_ablak") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1)");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
             "VALUES (200, 'Hüvely', 1, 1, 1, 1)");
        exec("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, fiz_hatarido, datum, "
             "partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, cel_raktar_kod, raktar_mozgas_bizonylat, c_userid) "
             "VALUES (10, 25, 'ML10', '2024-05-10', '2024-05-10', '2024-05-10', '2024-05-10', 0, 3, 'HUF', 1, 0, "
             "'2024/0000042', 'teszt')");
        exec("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) VALUES (10, '')");
        exec("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, afakulcs, "
             "fobizonylaton_nem_jelenik_meg, netto_osszeg_huf) VALUES (10, 200, 1, 1, 0, 0, 1, 1, 55)");
    }
    void TearDown() override
    {
        app::services().picker<pick::RaktarPicker>() = nullptr;
        FirmTest::TearDown();
    }
};

TEST_F(MunkalapAblakTest, TypedNumberAndEnterListTheSheetOverItsYear)
{
    TEGYEDI_56_Munkalap_WQTM_Form f(dm());
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Munkalapok"));
    // Today's list is empty: the previews and the list report refuse.
    dialogs->expect(QStringLiteral("Nincs kijelölt tétel!"));
    f.action(QStringLiteral("RaktarbizonylatNezet"))->trigger();
    dialogs->expect(QStringLiteral("Nincs kijelölt tétel!"));
    f.action(QStringLiteral("Munkalap"))->trigger();
    dialogs->expect(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"));
    f.action(QStringLiteral("Listazas"))->trigger();

    f.RxSpinEdit_ev->setValue(2024);
    QTest::keyClicks(f.Edit_bizonylatszam, QStringLiteral("42"));
    EXPECT_EQ(f.action(QStringLiteral("Frissit"))->text(), QStringLiteral("Frissítés *"));
    QTest::keyClick(f.Edit_bizonylatszam, Qt::Key_Return);
    EXPECT_EQ(f.lista().kod(), 10);
    EXPECT_EQ(f.lista().raktar_mozgas_fej_ZReadOnlyQuery.recordCount(), 1);
    EXPECT_EQ(f.DateTimePicker1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f.DateTimePicker2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(f.action(QStringLiteral("Frissit"))->text(), QStringLiteral("Frissítés"));
    EXPECT_EQ(f.lista().raktar_mozgas_ZReadOnlyQuery.recordCount(), 1);
    // A work sheet is no stock-only document: its main document can be shown.
    EXPECT_TRUE(f.action(QStringLiteral("FobizonylatNezet"))->isEnabled());
}

TEST_F(MunkalapAblakTest, WebShopRowFromOwnerPickedWarehouseAndDeleteToZero)
{
    exec("DELETE FROM _59_webaruhaz_beallitas");
    exec("UPDATE tulajdonos SET nev1 = 'Tulaj Kft', iszam = '1111', telepules = 'Budapest', utca = 'Fő u. 1', "
         "adoszam = '12345678-2-41', telefon = '+36 1 111', fax = ''");
    app::services().picker<pick::RaktarPicker>() = std::make_shared<pick::FunctionPicker>([](const pick::PickRequest&) {
        pick::PickResult r;
        r.KivalasztottKod = QStringLiteral("1");
        return r;
    });
    T_59_webaruhaz_beallitasForm f(dm(), conn());
    f.FormShow();
    f.Timer1Timer();
    EXPECT_EQ(count("SELECT count(*) FROM _59_webaruhaz_beallitas"), 1);
    EXPECT_EQ(scalar("SELECT cegnev || '|' || adoszam || '|' || telefon FROM _59_webaruhaz_beallitas"),
              QStringLiteral("Tulaj Kft|12345678-2-41|+36 1 111"));
    EXPECT_EQ(f.edit("cegnev")->text(), QStringLiteral("Tulaj Kft"));
    EXPECT_FALSE(f.Mentes->isEnabled());
    // An emptied required field is refused in words and kept for the user.
    f.query().edit();
    f.query().fieldByName(QStringLiteral("cegnev")).setAsString(QStringLiteral(" "));
    dialogs->expect(QStringLiteral("A(z) \"Cég neve\" mező kitöltése kötelező!"));
    f.Mentes->trigger();
    EXPECT_TRUE(f.Visszavonas->isEnabled());
    f.Visszavonas->trigger();
    EXPECT_EQ(f.edit("cegnev")->text(), QStringLiteral("Tulaj Kft"));

    QTest::keyClick(f.Edit_keszlet_forras_raktar, Qt::Key_F2);
    EXPECT_EQ(f.Edit_keszlet_forras_raktar->text(), QStringLiteral("Központi"));
    EXPECT_TRUE(f.Mentes->isEnabled());
    f.Mentes->trigger();
    EXPECT_FALSE(f.Mentes->isEnabled());
    EXPECT_EQ(count("SELECT webbolt_keszlet_forras_raktar FROM _59_webaruhaz_beallitas"), 1);
    QTest::keyClick(f.Edit_keszlet_forras_raktar, Qt::Key_Delete);
    EXPECT_TRUE(f.Edit_keszlet_forras_raktar->text().isEmpty());
    f.Mentes->trigger();
    EXPECT_EQ(scalar("SELECT webbolt_keszlet_forras_raktar FROM _59_webaruhaz_beallitas"), QStringLiteral("0"));

    // A size of 0 is refused before any thumbnail changes.
    exec("UPDATE _59_webaruhaz_beallitas SET belyegkep_meret_vizszintes = 0, belyegkep_meret_fuggoleges = 100");
    f.FormShow();
    dialogs->expect(QStringLiteral("A bélyegkép szélessége és magassága nem lehet 0!"));
    f.BelyegkepUjrageneralas->trigger();
}

} // namespace
