// The road of one invoice through the real program: the main routine
// in-process and offscreen, on a copy of the firm with the demo data, every
// step a key or mouse event on the real windows, every box one the script
// expects, and the database around each stage compared with what the stage
// should have written.

#include "road.h"

using namespace road;

namespace {

TEST_F(Road, OneInvoiceFromLoginToExit)
{
    testsupport::StageChecker stage(m_conn, {"partner", "tetel", "tetel_egysegar"});
    // The throwaway cluster is the database server: no local one to start.
    app::services().startLocalPgServer = [] {};
    app::services().stopLocalPgServer = [] {};
    checker = &stage;
    bool ranAll = false;

    // 1. starts the program and logs in as "admin".
    stage.begin();
    app::services().running = [&] {
        auto* login = new QTimer(qApp);
        login->setInterval(20);
        QObject::connect(login, &QTimer::timeout, [&, login] {
            TLoginForm* form = MenuForm ? MenuForm->LoginForm() : nullptr;
            if (form && form->isVisible() && !TLoginForm::LoggedIn()) {
                form->EditUserId->setFocus();
                form->EditUserId->setEditText(QString());
                typeText(form->EditUserId, "admin");
                form->EditPass->setFocus();
                typeText(form->EditPass, "admin");
                QTest::keyClick(form->EditPass, Qt::Key_Return);
                return;
            }
            if (!TLoginForm::LoggedIn() || !MenuForm || (form && form->isVisible())) return;
            login->stop();
            login->deleteLater();

            EXPECT_TRUE(MenuForm->isVisible());
            // The first start gives the empty item its empty categories
            // (the demo firm brings the owner's partner with its mail
            // sender, so none is made).
            EXPECT_TRUE(stage.end(
                StageExpectation()
                    .added("_masterlog", {{{"muvelet", "BELÉPÉS"}, {"felhasznalo", "admin"}}})
                    .changed("tetel", {{"kod", "0"}},
                             {{"fajta1", "1"}, {"fajta2", "2"}, {"fajta3", "3"}, {"fajta4", "4"}, {"fajta5", "5"},
                              {"fajta6", "6"}})));
            ++stagesDone;

            // 2. "Partnertörzs": a new partner with tax number, address
            // and cash payment.
            stage.begin();
            onWindow("TPartnerForm", [&](QWidget& w) {
                auto& form = static_cast<partners::TPartnerForm&>(w);
                QTest::keyClick(form.DBGridMAIN, Qt::Key_Insert);
                typeText(form.FirstField, "Útépítő Bt.");
                form.DBEdit_iszam->setFocus();
                typeText(form.DBEdit_iszam, "6720");
                form.DBEdit_telepules->setFocus();
                typeText(form.DBEdit_telepules, "Szeged");
                form.DBEdit_cim->setFocus();
                typeText(form.DBEdit_cim, "Kölcsey utca 5.");
                form.DBEdit_adoszam->setFocus();
                typeText(form.DBEdit_adoszam, "24680242-2-06");
                QTest::mouseClick(form.RogzitesButton, Qt::LeftButton);
                form.Kilepes->trigger();
            });
            MenuForm->MenuAction("Partner1")->trigger();
            state.partner = scalar("SELECT kod FROM partner WHERE nev = 'Útépítő Bt.'");
            EXPECT_FALSE(state.partner.empty());
            EXPECT_TRUE(stage.end(
                StageExpectation()
                    .added("partner", {{{"nev", "Útépítő Bt."},
                                        {"iszam", "6720"},
                                        {"telepules", "Szeged"},
                                        {"cim", "Kölcsey utca 5."},
                                        {"adoszam", "24680242-2-06"},
                                        {"fizetesmod", "1"}}})
                    .added("_masterlog", {{{"muvelet", "PARTNER"}}})));
            EXPECT_EQ(scalar("SELECT leiras LIKE 'Új tétel rögzítve: Útépítő Bt.%' FROM _masterlog "
                             "WHERE muvelet = 'PARTNER' ORDER BY kod DESC LIMIT 1"),
                      "t");
            ++stagesDone;

            StageNewItem(*this);
            StageGoodsReceipt(*this);
            StageInvoice(*this);
            StageReprint(*this);
            StageMail(*this);
            StageStorno(*this);

            // 10. "Kilépés".
            stage.begin();
            ranAll = true;
            MenuForm->MenuAction("Kilps1")->trigger();
        });
        login->start();
    };
    const int code = shell::ShellMain({"/LOCALNET"});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ranAll);
    EXPECT_EQ(stagesDone, 10);
    // Leaving writes nothing, leaves no draft behind and no session open.
    EXPECT_TRUE(stage.end(StageExpectation()));
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                     "AND pid <> pg_backend_pid()"),
              "0");
    EXPECT_TRUE(testsupport::QtWarnings().isEmpty()) << testsupport::QtWarnings().join("\n").toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM _masterlog WHERE muvelet = 'BELÉPÉS'"), "1");
}

} // namespace
