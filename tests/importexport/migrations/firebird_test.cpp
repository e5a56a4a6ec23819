// The Firebird import: a source database made here through the client on
// the test server scripts/test starts, read by the import, and the rows it
// makes; a wrong password writes nothing.

#include <ibase.h>

#include "importexport/migrations/firebird_import.h"
#include "importexport/tables/firebird_source.h"
#include "migration_fixture.h"
#include "platform/core/user_error.h"

namespace {

using importexport::migrations::FirebirdImport;
using importexport::migrations::FirebirdOptions;

// Gives an unset variable and one set to nothing the same empty string, so callers need only test
// isEmpty().
QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// Joins the whole chain of messages a failed client call leaves in the status vector. Each
// fb_interpret call writes one message to buf and moves p on, and a return of 0 ends the chain.
QString fbError(const ISC_STATUS* status)
{
    QString out;
    char buf[512];
    // A second pointer, because fb_interpret moves the one it is given; the caller's stays at the
    // start of its array.
    const ISC_STATUS* p = status;
    while (fb_interpret(buf, sizeof buf, &p) > 0) out += QString::fromLocal8Bit(buf) + u' ';
    return out;
}

// Makes the source database `path` on the test server with `statements`
// (texts in UTF-8, stored as WIN1250).
void makeSource(const QString& path, const QStringList& statements)
{
    // The ASSERT_ macros below leave only this function, which must therefore return void. A fatal
    // failure here still counts for SetUp, and GoogleTest then skips the test body.
    const QString port = env("LUMARO_TEST_FB_PORT");
    const QString password = env("LUMARO_TEST_FB_PASSWORD");
    ASSERT_FALSE(port.isEmpty()) << "no Firebird test server (run the tests by scripts/test)";
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // The client's host/port:path form. Columns that name no character set of their own take
    // WIN1250, so the accented texts are stored in that code page.
    const QByteArray create = QStringLiteral("CREATE DATABASE '127.0.0.1/%1:%2' USER 'SYSDBA' PASSWORD '%3' "
                                             "DEFAULT CHARACTER SET WIN1250")
                                  .arg(port, path, password)
                                  .toUtf8();
    // CREATE DATABASE needs no open attachment: both handles go in as zero and db comes back
    // attached to the new file. Length 0 tells the client that the statement ends at its null
    // byte.
    ASSERT_EQ(isc_dsql_execute_immediate(status, &db, &tr, 0, create.constData(), SQL_DIALECT_V6, nullptr), 0)
        << fbError(status).toStdString();
    // The creating session named no character set for its texts, so it is closed and a second one
    // opened with the set chosen explicitly.
    isc_detach_database(status, &db);
    const QByteArray target = QStringLiteral("127.0.0.1/%1:%2").arg(port, path).toUtf8();
    // The parameter buffer is a version byte followed by items of tag, length and value.
    std::vector<char> dpb{isc_dpb_version1};
    const auto add = [&dpb](char tag, const QByteArray& v) {
        dpb.push_back(tag);
        // The length takes a single byte, so a value may have at most 255 bytes. SYSDBA, for
        // example, is stored as its tag, 6 and the six letters.
        dpb.push_back(char(v.size()));
        dpb.insert(dpb.end(), v.begin(), v.end());
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_password, password.toUtf8());
    // Must agree with the toUtf8() of the statements below: the server converts from this set to
    // WIN1250, and 'Győri' would be misread under another one.
    add(isc_dpb_lc_ctype, "UTF8");
    ASSERT_EQ(isc_attach_database(status, short(target.size()), target.constData(), &db, short(dpb.size()), dpb.data()), 0)
        << fbError(status).toStdString();
    // Each statement is committed by itself because Firebird makes a new table usable only after
    // the commit; an INSERT in the transaction of its CREATE TABLE would be refused.
    for (const QString& s : statements) {
        ASSERT_EQ(isc_start_transaction(status, &tr, 1, &db, 0, nullptr), 0) << fbError(status).toStdString();
        const QByteArray sql = s.toUtf8();
        ASSERT_EQ(isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr), 0)
            << s.toStdString() << ": " << fbError(status).toStdString();
        // A successful commit also sets tr back to zero, which isc_start_transaction requires on
        // the next round.
        ASSERT_EQ(isc_commit_transaction(status, &tr), 0) << fbError(status).toStdString();
    }
    isc_detach_database(status, &db);
}

// Gives each test a Firebird source of its own beside the target firm. SetUp fills path, and
// options() depends on it.
class FirebirdTest : public migrationtest::MigrationTest {
protected:
    void SetUp() override
    {
        // The target firm comes first; the source database is independent of it and only the
        // import joins the two.
        MigrationTest::SetUp();
        const QString data = env("LUMARO_TEST_FB_DATA");
        ASSERT_FALSE(data.isEmpty()) << "no Firebird test server (run the tests by scripts/test)";
        // The file takes the running test's name, since CREATE DATABASE refuses a file that exists
        // and the tests share one data folder.
        path = data + QStringLiteral("/%1.fdb").arg(QString::fromLatin1(
                          ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Two rows point nowhere on purpose: partner 46 at site 99 and item 3 at group 9. Neither
        // turns up in the expected results, so adding such a site or group here changes what the
        // import test must expect.
        makeSource(
            path,
            {"CREATE TABLE TBL_PARTNER (kod integer, nev varchar(80), adoszam varchar(20), fizhat integer, "
             "fizhatmod integer, alaptelephely integer)",
             "CREATE TABLE TBL_PARTNER_TELEPHELY (kod integer, iranyitoszam varchar(10), varos varchar(40), "
             "utca varchar(40), KOZT_JELLEGE varchar(20), HAZSZAM varchar(10), EPULET varchar(10), "
             "LEPCSOHAZ varchar(10), SZINT varchar(10), AJTO varchar(10), telefonszam varchar(20), "
             "faxszam varchar(20), emailcim varchar(60))",
             "CREATE TABLE TBL_ARU (kod integer, CIKKSZAM varchar(20), NEV varchar(80), CSOPORT_KOD integer, "
             "VTSZ_KOD integer, ME varchar(10), NYILVAR numeric(15,2), ELAR1 numeric(15,2))",
             "CREATE TABLE TBL_ARUCSOPORT (kod integer, nev varchar(40))",
             "CREATE TABLE TBL_VTSZ (KOD integer, NEV varchar(20))",
             "INSERT INTO TBL_PARTNER VALUES (45, 'Győri Kft', '12345678-2-08', 8, 2, 1)",
             "INSERT INTO TBL_PARTNER VALUES (46, 'Telephely nélkül', '', 0, 1, 99)",
             "INSERT INTO TBL_PARTNER_TELEPHELY VALUES (1, '9021', 'Győr', 'Fő', 'utca', '5', '', '', '', '', "
             "'96/111', '', 'a@b.hu')",
             "INSERT INTO TBL_ARUCSOPORT VALUES (1, 'Csavarok')",
             "INSERT INTO TBL_VTSZ VALUES (1, '7318')",
             "INSERT INTO TBL_ARU VALUES (1, 'CS-1', 'Csavar M5', 1, 1, 'db', 10.5, 1000)",
             "INSERT INTO TBL_ARU VALUES (2, 'CS-2', 'Csavar M6', 1, 1, 'db', 12, 1000.01)",
             "INSERT INTO TBL_ARU VALUES (3, 'X', 'Csoport nélkül', 9, 1, 'db', 1, 1)"});
    }

    // Options for a run that should succeed, with partners and items both switched on. Tests
    // change single fields of the returned copy.
    FirebirdOptions options()
    {
        FirebirdOptions o;
        // The port is left out of the source text and passed in its own field, as the text is
        // split into host and database at the first colon.
        o.source = QStringLiteral("127.0.0.1:") + path;
        o.port = env("LUMARO_TEST_FB_PORT").toInt();
        o.user = QStringLiteral("SYSDBA");
        o.password = env("LUMARO_TEST_FB_PASSWORD");
        o.partnerek = o.tetelek = true;
        return o;
    }

    QString path;
};

// Needs no server, hence a plain TEST without the fixture.
TEST(FirebirdSourceText, SplitsAtTheFirstColon)
{
    const importexport::FirebirdAddress a = importexport::splitFirebirdSource("127.0.0.1:/db/x.fdb");
    EXPECT_EQ(a.host, "127.0.0.1");
    EXPECT_EQ(a.database, "/db/x.fdb");
    // A drive letter brings a second colon. Splitting at the last one would give the host
    // "szerver:C" and lose the drive from the path.
    const importexport::FirebirdAddress b = importexport::splitFirebirdSource("szerver:C:/adat/x.fdb");
    EXPECT_EQ(b.host, "szerver");
    EXPECT_EQ(b.database, "C:/adat/x.fdb");
    // Without a colon the whole text is the database, here an alias, and the host stays empty.
    const importexport::FirebirdAddress c = importexport::splitFirebirdSource("raktar");
    EXPECT_EQ(c.host, "");
    EXPECT_EQ(c.database, "raktar");
}

TEST_F(FirebirdTest, ImportsPartnersAndItemsFromTheServer)
{
    FirebirdImport(dm()).run(options(), hooks);

    // 45 becomes 10045 with text code 45 and payment method 102; the partner
    // without a main site is not read.
    EXPECT_EQ(rows("SELECT kod, nev, szoveges_kod, iszam, telepules, cim, fizetesmod, fizetesi_hat_ido, c_userid "
                   "FROM partner WHERE kod >= 10000"),
              QStringList({"10045|Győri Kft|45|9021|Győr|Fő utca 5|102|8|Imported"}));
    // The address book row holds the street name alone, while the partner row joins street, kind
    // and house number.
    EXPECT_EQ(rows("SELECT partner_kod, cim FROM partner_cimtar"), QStringList({"10045|Fő"}));
    // The source has no table of payment methods, so the code 2 + 100 is supplied by the run and
    // reported in the log.
    EXPECT_TRUE(log.contains("fizetésmód pótlása: 102"));

    // Two items of one group and unit: one category, one unit; VAT key 3;
    // list price net and gross at 27 %.
    EXPECT_EQ(rows("SELECT t.kod, t.szoveges_kod, t.tetel_azonosito_kod, t.afa_kulcs, m.lang_0000040e, f.lang_0000040e, "
                   "e.egysegar, e.egysegar_brutto FROM tetel t JOIN mennyisegi_egyseg m ON m.kod = t.mennyisegi_egyseg "
                   "JOIN tetel_fajtak f ON f.kod = t.fajta1 "
                   "JOIN tetel_egysegar e ON e.tetel_kod = t.kod AND e.egysegar_kod = 101 "
                   "WHERE t.kod >= 10000 ORDER BY t.kod"),
              QStringList({"10000|1|7318|3|db|Csavarok|1000|1270", "10001|2|7318|3|db|Csavarok|1000.01|1270.01"}));
    // Both items name the same group and unit; a count of 2 would mean the second item made its
    // own instead of reusing the first one's.
    EXPECT_EQ(count("SELECT count(*) FROM tetel_fajtak WHERE lang_0000040e = 'Csavarok'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM mennyisegi_egyseg WHERE lang_0000040e = 'db'"), 1);
    EXPECT_TRUE(log.contains("Rögzített egységár: 10000 egysegar_kod = 101"));
}

// Checks two separate refusals, the server's and the program's own, each against the same
// snapshot.
TEST_F(FirebirdTest, AWrongPasswordWritesNothing)
{
    FirebirdOptions o = options();
    o.password = QStringLiteral("rossz");
    const QStringList before = snapshot();
    try {
        FirebirdImport(dm()).run(o, hooks);
        FAIL() << "no refusal";
    } catch (const platform::UserError& e) {
        // Only the beginning and the end of the text are fixed, which leaves room for details
        // between them.
        EXPECT_TRUE(e.text().startsWith("A forrásadatbázis nem nyitható meg")) << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith("hibás felhasználónév vagy jelszó")) << e.text().toStdString();
    }
    EXPECT_EQ(snapshot(), before);

    // options() carries the right password again, so this refusal can come only from the missing
    // superuser right.
    IniFunct::MainTable.UserSuperuser = 0;
    EXPECT_THROW(FirebirdImport(dm()).run(options(), hooks), platform::UserError);
    EXPECT_EQ(snapshot(), before);
}

} // namespace

namespace {

// Asks the server itself which login was used, rather than trusting the options sent.
TEST_F(FirebirdTest, TheSourceIsReadOverAnEncryptedWireWithTheModernLogin)
{
    // Unless the user chooses the old server's login in the window, the
    // attachment is the modern login with its wire encrypted.
    importexport::FirebirdAddress a = importexport::splitFirebirdSource(options().source);
    // The split yields only host and database; port, user and password have to be set before
    // open().
    a.port = options().port;
    a.user = options().user;
    a.password = options().password;
    // Checked before opening: with the old login switched on, the query below would examine a
    // different kind of attachment.
    ASSERT_FALSE(a.legacyLogin);
    importexport::FirebirdSource src;
    src.open(a);
    // The monitoring table lists attachments, and CURRENT_CONNECTION narrows it to this session's
    // row.
    const importexport::DesktopTable t = src.query(
        QStringLiteral("SELECT MON$AUTH_METHOD FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    ASSERT_EQ(t.rowCount(), 1);
    // The prefix accepts each variant of the Srp plugin, such as Srp256; trimming removes padding
    // around the name.
    EXPECT_TRUE(t.rows[0].value(0).toString().trimmed().startsWith(QStringLiteral("Srp")))
        << t.rows[0].value(0).toString().toStdString();
    // The window's option must start switched off as well, or the default run would differ from
    // the attachment tested above.
    EXPECT_FALSE(FirebirdOptions{}.regiBelepes);
}

} // namespace
