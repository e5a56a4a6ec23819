// Every window of the trade lists fits the smallest screen the program
// runs on (1280 × 1024 and the laptop's 1366 × 768).

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtWidgets/QLayout>

#include "lists/trade/window/arjegyzek_listazasa_form.h"
#include "lists/trade/window/arnyilvantartas_lista_form.h"
#include "lists/trade/window/bizomanyban_levo_tetelek_lista_form.h"
#include "lists/trade/window/egyed_mozgas_listazo_form.h"
#include "lists/trade/window/partner_lista_form.h"
#include "lists/trade/window/szallitas_szervezo_form.h"
#include "lists/trade/window/tetel_lista_egyedikod_form.h"
#include "support/firm_fixture.h"

namespace {

using namespace lists;

// Builds eight trade list windows from the fixture's dm() and conn(), shows each in turn and
// compares the smallest size it accepts with fixed limits. The windows are held through their
// common LumaroForm base, so a single loop measures them alike. SetUp points TMPDIR at the
// fixture's own root before the base SetUp runs.
class MeretTest : public testsupport::FirmTest {
protected:
    MeretTest() : FirmTest("lists_trade_meret") {}
    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
    }
};

TEST_F(MeretTest, WindowsFitTheLaptopScreen)
{
    std::vector<std::unique_ptr<LumaroForm>> ablakok;
    ablakok.push_back(std::make_unique<Tbizomanyban_levo_tetelek_listaForm>(dm(), conn()));
    ablakok.push_back(std::make_unique<TEgyed_mozgas_listazoForm>(dm(), conn()));
    ablakok.push_back(std::make_unique<TEgyedi_listazoForm>(dm(), conn()));
    ablakok.push_back(std::make_unique<TArjegyzek_listazasaForm>(dm()));
    ablakok.push_back(std::make_unique<TArnyilvantartas_listaForm>(dm(), conn()));
    ablakok.push_back(std::make_unique<Ttetel_lista_egyedikodForm>(dm()));
    ablakok.push_back(std::make_unique<Tpartner_listaForm>(dm(), conn()));
    ablakok.push_back(std::make_unique<Tszallitas_szervezo_Form>(dm()));
    for (auto& w : ablakok) {
        w->show();
        // The minimum is what counts, not the size the window opened with, which may be larger
        // than it needs. A form with no layout falls back to its own size hint.
        const QSize min = w->layout() ? w->layout()->minimumSize() : w->minimumSizeHint();
        EXPECT_LE(min.width(), 1280) << w->objectName().toStdString();
        // 700 leaves 68 of the laptop's 768 pixels of height unused.
        EXPECT_LE(min.height(), 700) << w->objectName().toStdString();
        w->hide();
    }
}

} // namespace
