// The logged user's list-report formats: loaded after login, stored slot by
// slot.

#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "printing/window/ini_funct_report_formats.h"
#include "support/firm_fixture.h"

namespace {

class ReportFormatsOfTheUser : public testsupport::FirmTest {
protected:
    ReportFormatsOfTheUser() : FirmTest("report_formats_user", QStringLiteral("bela")) {}
};

} // namespace

TEST_F(ReportFormatsOfTheUser, StoredColumnsComeBackUpToTheFirstGap)
{

    // A reference into the global table, so what is set here is what SaveReportFormat stores for
    // slot 8.
    auto& f = IniFunct::ReportFormats[8];
    f = printing::ReportFormat{};
    f.oriental = QStringLiteral("1");
    // Typed with a decimal comma; after the round trip through the database it comes back with a
    // point.
    f.marginLeft = QStringLiteral("12,5");
    // Numbers run backwards from 5 to 0, the checks alternate and the sizes count up, so values
    // mixed up between columns would show. Column 6 keeps its default of -1 and is the gap.
    for (int i = 0; i <= 5; ++i) {
        f.fieldNo[size_t(i)] = 5 - i;
        f.fieldCheck[size_t(i)] = i % 2 == 0;
        f.sizeMax[size_t(i)] = 30 + i;
    }
    f.fieldNo[7] = 1; // beyond a gap: stored, never read back
    IniFunct::SaveReportFormat(mainConnectionOf(dm()), 8);
    IniFunct::SaveReportFormat(mainConnectionOf(dm()), 115); // a slot without a name: nothing
    EXPECT_EQ(conn().exec("SELECT count(*) FROM _reports").asInteger(0, 0), 1);

    // Cleared so that whatever is found afterwards can only have come from the database.
    IniFunct::ReportFormats[8] = printing::ReportFormat{};
    IniFunct::LoadReportFormats(mainConnectionOf(dm()));
    const auto& back = IniFunct::ReportFormats[8];
    EXPECT_EQ(back.oriental, "1");
    EXPECT_EQ(back.marginLeft, "12.5");
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(back.fieldNo[size_t(i)], 5 - i) << i;
        EXPECT_EQ(back.fieldCheck[size_t(i)], i % 2 == 0) << i;
        EXPECT_EQ(back.sizeMax[size_t(i)], 30 + i) << i;
    }
    // Column 7 was stored as 1, but reading stops at the gap in 6, so both are -1.
    EXPECT_EQ(back.fieldNo[6], -1);
    EXPECT_EQ(back.fieldNo[7], -1);
    // Another user's formats are the defaults.
    IniFunct::MainTable.UserId = QStringLiteral("fonok");
    IniFunct::LoadReportFormats(mainConnectionOf(dm()));
    EXPECT_EQ(IniFunct::ReportFormats[8].fieldNo[0], -1);
    EXPECT_EQ(IniFunct::ReportFormats[8].oriental, "0");
}
