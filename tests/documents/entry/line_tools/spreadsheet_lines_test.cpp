// Lines loaded from a spreadsheet through the window's "Import": each line
// filled from its item code as a picked item's, the totals worked out once
// when the import is over, a refused line ending the load with the lines
// before it kept.

#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>

#include "data/windows/rules/master_editor.h"
#include "importexport/spreadsheet_import.h"
#include "platform/cells/cell_reader.h"
#include "line_tools_fixture.h"

namespace linetools {
namespace {

using platform::cells::Cell;
using platform::ui::DialogButton;

class SpreadsheetLinesTest : public LineToolsTest {
protected:
    void SetUp() override
    {
        LineToolsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_previous = master::importRunner();
        stock(100, 1, "10", "0", "10");
        stock(102, 1, "1", "0", "1");
    }
    void TearDown() override
    {
        master::setImportRunner(m_previous);
        LineToolsTest::TearDown();
    }

    // A sheet of item codes and quantities (header line first).
    QString sheet(const std::vector<std::pair<const char*, const char*>>& rows)
    {
        platform::cells::Sheet s;
        s.set(0, 0, Cell::text(QStringLiteral("tetel_kod")));
        s.set(0, 1, Cell::text(QStringLiteral("mennyiseg")));
        for (int r = 0; r < int(rows.size()); ++r) {
            s.set(r + 1, 0, Cell::numberCell(QString::fromLatin1(rows[size_t(r)].first),
                                             QString::fromLatin1(rows[size_t(r)].first)));
            s.set(r + 1, 1, Cell::numberCell(QString::fromLatin1(rows[size_t(r)].second),
                                             QString::fromLatin1(rows[size_t(r)].second)));
        }
        const QString path = m_dir.filePath(QStringLiteral("tetelek.ods"));
        EXPECT_TRUE(platform::cells::writeOds(path, s));
        return path;
    }

    // The import as the import window runs it (mode 0), on the dataset the
    // window hands over; the header's net total is noted as the load ends.
    void runImportOn(const QString& path, DocumentSession& s)
    {
        master::setImportRunner([this, path, &s](const master::ImportRequest& r) {
            handedOver = r.dataset;
            importexport::SpreadsheetImport imp(*r.dataset, r.conn);
            imp.chooseFile(path);
            result = imp.load();
            totalWhileLoading = s.model().FejMemoryTable.fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asDecimal();
        });
    }

    static Decimal total(DocumentSession& s)
    {
        return s.model().FejMemoryTable.fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asDecimal();
    }

    QTemporaryDir m_dir;
    master::ImportRunner m_previous;
    platform::db::Dataset* handedOver = nullptr;
    importexport::SpreadsheetImport::Result result;
    Decimal totalWhileLoading;
};

TEST_F(SpreadsheetLinesTest, LinesFilledFromTheirItemTotalsOnceAtTheEnd)
{
    TRaktarmozgasForm form(dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(form, 5));
    prepare(form.session(), 5, 1, 0, kVevo);
    runImportOn(sheet({{"100", "2"}, {"102", "1"}}), form.session());
    QAction* a = form.action(QStringLiteral("Import"));
    ASSERT_NE(a, nullptr);
    a->trigger();

    platform::db::MemTable& t = form.session().model().MemoryTable;
    EXPECT_EQ(handedOver, &t);
    EXPECT_EQ(result.inserted, 2);
    EXPECT_EQ(result.errorRow, 0);
    // Inserted lines land at the top: the last row first.
    EXPECT_EQ(column(t, "tetel_kod"), (QStringList{"102", "100"}));
    EXPECT_EQ(column(t, "tetel_nev"), (QStringList{"Csavar", "Áru"}));
    EXPECT_EQ(decColumn(t, "mennyiseg"), (QStringList{"1", "2"}));
    EXPECT_EQ(decColumn(t, "netto_egysegar"), (QStringList{"10", "100"}));
    // Not after each line; once, when the import is over.
    EXPECT_EQ(totalWhileLoading, Decimal());
    EXPECT_EQ(total(form.session()), D("210"));
    EXPECT_EQ(t.state(), DatasetState::Browse);

    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

TEST_F(SpreadsheetLinesTest, ALineTheChecksRefuseEndsTheLoadTheLinesBeforeStay)
{
    TRaktarmozgasForm form(dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(form, 5));
    prepare(form.session(), 5, 1, 0, kVevo);
    // Item 102 has 1 free on stock.
    runImportOn(sheet({{"100", "3"}, {"102", "4"}, {"100", "1"}}), form.session());
    m_boxes.expect(QStringLiteral("A mennyiség mező nem lehet nagyobb a forráskészlet mező értékénél!"));
    form.action(QStringLiteral("Import"))->trigger();

    platform::db::MemTable& t = form.session().model().MemoryTable;
    EXPECT_EQ(result.inserted, 1);
    EXPECT_EQ(result.errorRow, 2);
    EXPECT_EQ(column(t, "tetel_kod"), QStringList{"100"});
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(total(form.session()), D("300"));

    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

TEST_F(SpreadsheetLinesTest, ALineTypedOnScreenIsNotFilledByItsCodeAlone)
{
    // Outside an import a typed code waits for the line fill of the
    // window's own road: setting the field alone reads nothing.
    auto s = session(5, false, 1, 0);
    platform::db::MemTable& t = s->model().MemoryTable;
    t.insert();
    line(*s, "tetel_kod").setAsInteger(100);
    EXPECT_EQ(line(*s, "tetel_nev").asString(), QString());
    t.cancel();
}

} // namespace
} // namespace linetools
