// The desktop-table import: Paradox and dBase tables read with their code
// page, mapped field by field, each row in its own transaction, and a
// refused row that stops the load with its number and the database's text.

// pxlib's header declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <QtCore/QFile>

#include "data/z_query.h"
#include "importexport/desktop_table_import.h"
#include "platform/core/user_error.h"
#include "platform/db/mem_table.h"
#include "support/firm_fixture.h"

namespace {

using importexport::DesktopTableImport;

// A dBase III table: NEV C(20), LETSZAM N(5,0); rows in CP852.
QByteArray dbfBytes(const QList<QPair<QByteArray, QByteArray>>& rows)
{
    // Built byte by byte in the dBase layout: a 32-byte file header, one 32-byte descriptor per
    // field, an end mark, the records and an end-of-file byte. The zero fill covers the header
    // bytes that are not set below.
    QByteArray h(32, '\0');
    h[0] = 0x03;
    h[1] = 124;
    h[2] = 1;
    h[3] = 1;
    // Just the low byte of the record count is set, so the table can hold at most 255 rows.
    h[4] = char(rows.size());
    // 32 + 64 + 1 = 97 bytes: header, two descriptors and the 0x0d mark. The records start at this
    // offset, so another field has to change this, recLen and the row loop together.
    const int hdrLen = 32 + 2 * 32 + 1;
    // One flag byte before the fields, then 20 + 5, which makes 26 bytes for a record.
    const int recLen = 1 + 20 + 5;
    // Low byte first: 97 is written as 97 and 0.
    h[8] = char(hdrLen & 0xff);
    h[9] = char(hdrLen >> 8);
    h[10] = char(recLen);
    h[29] = 0x64; // CP852
    // A descriptor has the name at byte 0, the type at 11 and the length at 16. The decimal count
    // at 17 stays 0. The replace overwrites as many bytes as it inserts, so the descriptor keeps
    // its 32 bytes.
    const auto field = [](const char* name, char type, int len) {
        QByteArray f(32, '\0');
        f.replace(0, int(qstrlen(name)), name);
        f[11] = type;
        f[16] = char(len);
        return f;
    };
    QByteArray out = h + field("NEV", 'C', 20) + field("LETSZAM", 'N', 5) + QByteArray(1, '\x0d');
    // The leading space marks a record that is not deleted. Padding does not cut, so a name over
    // 20 bytes or a number over 5 would shift all that follows. An empty number becomes five
    // blanks, which is how row 3 comes to have none.
    for (const auto& r : rows) out += ' ' + r.first.leftJustified(20, ' ') + r.second.rightJustified(5, ' ');
    return out + QByteArray(1, '\x1a');
}

// The same as a Paradox table, written by pxlib.
bool writeParadox(const QString& path, const QList<QPair<QByteArray, QByteArray>>& rows)
{
    PX_boot();
    pxdoc_t* px = PX_new();
    // The array comes from the document's own allocator and the names from PX_strdup on the same
    // document. Both are handed to PX_create_file and are not freed here.
    pxfield_t* f = static_cast<pxfield_t*>(px->malloc(px, 2 * sizeof(pxfield_t), "fields"));
    f[0].px_fname = PX_strdup(px, "NEV");
    f[0].px_ftype = pxfAlpha;
    f[0].px_flen = 20;
    f[0].px_fdc = 0;
    f[1].px_fname = PX_strdup(px, "LETSZAM");
    f[1].px_ftype = pxfLong;
    // The long takes 4 bytes after the 20 of the name, so a record is 24 bytes with the number at
    // offset 20. The loop below uses the same figures.
    f[1].px_flen = 4;
    f[1].px_fdc = 0;
    if (PX_create_file(px, f, 2, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0) return false;
    px->px_head->px_doscodepage = 852; // written with the header when the file is closed
    for (const auto& r : rows) {
        // A field that is not put keeps its zero bytes, which Paradox reads as blank. Putting
        // toInt() of an empty text would store a real 0, and row 3 would no longer lack its
        // number.
        QByteArray data(24, '\0');
        QByteArray nev = r.first;
        if (!nev.isEmpty()) PX_put_data_alpha(px, data.data(), 20, nev.data());
        if (!r.second.isEmpty()) PX_put_data_long(px, data.data() + 20, 4, r.second.toInt());
        if (PX_put_record(px, data.data()) < 0) return false;
    }
    // The file is complete after the close, so it has to come before anyone reads the table.
    PX_close(px);
    PX_delete(px);
    return true;
}

// Each test starts from dt_proba with one row of its own and q open over it as the import's
// destination. The tests compare what stored() reads back from the database, not what q holds.
class DesktopTableTest : public testsupport::FirmTest {
protected:
    DesktopTableTest() : FirmTest("desktop_table") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        // The key of the existing row is 1, which the first test relies on when it clears with kod
        // > 1. A missing letszam breaks NOT NULL, while orszag may stay empty.
        exec(QStringLiteral("CREATE TABLE dt_proba (kod serial PRIMARY KEY, nev varchar(40) NOT NULL, "
                            "orszag varchar(2), letszam integer NOT NULL)"));
        exec(QStringLiteral("INSERT INTO dt_proba (nev, orszag, letszam) VALUES ('meglévő', 'AT', 1)"));
        q = std::make_unique<TZQuery>(&conn());
        q->sql().setLines({QStringLiteral("SELECT kod, nev, orszag, letszam"), QStringLiteral("FROM dt_proba"),
                           QStringLiteral("ORDER BY kod")});
        q->setUpdateTable(QStringLiteral("dt_proba"));
        q->setKeyFields({QStringLiteral("kod")});
        q->open();
        q->fieldByName(QStringLiteral("nev")).setRequired(true);
        q->fieldByName(QStringLiteral("letszam")).setRequired(true);
    }

    // Row 1 "Őrség" 5; row 2 empty name, 3; row 3 "Harmadik" with no number.
    QList<QPair<QByteArray, QByteArray>> rows() const
    {
        // The names are CP852 bytes, as both writers declare. Each hex escape ends by itself here,
        // because r and g are not hex digits.
        return {{QByteArray("\x8ars\x82g"), "5"}, {"", "3"}, {"Harmadik", ""}};
    }

    // Sets the source of one destination field in the import's mapping table. The ASSERT leaves
    // just this method when dest is not found; the calling test goes on with that field unmapped.
    void map(DesktopTableImport& imp, const QString& dest, const QString& src)
    {
        platform::db::MemTable& m = imp.FieldMemoryTable();
        ASSERT_TRUE(m.locate(QStringLiteral("DestinationField"), dest));
        m.edit();
        m.fieldByName(QStringLiteral("SourceField")).setAsString(src);
        m.post();
    }

    // Every row as nev|orszag|letszam in key order. Joining with a null would make the whole text
    // null, hence the COALESCE; a null and an empty country therefore look alike.
    QStringList stored()
    {
        QStringList out;
        const auto r = conn().exec(
            QStringLiteral("SELECT nev || '|' || COALESCE(orszag, '') || '|' || letszam FROM dt_proba ORDER BY kod"));
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
        return out;
    }

    std::unique_ptr<TZQuery> q;
};

TEST_F(DesktopTableTest, ParadoxAndDbfLoadUntilTheRefusedRow)
{
    const QString dbf = m_root.filePath(QStringLiteral("forras.dbf"));
    {
        QFile f(dbf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dbfBytes(rows()));
    }
    const QString db = m_root.filePath(QStringLiteral("forras.db"));
    ASSERT_TRUE(writeParadox(db, rows()));

    for (const QString& path : {dbf, db}) {
        SCOPED_TRACE(path.toStdString());
        // Clears what the previous format loaded, so both passes start from the same single row.
        // The serial runs on, but stored() does not show the key.
        exec(QStringLiteral("DELETE FROM dt_proba WHERE kod > 1"));
        DesktopTableImport imp(*q, conn());
        imp.prepare();
        // One mapping row for each field of q: kod, nev, orszag and letszam.
        EXPECT_EQ(imp.FieldMemoryTable().recordCount(), 4);
        ASSERT_NO_THROW(imp.openSource(path));
        EXPECT_EQ(imp.source()->rowCount(), 3);
        EXPECT_EQ(imp.source()->names, (QStringList{QStringLiteral("NEV"), QStringLiteral("LETSZAM")}));
        // The source field is called NEV, so this also checks that case does not matter: taken as
        // a constant, "nev" itself would be stored as the name.
        map(imp, QStringLiteral("NEV"), QStringLiteral("nev"));
        map(imp, QStringLiteral("ORSZAG"), QStringLiteral("HU")); // no such source field: a constant
        map(imp, QStringLiteral("LETSZAM"), QStringLiteral("LETSZAM"));
        map(imp, QStringLiteral("KOD"), QString());
        const auto r = imp.load();
        // The two rows before the refused one stay stored. failedRow counts from 1, so 3 is the
        // row without a number.
        EXPECT_EQ(r.written, 2);
        EXPECT_EQ(r.failedRow, 3);
        EXPECT_TRUE(r.message().startsWith(QStringLiteral("A betöltés a(z) 3. sornál megszakadt: ")))
            << r.message().toStdString();
        EXPECT_NE(r.message(), DesktopTableImport::doneMessage());
        // The refusal is told in Hungarian, not in the server's words.
        EXPECT_FALSE(r.message().contains(QStringLiteral("violat")) || r.message().contains(QStringLiteral("null value")))
            << r.message().toStdString();
        // The empty name of row 2 is stored as "-", so it passes the required field, while the
        // missing number of row 3 does not.
        EXPECT_EQ(stored(), (QStringList{QStringLiteral("meglévő|AT|1"), QStringLiteral("Őrség|HU|5"),
                                         QStringLiteral("-|HU|3")}));
    }
}

TEST_F(DesktopTableTest, DeleteNoYesAndFailing)
{
    const QString dbf = m_root.filePath(QStringLiteral("forras.dbf"));
    {
        QFile f(dbf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dbfBytes({{"Egy", "1"}}));
    }
    // Loads a one-row file, after deleteAll if asked, and returns whether the delete went through;
    // it returns true when none was asked. The load must finish in either case. ORSZAG has no
    // source here, so the country stays empty.
    const auto run = [&](bool deleteFirst) {
        DesktopTableImport imp(*q, conn());
        // Without a right that answers true, deleteAll would refuse and the "yes" case could not
        // empty the table.
        imp.setDeleteRight([] { return true; });
        imp.prepare();
        imp.openSource(dbf);
        map(imp, QStringLiteral("NEV"), QStringLiteral("NEV"));
        map(imp, QStringLiteral("LETSZAM"), QStringLiteral("LETSZAM"));
        bool deleted = true;
        if (deleteFirst) deleted = imp.deleteAll();
        EXPECT_EQ(imp.deleteTable(), QStringLiteral("dt_proba"));
        EXPECT_EQ(imp.load().message(), DesktopTableImport::doneMessage());
        return deleted;
    };
    // No: appended.
    run(false);
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("meglévő|AT|1"), QStringLiteral("Egy||1")}));
    // Yes: emptied first.
    EXPECT_TRUE(run(true));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("Egy||1")}));
    // A delete the database refuses deletes nothing; the load still appends.
    exec(QStringLiteral("CREATE TABLE dt_hivatkozo (dt integer REFERENCES dt_proba (kod))"));
    // The reference to the remaining row makes the database refuse its deletion.
    exec(QStringLiteral("INSERT INTO dt_hivatkozo SELECT kod FROM dt_proba"));
    EXPECT_FALSE(run(true));
    // One "Egy" survived the refused delete and the other was appended after it.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("Egy||1"), QStringLiteral("Egy||1")}));
}

TEST_F(DesktopTableTest, DeleteAllNeedsTheMastersDeleteRight)
{
    // No right given, or the master's right missing: nothing deleted, the
    // refusal said; the right asked inside the delete's transaction.
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "right refused" : "no right given");
        DesktopTableImport imp(*q, conn());
        bool askedInTransaction = false;
        if (given)
            imp.setDeleteRight([&] {
                // Stays false when no right is given, so one comparison with `given` checks both
                // passes: not asked at all, or asked with the transaction open.
                askedInTransaction = conn().inTransaction();
                return false;
            });
        imp.prepare();
        QString error;
        EXPECT_FALSE(imp.deleteAll(&error));
        EXPECT_EQ(error, DesktopTableImport::noDeleteRightMessage());
        EXPECT_EQ(askedInTransaction, given);
        EXPECT_EQ(stored(), QStringList{QStringLiteral("meglévő|AT|1")});
    }
}

TEST_F(DesktopTableTest, AQueryOverTwoTablesIsRefused)
{
    TZQuery two(&conn());
    // The refusal comes from prepare(), before any source file is opened.
    two.sql().setLines({QStringLiteral("SELECT a.kod, b.nev"), QStringLiteral("FROM dt_proba a, partner b")});
    DesktopTableImport imp(two, conn());
    try {
        imp.prepare();
        FAIL() << "accepted";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), DesktopTableImport::multiTableMessage());
        EXPECT_EQ(e.caption(), QStringLiteral("Betöltés hiba"));
    }
}

} // namespace
