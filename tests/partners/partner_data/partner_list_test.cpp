/*
 * Drives the PartnerList form without a user: a test sets its public fields, calls FormShow, then
 * picks, pages, inserts or closes, and reads the results from the form. In pick mode the order is
 * KivalasztoMod and KezdoKod first, then FormShow, then Kivalaszt, which fills the picked fields
 * and leaves the mode. The database is shared by the suite, and one test counts the partners of
 * the fixture, so a test that adds rows or changes rights has to undo it.
 */
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include "data/ini_funct_settings.h"
#include "data/temp_folder.h"
#include "partners/partner_list.h"
#include "platform/ui/dialog_service.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace partners;
using platform::ui::DialogButton;

namespace {

// Adds the sample partners of this suite to the firm database; the inherited m_boxes stands in for
// the user at message boxes.
class PartnerListTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        openDatabase("partner_list");
        TDM& dm = s_db->dm();
        // Grants the three partner rights, which the insert tests depend on, and sets 50 rows a
        // page, from which the paging test gets its 3 pages.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("UPDATE _setup SET torzs_jog_partner_i = 1, torzs_jog_partner_e = 1, torzs_jog_partner_d = 1, "
                                                      "datareclimit = 50 WHERE userid = 'admin'"));
        for (const char* nev : {"Alfa Kft", "Béta Bt", "Gamma Zrt", "Delta Kft", "Epszilon Bt"})
            dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner (nev, fizetesmod, telefon) VALUES ($1, 1, '')"),
                           {QString::fromUtf8(nev)});
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("UPDATE partner SET telefon = '+36 1 555 0000', adoszam = '12345676-2-13', "
                                                      "masodik_nyelv = '00000409' WHERE nev = 'Gamma Zrt'"));
        // A language code that matches no language, so that picking Delta can show that
        // masodik_nyelv comes back empty.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("UPDATE partner SET masodik_nyelv = 'ffffffff' WHERE nev = 'Delta Kft'"));
        // Béta: no phone of its own, two contacts with phones; a postal address.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, telefon) SELECT kod, 'Első', '', "
                                                      "'+36 30 111 1111' FROM partner WHERE nev = 'Béta Bt'"));
        // The first contact has a phone but an empty e-mail, this one has both. A picked Béta must
        // therefore combine the phone of the first with the e-mail of the second.
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, telefon) SELECT kod, 'Második', "
                                                      "'beta@example.hu', '+36 30 222 2222' FROM partner WHERE nev = 'Béta Bt'"));
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner_bank (partner_kod, bank_neve, bankszamla) SELECT kod, 'OTP', "
                                                      "'11773016-11111111' FROM partner WHERE nev = 'Béta Bt'"));
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, iszam, telepules, cim) "
                                                      "SELECT kod, 2, 'Telep', '1111', 'Budapest', 'Gyár u. 1' FROM partner WHERE nev = 'Béta Bt'"));
        dmsql::ExecSQL(mainConnectionOf(dm), QStringLiteral("INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, iszam, telepules, cim) "
                                                      "SELECT kod, 1, 'Posta', '1112', 'Budapest', 'Pf. 12' FROM partner WHERE nev = 'Béta Bt'"));
    }

    void SetUp() override
    {
        FirmSuiteTest::SetUp();
    }
    // Runs after each test, so a message box left unanswered fails the test it belongs to.
    void TearDown() override { EXPECT_TRUE(m_boxes.unanswered().isEmpty()); }

    static int kodOf(const char* nev)
    {
        QString k;
        dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT kod FROM partner WHERE nev = $1"), k, {QString::fromUtf8(nev)});
        return k.toInt();
    }
};

// The cursor row leads the result whatever was selected; the others follow in list order, not in
// the order they were passed. Gamma, Alfa, Béta with the cursor on Delta gives Delta, Alfa, Béta,
// Gamma.
TEST_F(PartnerListTest, PickReturnsTheCursorRowFirstThenTheSelectedOnes)
{
    PartnerList list(dm());
    list.KivalasztoMod = true;
    list.KezdoKod = kodOf("Delta Kft");
    list.FormShow();
    // KezdoKod has to place the cursor on Delta. Otherwise the order checked below would rest on
    // the wrong first row.
    ASSERT_EQ(list.query().fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Delta Kft"));
    const QList<int> selected = {kodOf("Gamma Zrt"), kodOf("Alfa Kft"), kodOf("Béta Bt")};
    ASSERT_TRUE(list.Kivalaszt(selected));
    EXPECT_EQ(list.KivalasztottKod, QString::number(kodOf("Delta Kft")));
    // Sorted by name: Alfa, Béta, Gamma after the cursor's Delta.
    EXPECT_EQ(list.KivalasztottNevek,
              (QStringList{QStringLiteral("Delta Kft"), QStringLiteral("Alfa Kft"), QStringLiteral("Béta Bt"),
                           QStringLiteral("Gamma Zrt")}));
    EXPECT_EQ(list.KivalasztottKodok.size(), 4);
    EXPECT_EQ(list.KivalasztottKodok.first(), QString::number(kodOf("Delta Kft")));
    EXPECT_TRUE(list.KivalasztottPartner.masodik_nyelv.isEmpty()); // no such language
    EXPECT_FALSE(list.KivalasztoMod);
}

// Alfa is both the cursor row and selected, and must come back once: two names, not three.
TEST_F(PartnerListTest, CursorAmongTheSelectedIsNotRepeated)
{
    PartnerList list(dm());
    list.KivalasztoMod = true;
    list.KezdoKod = kodOf("Alfa Kft");
    list.FormShow();
    ASSERT_TRUE(list.Kivalaszt({kodOf("Alfa Kft"), kodOf("Gamma Zrt")}));
    EXPECT_EQ(list.KivalasztottNevek, (QStringList{QStringLiteral("Alfa Kft"), QStringLiteral("Gamma Zrt")}));
}

// The first pick fills the result fields, so the form is opened again with old values at hand.
// Closing without a pick must leave them empty, or the caller would take the earlier partner for a
// new choice.
TEST_F(PartnerListTest, LeavingWithoutAChoiceLeavesEverythingEmpty)
{
    PartnerList list(dm());
    list.KivalasztoMod = true;
    list.FormShow();
    ASSERT_TRUE(list.Kivalaszt({}));
    // Needed again, because the successful pick above switched the mode off.
    list.KivalasztoMod = true;
    list.FormShow(); // opened again, another row highlighted, Esc
    list.query().last();
    list.FormClose();
    EXPECT_TRUE(list.KivalasztottKod.isEmpty());
    EXPECT_TRUE(list.KivalasztottKodok.isEmpty());
    EXPECT_TRUE(list.KivalasztottNevek.isEmpty());
    EXPECT_FALSE(list.KivalasztoMod);
    EXPECT_FALSE(list.Kivalaszt({})); // outside pick mode nothing is picked
}

// Follows the picked record back to the tables it is put together from. Béta has no phone of its
// own and gets that of its first contact; Gamma has one and no contacts, so the e-mail stays
// empty. An address that is not there shows as kod 0.
TEST_F(PartnerListTest, PickedPartnerRecord)
{
    struct Case {
        const char* nev;
        const char* telefon;
        const char* email;
        const char* bankszamla;
        bool postal;
    };
    const Case cases[] = {
        {"Béta Bt", "+36 30 111 1111", "beta@example.hu", "11773016-11111111", true},
        {"Gamma Zrt", "+36 1 555 0000", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nev);
        // A new form for each case, so no value picked in the previous case can make this one
        // pass.
        PartnerList list(dm());
        list.KivalasztoMod = true;
        list.KezdoKod = kodOf(c.nev);
        list.FormShow();
        ASSERT_TRUE(list.Kivalaszt());
        const TPartnerInfo& p = list.KivalasztottPartner;
        EXPECT_EQ(p.Kod, kodOf(c.nev));
        EXPECT_EQ(p.nev, QString::fromUtf8(c.nev));
        EXPECT_EQ(p.telefon, QString::fromUtf8(c.telefon));
        EXPECT_EQ(p.email, QString::fromUtf8(c.email));
        EXPECT_EQ(p.bankszamla, QString::fromUtf8(c.bankszamla));
        EXPECT_EQ(p.szamlazasi_cim.kod, 0);
        if (c.postal) EXPECT_NE(p.posta_cim.kod, 0);
        else EXPECT_EQ(p.posta_cim.kod, 0);
        EXPECT_EQ(p.Fizetesmod, 1);
    }
    PartnerList list(dm());
    list.KivalasztoMod = true;
    list.KezdoKod = kodOf("Gamma Zrt");
    list.FormShow();
    ASSERT_TRUE(list.Kivalaszt());
    EXPECT_EQ(list.KivalasztottPartner.masodik_nyelv, QStringLiteral("00000409"));
    EXPECT_EQ(list.KivalasztottPartner.adoszam, QStringLiteral("12345676-2-13"));
}

// Without the insert right a new partner must not even be started: the editor is not inserting and
// the row count is unchanged.
TEST_F(PartnerListTest, NoInsertRightWritesNothing)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET torzs_jog_partner_i = 0 WHERE userid = 'admin'"));
    PartnerList list(dm());
    list.FormShow();
    QString before;
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT count(*) FROM partner"), before);
    // The answer has to be scripted before Ujtetel runs, since the box comes up during that call.
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"), DialogButton::Ok,
                   platform::ui::ScriptedDialogService::Match::Contains);
    // Ujtetel may refuse by throwing or by returning; both are accepted, and the checks after it
    // decide.
    try {
        list.editor().Ujtetel();
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(list.editor().isInserting());
    QString after;
    dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT count(*) FROM partner"), after);
    EXPECT_EQ(before, after);
    // The right lives in the shared database, so it is given back for the other tests. This test
    // uses no ASSERT, so a failed check does not skip this line.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET torzs_jog_partner_i = 1 WHERE userid = 'admin'"));
}

// The type filter of the list decides the type of a new partner: index 1 becomes partner_tipus 2.
// Visszavonas then drops the unsaved row.
TEST_F(PartnerListTest, NewPartnerDefaultsFollowTheTypeFilter)
{
    PartnerList list(dm());
    list.filter.partnerTipusIndex = 1;
    list.FormShow();
    list.editor().Ujtetel();
    EXPECT_EQ(list.query().fieldByName(QStringLiteral("partner_tipus")).asInteger(), 2);
    EXPECT_EQ(list.query().fieldByName(QStringLiteral("orszag")).asString(), QStringLiteral("Magyarország"));
    list.editor().Visszavonas();
}

// The saved statement must show parameter names such as :nev and none of the typed values, which
// is why "beta" is searched for in the file. The file must also be closed to reading by group and
// others.
TEST_F(PartnerListTest, StatementSavedWithoutValuesAndFiltersCleared)
{
    PartnerList list(dm());
    list.filter.nev = QStringLiteral("Bé");
    list.filter.email = QStringLiteral("beta");
    list.filter.partnerTipusIndex = 0;
    list.KivalasztoMod = true; // keeps the name filter at the opening
    list.FormShow();
    EXPECT_EQ(list.query().recordCount(), 1);
    // The web shop password never reaches the list, its export or a pick.
    EXPECT_EQ(list.query().findField(QStringLiteral("webbolt_password")), nullptr);
    EXPECT_NE(list.query().findField(QStringLiteral("webbolt_userid")), nullptr);
    QFile file(IniFunct::GetTempDir() + PartnerList::statementFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("upper(nev) like upper(CAST(:nev AS text))")));
    EXPECT_FALSE(text.contains(QStringLiteral("beta")));
    EXPECT_FALSE(text.contains(QStringLiteral("webbolt_password")));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    list.szures_torles();
    EXPECT_TRUE(list.filter.nev.isEmpty());
    EXPECT_TRUE(list.filter.email.isEmpty());
    EXPECT_EQ(list.filter.partnerTipusIndex, 0); // the type stays
    // Clearing also reloads the list: from Béta alone back to the five partners of the fixture.
    // Rows left behind by another test would break this number.
    EXPECT_EQ(list.query().recordCount(), 5);
}

// OsszesSor counts all matching rows, while the query holds one page of them: 120 against 50.
TEST_F(PartnerListTest, PagesOfTheUsersRowLimit)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner (nev, fizetesmod) SELECT 'Lap ' || lpad(g::text, 3, '0'), 1 "
                                                    "FROM generate_series(1, 120) g"));
    PartnerList list(dm());
    list.KivalasztoMod = true;
    list.KezdoNevSzuro = QStringLiteral("Lap ");
    list.FormShow();
    EXPECT_EQ(list.editor().OsszesSor, 120);
    EXPECT_EQ(list.query().recordCount(), 50);
    EXPECT_EQ(list.pageCount(), 3);
    struct Case {
        const char* entry;
        int page;
        int rows;
        const char* first;
    };
    // Page 2 starts at row 50 + 1, "Lap 051". The entry "9" is held to page 3, which starts at 2 *
    // 50 + 1, "Lap 101", and has the 20 rows left over.
    const Case cases[] = {{"0", 1, 50, "Lap 001"}, {"", 1, 50, "Lap 001"}, {"2", 2, 50, "Lap 051"}, {"9", 3, 20, "Lap 101"}};
    for (const Case& c : cases) {
        list.setPageFromEntry(QString::fromLatin1(c.entry));
        EXPECT_EQ(list.editor().Lap, c.page) << c.entry;
        EXPECT_EQ(list.query().recordCount(), c.rows) << c.entry;
        // Goes to the first row explicitly, so the check does not depend on where the page change
        // left the cursor.
        list.query().first();
        EXPECT_EQ(list.query().fieldByName(QStringLiteral("nev")).asString(), QString::fromLatin1(c.first)) << c.entry;
    }
    list.FormClose();
    // Removes the 120 rows again, since the filter test expects just the five partners of the
    // fixture.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner WHERE nev LIKE 'Lap %'"));
}

} // namespace
