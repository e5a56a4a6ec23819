// The filter panel opened by a window's own code, and the partner pick slot
// as callers meet it: the shared notice while nothing is wired, the wired
// window's answer after.

#include "master_fixture.h"

namespace {

master::MasterProfile unitsWithFilter()
{
    master::MasterProfile p;
    p.formName = QStringLiteral("SzuroProbaForm");
    p.caption = QStringLiteral("Szűrő próba");
    p.queryName = QStringLiteral("Mennyisegi_egysegZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from mennyisegi_egyseg"),
             QStringLiteral("  where lang_0000040e ilike :nev"), QStringLiteral("  order by lang_0000040e")};
    // Zero-based index into sql: entry 3 is the "order by" line, so a line added above it must
    // move this number too.
    p.orderLine = 3;
    p.table = QStringLiteral("mennyisegi_egyseg");
    // The filter panel depends on this flag as well as on filters. The end of the first test
    // switches only this off, and the panel can no longer be opened.
    p.rowLimit = true;
    p.filters = {{QStringLiteral("nev"), QStringLiteral("Név: ")}};
    p.columns = master::gridColumns({{QStringLiteral("lang_0000040e"), QStringLiteral("Név")}});
    return p;
}

using PanelAndSlotTest = MasterFixture;

TEST_F(PanelAndSlotTest, FilterPanelOpensAndClosesFromCode)
{
    master::MasterForm form(dm(), unitsWithFilter());
    showForm(form);
    EXPECT_FALSE(form.isFilterPanelOpen());
    // Measured while the panel is closed, so the loop compares with the real collapsed height
    // rather than a fixed pixel count.
    const int collapsed = form.Panel_Szures->maximumHeight();
    // The repeated values prove that the call sets a state and does not toggle it. The list ends
    // with true so that the click on the bar below has an open panel to close.
    for (bool open : {true, true, false, false, true}) {
        form.setFilterPanelOpen(open);
        EXPECT_EQ(form.isFilterPanelOpen(), open);
        EXPECT_EQ(form.Panel_Szures->maximumHeight() > collapsed, open);
    }
    // The bar still switches it as before.
    QTest::mouseClick(form.Panel_SzuresSav, Qt::LeftButton);
    EXPECT_FALSE(form.isFilterPanelOpen());

    // A window without a filter panel ignores it.
    master::MasterProfile plain = unitsWithFilter();
    plain.rowLimit = false;
    master::MasterForm other(dm(), plain);
    other.setFilterPanelOpen(true);
    EXPECT_FALSE(other.isFilterPanelOpen());
}

TEST_F(PanelAndSlotTest, PartnerPickSlotUnwiredShowsTheNoticeWiredAnswers)
{
    // The slot lives in the shared services object, so it is emptied first; the notice appears
    // only while nothing is wired.
    app::services().partnerPick = {};
    expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    const pick::PartnerPickResult none = pick::PartnerPick::pick({});
    EXPECT_FALSE(none.picked());
    EXPECT_TRUE(none.KivalasztottKodok.isEmpty());

    pick::PartnerPickRequest seen;
    // The lambda writes to a local through a reference, so the slot has to be emptied again before
    // this test returns.
    app::services().partnerPick = [&seen](const pick::PartnerPickRequest& r) {
        seen = r;
        pick::PartnerPickResult out;
        out.KivalasztottKod = QStringLiteral("7");
        out.KivalasztottPartner.Kod = 7;
        out.KivalasztottKodok = {QStringLiteral("7"), QStringLiteral("3")};
        out.KivalasztottNevek = {QStringLiteral("Hetes"), QStringLiteral("Hármas")};
        return out;
    };
    pick::PartnerPickRequest req;
    req.KezdoKod = 7;
    req.KezdoNevSzuro = QStringLiteral("Het");
    req.partnerTipusIndex = 1;
    const pick::PartnerPickResult got = pick::PartnerPick::pick(req);
    EXPECT_TRUE(pick::PartnerPick::isWired());
    EXPECT_EQ(seen.KezdoKod, 7);
    EXPECT_EQ(seen.KezdoNevSzuro, "Het");
    EXPECT_EQ(seen.partnerTipusIndex, 1);
    // Never set on req, so this checks that the request's default arrives unchanged.
    EXPECT_EQ(seen.hasznalatbanIndex, 0);
    EXPECT_TRUE(got.picked());
    EXPECT_EQ(got.KivalasztottPartner.Kod, 7);
    EXPECT_EQ(got.KivalasztottNevek.value(1), "Hármas");
    app::services().partnerPick = {};
}

} // namespace
