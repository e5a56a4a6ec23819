// The spreadsheet import into a caller's dataset: the four modes against a
// table's keys, the required fields, the rows that end the load, and the
// key sequence after rows inserted with their keys.

#include "data/import_running.h"
#include "data/z_query.h"
#include "importexport/spreadsheet_import.h"
#include "platform/core/user_error.h"
#include "support/firm_fixture.h"

namespace {

using importexport::SpreadsheetImport;
using platform::cells::Cell;
using platform::cells::Sheet;

// Each test imports into q, an open editable query on a small table made for the test, and then
// looks at the table itself. Row numbers in the results and the log count data rows from 1, below
// the header.
class SpreadsheetImportTest : public testsupport::FirmTest {
protected:
    SpreadsheetImportTest() : FirmTest("spreadsheet_import") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // The serial key gives the row régi key 1 and makes 2 the next value of the sequence; the
        // keys the tests expect rest on this.
        exec(QStringLiteral("CREATE TABLE imp_proba (kod serial PRIMARY KEY, nev varchar(40) NOT NULL, "
                            "ar numeric(12,2), datum date)"));
        exec(QStringLiteral("INSERT INTO imp_proba (nev) VALUES ('régi')"));
        q = std::make_unique<TZQuery>(&conn());
        q->sql().setText(QStringLiteral("SELECT kod, nev, ar, datum FROM imp_proba ORDER BY kod"));
        q->setUpdateTable(QStringLiteral("imp_proba"));
        q->setKeyFields({QStringLiteral("kod")});
        q->open();
        q->fieldByName(QStringLiteral("nev")).setRequired(true);
    }

    QString file(const Sheet& s, const QString& name = QStringLiteral("be.ods"))
    {
        const QString path = m_root.filePath(name);
        EXPECT_TRUE(platform::cells::writeOds(path, s));
        return path;
    }

    // Empty strings leave the cell unset instead of writing an empty text, so a test can make a
    // true gap in a row or in the header. Everything else becomes text, numbers and keys included.
    static Sheet sheet(const QList<QStringList>& rows)
    {
        Sheet s;
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty()) s.set(r, c, Cell::text(rows[r][c]));
        return s;
    }

    // Asks the server rather than q, so the result shows what was stored and not what q holds in
    // memory. conn() is not const, hence the cast.
    QStringList names() const
    {
        QStringList out;
        const auto r = const_cast<SpreadsheetImportTest*>(this)->conn().exec(
            QStringLiteral("SELECT kod || ':' || nev FROM imp_proba ORDER BY kod"));
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
        return out;
    }

    std::unique_ptr<TZQuery> q;
};

// refused is the count that load reports, which need not be the number of rows left unwritten;
// errorRow is the data row that ended the load, 0 if none did.
struct ModeCase {
    int mode;
    QStringList expected;
    int refused;
    int errorRow;
};

TEST_F(SpreadsheetImportTest, ModesAgainstEmptyExistingAndMissingKeys)
{
    // Row 1: no key; row 2: key 1 (exists); row 3: key 50 (missing).
    const Sheet s = sheet({{QStringLiteral("KOD"), QStringLiteral("nev")},
                           {QString(), QStringLiteral("új")},
                           {QStringLiteral("1"), QStringLiteral("módosított")},
                           {QStringLiteral("50"), QStringLiteral("ötven")}});
    // Mode 0 inserts the row without a key and refuses both rows with one. Mode 1 only overwrites
    // key 1; of the two rows left out, just one counts as refused. Mode 2 does both and refuses
    // the missing key 50. Mode 3 inserts by given key, passes over row 1 uncounted and stops at
    // row 2, so key 50 is not reached.
    const ModeCase cases[] = {
        {0, {QStringLiteral("1:régi"), QStringLiteral("2:új")}, 2, 0},
        {1, {QStringLiteral("1:módosított")}, 1, 0},
        {2, {QStringLiteral("1:módosított"), QStringLiteral("2:új")}, 1, 0},
        // Key 1 exists: the insert with it is refused by the table and ends the load.
        {3, {QStringLiteral("1:régi")}, 0, 2},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // RESTART IDENTITY puts the sequence back, so régi is key 1 and the new row key 2 in each
        // pass.
        exec(QStringLiteral("TRUNCATE imp_proba RESTART IDENTITY"));
        exec(QStringLiteral("INSERT INTO imp_proba (nev) VALUES ('régi')"));
        // q still holds the rows from before the TRUNCATE; reopening it brings it in line with the
        // table, after which the required flag is set anew.
        q->close();
        q->open();
        q->fieldByName(QStringLiteral("nev")).setRequired(true);
        SpreadsheetImport imp(*q, &conn());
        imp.chooseFile(file(s));
        EXPECT_EQ(imp.kodSheetColumn(), 1);
        EXPECT_EQ(imp.fields()[1].columnText(), QStringLiteral("2 (B)"));
        imp.setMode(c.mode);
        QStringList log;
        const auto r = imp.load([&](const QString& l) { log << l; });
        EXPECT_EQ(names(), c.expected);
        EXPECT_EQ(r.refused, c.refused);
        EXPECT_EQ(r.errorRow, c.errorRow) << r.error.toStdString();
        if (c.mode == 0) EXPECT_TRUE(log.contains(SpreadsheetImport::refusedLine(2)));
        // value() gives an empty string when the log has fewer than four lines, so a short log
        // fails the check instead of being read out of range.
        EXPECT_EQ(log.value(3), QStringLiteral("Mód: ") + SpreadsheetImport::modeTexts().value(c.mode));
    }
}

TEST_F(SpreadsheetImportTest, WithoutAKeyColumnModesZeroAndTwoInsertEverything)
{
    const Sheet s = sheet({{QStringLiteral("nev")}, {QStringLiteral("a")}, {QStringLiteral("b")}});
    for (const int mode : {0, 1, 2, 3}) {
        exec(QStringLiteral("DELETE FROM imp_proba WHERE kod > 1"));
        q->refresh();
        SpreadsheetImport imp(*q, &conn());
        imp.chooseFile(file(s));
        imp.setMode(mode);
        const auto r = imp.load();
        // With no key to go by, mode 1 has nothing to overwrite and mode 3 no key to insert with.
        // The conditional applies to the whole || expression, so 2 is expected for modes 0 and 2.
        EXPECT_EQ(r.inserted, mode == 0 || mode == 2 ? 2 : 0) << mode;
    }
}

TEST_F(SpreadsheetImportTest, ModeThreeMovesTheKeySequencePastTheHighestKey)
{
    const Sheet s = sheet({{QStringLiteral("kod"), QStringLiteral("nev")}, {QStringLiteral("2"), QStringLiteral("kettő")}});
    SpreadsheetImport imp(*q, &conn());
    imp.chooseFile(file(s));
    imp.setMode(3);
    // An explicit key does not advance a PostgreSQL sequence. After régi its next value is 2, so
    // unless the load moves it, the insert below would ask for key 2 again; the new row gets 3.
    EXPECT_EQ(imp.load().inserted, 1);
    // The next insert by the sequence does not collide with key 2.
    q->insert();
    q->fieldByName(QStringLiteral("nev")).setAsString(QStringLiteral("utána"));
    EXPECT_NO_THROW(q->post());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1:régi"), QStringLiteral("2:kettő"), QStringLiteral("3:utána")}));
}

TEST_F(SpreadsheetImportTest, NumbersAndDatesByValueAndTheRowsThatEndTheLoad)
{
    Sheet s;
    s.set(0, 0, Cell::text(QStringLiteral("nev")));
    s.set(0, 1, Cell::text(QStringLiteral("ar")));
    s.set(0, 2, Cell::text(QStringLiteral("datum")));
    s.set(1, 0, Cell::text(QStringLiteral("egy")));
    // The cell's value and its shown text differ in form; the 1234.50 found in the table comes
    // from the value, so the spaces and Ft do not get in the way.
    s.set(1, 1, Cell::numberCell(QStringLiteral("1234.5"), QStringLiteral("1 234,50 Ft")));
    s.set(1, 2, Cell::dateCell(QDate(2024, 3, 1), QStringLiteral("2024.03.01.")));
    s.set(2, 0, Cell::text(QStringLiteral("kettő")));
    // A price and a date given as text are read in the Hungarian form: 7,25 becomes 7.25 and
    // 2024.04.02. becomes 2024-04-02.
    s.set(2, 1, Cell::text(QStringLiteral("7,25")));
    s.set(2, 2, Cell::text(QStringLiteral("2024.04.02.")));
    s.set(3, 0, Cell::text(QStringLiteral("három")));
    s.set(3, 2, Cell::text(QStringLiteral("nem dátum")));
    // This row is valid but lies below the failing one, so it must stay out: two are inserted, not
    // three.
    s.set(4, 0, Cell::text(QStringLiteral("négy")));
    SpreadsheetImport imp(*q, &conn());
    imp.chooseFile(file(s));
    QStringList log;
    const auto r = imp.load([&](const QString& l) { log << l; });
    EXPECT_EQ(r.inserted, 2);
    EXPECT_EQ(r.errorRow, 3);
    EXPECT_TRUE(r.error.contains(QStringLiteral("nem dátum"))) << r.error.toStdString();
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("sor: 3 - HIBA: "))) << log.last().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ar || '|' || datum FROM imp_proba WHERE nev = 'egy'")),
              QStringLiteral("1234.50|2024-03-01"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ar || '|' || datum FROM imp_proba WHERE nev = 'kettő'")),
              QStringLiteral("7.25|2024-04-02"));
    EXPECT_EQ(q->state(), platform::db::DatasetState::Browse);
}

TEST_F(SpreadsheetImportTest, RequiredEmptyIsCancelledAndNeverImportedFieldsStayOut)
{
    const Sheet s = sheet({{QStringLiteral("nev"), QStringLiteral("ar")},
                           {QString(), QStringLiteral("5")},
                           {QStringLiteral("b"), QStringLiteral("6")}});
    SpreadsheetImport imp(*q, &conn());
    // ar is field 2, after kod and nev. The ban has to outrank a matching header, so ar stays null
    // for b although the sheet has 6 beside it.
    imp.setNeverImported({QStringLiteral("ar")});
    EXPECT_FALSE(imp.fields()[2].loadable);
    EXPECT_FALSE(imp.fields()[2].required);
    imp.chooseFile(file(s));
    QStringList log;
    const auto r = imp.load([&](const QString& l) { log << l; });
    // A missing required field gives up that row alone: b below it is still loaded, whereas an
    // error ends the load.
    EXPECT_EQ(r.cancelled, 1);
    EXPECT_EQ(r.inserted, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("sor: 1 KÖTELEZŐ MEZŐ HIÁNYA MIATTI VISSZAVONÁS! \r(nev)")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(ar::text, 'null') FROM imp_proba WHERE nev = 'b'")),
              QStringLiteral("null"));
}

TEST_F(SpreadsheetImportTest, HeaderGapAndFourEmptyCellsEndTheReading)
{
    // The empty header of column C ends every row at B; row 3 is empty in
    // A to D, so row 4 is never read.
    const Sheet s = sheet({{QStringLiteral("nev"), QStringLiteral("xyz"), QString(), QStringLiteral("ar")},
                           {QStringLiteral("a"), QStringLiteral("q"), QString(), QStringLiteral("5")},
                           {QStringLiteral("b")},
                           {},
                           {QStringLiteral("d")}});
    SpreadsheetImport imp(*q, &conn());
    imp.chooseFile(file(s));
    QStringList log;
    const auto r = imp.load([&](const QString& l) { log << l; });
    EXPECT_EQ(r.inserted, 2);
    // A header naming no field logs its cells and writes nothing.
    EXPECT_TRUE(log.contains(QStringLiteral("sor: 1 - mező: xyz - cella adat:q")));
    // ar stands in column D, beyond the header gap, so the 5 in row 1 is not stored.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM imp_proba WHERE ar IS NOT NULL")), 0);
}

TEST_F(SpreadsheetImportTest, ARefusingDatasetWritesNothingAndTheFlagIsSetMeanwhile)
{
    bool sawFlag = false;
    // The flag can only be observed while load is at work, so the hook records it before throwing.
    // The exception has to come back as error and errorRow, and the flag must be cleared on this
    // way out too.
    q->events().beforeInsert = [&](platform::db::Dataset&) {
        sawFlag = importing::active();
        throw platform::UserError(QStringLiteral("Nincs joga új adat felvitelére!"));
    };
    const Sheet s = sheet({{QStringLiteral("nev")}, {QStringLiteral("a")}});
    SpreadsheetImport imp(*q, &conn());
    imp.chooseFile(file(s));
    const auto r = imp.load();
    EXPECT_TRUE(sawFlag);
    EXPECT_FALSE(importing::active());
    EXPECT_EQ(r.errorRow, 1);
    EXPECT_EQ(r.error, QStringLiteral("Nincs joga új adat felvitelére!"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM imp_proba")), 1);
}

TEST_F(SpreadsheetImportTest, FieldNamesLimitWarningAndDeleteAll)
{
    TZQuery two(&conn());
    // The LIMIT stands on its own line after a line break and spaces, and limited() still has to
    // notice it.
    two.sql().setText(QStringLiteral("SELECT kod, nev FROM imp_proba ORDER BY kod\n  LIMIT 50"));
    two.setUpdateTable(QStringLiteral("imp_proba"));
    two.setKeyFields({QStringLiteral("kod")});
    two.open();
    SpreadsheetImport imp(two, &conn());
    EXPECT_EQ(imp.fieldNamesText(), QStringLiteral("\t\tkod\tnev"));
    EXPECT_TRUE(imp.limited());
    EXPECT_TRUE(imp.modeWarning(0).isEmpty());
    EXPECT_TRUE(imp.modeWarning(1).startsWith(QStringLiteral("Azonosított adatok felülírásához")));
    EXPECT_TRUE(imp.deleteAll());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM imp_proba")), 0);
}

TEST_F(SpreadsheetImportTest, AnUnreadableFileIsRefusedBeforeAnyRow)
{
    QFile f(m_root.filePath(QStringLiteral("szoveg.xls")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text under an .xls name: the extension alone must not get the file accepted.
    // chooseFile throws, so the load is never reached.
    f.write("nev\na\n");
    f.close();
    SpreadsheetImport imp(*q, &conn());
    EXPECT_THROW(imp.chooseFile(f.fileName()), platform::UserError);
}

} // namespace
