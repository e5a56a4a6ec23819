// Lines read from the dBase file "NY.dbf": items by key or by name, the
// values, the serial row, the code page, and files that cannot be read.

#include <shapefil.h>

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include "data/ini_funct_codepage.h"
#include "data/ini_funct_settings.h"
#include "documents/entry/session/ny_db_import.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "line_tools_fixture.h"

namespace linetools {
namespace {

using namespace documents::entry;
using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

const QString kKerdes = QStringLiteral("Importfájlt kíván betölteni?\rImport fájl mezői:\rkod, keszlet, ertek, "
                                       "sor2 / sor3, egy_azon");

// A column of the test file.
struct DbfCol {
    const char* name;
    DBFFieldType type;
    // Width counts bytes of the cell, not characters, which matters for texts in a multi-byte code
    // page.
    int width;
    int decimals;
};

// Writes a dBase file of the columns and rows (each cell the field's bytes
// as the file holds them, in the code page the file declares).
void writeDbf(const QString& path, const char* codePage, const std::vector<DbfCol>& cols,
              const std::vector<std::vector<QByteArray>>& rows)
{
    // The code page is only declared here: shapelib stores the cell bytes as given, so the caller
    // must encode them to match.
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), codePage);
    ASSERT_NE(h, nullptr);
    // DBFAddField returns the new field's index, or -1 on failure. Fields are added in the order
    // of cols, so the index c used for the cells below is also the field index.
    for (const DbfCol& c : cols) ASSERT_GE(DBFAddField(h, c.name, c.type, c.width, c.decimals), 0);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(cols.size()); ++c) {
            const QByteArray& v = rows[size_t(r)][size_t(c)];
            if (cols[size_t(c)].type == FTString) DBFWriteStringAttribute(h, r, c, v.constData());
            else DBFWriteDoubleAttribute(h, r, c, v.toDouble());
        }
    // Closing writes out the pending record and the header, so it must come before the import
    // opens the file by its path.
    DBFClose(h);
}

const DbfCol kKod{"kod", FTInteger, 10, 0};
const DbfCol kKeszlet{"keszlet", FTDouble, 12, 3};
const DbfCol kErtek{"ertek", FTDouble, 14, 2};
const DbfCol kSor2{"sor2", FTString, 60, 0};
const DbfCol kSor3{"sor3", FTString, 60, 0};
const DbfCol kEgyAzon{"egy_azon", FTString, 40, 0};

// Gives each test its own temporary folder and a path for the file in it. A test writes the file
// with writeDbf() first, then calls imported(), which opens a session, registers the answer and
// runs the import; the returned session holds the lines to check.
class NyDbTest : public LineToolsTest {
protected:
    void SetUp() override
    {
        LineToolsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        path = m_dir.filePath(QStringLiteral("NY.dbf"));
    }

    // A goods receipt into warehouse 1 and the import run on it, Yes answered.
    std::unique_ptr<DocumentSession> imported(bool onScreen = false)
    {
        auto s = session(1, onScreen, 0, 1);
        m_boxes.expect(kKerdes, DialogButton::Yes);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(NyDbImport(*s, path));
        return s;
    }

    QTemporaryDir m_dir;
    QString path;
};

TEST_F(NyDbTest, ByKeyFromTheLastRowTheValueIsQuantityTimesLastPurchasePriceElseTheQuantity)
{
    writeDbf(path, "LDID/100", {kKod, kKeszlet},
             {{"100", "2"}, {"102", "3"}, {"110", "0"}, {"101", "1"}, {"107", "1"}, {"108", "1"}, {"109", "1"},
              {"999", "1"}});
    auto s = imported();
    platform::db::MemTable& t = s->model().MemoryTable;
    // Kinds 0, 7, 8 and 9, no quantity and an unknown item are left out.
    EXPECT_EQ(column(t, "tetel_kod"), (QStringList{"102", "100"}));
    // The file has 100 before 102, the table has 102 first; each quantity must have moved with its
    // item.
    EXPECT_EQ(decColumn(t, "mennyiseg"), (QStringList{"3", "2"}));
    // 102 has no purchase price: its quantity; 100: 2 x 40.
    EXPECT_EQ(decColumn(t, "netto_osszeg"), (QStringList{"3", "80"}));
    // Without an egy_azon column no serial row is made, so the serial quantity of both lines stays
    // 0.
    EXPECT_EQ(decColumn(t, "egyed_mennyiseg"), (QStringList{"0", "0"}));
    EXPECT_TRUE(s->model().EgyediMemoryTable.isEmpty());
    EXPECT_EQ(t.state(), DatasetState::Browse);
    // The handler is back and the totals follow the lines.
    EXPECT_TRUE(bool(t.events().afterPost));
    // 3 for item 102 plus 80 for item 100.
    EXPECT_EQ(s->model().FejMemoryTable.fieldByName(QStringLiteral("netto_vegosszeg")).asDecimal(), D("83"));
    EXPECT_FALSE(s->controlEnabled(QStringLiteral("DBLookupComboBox_cel")));
}

TEST_F(NyDbTest, ByNameTheValueColumnAndTheSerialRow)
{
    struct Case {
        const char* name;
        std::vector<DbfCol> cols;
        std::vector<std::vector<QByteArray>> rows;
        QStringList items;
        QStringList values;
        QStringList units;
    };
    // In the first case ertek gives the value, 55.5, although the quantity is 4, and the row with
    // the unknown name adds no line. The others have no ertek column, and their value equals the
    // quantity, 2.
    const Case cases[] = {
        {"second name with a quote", {kSor2, kKeszlet, kErtek}, {{"O'Brien", "4", "55.5"}, {"nincs ilyen", "1", "9"}},
         {"102"}, {"55.5"}, {}},
        {"third name", {kSor3, kKeszlet}, {{"CSAV-3", "2"}}, {"102"}, {"2"}, {}},
        {"serial identifier", {kKod, kKeszlet, kEgyAzon}, {{"110", "2", "SN-77"}}, {"110"}, {"2"}, {"SN-77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeDbf(path, "LDID/100", c.cols, c.rows);
        // A new session for each case, so lines of an earlier case cannot count in the lists
        // compared below.
        auto s = imported();
        EXPECT_EQ(column(s->model().MemoryTable, "tetel_kod"), c.items);
        EXPECT_EQ(decColumn(s->model().MemoryTable, "netto_osszeg"), c.values);
        EXPECT_EQ(column(s->model().EgyediMemoryTable, "egyedi_azonosito"), c.units);
        if (!c.units.isEmpty()) {
            platform::db::MemTable& e = s->model().EgyediMemoryTable;
            // The serial row belongs to its line through rm_kod, which must equal the line's own
            // kod.
            EXPECT_EQ(e.fieldByName(QStringLiteral("rm_kod")).asInteger(), line(*s, "kod").asInteger());
            EXPECT_EQ(e.fieldByName(QStringLiteral("Mennyiseg")).asDecimal(), D("2"));
            EXPECT_EQ(e.fieldByName(QStringLiteral("szabad")).asDecimal(), D("2"));
            EXPECT_EQ(e.fieldByName(QStringLiteral("szallitos_tetel_kod")).asInteger(), 0);
            // The line's serial quantity must agree with the Mennyiseg of its one serial row, here
            // 2.
            EXPECT_EQ(lineDec(*s, "egyed_mennyiseg"), D("2"));
        }
        // All cases share one path; removing the file keeps a later case from reading an earlier
        // one's rows.
        QFile::remove(path);
    }
}

TEST_F(NyDbTest, TextsAreReadInTheFilesCodePage)
{
    struct Case {
        const char* codePage;
        QByteArray name;
    };
    // One name in three encodings. The accented letters have different bytes in CP852 and CP1250,
    // so item 103 is found only if the declared page is the one used for decoding. LDID/0 names no
    // page and is read as CP852.
    const Case cases[] = {
        {"LDID/100", IniFunct::ToCp852(QStringLiteral("Árvíztűrő"))},
        {"LDID/200", IniFunct::ToCp1250(QStringLiteral("Árvíztűrő"))},
        {"LDID/0", IniFunct::ToCp852(QStringLiteral("Árvíztűrő"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        writeDbf(path, c.codePage, {kSor2, kKeszlet}, {{c.name, "1"}});
        auto s = imported();
        EXPECT_EQ(column(s->model().MemoryTable, "tetel_kod"), QStringList{"103"});
        QFile::remove(path);
    }
    struct Name {
        const char* shapelib;
        const char* iconv;
    };
    // The mapping is checked directly for forms no file above declares: an empty declaration falls
    // back to CP852, bare digits get the CP prefix, a full name passes unchanged, and an unknown
    // LDID number gives an empty name.
    for (const Name& n : {Name{"LDID/100", "CP852"}, Name{"LDID/200", "CP1250"}, Name{"", "CP852"},
                          Name{"1250", "CP1250"}, Name{"CP852", "CP852"}, Name{"UTF-8", "UTF-8"}, Name{"LDID/999", ""}})
        EXPECT_EQ(nyDbKodlap(QString::fromLatin1(n.shapelib)), QString::fromLatin1(n.iconv)) << n.shapelib;
}

TEST_F(NyDbTest, AFileThatCannotBeReadAddsNoLine)
{
    struct Case {
        const char* name;
        std::vector<DbfCol> cols;
        std::vector<std::vector<QByteArray>> rows;
        const char* reason;
    };
    // For the bad number, keszlet is declared as text so that "3x" can be stored at all. Its first
    // row is valid, yet the table must stay empty: one bad row keeps out the rows before it too.
    // The row number in the message counts data rows from 1, so item 102 is row 2.
    const Case cases[] = {
        {"no file", {}, {}, "a fájl nem található"},
        {"a bad number", {kKod, DbfCol{"keszlet", FTString, 10, 0}}, {{"100", "2"}, {"102", "3x"}},
         "hibás szám a(z) 2. sor keszlet mezőjében: \"3x\""},
        {"no quantity column", {kKod, kErtek}, {{"100", "2"}}, "a fájlban nincs keszlet mező"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before the write, since the first case has no columns and needs the path to be
        // empty.
        QFile::remove(path);
        if (!c.cols.empty()) writeDbf(path, "LDID/100", c.cols, c.rows);
        auto s = session(1, false, 0, 1);
        m_boxes.expect(kKerdes, DialogButton::Yes);
        // Two boxes are registered in the order they appear, the question and then the error. Only
        // the start of the error text is given, hence the Contains match.
        m_boxes.expect({QStringLiteral("betöltési hiba (") + QString::fromUtf8(c.reason), DialogButton::Ok,
                        ScriptedDialogService::Match::Contains, {}});
        EXPECT_FALSE(NyDbImport(*s, path));
        EXPECT_TRUE(s->model().MemoryTable.isEmpty());
    }
    // Anything but Yes leaves the document alone and reads nothing.
    writeDbf(path, "LDID/100", {kKod, kKeszlet}, {{"100", "2"}});
    // The file is valid this time, so an empty table can only come from the answer No.
    auto s = session(1, false, 0, 1);
    m_boxes.expect(kKerdes, DialogButton::No);
    EXPECT_FALSE(NyDbImport(*s, path));
    EXPECT_TRUE(s->model().MemoryTable.isEmpty());
}

TEST_F(NyDbTest, ThePopupEntryReadsTheFileOfTheUsersDataFolder)
{
    const QByteArray regi = qgetenv("XDG_DATA_HOME");
    // Set before the first call that works out the data folder, so that the path falls inside the
    // temporary folder and not the real user's data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    // The guard puts the variable back even when a failed ASSERT leaves the test early; otherwise
    // later tests in the process would see a folder that is gone.
    auto vissza = qScopeGuard([&] { qputenv("XDG_DATA_HOME", regi); });
    EXPECT_EQ(nyDbUtvonal(), IniFunct::DataDir() + QStringLiteral("NY.dbf"));
    // shapelib creates the file but not its folders.
    ASSERT_TRUE(QDir().mkpath(IniFunct::DataDir()));
    writeDbf(nyDbUtvonal(), "LDID/100", {kKod, kKeszlet}, {{"100", "2"}});

    TRaktarmozgasForm form(dm());
    ASSERT_NO_FATAL_FAILURE(openWindow(form, 1));
    prepare(form.session(), 1, 0, 1, kVevo);
    QAction* a = form.action(QStringLiteral("NyDbImport"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "NY.DB import");
    // Registered before trigger(), which runs the import at once and returns only after the
    // question is answered.
    m_boxes.expect(kKerdes, DialogButton::Yes);
    a->trigger();
    EXPECT_EQ(column(form.session().model().MemoryTable, "tetel_kod"), QStringList{"100"});
    m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
    form.close();
}

} // namespace
} // namespace linetools
