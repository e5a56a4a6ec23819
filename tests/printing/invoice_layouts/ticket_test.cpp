// The purchase ticket: its title whatever the document, the cancelling
// remark, compensation hidden for an exempt key, the draft's numbers and
// a print that neither mails nor archives.

#include <QtCore/QDir>

#include "layouts_fixture.h"
#include "printing/felvasarlasijegy.h"

using namespace layouttest;
using printing::TQuickRep_felvasarlasijegy;

namespace {

// Supplies a two-line purchase ticket made from a saved invoice, which the tests then link, turn
// into a draft, lay out or print. Most checks read the page model from Elrendez; the copy test
// goes through Print_all.
class TicketTest : public LayoutTest {
protected:
    // A purchase ticket of partner 504: a 27 % line and an exempt one.
    int jegy()
    {
        const int kod = mentSzamla({{100, Decimal(2), std::nullopt}, {102, Decimal(1), std::nullopt}});
        // mentSzamla saves an ordinary invoice; changing the kind to 14 afterwards makes the
        // layout treat the same header and lines as a ticket.
        exec(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylat_fajta = 14 WHERE kod = %1").arg(kod));
        return kod;
    }
};

} // namespace

TEST_F(TicketTest, TitleAndCancellingRemark)
{
    const int eredeti = jegy();
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = %1").arg(eredeti));
    const int storno = jegy();
    // The second ticket becomes a cancelling one through its link to the first and a negative
    // total, without running the storno service.
    exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = %1, brutto_arbevetel_vegosszeg = -100 "
                        "WHERE kod = %2").arg(eredeti).arg(storno));
    const QString sztorno = QStringLiteral("Ez a felvásárlói jegy sztornózza a ") + szam
                            + QStringLiteral(" számú felvásárlói jegyet!");
    // Both tickets must have the same title and fixed texts. The comparison with kod == storno
    // checks the remark in both directions: present on the storno, absent on the original.
    for (int kod : {eredeti, storno}) {
        const auto p = layoutOf<TQuickRep_felvasarlasijegy>(kod)->Elrendez(1).pages.at(0);
        EXPECT_EQ(p.findControl(QStringLiteral("QRLabel_10000"))->text, QStringLiteral("FELVÁSÁRLÁSI JEGY"));
        EXPECT_TRUE(has(p.textLines(), QStringLiteral("Mezőgazdasági terményfelvásárlás bizonylata.")));
        EXPECT_TRUE(has(p.textLines(), QStringLiteral("A bizonylatot kibocsátó átvevő adóalany (felvásárló):")));
        EXPECT_TRUE(has(p.textLines(), QStringLiteral("Vételár összeg")));
        EXPECT_EQ(has(p.textLines(), sztorno), kod == storno) << joined(p.textLines()).toStdString();
        EXPECT_FALSE(has(p.textLines(), QStringLiteral("sztornózza a bizonylatot")));
    }
}

TEST_F(TicketTest, AnExemptKeyHidesRateCompensationAndItsSum)
{
    const int kod = jegy();
    const auto p = layoutOf<TQuickRep_felvasarlasijegy>(kod)->Elrendez(1).pages.at(0);
    // Lines in key order: the 27 % line, then the exempt one.
    EXPECT_EQ(itemsOf(p, QStringLiteral("QRDBText_afa_szazalek")).size(), 1u);
    // Two lines but one compensation: the exempt line leaves out its rate, its compensation and
    // the sum, while net and gross appear for both, hence 1, 1, 1 against 2, 2.
    EXPECT_EQ(itemsOf(p, QStringLiteral("QRDBText_AFA_arbevetel")).size(), 1u);
    EXPECT_EQ(itemsOf(p, QStringLiteral("QRExpr_afa_afa")).size(), 1u);
    EXPECT_EQ(itemsOf(p, QStringLiteral("QRExpr_afa_netto")).size(), 2u);
    EXPECT_EQ(itemsOf(p, QStringLiteral("QRDBText_brutto_arbevetel")).size(), 2u);
    const auto kompenzacio = itemsOf(p, QStringLiteral("QRDBText_AFA_arbevetel"));
    const auto* asztal = itemsOf(p, QStringLiteral("QRDBText_Masodik_sor")).at(0);
    EXPECT_TRUE(asztal->text.contains(QStringLiteral("Asztal")));
    // The counts alone do not tell which line the compensation belongs to. Being less than 10 mm
    // from the table's name in height ties it to the 27 % line.
    EXPECT_LT(std::abs(kompenzacio[0]->rect.top() - asztal->rect.top()), 10.0);
}

TEST_F(TicketTest, ADraftShowsQuestionMarks)
{
    const int kod = jegy();
    piszkozat(kod);
    const auto p = layoutOf<TQuickRep_felvasarlasijegy>(kod, 1)->Elrendez(1).pages.at(0);
    // Runs before the checks, since a failed ASSERT_NE would leave the test without reaching it.
    dm().ErasePrev(kod);
    for (const char* n : {"QRDBText_bizonylatszam", "QRDBText_bizonylatszam2"}) {
        const auto* c = p.findControl(QString::fromLatin1(n));
        ASSERT_NE(c, nullptr) << n;
        EXPECT_EQ(c->text, QStringLiteral("????????")) << n;
    }
}

TEST_F(TicketTest, PrintsItsCopiesThroughTheOrdinaryDialogWithoutMailOrArchive)
{
    const int kod = jegy();
    // Mailing is switched on and an existing archive folder is set, so the empty mail list and the
    // empty folder at the end say something about the ticket and not about the settings.
    emailben(true);
    const QString archiv = m_tmp.path() + QStringLiteral("/archiv");
    QDir().mkpath(archiv);
    IniFunct::MainTable.specialis_kiegeszitesek.szamla_archivalas = archiv;
    exec(QStringLiteral("UPDATE _setup_main SET felvasarlasijegy_peldanyszam = 3"));
    // The watcher has to be in place before Print_all, as the dialog call is read from
    // m_dialogHivasok afterwards.
    dialogFigyelo();
    auto l = layoutOf<TQuickRep_felvasarlasijegy>(kod);
    l->Print_all(false);
    emailben(false);
    ASSERT_EQ(m_dialogHivasok.size(), 1u);
    EXPECT_FALSE(m_dialogHivasok[0].forced);
    // The three copies from the settings arrive as a number in one dialog call, not as three
    // calls.
    EXPECT_EQ(m_dialogHivasok[0].copies, 3);
    EXPECT_TRUE(levelek().empty());
    EXPECT_TRUE(QDir(archiv).isEmpty());
    // Print_all leaves the layout without a document, so another print needs its code set again.
    EXPECT_EQ(l->BizonylatKod, 0);
}
