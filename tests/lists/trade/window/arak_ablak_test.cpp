// The price list and price-history windows: a refused price choice names
// its fault, back to a price kind forgets the partner, and the history
// opened for an item shows its names and lists it alone; the unique-code
// list's partner pick asks for every active partner from the chosen one.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "data/pick_contract.h"
#include "lists/trade/window/arjegyzek_listazasa_form.h"
#include "lists/trade/window/arnyilvantartas_lista_form.h"
#include "lists/trade/window/tetel_lista_egyedikod_form.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

class ArakAblakTest : public testsupport::FirmTest {
protected:
    ArakAblakTest() : FirmTest("lists_trade_arak_ablak") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("INSERT INTO partner (kod, nev) VALUES (10, 'Vevő Kft')");
        exec("INSERT INTO tetel (kod, lang_0000040e, afa_kulcs, tetel_tipus) VALUES (1, 'Alma', 1, 1), (2, 'Bor', 1, 1)");
    }
    void TearDown() override
    {
        app::services().partnerPick = {};
        FirmTest::TearDown();
    }
};

TEST_F(ArakAblakTest, PriceChoiceRefusedAndPartnerForgotten)
{
    app::services().partnerPick = [](const pick::PartnerPickRequest&) {
        pick::PartnerPickResult r;
        r.KivalasztottKod = QStringLiteral("10");
        return r;
    };
    TArjegyzek_listazasaForm f(dm());
    f.FormShow();
    EXPECT_TRUE(f.RadioButton_alapar->isChecked());
    EXPECT_NE(f.EgysegarKod, 0);
    EXPECT_EQ(f.RxLookupEdit_deviza->currentText(), QStringLiteral("HUF"));
    // A partner chosen: its mode, the currency fixed.
    f.PartnerValasztas();
    EXPECT_TRUE(f.RadioButton_arpartnernek->isChecked());
    EXPECT_EQ(f.Edit_partner_nev->text(), QStringLiteral("Vevő Kft"));
    EXPECT_FALSE(f.RxLookupEdit_deviza->isEnabled());
    EXPECT_EQ(f.szuro().partnerKod, 10);
    // Back to the price kind: the partner is gone.
    f.RadioButton_alapar->click();
    EXPECT_EQ(f.PartnerKod, 0);
    EXPECT_TRUE(f.Edit_partner_nev->text().isEmpty());
    EXPECT_TRUE(f.RxLookupEdit_deviza->isEnabled());
    // The partner mode without a partner, the kind mode without a kind.
    f.RadioButton_arpartnernek->click();
    dialogs->expect(QStringLiteral("Partnerhez kötött ár választása esetén meg kell adni egy partnert!"));
    f.Nyomtatas->trigger();
    f.RadioButton_alapar->click();
    f.EgysegarKod = 0;
    dialogs->expect(QStringLiteral("Választott ár esetén meg kell adni egy egységárat!"));
    f.Nyomtatas->trigger();
}

TEST_F(ArakAblakTest, UniqueCodeListPartnerPickAsksEveryActivePartnerAndKeepsTheOldOneWhenCancelled)
{
    struct Case {
        const char* valasz; // the picker's answer; empty: cancelled
        int kod;
        const char* nev;
    } cases[] = {{"10", 10, "Vevő Kft"}, {"", 10, "Vevő Kft"}};
    Ttetel_lista_egyedikodForm f(dm());
    f.FormShow();
    int kezdo = f.PartnerKod;
    for (const Case& c : cases) {
        pick::PartnerPickRequest keres;
        keres.KezdoKod = -99;
        app::services().partnerPick = [&keres, &c](const pick::PartnerPickRequest& r) {
            keres = r;
            pick::PartnerPickResult out;
            out.KivalasztottKod = QString::fromLatin1(c.valasz);
            return out;
        };
        f.PartnerValasztas();
        EXPECT_EQ(keres.KezdoKod, kezdo) << c.valasz;
        EXPECT_EQ(keres.partnerTipusIndex, -1) << c.valasz;
        EXPECT_EQ(keres.hasznalatbanIndex, 0) << c.valasz;
        EXPECT_EQ(f.PartnerKod, c.kod) << c.valasz;
        EXPECT_EQ(f.Edit_partner_kod->text(), QString::fromUtf8(c.nev)) << c.valasz;
        kezdo = f.PartnerKod;
    }
}

TEST_F(ArakAblakTest, HistoryOpenedForAnItem)
{
    exec("INSERT INTO tetel_egysegar_naplo (tetel_kod, egysegar_kod, afa_kulcs, datum, egysegar, egysegar_brutto) VALUES "
         "(1, 1, 1, current_date, 10, 12.7), (2, 1, 1, current_date, 20, 25.4)");
    TArnyilvantartas_listaForm f(dm(), conn());
    f.TetelKod = 1;
    f.EgysegarKod = 1;
    f.FormShow();
    EXPECT_EQ(f.Edit_tetel_kod->text(), QStringLiteral("Alma"));
    EXPECT_FALSE(f.Edit_egysegar_kod->text().isEmpty());
    EXPECT_EQ(f.DateTimePicker1->date(), QDate(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(f.DateTimePicker2->date(), QDate::currentDate());
    f.lista().run(f.szuro());
    EXPECT_EQ(f.lista().query().recordCount(), 1);
    // Delete clears the item: every item's changes.
    f.show();
    f.Edit_tetel_kod->setFocus();
    QTest::keyClick(f.Edit_tetel_kod, Qt::Key_Delete);
    EXPECT_EQ(f.TetelKod, 0);
    EXPECT_TRUE(f.Edit_tetel_kod->text().isEmpty());
    f.lista().run(f.szuro());
    EXPECT_EQ(f.lista().query().recordCount(), 2);
}

} // namespace
