/*
 * Exercises moving a stored document to another project, and with it to another partner, first
 * through the ProjektCsere object and then through the modal window. The fixture stores one
 * document of kind 13 with two lines and replaces both pickers with functions that answer at once
 * and keep the request they got. A test makes its choices through the button handlers, saves or
 * undoes, and then reads the tables back to see whether the stored document changed. Message boxes
 * must be announced in m_boxes before the step that raises them.
 */
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "conversion_fixture.h"
#include "documents/registers/bizonylat_fordito_muveletek.h"
#include "documents/registers/rules/fo_bizonylatok_muveletek.h"
#include "documents/registers/projekt_csere_form.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"

using namespace conversiontest;
using documents::registers::ProjektCsere;
using platform::ui::DialogButton;

namespace {

// Raised in two forms: alone under its own title when the document is opened, and behind an error
// prefix when the save is refused.
const QString kSzamlazott =
    QStringLiteral("Ez a bizonylat már átesett egy teljes vagy részleges számlázáson, ezért nem módosítható!");

class ProjektCsereTest : public ConversionTest {
protected:
    void SetUp() override
    {
        ConversionTest::SetUp();
        // The header names no partner here; the tests below find it under partner 504, which is
        // therefore the stored value that undo and a refused save must leave in place.
        m_bizKod = fej({.fajta = 13, .szam = QStringLiteral("PSZ-5"), .mozgasnem = 2, .projekt = 1});
        m_sor1 = sor(m_bizKod, 100, 2);
        m_sor2 = sor(m_bizKod, 101, 3);
        app::services().partnerPick = [this](const pick::PartnerPickRequest& r) {
            m_partnerKeres = r;
            pick::PartnerPickResult res;
            res.KivalasztottKod = QStringLiteral("505");
            lookupsOf(dm()).GetPartnerInfo(505, 0, 0, res.KivalasztottPartner);
            return res;
        };
        // m_valasztottProjekt is read when the picker is called, not when it is installed, so a
        // test may change the answer after the form has been opened.
        app::services().picker<pick::ProjektPicker>() = std::make_shared<pick::FunctionPicker>([this](const pick::PickRequest& r) {
            m_projektKeres = r;
            pick::PickResult res;
            res.KivalasztottKod = QString::number(m_valasztottProjekt);
            return res;
        });
    }

    // Returns the form as it stands after loading. The key, kind and window check are set before
    // FormShow, which reads the document and may already raise a warning, so a test that expects
    // one must announce it before calling this.
    std::unique_ptr<ProjektCsere> csere()
    {
        auto c = std::make_unique<ProjektCsere>(dm());
        c->BizKod = m_bizKod;
        c->BizFajta = 13;
        c->rogzitoAblakNyitva = [] { return false; };
        c->FormShow();
        return c;
    }
    // Reads one header column as text. A column name cannot be a bound parameter, so it is joined
    // into the statement and must be a literal from the test; the key is bound.
    QString fejErtek(const char* oszlop)
    {
        return ertek(QStringLiteral("SELECT ") + QLatin1String(oszlop)
                         + QStringLiteral(" FROM raktar_mozgas_fej WHERE kod = $1"),
                     {m_bizKod});
    }

    int m_bizKod = 0, m_sor1 = 0, m_sor2 = 0;
    // Project 3 goes with partner 505, the one the partner picker returns. Tests that keep partner
    // 504 choose project 2 instead.
    int m_valasztottProjekt = 3;
    pick::PartnerPickRequest m_partnerKeres;
    pick::PickRequest m_projektKeres;
};

TEST_F(ProjektCsereTest, NewPartnerEmptiesTheProjectUntilOneOfItsOwnIsPicked)
{
    auto c = csere();
    EXPECT_EQ(c->projektSzoveg, QStringLiteral("00000001; Budaörs; Csarnok; első"));
    EXPECT_EQ(c->partnerNev, QStringLiteral("Vevő Bt"));
    EXPECT_FALSE(c->rogzitesEngedelyezett());
    EXPECT_TRUE(c->kilepesEngedelyezett());

    // The picker has to open on the present partner, with the start of its name, "Vevő " out of
    // "Vevő Bt", as the filter.
    c->SpeedButton1Click();
    EXPECT_EQ(m_partnerKeres.KezdoKod, 504);
    EXPECT_EQ(m_partnerKeres.KezdoNevSzuro, QStringLiteral("Vevő "));
    EXPECT_EQ(m_partnerKeres.partnerTipusIndex, 0);
    EXPECT_EQ(c->UjPartner, 505);
    // A project belongs to a partner, so choosing 505 drops project 1. Zero means none chosen yet:
    // it shows as a red "-", and saving stays off while undo is already possible and leaving is
    // not.
    EXPECT_EQ(c->UjProjekt, 0);
    EXPECT_EQ(c->projektSzoveg, QStringLiteral("-"));
    EXPECT_EQ(c->projektSzin, ProjektCsere::Szin::Piros);
    EXPECT_FALSE(c->rogzitesEngedelyezett());
    EXPECT_TRUE(c->visszavonasEngedelyezett());
    EXPECT_FALSE(c->kilepesEngedelyezett());
    EXPECT_FALSE(c->rogzitesExecute()); // held to the action's state

    c->SpeedButton_projektClick();
    // The project list is narrowed to the pending partner 505, although the stored header still
    // says 504.
    EXPECT_EQ(m_projektKeres.presets.value(QStringLiteral("partner_kod")).toInt(), 505);
    EXPECT_EQ(c->UjProjekt, 3);
    EXPECT_EQ(c->projektSzin, ProjektCsere::Szin::Sarga);
    EXPECT_TRUE(c->rogzitesEngedelyezett());

    // Undo only has to restore the pending values, since nothing was written before a save; the
    // header read at the end proves it.
    c->VisszavonasExecute();
    EXPECT_EQ(c->UjProjekt, 1);
    EXPECT_EQ(c->UjPartner, 504);
    EXPECT_FALSE(c->rogzitesEngedelyezett());
    EXPECT_FALSE(c->visszavonasEngedelyezett());
    EXPECT_TRUE(c->kilepesEngedelyezett());
    EXPECT_EQ(fejErtek("partner_kod"), QStringLiteral("504"));
}

TEST_F(ProjektCsereTest, MoveToAnotherPartnerRepricesAndKeepsKeysAndNumber)
{
    // Read before the change, so the later comparison does not depend on how the fixture forms the
    // number.
    const QString szam = fejErtek("bizonylatszam");
    auto c = csere();
    c->SpeedButton1Click();
    c->SpeedButton_projektClick();
    ASSERT_TRUE(c->rogzitesExecute());

    EXPECT_EQ(fejErtek("partner_kod"), QStringLiteral("505"));
    EXPECT_EQ(fejErtek("projekt"), QStringLiteral("3"));
    EXPECT_EQ(fejErtek("bizonylatszam"), szam);
    EXPECT_EQ(fejErtek("kelte"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(fejErtek("fiz_hatarido"), QStringLiteral("2026-03-09"));
    // Still one header, so the document was changed in place and not copied.
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej")), 1);
    // Joining the keys in order catches lines that were deleted and inserted again: they would
    // come back under new keys.
    EXPECT_EQ(ertek(QStringLiteral("SELECT string_agg(kod::text, ',' ORDER BY kod) FROM raktar_mozgas WHERE fej_kod = $1"),
                    {m_bizKod}),
              QString::number(m_sor1) + QStringLiteral(",") + QString::number(m_sor2));
    // The group's price for the plain item, the list price for the other.
    EXPECT_EQ(ertek(QStringLiteral("SELECT netto_egysegar::numeric(18,2) FROM raktar_mozgas WHERE kod = $1"), {m_sor1}),
              QStringLiteral("80"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT netto_egysegar::numeric(18,2) FROM raktar_mozgas WHERE kod = $1"), {m_sor2}),
              QStringLiteral("50"));
    // 2 pieces at 80 plus 3 at 50 make 160 + 150 = 310, so the total follows the new prices.
    EXPECT_EQ(fejErtek("netto_arbevetel_vegosszeg"), QStringLiteral("310"));
    // The printed header names the new partner; each line has its text.
    EXPECT_EQ(ertek(QStringLiteral("SELECT partner_nev FROM bizonylatszoveg_fej WHERE fej_kod = $1"), {m_bizKod}),
              QStringLiteral("Másik Kft"));
    EXPECT_EQ(ertek(QStringLiteral("SELECT partner_telepules FROM bizonylatszoveg_fej WHERE fej_kod = $1"), {m_bizKod}),
              QStringLiteral("Eger"));
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM bizonylatszoveg WHERE sor_kod IN ($1, $2)"), {m_sor1, m_sor2}), 2);
    // Stock is where it was.
    EXPECT_EQ(darab(QStringLiteral("SELECT keszlet FROM tetel_raktar WHERE tetel_kod = 100 AND raktar_kod = 1")), 48);
}

TEST_F(ProjektCsereTest, InvoicedAfterOpeningIsRefusedAtSave)
{
    auto c = csere();
    m_valasztottProjekt = 2;
    c->SpeedButton_projektClick();
    ASSERT_TRUE(c->rogzitesEngedelyezett());
    // Changes the row behind the open form's back. Only one of the two lines is touched, and only
    // 1 of its 3 pieces, so partial invoicing must be enough to stop the save, and the save must
    // look at the database again.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 1 WHERE kod = $1"), {m_sor2});
    m_boxes.expect(QStringLiteral("Bizonylat rögzítési hiba!\r\r") + kSzamlazott);
    EXPECT_FALSE(c->rogzitesExecute());
    EXPECT_EQ(fejErtek("projekt"), QStringLiteral("1"));
    // The old price of 100 shows that repricing left no trace either.
    EXPECT_EQ(ertek(QStringLiteral("SELECT netto_egysegar::numeric(18,2) FROM raktar_mozgas WHERE kod = $1"), {m_sor1}),
              QStringLiteral("100"));
    EXPECT_FALSE(c->rogzitesEngedelyezett());
    EXPECT_EQ(c->UjProjekt, 2); // the choice stays pending
}

TEST_F(ProjektCsereTest, InvoicedAtOpeningWarnsAndCannotBeSaved)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva = 1 WHERE kod = $1"), {m_sor1});
    // Announced before csere(), because the warning appears while the form loads.
    m_boxes.expect({kSzamlazott, DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact,
                    QStringLiteral("Módosítási hiba")});
    auto c = csere();
    EXPECT_TRUE(c->Szamlazott);
    // Choosing a project still works on an invoiced document, but it does not turn saving on. The
    // direct call is refused as well, and without a second box, as none is announced.
    c->SpeedButton_projektClick();
    EXPECT_FALSE(c->rogzitesEngedelyezett());
    EXPECT_FALSE(c->rogzitesExecute());
    EXPECT_EQ(fejErtek("projekt"), QStringLiteral("1"));
}

TEST_F(ProjektCsereTest, OpenEntryWindowRefusesTheSave)
{
    auto c = csere();
    // Replaced after loading, so the answer counts at the moment of saving and not at opening.
    c->rogzitoAblakNyitva = [] { return true; };
    c->SpeedButton1Click();
    c->SpeedButton_projektClick();
    m_boxes.expect({QStringLiteral("A módosítás nem hajtható végre, mivel a bizonylat rögzítő ablak a háttérben nyitva van!"),
                    DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Módosítási hiba")});
    EXPECT_FALSE(c->rogzitesExecute());
    EXPECT_EQ(fejErtek("partner_kod"), QStringLiteral("504"));
}

TEST_F(ProjektCsereTest, OpenerRefusesProjectsOutOfUseOrClosed)
{
    documents::registers::InstallForditoProjektCsere();
    documents::registers::FoBizonylatKornyezet env;
    env.dm = &dm();
    env.Fajta = 13;
    env.kod = m_bizKod;
    const QString cim = QStringLiteral("Projekt nincs használatban");
    // The project is written straight into the header. Project 4 leads to the "out of use" refusal
    // and project 5 below to the "closed" one, each before any window opens.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET projekt = 4 WHERE kod = $1"), {m_bizKod});
    m_boxes.expect({QStringLiteral("A bizonylathoz rendelt projekt már nincs használatban, ezért a projektből ez a tétel "
                                   "nem vehető ki."),
                    DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact, cim});
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("ProjektUjrasorolas"), env);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET projekt = 5 WHERE kod = $1"), {m_bizKod});
    m_boxes.expect({QStringLiteral("A bizonylathoz rendelt projekt (státusza szerint) le van zárva, ezért a projektből "
                                   "ez a tétel nem vehető ki."),
                    DialogButton::Ok, platform::ui::ScriptedDialogService::Match::Exact, cim});
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("ProjektUjrasorolas"), env);
    // Both names get an empty function, so that the handlers do not carry over into later tests of
    // the same process.
    documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("BizFord"), {});
    documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("ProjektUjrasorolas"), {});
}

TEST_F(ProjektCsereTest, WindowMovesTheDocumentWithRealClicks)
{
    documents::registers::InstallForditoProjektCsere();
    documents::registers::FoBizonylatKornyezet env;
    env.dm = &dm();
    env.Fajta = 13;
    env.kod = m_bizKod;
    int frissitve = 0;
    env.frissit = [&frissitve] { ++frissitve; };
    // Filled inside the timer callback and checked after the window has closed. The starting
    // values are the opposite of what is expected, so a callback that never ran would fail the
    // test.
    QString szam, ures, projekt;
    bool rogzitesUtanaPartner = true, kilepesUtanaPartner = true, bezart = false;
    QTimer poll;
    // FoBizonylatMuveletFuttat returns only when the modal window closes, so the clicks have to
    // come from a timer running inside its event loop. Ticks before the form is the active modal
    // widget do nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* w = qobject_cast<documents::registers::Tprojekt_csereForm*>(QApplication::activeModalWidget());
        if (!w) return;
        // Stopped before the first click, since a click may process events and would otherwise let
        // the callback start again inside itself.
        poll.stop();
        szam = w->DBEdit_bizszam->text();
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        ures = w->Edit_projekt_kod->text();
        rogzitesUtanaPartner = w->action(QStringLiteral("rogzites"))->isEnabled();
        kilepesUtanaPartner = w->action(QStringLiteral("Kilepes"))->isEnabled();
        // Escape does not leave a pending change.
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        // F2 in the project field opens the picker just as the button does, now for partner 505.
        QTest::keyClick(w->Edit_projekt_kod, Qt::Key_F2);
        projekt = w->Edit_projekt_kod->text();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Button_rogzites")), Qt::LeftButton);
        // A successful save closes the window by itself, so it is already hidden right after the
        // click.
        bezart = !w->isVisible();
    });
    poll.start(20);
    documents::registers::FoBizonylatMuveletFuttat(QStringLiteral("ProjektUjrasorolas"), env);
    EXPECT_EQ(szam, QStringLiteral("PSZ-5"));
    EXPECT_EQ(ures, QStringLiteral("-"));
    EXPECT_FALSE(rogzitesUtanaPartner);
    EXPECT_FALSE(kilepesUtanaPartner);
    EXPECT_EQ(projekt, QStringLiteral("00000003; Eger; Raktár; "));
    EXPECT_TRUE(bezart);
    // The caller's list is refreshed exactly once for one saved change.
    EXPECT_EQ(frissitve, 1);
    EXPECT_EQ(fejErtek("projekt"), QStringLiteral("3"));
    EXPECT_EQ(fejErtek("partner_kod"), QStringLiteral("505"));
    documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("BizFord"), {});
    documents::registers::RegisterFoBizonylatMuvelet(QStringLiteral("ProjektUjrasorolas"), {});
}

} // namespace
