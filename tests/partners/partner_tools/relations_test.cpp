// The partner relations window: one partner's relations at a time, the
// related partner a relation needs, paging across partners and the print.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "data/pick_contract.h"
#include "data/services.h"
#include "data/windows/master_editor/master_fixture.h"
#include "partners/partner_kapcsolat_form.h"
#include "platform/report/report.h"
#include "platform/ui/action_boundary.h"

using partners::Tpartner_kapcsolatForm;
using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// Fixture for the relations window: six partners, Anna as the firm's own partner, two rows a page
// and a scripted partner pick. The form is built but not shown, so a test can first insert
// relations and then call showForm.
class RelationsTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        if (HasFatalFailure()) return;
        // A limit of 2 lets a handful of relations fill several pages. It is set before the form
        // is built, and the label "max. 2 tétel!" shows the same number.
        exec("UPDATE _setup SET datareclimit = 2 WHERE userid = 'teszt'");
        for (const char* nev : {"Anna Kft", "Béla Bt", "Cecil Zrt", "Dénes Kft", "Ede Bt", "Zoltán Kft"})
            exec(QStringLiteral("INSERT INTO partner (nev, iszam, telepules, cim, fizetesmod) "
                                "VALUES ($1, '1000', 'Budapest', 'Fő u. 1', 1)"),
                 {QString::fromUtf8(nev)});
        // The window opens on the partner named here. The update must follow the inserts, since
        // kod() looks the partner up by name.
        exec("UPDATE tulajdonos SET partner_kod = $1", {kod("Anna Kft")});
        // Stands in for the pick window: it stores the request for later checks and answers with
        // nextPick. While nextPick is 0 the result stays empty, as if nothing had been chosen.
        app::services().partnerPick = [this](const pick::PartnerPickRequest& r) {
            requests.push_back(r);
            pick::PartnerPickResult out;
            if (nextPick != 0) out.KivalasztottKod = QString::number(nextPick);
            return out;
        };
        form = std::make_unique<Tpartner_kapcsolatForm>(dm());
    }
    void TearDown() override
    {
        form.reset();
        // The pick lambda holds this fixture's pointer and the print test's runner refers to local
        // variables, so both are taken out of the shared state before they could be called again.
        app::services().partnerPick = {};
        master::setListReportRunner({});
        MasterFixture::TearDown();
    }
    int kod(const char* nev)
    {
        return scalar("SELECT kod FROM partner WHERE nev = $1", {QString::fromUtf8(nev)}).toInt();
    }
    // Inserts a one-way relation: it belongs to from, and to gets no row of its own. The default
    // type 1 is listed as "Partner kapcsolat".
    void relate(const char* from, const char* to, int tipus = 1)
    {
        exec("INSERT INTO partner_kapcsolat (partner_kod, kapcs_partner_kod, kapcsolat_tipus) VALUES ($1, $2, $3)",
             {kod(from), kod(to), tipus});
    }
    // The form's way of writing a partner, name and then code, so a partner with kod 12 would read
    // "Anna Kft (12)".
    QString shown(const char* nev) { return QString::fromUtf8(nev) + " (" + QString::number(kod(nev)) + ")"; }
    master::MasterEditor& ed() { return form->editor(); }
    platform::db::Dataset& ds() { return ed().query(); }

    std::unique_ptr<Tpartner_kapcsolatForm> form;
    std::vector<pick::PartnerPickRequest> requests;
    // The kod the next pick returns. It stays in force until a test changes it.
    int nextPick = 0;
};

// A relation is listed from its owner's side only, so Béla's list is empty although Anna's points
// to him.
TEST_F(RelationsTest, ARelationIsListedForItsOwnPartnerOnly)
{
    relate("Anna Kft", "Béla Bt", 2);
    showForm(*form);
    EXPECT_EQ(form->SzuroPartnerKod, kod("Anna Kft"));
    EXPECT_EQ(form->Edit_partner_kod->text(), shown("Anna Kft"));
    EXPECT_EQ(columnTexts(*form, 0), QStringList{"Béla Bt"});
    EXPECT_EQ(columnTexts(*form, 1), QStringList{"Közös tulajdonos"});
    EXPECT_EQ(form->model()->headerData(0, Qt::Horizontal).toString(), "Kapcsolt partner");
    EXPECT_EQ(form->model()->headerData(1, Qt::Horizontal).toString(), "Kapcsolat tipus");

    // The related partner's own list stays empty; the pick stands on the
    // listed partner and narrows by its first letter.
    nextPick = kod("Béla Bt");
    QTest::mouseClick(form->Button_partner, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].KezdoKod, kod("Anna Kft"));
    // The pattern comes from the first letter of the partner now listed, here Anna.
    EXPECT_EQ(requests[0].KezdoNevSzuro, "A%");
    // The pick for the whole list sends -1 as the type, whereas the pick for a single row, tested
    // next, sends 0.
    EXPECT_EQ(requests[0].partnerTipusIndex, -1);
    EXPECT_EQ(requests[0].hasznalatbanIndex, 0);
    EXPECT_EQ(form->Edit_partner_kod->text(), shown("Béla Bt"));
    EXPECT_EQ(form->model()->rowCount(), 0);
}

// A new row starts with type 4 and the listed partner already filled in, and it cannot be saved
// until a related partner is chosen.
TEST_F(RelationsTest, ANewRelationNeedsItsRelatedPartnerAndIsAudited)
{
    showForm(*form);
    key(form->DBGridMAIN, Qt::Key_Insert);
    ASSERT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(ds().fieldByName("kapcsolat_tipus").asInteger(), 4);
    EXPECT_EQ(form->DBComboBox_kapcsolat_tipus->currentText(), "Egyéb informális kapcsolat");
    EXPECT_EQ(ds().fieldByName("partner_kod").asInteger(), kod("Anna Kft"));
    dialogs->expect({QStringLiteral("A kapcsolt partner mező nem maradhat üresen!"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    // The refused save leaves the row open for editing, so the same row can be completed and saved
    // below.
    EXPECT_EQ(ds().state(), DatasetState::Insert);
    EXPECT_EQ(count("SELECT count(*) FROM partner_kapcsolat"), 0);

    // The row's pick: customers in use, standing on the row's partner.
    nextPick = kod("Cecil Zrt");
    QTest::mouseClick(form->SpeedButton_partner, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].partnerTipusIndex, 0);
    EXPECT_EQ(requests[0].hasznalatbanIndex, 0);
    EXPECT_EQ(form->DBEdit_nev->text(), shown("Cecil Zrt"));
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    ASSERT_EQ(ds().state(), DatasetState::Browse);
    // The search uses both partners and the type, so an empty result means that one of the three
    // was not stored as expected.
    const QString rel = scalar("SELECT kod FROM partner_kapcsolat WHERE partner_kod = $1 AND kapcs_partner_kod = $2 "
                               "AND kapcsolat_tipus = 4",
                               {kod("Anna Kft"), kod("Cecil Zrt")});
    ASSERT_FALSE(rel.isEmpty());
    EXPECT_EQ(columnTexts(*form, 0), QStringList{"Cecil Zrt"});
    const QStringList rows = audit("PARTNER KAPCSOLAT");
    // Saving was tried twice, but only the successful attempt leaves an audit row.
    ASSERT_EQ(rows.size(), 1);
    // The audit text ends with the new relation's own kod, after the two partners.
    EXPECT_EQ(rows[0], "Új tétel rögzítve: " + shown("Anna Kft") + "; " + shown("Cecil Zrt") + "; " + rel);
}

// Choosing another partner keeps the page number if that partner has such a page, and otherwise
// falls back to the last one it has.
TEST_F(RelationsTest, AnotherPartnerKeepsThePageItHasElseShowsItsLastPage)
{
    // Two rows a page: Anna has three pages, Béla three, Cecil one.
    for (const char* to : {"Béla Bt", "Cecil Zrt", "Dénes Kft", "Ede Bt", "Zoltán Kft"}) relate("Anna Kft", to);
    for (const char* to : {"Anna Kft", "Cecil Zrt", "Dénes Kft", "Ede Bt", "Zoltán Kft"}) relate("Béla Bt", to);
    relate("Cecil Zrt", "Anna Kft");
    showForm(*form);
    EXPECT_EQ(ed().pageCount(), 3);
    QTest::mouseClick(form->UtolsoLap, Qt::LeftButton);
    ASSERT_EQ(ed().Lap, 3);
    EXPECT_EQ(columnTexts(*form, 0), QStringList{"Zoltán Kft"});

    nextPick = kod("Béla Bt");
    QTest::mouseClick(form->Button_partner, Qt::LeftButton);
    // Béla has five relations as well, so page 3 exists for him and is kept.
    EXPECT_EQ(ed().Lap, 3);
    EXPECT_EQ(columnTexts(*form, 0), QStringList{"Zoltán Kft"});

    nextPick = kod("Cecil Zrt");
    QTest::mouseClick(form->Button_partner, Qt::LeftButton);
    // Cecil's single relation fills one page, so page 3 is replaced by page 1.
    EXPECT_EQ(ed().Lap, 1);
    EXPECT_EQ(columnTexts(*form, 0), QStringList{"Anna Kft"});
}

// Follows the page number through a refresh, a declined and an accepted switch-off of the limit, a
// change of partner and a new showing.
TEST_F(RelationsTest, ARefreshKeepsThePageUntilTheRowLimitIsSwitchedOffThenPageOne)
{
    for (const char* to : {"Béla Bt", "Cecil Zrt", "Dénes Kft", "Ede Bt", "Zoltán Kft"}) relate("Anna Kft", to);
    // Three relations would take two pages under the limit, so seeing all three together later
    // proves that the limit is still off.
    for (const char* to : {"Anna Kft", "Cecil Zrt", "Dénes Kft"}) relate("Béla Bt", to);
    showForm(*form);
    QTest::mouseClick(form->UtolsoLap, Qt::LeftButton);
    ASSERT_EQ(ed().Lap, 3);
    // With the limit on, a refresh stays on the page shown.
    form->Frissit->trigger();
    EXPECT_EQ(ed().Lap, 3);
    EXPECT_EQ(form->Label_Of_No->text(), "3");
    EXPECT_EQ(columnTexts(*form, 0), QStringList{"Zoltán Kft"});

    // Kept on: nothing changes.
    dialogs->expect({QStringLiteral("Végrehajtásra kerülhet a sorlimit kikapcsolása?"), DialogButton::No,
                     platform::ui::ScriptedDialogService::Match::Contains, QStringLiteral("Limit felügyelés")});
    // A click on the limit label brings up the question. The answer No leaves both page and limit
    // as they were.
    QTest::mouseClick(form->Label_limit, Qt::LeftButton);
    EXPECT_EQ(ed().Lap, 3);
    EXPECT_EQ(columnTexts(*form, 0), QStringList{"Zoltán Kft"});

    // Switched off: page 1 with every relation, through refreshes and other partners.
    dialogs->expect({QStringLiteral("Végrehajtásra kerülhet a sorlimit kikapcsolása?"), DialogButton::Yes,
                     platform::ui::ScriptedDialogService::Match::Contains, QStringLiteral("Limit felügyelés")});
    QTest::mouseClick(form->Label_limit, Qt::LeftButton);
    const QStringList all{"Béla Bt", "Cecil Zrt", "Dénes Kft", "Ede Bt", "Zoltán Kft"};
    // Without a limit everything fits on one page, so the view has to leave page 3 for page 1.
    EXPECT_EQ(ed().Lap, 1);
    EXPECT_EQ(form->Label_Of_No->text(), "1");
    EXPECT_EQ(form->Label_limit->text(), "limit kikapcsolva.");
    EXPECT_EQ(columnTexts(*form, 0), all);
    form->Frissit->trigger();
    EXPECT_EQ(ed().Lap, 1);
    EXPECT_EQ(columnTexts(*form, 0), all);
    nextPick = kod("Béla Bt");
    QTest::mouseClick(form->Button_partner, Qt::LeftButton);
    EXPECT_EQ(ed().Lap, 1);
    EXPECT_EQ(form->Label_Of_No->text(), "1");
    EXPECT_EQ(columnTexts(*form, 0), (QStringList{"Anna Kft", "Cecil Zrt", "Dénes Kft"}));

    // A new showing starts again on page 1 with the limit on.
    form->close();
    // The same form object is shown again, so the limit is restored by the showing and not by
    // building a new form.
    showForm(*form);
    EXPECT_EQ(ed().Lap, 1);
    EXPECT_EQ(form->Label_limit->text(), "max. 2 tétel!");
    EXPECT_EQ(columnTexts(*form, 0), (QStringList{"Béla Bt", "Cecil Zrt"}));
}

// The print covers the listed partner's relations that have a related partner, sorted by that
// partner's name.
TEST_F(RelationsTest, ThePrintListsThePartnersRelationsByRelatedNameUnderOneBoldLine)
{
    // Inserted in reverse name order, so the sorted result cannot come from the order of
    // insertion.
    relate("Anna Kft", "Zoltán Kft", 3);
    relate("Anna Kft", "Cecil Zrt", 1);
    relate("Anna Kft", "Béla Bt", 2);
    // Belongs to Béla, so Dénes must not turn up in Anna's print.
    relate("Béla Bt", "Dénes Kft", 1);
    // A relation without its related partner is not printed.
    exec("INSERT INTO partner_kapcsolat (partner_kod, kapcs_partner_kod) VALUES ($1, NULL)", {kod("Anna Kft")});
    platform::report::Document doc;
    int number = 0;
    // Takes the place of the real print and keeps the laid-out document, so the texts can be read
    // by control name. It has to be set before the action is triggered.
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        number = r.reportNumber;
        doc = r.report->layout();
    });
    showForm(*form);
    form->Nyomtatas->trigger();
    EXPECT_EQ(number, 73);
    QStringList related, kinds, partnerLines, titles;
    QString filter;
    bool bold = true;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items) {
            if (it.control == "QRDBText1") related << it.text;
            if (it.control == "QRDBText2") kinds << it.text;
            if (it.control == "QRDBText_partner") {
                partnerLines << it.text;
                // Stays true only while each partner line is bold. It would also be true with no
                // line at all, which is why partnerLines is compared as well.
                bold = bold && it.font.bold();
            }
            if (it.control == "QRLabel_Alcim") titles << it.text;
            if (it.control == "QRLabel_szuro") filter = it.text;
        }
    // All three relations are printed although a page on screen holds two, so the row limit does
    // not shorten the print even though the filter line mentions it.
    EXPECT_EQ(related, (QStringList{"Béla Bt", "Cecil Zrt", "Zoltán Kft"}));
    // The types stand in the same order as the names: 2 for Béla, 1 for Cecil, 3 for Zoltán.
    EXPECT_EQ(kinds, (QStringList{"Közös tulajdonos", "Partner kapcsolat", "Egyéb formális kapcsolat"}));
    // The partner's name appears once for the whole list, not once for each relation.
    EXPECT_EQ(partnerLines, QStringList{"Anna Kft"});
    EXPECT_TRUE(bold);
    // value(0) gives an empty string if no title was found, so the comparison fails cleanly.
    EXPECT_EQ(titles.value(0), "/ a lista partner név sorrendjében készült /");
    EXPECT_TRUE(filter.contains("Partner: " + shown("Anna Kft"))) << filter.toStdString();
    EXPECT_TRUE(filter.contains("[max. 2 tétel!]")) << filter.toStdString();
}

// With no partner listed, a new row would have no owner and a print no subject, so both actions
// wait until one is picked.
TEST_F(RelationsTest, WithoutAnOwnPartnerNeitherInsertNorPrintIsPossible)
{
    // Undoes the own partner set by the fixture. This must happen before showForm, which is when
    // the window takes its first partner.
    exec("UPDATE tulajdonos SET partner_kod = NULL");
    showForm(*form);
    EXPECT_EQ(form->SzuroPartnerKod, 0);
    EXPECT_EQ(form->Edit_partner_kod->text(), "");
    EXPECT_FALSE(form->Ujtetel->isEnabled());
    EXPECT_FALSE(form->Nyomtatas->isEnabled());
    nextPick = kod("Béla Bt");
    QTest::mouseClick(form->Button_partner, Qt::LeftButton);
    // There is no listed name to take a first letter from, so the pick is not narrowed. at(0)
    // throws if the pick was never asked for.
    EXPECT_EQ(requests.at(0).KezdoNevSzuro, "");
    // Picking a partner enables both actions at once, without showing the window again.
    EXPECT_TRUE(form->Ujtetel->isEnabled());
    EXPECT_TRUE(form->Nyomtatas->isEnabled());
}

} // namespace
