// The partner list window: what the partner window hands over is filtered
// on, the data sheet ticks contacts and addresses and locks them, going
// back to the itemised list keeps them ticked.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "lists/trade/window/partner_lista_form.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

// Seeds one partner group and three partners, hands search values to the partner list window and
// checks the filter it builds and the rows that filter finds. The value returned by szuro() links
// the two halves: it is read from the window, then passed to lista().run(), whose query is
// inspected.
class PartnerListaAblakTest : public testsupport::FirmTest {
protected:
    PartnerListaAblakTest() : FirmTest("lists_trade_partner_lista_ablak") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (3, 'Viszonteladók')");
        // Only 100 meets all the handed values: 101 has the name and the town but group 0, while
        // 102 has group 3 but another name and town.
        exec("INSERT INTO partner (kod, nev, partner_csoport_kod, telepules) VALUES "
             "(100, 'Alfa Kft', 3, 'Budapest'), (101, 'Alfa Bt', 0, 'Budapest'), (102, 'Béta', 3, 'Győr')");
    }
};

TEST_F(PartnerListaAblakTest, HandedFiltersAndTheDataSheetsSections)
{
    Tpartner_listaForm f(dm(), conn());
    f.atvesz(QStringLiteral("alfa"), QStringLiteral("Buda"), QString(), 3, 0);
    f.FormShow();
    EXPECT_EQ(f.Edit_partner_csoport->text(), QStringLiteral("Viszonteladók"));
    const PartnerListaSzuro sz = f.szuro();
    EXPECT_EQ(sz.statuszok, (std::array<bool, 3>{false, false, true}));
    f.lista().run(sz);
    ASSERT_EQ(f.lista().PartnerZQuery().recordCount(), 1);
    EXPECT_EQ(f.lista().PartnerZQuery().fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Alfa Kft"));
    // The code comes padded with zeros to eight digits: 100 becomes 00000100.
    EXPECT_EQ(f.lista().PartnerZQuery().fieldByName(QStringLiteral("kod_str")).asString(), QStringLiteral("00000100"));

    // click() emits clicked as a user's press does; setChecked() would not.
    f.RadioGroup_fajta->button(1)->click();
    EXPECT_FALSE(f.CheckListBox_kiegeszito->isEnabled());
    EXPECT_TRUE(f.szuro().kapcsolattartok);
    EXPECT_TRUE(f.szuro().cimek);
    f.RadioGroup_fajta->button(0)->click();
    EXPECT_TRUE(f.CheckListBox_kiegeszito->isEnabled());
    EXPECT_TRUE(f.szuro().kapcsolattartok);
    EXPECT_TRUE(f.szuro().cimek);
    EXPECT_FALSE(f.szuro().iso);
}

} // namespace
