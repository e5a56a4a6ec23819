// The serial-unit windows: the trace asks for a unit, a service item is
// refused and the earlier item stays, a picked unit shows its identifier.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "data/pick_contract.h"
#include "data/pick_reference.h"
#include "lists/trade/window/egyed_mozgas_listazo_form.h"
#include "lists/trade/window/kod_valaszto.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

// Checks what the serial-unit windows accept before they list anything. Stub pickers placed in the
// shared app services answer with a fixed code, the form's own choosing methods take it over, and
// the tests read back the stored code and the text shown. Refusals are announced through dialogs,
// whose expected message must be registered before the step that raises it.
class EgyedAblakTest : public testsupport::FirmTest {
protected:
    EgyedAblakTest() : FirmTest("lists_trade_egyed_ablak") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központi', 1, 1)");
        // This code alone gets warehouse 1 into the trace window's filter at show.
        exec("UPDATE _setup SET kizarolagos_raktar_kod = 1 WHERE userid = 'teszt'");
        // The item type decides the refusal: the laptop has type 1, the service type 0.
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs) VALUES "
             "(200, 'Laptop', 1, 1, 1), (201, 'Szerviz', 0, 1, 1)");
        exec("INSERT INTO tetel_egyedi (kod, egyedi_azonosito) VALUES (7, 'SN-7')");
    }
    void TearDown() override
    {
        app::services().pickers.erase(pick::TetelPicker::key());
        app::services().pickers.erase(pick::TetelEgyediPicker::key());
        FirmTest::TearDown();
    }
};

TEST_F(EgyedAblakTest, TraceNeedsAUnitAndServiceItemsAreRefused)
{
    TEgyedi_listazoForm f(dm(), conn());
    f.FormShow();
    // With the warehouse settled, the missing unit is what the print action has to complain about.
    ASSERT_EQ(f.szuro().raktarak, QList<int>{1});
    dialogs->expect(QStringLiteral("Az egyedi azonosító mezőt kötelező megadni!"));
    f.Nyomtatas->trigger();

    app::services().picker<pick::TetelPicker>() = std::make_shared<teszt::KodValaszto>(QStringLiteral("200"));
    f.TetelValasztas();
    EXPECT_EQ(f.TetelKod, 200);
    app::services().picker<pick::TetelPicker>() = std::make_shared<teszt::KodValaszto>(QStringLiteral("201"));
    dialogs->expect(QStringLiteral("A kiválasztott tétel nem készletkezet típusú."));
    // The refusal must leave both the code and the name of the earlier item, so the two are
    // checked separately afterwards.
    f.TetelValasztas();
    EXPECT_EQ(f.TetelKod, 200);
    EXPECT_EQ(f.Edit_tetel_kod->text(), QStringLiteral("Laptop"));

    app::services().picker<pick::TetelEgyediPicker>() = std::make_shared<teszt::KodValaszto>(QStringLiteral("7"));
    f.EgyediValasztas();
    EXPECT_EQ(f.EgyediKod, 7);
    EXPECT_EQ(f.Edit_egyedi_kod->text(), QStringLiteral("SN-7"));
    // With the unit chosen, the filter that was refused above now runs.
    EXPECT_TRUE(f.lista().run(f.szuro()));
}

TEST_F(EgyedAblakTest, SalesListWithoutWarehouseAsks)
{
    TEgyed_mozgas_listazoForm f(dm(), conn());
    f.FormShow();
    // Row 0 is the one warehouse seeded; unticking it leaves the filter without any.
    f.CheckListBox_raktar_kod->item(0)->setCheckState(Qt::Unchecked);
    dialogs->expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    f.Nyomtatas->trigger();
}

} // namespace
