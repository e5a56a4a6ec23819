// The lines part on a document of its own, driven through a host that is not
// the session: what the lines need of a session is what their LinesHost
// offers.

#include "data/dm_fwd.h"
#include "data/dm_info_records.h"
#include "platform/decimal/decimal.h"
#include "documents/entry/session/document_lines.h"
#include "documents/entry/session/document_model.h"
#include "documents/entry/session/document_settings.h"
#include "documents/entry/session/kind_profile.h"
#include "lines_fixture.h"

using namespace documents::entry;

namespace {

// Answers the lines part with fixed values: a hidden document of kind 5, stock direction 0, no
// consignment. Most notifications are ignored; only actionsChanged() leaves a trace, in a counter
// that the test reads.
class BareHost final : public LinesHost {
public:
    bool interactive() const override { return false; }
    ProfileView& profile() override { return m_profile; }
    // Agrees with the bizonylat_fajta of 5 that the test writes into the header.
    int profileKind() const override { return 5; }
    const TMozgasnemInfo& movementType() const override { return m_mozgasnem; }
    int stockDirection() const override { return 0; }
    bool consignment() const override { return false; }
    TPartnerInfo& partnerRecord() override { return m_partner; }
    // Shares one list with itemCodes(), so an entry added through either is seen through both. A
    // test that depends on telling them apart needs separate members.
    QStringList& consignmentLines() override { return m_lists; }
    QStringList& itemCodes() override { return m_lists; }
    // Shares m_flag with askBeforeDelete(), so setting one sets the other.
    bool& typedByHand() override { return m_flag; }
    bool& askBeforeDelete() override { return m_flag; }
    QString& lastEkaerNumber() override { return m_ekaer; }
    void setActionEnabled(const QString&, bool) override {}
    void busy(bool) override {}
    void requestStartFocus() override {}
    void actionsChanged() override { ++actions; }
    void profileApplied() override {}
    void updateFeeRows() override {}
    void lockWarehousesByLines() override {}
    void updateTypeButtons() override {}
    void updateLineControls() override {}
    void unitRowInserted() override {}

    int actions = 0;
    // Public so that the test can see what the lines part wrote into the profile.
    ProfileView m_profile;

private:
    TMozgasnemInfo m_mozgasnem;
    TPartnerInfo m_partner;
    QStringList m_lists;
    bool m_flag = false;
    QString m_ekaer;
};

// Takes only the database and dm() from the fixture; the test builds its own model and host
// instead of calling session().
class LinesPartTest : public linestest::LinesTest {};

} // namespace

TEST_F(LinesPartTest, TotalsOfTheLinesPartThroughAHostOfItsOwn)
{
    DocumentModel model;
    model.openTables();
    BareHost host;
    // Declared after the model and the host, so it is destroyed before the two objects it works
    // with.
    DocumentLines lines(dm(), model, host);
    model.FejMemoryTable.append();
    model.setHeaderValue("bizonylat_fajta", 5);
    model.setHeaderValue("partner_kod", linestest::kVevo);
    model.setHeaderValue("fizetesmod_kod", 1);
    model.setHeaderValue("deviza_nev", QStringLiteral("HUF"));
    // Code 0 stands for whole units, which is what makes 190.7 come out as 191 below.
    model.setHeaderValue("deviza_kerekites", 0);
    model.FejMemoryTable.post();
    // Writes finished amounts straight into the line, so the totals can be checked without relying
    // on unit prices or quantities.
    const auto line = [&](const char* netto, const char* brutto, const QString& szallito) {
        platform::db::MemTable& t = model.MemoryTable;
        t.append();
        t.fieldByName(QStringLiteral("netto_arbevetel")).setAsDecimal(linestest::D(netto));
        t.fieldByName(QStringLiteral("brutto_arbevetel")).setAsDecimal(linestest::D(brutto));
        t.fieldByName(QStringLiteral("szallito_szama")).setAsString(szallito);
        t.post();
    };
    // The odd 0.2 keeps the gross sum off a whole number: 127.2 + 63.5 = 190.7.
    line("100", "127.2", QString());
    line("50", "63.5", QString());

    lines.RefreshOsszeg();
    const auto fej = [&](const char* field) { return model.headerValue(field).value<platform::Decimal>(); };
    EXPECT_EQ(fej("netto_arbevetel_vegosszeg"), linestest::D("150"));
    // The gross total rounded to whole forints, the difference kept.
    EXPECT_EQ(fej("brutto_arbevetel_vegosszeg"), linestest::D("191"));
    // Rounded total less exact sum: 191 - 190.7 = 0.3.
    EXPECT_EQ(fej("kerekites"), linestest::D("0.3"));
    // The tax comes from the exact gross sum, 190.7 - 150 = 40.7, and not from the rounded 191,
    // which would give 41.
    EXPECT_EQ(fej("afa_arbevetel_vegosszeg"), linestest::D("40.7"));
    EXPECT_EQ(lines.szamFelirat, QStringLiteral("2 db  "));
    EXPECT_FALSE(lines.SzallitorolTetelVan);
    EXPECT_TRUE(host.m_profile.projectButtonEnabled);
    EXPECT_EQ(host.actions, 1);

    // A line from a supplier's delivery note takes the project button away.
    line("10", "12.7", QStringLiteral("SZL-1"));
    // Each refresh sums all the lines afresh: 100 + 50 + 10 = 160, with nothing carried over from
    // the earlier 150.
    lines.RefreshOsszeg();
    EXPECT_EQ(fej("netto_arbevetel_vegosszeg"), linestest::D("160"));
    EXPECT_TRUE(lines.SzallitorolTetelVan);
    EXPECT_FALSE(host.m_profile.projectButtonEnabled);
    // One notification for each refresh, so the second one brings the counter to 2.
    EXPECT_EQ(host.actions, 2);
}
