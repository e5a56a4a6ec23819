// The partner's data sheet against a database of its own: the checks of a
// save, the sub-lists with their single defaults (also from two sessions at
// once), the rights of sub-rows and discounts, and the sheet's tabs and
// look-ups, driven on screen (offscreen).

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include "data/ini_funct_settings.h"
#include "data/pick_reference.h"
#include "data/services.h"
#include "data/windows/master_form.h"
#include "data/dm_connection.h"
#include "masters/irszkod_form.h"
#include "masters/iso_statusz_form.h"
#include "masters/uzletkoto_form.h"
#include "masters/memo_editor_form.h"
#include "partners/partner_form.h"
#include "partners/rules/partner_save.h"
#include "partners/partner_sublist.h"
#include "partners/rules/partner_subrows.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/ui/typing.h"
#include "platform/widgets/dataset_model.h"
#include "support/dialog_script.h"
#include "support/test_dm.h"

using partners::PartnerSubRows;
using partners::SubRow;
using partners::SubRowKind;
using partners::TPartnerForm;
using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// The one refusal text that all rights checks of the sheet share.
const QString kNoRight = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");

// Each test gets a database of its own with one partner and a sheet that is built but not yet
// shown. Tests usually go through showOn, edit, set and save, and then compare with what stored()
// reads from the table.
class PartnerSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The settings and data folders are pointed into the temporary folder before the data
        // module is created, so a run does not mix with the settings of whoever starts it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.path() + "/config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path() + "/data"));
        m_dm = std::make_unique<testsupport::TestDm>("partner_sheet");
        // The table of settings is global; a fresh one stops values such as UserSuperuser from
        // leaking out of an earlier test.
        IniFunct::MainTable = IniFunct::TMainTable{};
        IniFunct::MainTable.UserId = QStringLiteral("teszt");
        IniFunct::InitGlobalLists();
        // The user starts with every right on partners and partner groups; tests take single ones
        // away.
        exec("INSERT INTO _setup (userid, torzs_jog_partner_i, torzs_jog_partner_e, torzs_jog_partner_d, "
             "torzs_jog_partnercsop_i, torzs_jog_partnercsop_e, torzs_jog_partnercsop_d, datareclimit) "
             "VALUES ('teszt', 1, 1, 1, 1, 1, 1, 50)");
        // Status 1 permits and status 2 forbids, which the supplier checks rely on.
        exec("INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Engedélyezett', 1), (2, 'Tiltott', 0)");
        // One country of the Union, the home country and one outside whose name holds a quote mark
        // and an accent.
        exec("INSERT INTO wsh_co_country (ctr_name, ctr_country_code) VALUES ('Ausztria', 'AT'), "
             "('Magyarország', 'HU'), ('Côte d''Ivoire', 'CI')");
        exec("INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (1, 'Nagyker'), (2, 'Kisker')");
        dialogs = std::make_unique<testsupport::DialogScript>();
        partner = addPartner("Alfa Kft");
        // Tests that change the owner's data or the superuser flag build the sheet again after the
        // change.
        form.reset(partners::CreatePartnerForm(dm()));
        form->resize(1100, 900);
    }

    // The order matters: the sheet, the dialogs and the pickers go while the data module still
    // lives, since the sheet works on its connection.
    void TearDown() override
    {
        // A failed assertion leaves a test early and may leave an edit open, which is given up
        // here before the sheet is destroyed.
        if (form && form->editor().isEditing()) form->editor().Visszavonas();
        form.reset();
        dialogs.reset();
        // Pickers set by a test capture its local variables and windows, which are gone by now.
        app::services().pickers.clear();
        m_dm.reset();
    }

    TDM& dm() { return m_dm->dm(); }
    void exec(const QString& sql, const QVariantList& params = {}) { mainConnectionOf(dm()).exec(sql, params); }
    // The first column of the first row as text; both no row and a null give an empty string, so a
    // test that must tell null from empty needs COALESCE.
    QString scalar(const QString& sql, const QVariantList& params = {})
    {
        const platform::db::Result r = mainConnectionOf(dm()).exec(sql, params);
        return r.rowCount() && !r.isNull(0, 0) ? r.asString(0, 0) : QString();
    }
    // No row counts as 0, because an empty string converts to 0.
    int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }
    // Fills the fields a save insists on. Further columns go into extra and their values into
    // values, each starting with a comma, for example ", orszag" and ", 'Ausztria'".
    int addPartner(const QString& nev, const QString& extra = {}, const QString& values = {})
    {
        return scalar(QStringLiteral("INSERT INTO partner (nev, iszam, telepules, cim, fizetesmod%1) "
                                     "VALUES ($1, '1000', 'Budapest', 'Fő u. 1', 2%2) RETURNING kod")
                          .arg(extra, values),
                      {nev})
            .toInt();
    }
    // The log entries of one category, sorted by text and not by time.
    QStringList audit(const QString& category)
    {
        QStringList out;
        const platform::db::Result r = mainConnectionOf(dm()).exec(
            QStringLiteral("SELECT leiras FROM _masterlog WHERE muvelet = $1 ORDER BY 1"), {category});
        for (int i = 0; i < r.rowCount(); ++i) out << r.asString(i, 0);
        return out;
    }

    // A failed ASSERT in here ends only this helper, and the calling test runs on.
    void showOn(int kod)
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Focus and key presses need an active window, which does not come by itself on an
        // offscreen platform.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(form->editor().query().locate("kod", kod));
    }
    // The record the sheet currently stands on; its field values include what is typed but not yet
    // saved.
    platform::db::Dataset& row() { return form->editor().query(); }
    void edit()
    {
        form->editor().Modositas();
        ASSERT_EQ(row().state(), DatasetState::Edit);
    }
    // Writes the field directly, which still sets off the checks and follow-up changes tied to it,
    // so any box they raise has to be scripted first.
    void set(const char* field, const QVariant& v) { row().fieldByName(QString::fromLatin1(field)).setValue(v); }
    // The column name goes into the statement as text; only the key is a parameter.
    QString stored(const char* column, int kod)
    {
        return scalar(QStringLiteral("SELECT %1 FROM partner WHERE kod = $1").arg(QString::fromLatin1(column)), {kod});
    }
    // Presses the real save button, so the checks, the boxes and the reload run as they do for the
    // user.
    void save()
    {
        QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
        QTest::qWait(20); // a changed look-up reloads the list
    }

    // With kod 0 the row is a new one; any other kod changes that stored row.
    SubRow address(int tipus, const QString& nev, bool isDefault, int kod = 0)
    {
        SubRow r;
        r.kod = kod;
        r.partnerKod = partner;
        r.values = {{"cim_tipus", tipus}, {"nev", nev},      {"iszam", "1011"},
                    {"telepules", "Budapest"}, {"cim", "Fő u. 2"}, {"alapertelmezett", isDefault ? 1 : 0}};
        return r;
    }
    // partnerKod 0 means the fixture's own partner.
    SubRow contact(const QString& nev, bool isDefault, bool recipient, int partnerKod = 0)
    {
        SubRow r;
        r.partnerKod = partnerKod ? partnerKod : partner;
        r.values = {{"nev", nev}, {"email", nev + "@pelda.hu"}, {"telefon", "1"}, {"beosztas", "x"},
                    {"alapertelmezett", isDefault ? 1 : 0}, {"szamla_cimzett", recipient ? 1 : 0}};
        return r;
    }
    // The defaults of the partner's rows of a table: "nev=1,nev=0" by code.
    QString flags(const char* table, const char* column)
    {
        // Without rows string_agg gives null, which scalar turns into an empty string.
        return scalar(QStringLiteral("SELECT string_agg(nev || '=' || %2, ',' ORDER BY kod) FROM %1 WHERE partner_kod = $1")
                          .arg(QString::fromLatin1(table), QString::fromLatin1(column)),
                      {partner});
    }

    std::unique_ptr<testsupport::DialogScript> dialogs;
    std::unique_ptr<TPartnerForm> form;
    int partner = 0;

private:
    QTemporaryDir m_root;
    // Declared after the folder it may use, so it is destroyed before it if TearDown did not run.
    std::unique_ptr<testsupport::TestDm> m_dm;
};

// ---- partner save ----------------------------------------------------------------------------

TEST_F(PartnerSheetTest, GroupTaxNumberInTheTaxNumberFieldWarnsAndStillSaves)
{
    showOn(partner);
    edit();
    // The warning comes when adoszam is written, not at the save, so it is scripted ahead of that.
    dialogs->expect("A megadott adószám csoportos közös adószám, ezt a \"Csoportos közös adószám:\" mezőbe kell írni!");
    set("adoszam_ellenorzes_eredmenye", "OK");
    set("adoszam", "12345678-3-41");
    EXPECT_TRUE(row().fieldByName("adoszam_ellenorzes_eredmenye").isNull()) << "the last answer is void";
    save();
    // The warning does not hold up the save.
    EXPECT_FALSE(form->editor().isEditing());
    EXPECT_EQ(stored("adoszam", partner), "12345678-3-41");
    EXPECT_EQ(stored("adoszam_fajta", partner), "1") << "a Hungarian partner's kind is set";
}

TEST_F(PartnerSheetTest, TypingChecksAreSilentDuringAnImport)
{
    showOn(partner);
    edit();
    // An import must not stop at a box for every bad cell. Both values below are wrong, and no box
    // is scripted for them.
    form->saveRules().importRunning = true;
    set("adoszam", "123");
    set("taj_szam", "111111111");
    // With the flag off the same checks speak again, once for each field.
    form->saveRules().importRunning = false;
    dialogs->expect("A megadott adószám hossza hibás");
    set("adoszam", "1234");
    dialogs->expect("A TAJ szám hibás!");
    set("taj_szam", "111111112");
}

TEST_F(PartnerSheetTest, TaxNumberKindByCountry)
{
    const int hu = addPartner("Hazai Kft");
    const int at = addPartner("Wiener GmbH", ", orszag", ", 'Ausztria'");
    // This country is deliberately missing from the country table.
    const int unknown = addPartner("Narnia Ltd", ", orszag", ", 'Narnia'");
    const int ci = addPartner("Abidjan SA", ", orszag", ", 'Côte d''Ivoire'");
    const QString vatMissingEu = QStringLiteral(
        "Nem magyarországi ügyfél esetén az általános forgalmi adó kezelését az egyéb lapon állíthatja be!\r"
        "Uniós tagállam esetén a /Rendeltetési ország elv alkalmazása Európai tagállam esetén/ kapcsolót LEHET használni.");
    const QString vatMissingThird = QStringLiteral(
        "Nem magyarországi ügyfél esetén az általános forgalmi adó kezelését az egyéb lapon állíthatja be!\r"
        "Harmadik országbeli partner esetén a /Külföldön teljesített termékértékesítés, szolgáltatás esete/ kapcsolót "
        "LEHET használni.");
    // A partner, the boxes its save raises in order, and the kind stored afterwards.
    struct Case {
        int kod;
        QStringList boxes;
        const char* fajta;
    };
    // Kind 1 is the home country, 2 a member of the Union and 3 any other. A country the table
    // does not know is treated like a third one, and only the Union partner is also told about its
    // missing tax number.
    const Case cases[] = {
        {hu, {}, "1"},
        {at, {vatMissingEu, "Uniós tagállambeli partnernél a /Rendeltetési ország elv/ alkalmazáshoz szükséges az adószám megadása !"}, "2"},
        {unknown, {vatMissingThird}, "3"},
        {ci, {vatMissingThird}, "3"},
    };
    for (const Case& c : cases) {
        showOn(c.kod);
        edit();
        set("telefon", "1");
        // An unrelated field was changed just to have something to save; the boxes come from the
        // save itself.
        for (const QString& box : c.boxes) dialogs->expect(box);
        save();
        EXPECT_FALSE(form->editor().isEditing());
        // None of the boxes refuses the save, and the kind is filled in although nobody typed it.
        EXPECT_EQ(stored("adoszam_fajta", c.kod), c.fajta) << c.kod;
    }
}

TEST_F(PartnerSheetTest, SupplierIsoStatusAndInternalPartner)
{
    // Partner type 2 is a supplier, and status 2 is the forbidden one.
    const int supplier = addPartner("Szállító Kft", ", partner_tipus, iso_engedely", ", 2, 2");
    const QString question =
        QStringLiteral("A szállító partner nem engedélyezett beszállító az ISO lapon! Kívánja engedélyezni?");
    showOn(supplier);
    edit();
    set("telefon", "1");
    // No still saves the rest of the sheet; only the status stays.
    dialogs->expect(question, DialogButton::No);
    save();
    EXPECT_EQ(stored("iso_engedely", supplier), "2") << "No keeps the status";
    // The question was answered with No and is not remembered, so the next save asks again.
    edit();
    set("telefon", "2");
    dialogs->expect(question, DialogButton::Yes);
    save();
    // Yes switches the supplier to status 1, the permitted one.
    EXPECT_EQ(stored("iso_engedely", supplier), "1");

    // Within the enterprise: the default permitted status without a question.
    showOn(partner);
    // The fixture's partner becomes type 4, and its status is filled without any box scripted.
    edit();
    set("partner_tipus", 4);
    save();
    EXPECT_EQ(stored("iso_engedely", partner), "1");
}

TEST_F(PartnerSheetTest, EmailSendingWithoutRecipientRemindsAfterTheSave)
{
    showOn(partner);
    edit();
    set("szamla_kuldese_emailban", 1);
    // Scripted before the save, though it appears only after the row is stored.
    dialogs->expect("Emailban történő bizonylat küldést választott,\rde nincs megadva a \"Kapcsolat\" lapon egy "
                    "emailcím sem!\r\rAz emailban történő küldés megvalósulásához kérem pótolja ezt!");
    save();
    EXPECT_EQ(stored("szamla_kuldese_emailban", partner), "1") << "saved before the reminder";
    // The sheet moves to the tab where the missing address can be entered.
    EXPECT_EQ(form->PageControl1->tabText(form->PageControl1->currentIndex()), "Kapcsolat");
    // The save button is gone because the edit has ended; the reminder does not reopen it.
    EXPECT_FALSE(form->RogzitesButton->isVisible());
}

TEST_F(PartnerSheetTest, NewPartnerAuditNamesItsCodeAndRefusalKeepsTypedValues)
{
    showOn(partner);
    form->editor().Ujtetel();
    ASSERT_TRUE(form->editor().isInserting());
    // A new partner starts on the first tab.
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    set("iszam", "2000");
    set("telepules", "Szentendre");
    set("cim", "Ipari út 3");
    // The name was left out on purpose; the other address fields are filled, so this is the only
    // complaint.
    dialogs->expect("A nev mező nem maradhat üresen!");
    save();
    EXPECT_TRUE(form->editor().isInserting()) << "refused, still being inserted";
    // A refused save must not cost the user what was already typed.
    EXPECT_EQ(row().fieldByName("telepules").asString(), "Szentendre");
    set("nev", "Új Partner Bt");
    set("fizetesmod", QVariant());
    // The next gap is the payment method, which was emptied after the name was given.
    dialogs->expect("A fizetésmód mező nem maradhat üresen!");
    save();
    EXPECT_TRUE(form->editor().isInserting());
    // The refusal brings forward the tab that holds the missing field.
    EXPECT_EQ(form->PageControl1->tabText(form->PageControl1->currentIndex()), "Bank és fizetés");
    set("fizetesmod", 2);
    save();
    ASSERT_FALSE(form->editor().isEditing());
    const QString kod = scalar("SELECT kod FROM partner WHERE nev = 'Új Partner Bt'");
    ASSERT_FALSE(kod.isEmpty());
    // The entry ends with the kod, which exists only once the insert has gone through, so it
    // cannot have been put together from the typed values alone.
    EXPECT_TRUE(audit("PARTNER").contains("Új tétel rögzítve: Új Partner Bt; " + kod)) << audit("PARTNER").join('|').toStdString();
}

// ---- sub-tables --------------------------------------------------------------------------------

TEST_F(PartnerSheetTest, AddressDefaultsPerType)
{
    // Works on the tables without the sheet, on the same connection as the helpers.
    PartnerSubRows rows(dm(), mainConnectionOf(dm()));
    rows.save(SubRowKind::Cim, address(1, "Posta A", false));
    EXPECT_EQ(flags("partner_cimtar", "alapertelmezett"), "Posta A=1") << "the only postal address is the default";
    // Posta A already holds the mark for type 1, so Posta B is stored without it.
    rows.save(SubRowKind::Cim, address(1, "Posta B", false));
    rows.save(SubRowKind::Cim, address(3, "Szállítás", true));
    // The mark is kept per address type: types 1 and 3 each have one.
    EXPECT_EQ(flags("partner_cimtar", "alapertelmezett"), "Posta A=1,Posta B=0,Szállítás=1");
    const int b = scalar("SELECT kod FROM partner_cimtar WHERE nev = 'Posta B'").toInt();
    // Passing the kod turns the save into a change of Posta B, and taking the mark removes it from
    // Posta A.
    rows.save(SubRowKind::Cim, address(1, "Posta B", true, b));
    EXPECT_EQ(flags("partner_cimtar", "alapertelmezett"), "Posta A=0,Posta B=1,Szállítás=1")
        << "the delivery address keeps its mark";
    // Four saves give four entries: taking the mark from Posta A adds none of its own. The number
    // in front is the address type, so Posta A and Posta B read alike.
    EXPECT_EQ(audit("PARTNER, CÍMTÁR"), (QStringList{"Módosítás rögzítve: 1; 1011 Budapest, Fő u. 2",
                                                      "Új tétel rögzítve: 1; 1011 Budapest, Fő u. 2",
                                                      "Új tétel rögzítve: 1; 1011 Budapest, Fő u. 2",
                                                      "Új tétel rögzítve: 3; 1011 Budapest, Fő u. 2"}));
}

TEST_F(PartnerSheetTest, ContactAndBankDefaultsAndOneRecipient)
{
    PartnerSubRows rows(dm(), mainConnectionOf(dm()));
    // Saved without the mark, yet the first contact gets it, as the first address does.
    rows.save(SubRowKind::Kapcsolat, contact("Anna", false, true));
    EXPECT_EQ(flags("partner_emailtar", "alapertelmezett"), "Anna=1");
    rows.save(SubRowKind::Kapcsolat, contact("Béla", true, false));
    // Takes over the invoices but not the default mark.
    rows.save(SubRowKind::Kapcsolat, contact("Cecil", false, true));
    // The default mark and the recipient mark move independently: the second contact keeps the one
    // while the third gets the other.
    EXPECT_EQ(flags("partner_emailtar", "alapertelmezett"), "Anna=0,Béla=1,Cecil=0");
    EXPECT_EQ(flags("partner_emailtar", "szamla_cimzett"), "Anna=0,Béla=0,Cecil=1");
    EXPECT_TRUE(audit("PARTNER, KAPCSOLAT").contains("Új tétel rögzítve: Cecil; 1 Cecil@pelda.hu, x"));

    // In this table the column is spelled alapertelmezetett, unlike alapertelmezett in the other
    // two.
    SubRow bank;
    bank.partnerKod = partner;
    bank.values = {{"bank_neve", "Első"}, {"bankszamla", "111"}, {"alapertelmezetett", 0}};
    // Becomes the default as the only account, although saved with 0, and loses that to the second
    // one below.
    const int first = rows.save(SubRowKind::Bank, bank);
    // The key is handed back as the return value and bank.kod stays 0, so saving the same struct
    // again adds a second row.
    bank.values["bank_neve"] = "Második";
    bank.values["alapertelmezetett"] = 1;
    rows.save(SubRowKind::Bank, bank);
    EXPECT_EQ(scalar("SELECT string_agg(bank_neve || '=' || alapertelmezetett, ',' ORDER BY kod) FROM partner_bank"),
              "Első=0,Második=1");
    rows.remove(SubRowKind::Bank, first);
    // The entry is written from the deleted row and ends with the partner's kod.
    EXPECT_TRUE(audit("PARTNER, BANK").contains("Törölve: Első; 111 " + QString::number(partner)));
}

TEST_F(PartnerSheetTest, TheDatabaseRefusesASecondDefault)
{
    // Plain SQL goes past PartnerSubRows on purpose, to show that the table itself holds the rule.
    exec("INSERT INTO partner_bank (partner_kod, bankszamla, alapertelmezetett) VALUES ($1, '1', 1)", {partner});
    EXPECT_THROW(exec("INSERT INTO partner_bank (partner_kod, bankszamla, alapertelmezetett) VALUES ($1, '2', 1)",
                      {partner}),
                 platform::db::DbError);
    // Two defaults are fine when their address types differ, so this statement must go through.
    exec("INSERT INTO partner_cimtar (partner_kod, cim_tipus, nev, iszam, telepules, cim, alapertelmezett) "
         "VALUES ($1, 1, 'a', '1', 'b', 'c', 1), ($1, 3, 'a', '1', 'b', 'c', 1)",
         {partner});
    // The same limit for the invoice recipient, here broken by two rows of a single statement.
    EXPECT_THROW(exec("INSERT INTO partner_emailtar (partner_kod, nev, szamla_cimzett) VALUES ($1, 'a', 1), ($1, 'b', 1)",
                      {partner}),
                 platform::db::DbError);
}

TEST_F(PartnerSheetTest, TwoWorkstationsSavingDefaultsAtOnceLeaveOne)
{
    // A second connection to the same database plays the other workstation.
    platform::db::Connection other(QStringLiteral("other"), mainConnectionOf(dm()).params());
    other.connect();
    PartnerSubRows here(dm(), mainConnectionOf(dm()));
    PartnerSubRows there(dm(), other);
    int theirs = 0;
    // An exception that left the thread function would end the whole program, so it is carried
    // over and checked after the join.
    std::exception_ptr failure;
    {
        testsupport::CallersTransaction allowed;
        // Keeps the first save uncommitted while the other one starts.
        platform::db::Transaction tx(mainConnectionOf(dm()));
        // This workstation is in the middle of its save...
        here.save(SubRowKind::Kapcsolat, contact("Itt", true, true));
        // ...when the other one saves its own default.
        std::thread t([&] {
            try {
                theirs = there.save(SubRowKind::Kapcsolat, contact("Ott", true, true));
            } catch (...) {
                failure = std::current_exception();
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(theirs, 0) << "the other save waits for this one";
        // The commit has to come before the join: the other save waits for this transaction, so
        // joining first would wait for ever.
        tx.commit();
        t.join();
    }
    ASSERT_FALSE(failure) << "the later save goes through";
    // The later save wins: it sees the committed row and takes both marks from it, where two
    // unordered saves could each have kept their own.
    EXPECT_EQ(flags("partner_emailtar", "alapertelmezett"), "Itt=0,Ott=1");
    EXPECT_EQ(flags("partner_emailtar", "szamla_cimzett"), "Itt=0,Ott=1");
}

TEST_F(PartnerSheetTest, SubRowDeletesAndDiscountsNeedTheEditRight)
{
    exec("INSERT INTO kedvezmeny (kod, kedvezmeny, lang_0000040e) VALUES (1, 5, 'Törzsvásárló'), (2, 3, 'Nagy tétel')");
    PartnerSubRows rows(dm(), mainConnectionOf(dm()));
    // Stored while the edit right is still on, so there is something to delete below.
    const int cim = rows.save(SubRowKind::Cim, address(2, "Telep", false));
    exec("UPDATE _setup SET torzs_jog_partner_e = 0");
    // One guarded action with a name for the failure message.
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"delete", [&] { rows.remove(SubRowKind::Cim, cim); }},
        {"assign", [&] { rows.assignDiscount(partner, 1); }},
        {"remove all", [&] { rows.removeAllDiscounts(partner); }},
    };
    // Inserted by SQL because assigning through PartnerSubRows would be refused now.
    exec("INSERT INTO partner_kedvezmeny (partner_kod, kedvezmeny_kod) VALUES ($1, 2)", {partner});
    for (const Case& c : cases) {
        dialogs->expect(kNoRight);
        // The user has already been told by the box, so the action ends with the exception that
        // carries no further message.
        EXPECT_THROW(c.run(), platform::db::SilentAbort) << c.what;
    }
    // Both tables are as before: nothing was deleted, added or cleared by the three attempts.
    EXPECT_EQ(count("SELECT count(*) FROM partner_cimtar"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM partner_kedvezmeny"), 1);

    // With the right, from the sheet's buttons.
    exec("UPDATE _setup SET torzs_jog_partner_e = 1");
    showOn(partner);
    form->PageControl1->setCurrentIndex(TPartnerForm::tabNames().indexOf("Kedvezmény"));
    // The grid lists what can still be assigned; discount 2 already is, so discount 1 is left.
    ASSERT_EQ(form->DBGrid_kedvezmeny->model()->rowCount(), 1);
    // Assigns the grid's current row, which then leaves the list.
    form->SpeedButton_add->click();
    EXPECT_EQ(count("SELECT count(*) FROM partner_kedvezmeny"), 2);
    EXPECT_EQ(form->DBGrid_kedvezmeny->model()->rowCount(), 0);
    // Clears every assignment of the partner in one step.
    form->SpeedButton_delall->click();
    EXPECT_EQ(count("SELECT count(*) FROM partner_kedvezmeny"), 0);
    EXPECT_EQ(form->DBGrid_kedvezmeny->model()->rowCount(), 2) << "every discount is available again";
}

TEST_F(PartnerSheetTest, NoSubRowWhileThePartnerIsInserted)
{
    showOn(partner);
    form->PageControl1->setCurrentIndex(TPartnerForm::tabNames().indexOf("Címek"));
    // Starting a new partner moves the sheet back to the first tab, which is why the address tab
    // is chosen again below.
    form->editor().Ujtetel();
    ASSERT_TRUE(form->editor().isInserting());
    form->PageControl1->setCurrentIndex(TPartnerForm::tabNames().indexOf("Címek"));
    // A partner that is not saved has no stored row for an address to belong to.
    dialogs->expect("Címek csak a partner rögzítése után adhatók meg.");
    form->CimtarLista->Button_uj->click();
    // The list refuses before it opens its fields, so nothing typed can be lost.
    EXPECT_FALSE(form->CimtarLista->isEditing());
    EXPECT_EQ(count("SELECT count(*) FROM partner_cimtar"), 0);
}

TEST_F(PartnerSheetTest, AddressListTypedPostalCodeReplacesTheSettlement)
{
    // The register gives the settlement for a typed postal code.
    exec("INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('6720', 'Szeged'), ('1011', 'Budapest')");
    showOn(partner);
    form->PageControl1->setCurrentIndex(TPartnerForm::tabNames().indexOf("Címek"));
    partners::PartnerSubList& list = *form->CimtarLista;
    list.Button_uj->click();
    ASSERT_TRUE(list.isEditing());
    // A new address starts with the partner's own name.
    EXPECT_EQ(list.edit("nev")->text(), "Alfa Kft");
    // Filled beforehand to show that the typed code replaces it. The main address of the sheet
    // behaves the other way and keeps a filled settlement.
    list.edit("telepules")->setText("Budapest");
    list.edit("iszam")->clear();
    // Typed key by key, since the look-up follows the typing.
    typeText(list.edit("iszam"), "6720");
    EXPECT_EQ(list.edit("telepules")->text(), "Szeged");
    typeText(list.edit("cim"), "Fő tér 1");
    list.Button_rogzites->click();
    // The last 1 is the default mark, which the first address gets without a tick.
    EXPECT_EQ(scalar("SELECT iszam || ' ' || telepules || ' ' || alapertelmezett FROM partner_cimtar"), "6720 Szeged 1");
}

// ---- the sheet ---------------------------------------------------------------------------------

TEST_F(PartnerSheetTest, InternalPartnerHidesFiveTabsAndTheTaxRow)
{
    showOn(partner);
    edit();
    set("partner_tipus", 4);
    // The tabs follow the field at once; no save is needed.
    for (const char* tab : {"ISO lap", "Egyéb", "Kedvezmény", "Címek", "Bank és fizetés"})
        EXPECT_FALSE(form->isTabShown(tab)) << tab;
    for (const char* tab : {"Adatok", "Kapcsolat", "Megjegyzés", "Magán"}) EXPECT_TRUE(form->isTabShown(tab)) << tab;
    // isHidden tells whether the widget itself was hidden. isVisible would also be false merely
    // because another tab is in front.
    EXPECT_TRUE(form->DBEdit_adoszam->isHidden());
    EXPECT_TRUE(form->DBEdit_adoszam_csoportos->isHidden());
    EXPECT_TRUE(form->DBCheckBox_gyujto->isHidden());
    set("partner_tipus", 1);
    // Type 1 brings the other tabs back, but the ISO tab stays away for it.
    EXPECT_FALSE(form->isTabShown("ISO lap"));
    EXPECT_TRUE(form->isTabShown("Egyéb"));
    EXPECT_FALSE(form->DBEdit_adoszam->isHidden());
}

TEST_F(PartnerSheetTest, GroupPickerPresetsTheFirstLetterFromFortyOneGroups)
{
    exec("UPDATE partner SET partner_csoport_kod = 1 WHERE kod = $1", {partner});
    // Receives what the sheet asks the picker for, so the presets can be checked after the key
    // press.
    QVariantMap presets;
    // Always answers with group 2, whatever was asked.
    app::services().picker<pick::PartnerCsoportPicker>() =
        std::make_shared<pick::FunctionPicker>([&](const pick::PickRequest& r) {
            presets = r.presets;
            pick::PickResult result;
            result.KivalasztottKod = QStringLiteral("2");
            return result;
        });
    // 2 + 38 = 40 groups: no preset.
    exec("INSERT INTO partner_csoport (kod, lang_0000040e) SELECT g, 'Csoport ' || g FROM generate_series(3, 40) g");
    showOn(partner);
    form->DBEdit_partner_csoport->setFocus();
    QTest::keyClick(form->DBEdit_partner_csoport, Qt::Key_F2);
    // With 40 groups the whole list is offered, only placed on the partner's current group 1.
    EXPECT_EQ(presets.value("KezdoNevSzuro").toString(), "");
    EXPECT_EQ(presets.value("KezdoKod").toInt(), 1);
    // Choosing a group starts the edit by itself.
    ASSERT_TRUE(form->editor().isEditing());
    EXPECT_EQ(form->DBEdit_partner_csoport->text(), "Kisker");
    save();
    EXPECT_EQ(stored("partner_csoport_kod", partner), "2");

    // The forty-first group crosses the limit.
    exec("INSERT INTO partner_csoport (kod, lang_0000040e) VALUES (41, 'Negyvenegyedik')");
    QTest::keyClick(form->DBEdit_partner_csoport, Qt::Key_F2);
    // The letter is that of the partner's group at this moment, "Kisker", saved just before.
    EXPECT_EQ(presets.value("KezdoNevSzuro").toString(), "K");
}

TEST_F(PartnerSheetTest, CashMethodClearsTheDeadlineAndDeleteEmpties)
{
    // A deadline of 30 days and a currency, so that both can be seen to go.
    exec("UPDATE partner SET fizetesi_hat_ido = 30, jellemzo_deviza_nev = 'EUR' WHERE kod = $1", {partner});
    // Method 1 is cash, as the text shown below confirms.
    app::services().picker<pick::FizetesmodPicker>() = std::make_shared<pick::FunctionPicker>([](const pick::PickRequest&) {
        pick::PickResult r;
        r.KivalasztottKod = QStringLiteral("1");
        return r;
    });
    showOn(partner);
    form->PageControl1->setCurrentIndex(TPartnerForm::tabNames().indexOf("Bank és fizetés"));
    form->SpeedButton_Fizmod->click();
    ASSERT_TRUE(form->editor().isEditing());
    EXPECT_EQ(row().fieldByName("fizetesmod").asInteger(), 1);
    // Cash is due at once, so the 30 days are set to 0 together with the method.
    EXPECT_EQ(row().fieldByName("fizetesi_hat_ido").asInteger(), 0);
    EXPECT_EQ(form->DBEdit_fizetesmod_str->text(), "Készpénz");
    form->DBEdit_jellemzo_deviza_nev->setFocus();
    // Delete in a look-up field empties it; the user cannot type over the name.
    QTest::keyClick(form->DBEdit_jellemzo_deviza_nev, Qt::Key_Delete);
    EXPECT_EQ(row().fieldByName("jellemzo_deviza_nev").asString(), "");
    save();
    EXPECT_EQ(stored("fizetesi_hat_ido", partner), "0");
}

// A double-click on a contact's description opens the larger memo editor
// under "Partner kapcsolattartóról"; what it hands back is the description.
TEST_F(PartnerSheetTest, AContactsDescriptionIsEditedInTheMemoEditor)
{
    PartnerSubRows rows(dm(), mainConnectionOf(dm()));
    // Marked as default and recipient, so the later save has no marks to move.
    SubRow anna = contact("Anna", true, true);
    anna.values["leiras"] = "régi";
    rows.save(SubRowKind::Kapcsolat, anna);
    QStringList headings, given;
    // Stands in for the editor window: lines brings the text in and takes the new one out, and
    // true means accepted.
    TMemo_editorForm::setRunner([&](QStringList& lines, const QString& heading) {
        headings << heading;
        given = lines;
        lines = QStringList{"új", "sorok"};
        return true;
    });
    showOn(partner);
    form->PageControl1->setCurrentIndex(TPartnerForm::tabNames().indexOf("Kapcsolat"));
    // control() gives a general widget, and the cast makes sure the description is a multi-line
    // field.
    auto* memo = qobject_cast<QPlainTextEdit*>(form->EmailtarLista->control("leiras"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), "régi");
    // Mouse events of a text area arrive at its viewport, not at the widget around it.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    // The runner refers to local variables, so it is removed once it has been used.
    TMemo_editorForm::setRunner({});
    EXPECT_EQ(headings, QStringList{"Partner kapcsolattartóról"});
    EXPECT_EQ(given, QStringList{"régi"});
    EXPECT_EQ(memo->toPlainText(), "új\nsorok");
    // A saved contact with an address reminds of the mailed documents.
    dialogs->expect("Emailban történő bizonylat küldéshez adott meg email címet.\rAz \"Egyéb\" lapon válassza ki, "
                    "hogy melybizonylatokat kívánja emailban küldeni partnerének!");
    // The list is saved on its own, without the partner's sheet being in edit.
    EXPECT_TRUE(form->EmailtarLista->saveRow());
    EXPECT_EQ(scalar("SELECT leiras FROM partner_emailtar WHERE nev = 'Anna'"), "új\nsorok");
}

TEST_F(PartnerSheetTest, ForeignGroupTaxNumberIsReadOnlyUntilHungary)
{
    const int at = addPartner("Wiener GmbH", ", orszag", ", 'Ausztria'");
    showOn(at);
    // Only a home partner has a group tax number, so the field is locked for this one.
    EXPECT_TRUE(form->DBEdit_adoszam_csoportos->isReadOnly());
    EXPECT_FALSE(form->Button_AdoszamStatusz->isEnabled());
    edit();
    set("orszag", "Magyarország");
    // Changing the country unlocks the field straight away, before the save.
    EXPECT_FALSE(form->DBEdit_adoszam_csoportos->isReadOnly());
}

TEST_F(PartnerSheetTest, TaxCheckButtonTellsTheLastCheck)
{
    // A stored negative answer with the time of its check.
    exec("UPDATE partner SET adoszam = '12345678-2-41', adoszam_ellenorzes_eredmenye = 'HIBÁS', "
         "adoszam_ellenorizve = '2026-01-05 10:30' WHERE kod = $1",
         {partner});
    showOn(partner);
    ASSERT_TRUE(form->Button_AdoszamStatusz->isEnabled());
    // The button's picture is chosen from the stored result.
    EXPECT_EQ(form->adoszamStatuszIcon(), "invalid");
    // The box is put together from the name, the number, the result and the time of the check,
    // which is shown in the local way of writing.
    dialogs->expect("Alfa Kft\rAdószám: 12345678-2-41\rNAV Adószámellenőrzés eredménye: HIBÁS (2026.01.05. 10:30)");
    form->Button_AdoszamStatusz->click();
    // Clearing the time is enough to count as never checked, even though the old result is still
    // in the row.
    edit();
    set("adoszam_ellenorizve", QVariant());
    dialogs->expect("Alfa Kft\rAdószám: 12345678-2-41\rNAV Adószámellenőrzés még nem történt.");
    // The text comes from the row as it stands in the edit; nothing has been saved yet.
    form->AdoszamStatusz();
}

TEST_F(PartnerSheetTest, OwnerVariantsAndWebshopUserName)
{
    showOn(partner);
    // For an ordinary owner the panel stays out of sight.
    EXPECT_TRUE(form->Panel_kelmarion->isHidden());
    // The owner is recognised by its tax number, and the sheet is built again to take it up.
    exec("UPDATE tulajdonos SET adoszam = '90740657-2-13'");
    form.reset(partners::CreatePartnerForm(dm()));
    showOn(partner);
    EXPECT_FALSE(form->Panel_kelmarion->isHidden());

    // The web-shop owner stores a "-" user name as none.
    exec("UPDATE tulajdonos SET adoszam = '90417326-2-13'");
    // A real name is stored first, so that the null at the end must come from the "-".
    exec("UPDATE partner SET webbolt_userid = 'x' WHERE kod = $1", {partner});
    form.reset(partners::CreatePartnerForm(dm()));
    showOn(partner);
    EXPECT_TRUE(form->Panel_kelmarion->isHidden());
    edit();
    set("webbolt_userid", "-");
    save();
    // COALESCE tells null from an empty text, which scalar alone would report alike.
    EXPECT_EQ(scalar("SELECT COALESCE(webbolt_userid, '<null>') FROM partner WHERE kod = $1", {partner}), "<null>");
}

TEST_F(PartnerSheetTest, MainAddressFillsOnlyAnEmptySettlement)
{
    // Both codes are known, so a settlement left unchanged is due to the rule and not to a failed
    // look-up.
    exec("INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('1011', 'Budapest'), ('6720', 'Szeged')");
    showOn(partner);
    edit();
    form->DBEdit_iszam->setFocus();
    // The old code is selected so that typing replaces it instead of adding to it.
    form->DBEdit_iszam->selectAll();
    typeText(form->DBEdit_iszam, "6720");
    EXPECT_EQ(row().fieldByName("telepules").asString(), "Budapest") << "a filled settlement is kept";
    set("telepules", "");
    set("iszam", "1011");
    // With the settlement empty the code 1011 fills it, here from a value written straight into
    // the field.
    EXPECT_EQ(row().fieldByName("telepules").asString(), "Budapest");
}

TEST_F(PartnerSheetTest, QuotaForSuperusersOnly)
{
    for (int superuser : {0, 1}) {
        // Set before the sheet is built; SetUp puts a fresh settings table in place for the next
        // test.
        IniFunct::MainTable.UserSuperuser = superuser;
        form.reset(partners::CreatePartnerForm(dm()));
        showOn(partner);
        EXPECT_EQ(form->DBComboBox_Kvota_engedely->isEnabled(), superuser == 1);
    }
}

TEST_F(PartnerSheetTest, NoteTabBlinksWhileNotInFront)
{
    // Only a partner with a note has a reason to blink.
    exec("UPDATE partner SET megjegyzes = 'Figyelem' WHERE kod = $1", {partner});
    showOn(partner);
    form->PageControl1->setCurrentIndex(0);
    // The timer's function is called directly, so the test does not depend on the clock.
    form->Timer1Timer();
    const bool first = form->megjegyzesBlinkWhite();
    form->Timer1Timer();
    EXPECT_NE(first, form->megjegyzesBlinkWhite()) << "white on every other tick";
    // With the note in front the tab stays calm.
    form->PageControl1->setCurrentIndex(TPartnerForm::tabNames().indexOf("Megjegyzés"));
    form->Timer1Timer();
    form->Timer1Timer();
    // Checked after two ticks, as blinking would have to go through a white phase.
    EXPECT_FALSE(form->megjegyzesBlinkWhite());
}

TEST_F(PartnerSheetTest, MemoEditorTitlesAndWritesTheMemo)
{
    QString heading;
    // Replaces the editor window and hands back two lines in place of the old text.
    TMemo_editorForm::setRunner([&](QStringList& lines, const QString& h) {
        heading = h;
        lines = QStringList{"új", "sor"};
        return true;
    });
    showOn(partner);
    form->PageControl1->setCurrentIndex(TPartnerForm::tabNames().indexOf("ISO lap"));
    QTest::mouseDClick(form->DBMemo_termekek->viewport(), Qt::LeftButton);
    TMemo_editorForm::setRunner({});
    EXPECT_EQ(heading, "Partner - beszállított termékek (ISO)");
    // Accepting the text puts the sheet into edit although no edit was started by hand.
    ASSERT_TRUE(form->editor().isEditing());
    // The lines are joined with a line feed for the field.
    EXPECT_EQ(row().fieldByName("iso_beszallitott_termekek").asString(), "új\nsor");
}

// ---- every column of the sheet, pickers and the settlement register -----------------------

// Runs `steps` once a picker window shows modally (a window left open fails
// the test instead of hanging it).
void whenPickerShown(QDialog* dialog, std::function<void()> steps)
{
    // Has to be called before the picker opens: opening blocks the caller, and the zero timer then
    // fires inside the picker's own event loop. With the dialog as its context the timer is
    // dropped if the dialog is destroyed.
    QTimer::singleShot(0, dialog, [dialog, steps = std::move(steps)] {
        if (!QTest::qWaitForWindowExposed(dialog)) ADD_FAILURE() << "the picker did not show";
        steps();
    });
    // After ten seconds a picker still on screen is hidden, which ends its modal loop and lets the
    // test go on and report the failure.
    QTimer::singleShot(10000, dialog, [dialog] {
        if (!dialog->isVisible()) return;
        ADD_FAILURE() << "the picker stayed open";
        dialog->hide();
    });
}

TEST_F(PartnerSheetTest, EveryColumnTypedOnTheSheetIsSavedAndReadBack)
{
    // Set in the table because the sheet offers no way to type it.
    exec("UPDATE partner SET kata_adoalany = 1 WHERE kod = $1", {partner});
    // Members are named by pointer, so one table serves both the sheet that is typed into and the
    // one opened afresh afterwards.
    struct Typed {
        const char* tab;
        QLineEdit* TPartnerForm::*edit;
        const char* column;
        const char* typed;
        const char* stored; // as the database gives it back as text
    };
    // Decimals are typed with a comma and come back from the database with a point, "12,5" as
    // "12.5". The taj_szam must be one that passes its check, or a box would interrupt the typing.
    const Typed typed[] = {
        {"Adatok", &TPartnerForm::DBEdit_szoveges_kod, "szoveges_kod", "SZK-17", "SZK-17"},
        {"Bank és fizetés", &TPartnerForm::DBEdit_kesedelmi_kamat_fix, "kesedelmi_kamat_fix", "12,5", "12.5"},
        {"ISO lap", &TPartnerForm::DBEdit_iso_minosites, "iso_minosites", "ISO 9001", "ISO 9001"},
        {"ISO lap", &TPartnerForm::DBEdit_iso_minosito, "iso_minosito", "TÜV Rheinland", "TÜV Rheinland"},
        {"Egyéb", &TPartnerForm::DBEdit_lejart_tartozas, "lejart_tartozas", "1500", "1500"},
        {"Egyéb", &TPartnerForm::DBEdit_osszes_tartozas, "osszes_tartozas", "25000", "25000"},
        {"Egyéb", &TPartnerForm::DBEdit_uzletkoto_jutalek, "uzletkoto_jutalek", "3,25", "3.25"},
        {"Egyéb", &TPartnerForm::DBEdit_eng_szam, "eng_szam", "ENG/7", "ENG/7"},
        {"Egyéb", &TPartnerForm::DBEdit_rendelesihatar_huf, "rendelesihatar_huf", "100000", "100000"},
        {"Egyéb", &TPartnerForm::DBEdit_webbolt_userid, "webbolt_userid", "vevo1", "vevo1"},
        {"Magán", &TPartnerForm::DBEdit_taj_szam, "taj_szam", "123456788", "123456788"},
        {"Magán", &TPartnerForm::DBEdit_szuletesi_hely, "szuletesi_hely", "Győr", "Győr"},
        {"Magán", &TPartnerForm::DBEdit_szuletesi_nev, "szuletesi_nev", "Kiss Éva", "Kiss Éva"},
        {"Magán", &TPartnerForm::DBEdit_anyja_neve, "anyja_neve", "Nagy Mária", "Nagy Mária"},
        {"Magán", &TPartnerForm::DBEdit_ostermeloi_szam, "ostermeloi_szam", "OST-123", "OST-123"},
        {"Magán", &TPartnerForm::DBEdit_osterm_regszam, "osterm_regszam", "MVH-9", "MVH-9"},
        {"Magán", &TPartnerForm::DBEdit_csalgazd_nyilv_szam, "csalgazd_nyilv_szam", "CSG-1", "CSG-1"},
        {"Magán", &TPartnerForm::DBEdit_agrar_kamarai_reg_szam, "agrar_kamarai_reg_szam", "AK-5", "AK-5"},
        {"Magán", &TPartnerForm::DBEdit_ggn_szam, "ggn_szam", "4049928", "4049928"},
        {"Magán", &TPartnerForm::DBEdit_felir, "felir", "AB1234567", "AB1234567"},
        {"Magán", &TPartnerForm::DBEdit_nebih, "nebih_ostermeloi_tevekenyseg_azonosito", "NB-77", "NB-77"},
    };
    // stored is the end state after all the clicks, not the effect of the single click.
    struct Ticked {
        const char* tab;
        QCheckBox* TPartnerForm::*box;
        const char* column;
        const char* stored;
    };
    // The destination principle is ticked first and given up by the abroad
    // supply: the two exclude each other.
    const Ticked ticked[] = {
        {"Adatok", &TPartnerForm::DBCheckBox_penzforgalmi_afas_adoalany, "penzforgalmi_afas_adoalany", "1"},
        {"Bank és fizetés", &TPartnerForm::DBCheckBox_gyujtoszamla, "szamla_gyujtoszamla_formatum_megallapodas", "1"},
        {"Egyéb", &TPartnerForm::DBCheckBox_afa_mentes_forgalom_eu, "afa_mentes_forgalom_eu", "0"},
        {"Egyéb", &TPartnerForm::DBCheckBox_afa_mentes_forgalom, "afa_mentes_forgalom", "1"},
        {"Egyéb", &TPartnerForm::DBCheckBox_forditott_ados_nyiltkozat, "forditott_ados_nyiltkozat", "1"},
        {"Egyéb", &TPartnerForm::DBCheckBox_szallitolevel_tiltasa, "szallitolevel_tiltasa", "1"},
        {"Egyéb", &TPartnerForm::DBCheckBox_szallitolevel_ar_tiltasa, "szallitolevel_ar_tiltasa", "1"},
        {"Egyéb", &TPartnerForm::DBCheckBox_kedvezmeny_megj_tiltasa, "kedvezmeny_megj_tiltasa", "1"},
        {"Magán", &TPartnerForm::DBCheckBox_magannyugdijp_tag, "magannyugdijp_tag", "1"},
    };
    // Dates are compared as year, month and day, the form in which the database gives them as
    // text.
    struct Dated {
        const char* tab;
        QDateEdit* TPartnerForm::*edit;
        const char* column;
        QDate date;
    };
    const Dated dated[] = {
        {"ISO lap", &TPartnerForm::DBDateEdit_iso_minosites_datuma, "iso_minosites_datuma", QDate(2024, 3, 15)},
        {"Magán", &TPartnerForm::DBDateEdit_szuletesi_datum, "szuletesi_datum", QDate(1980, 12, 1)},
        {"Magán", &TPartnerForm::DBDateEdit_ostermeloi_szam_lejarat, "ostermeloi_szam_lejarat", QDate(2027, 6, 30)},
    };

    showOn(partner);
    EXPECT_TRUE(form->DBCheckBox_kata_adoalany->isChecked());
    EXPECT_FALSE(form->DBCheckBox_kata_adoalany->isEnabled()) << "shown, never typed";
    for (const Typed& t : typed) {
        form->showSheetTab(QString::fromUtf8(t.tab));
        QLineEdit* e = (*form).*(t.edit);
        // Shows that the field really is on the tab named in the table.
        ASSERT_TRUE(e->isVisible()) << t.column;
        e->setFocus();
        e->selectAll();
        typeText(e, QString::fromUtf8(t.typed));
        // Leaving the field hands its text over to the row.
        QTest::keyClick(e, Qt::Key_Tab);
        // The first typed field has to start the edit without a button, and the later ones stay in
        // it.
        ASSERT_TRUE(form->editor().isEditing()) << t.column;
    }
    for (const Ticked& t : ticked) {
        form->showSheetTab(QString::fromUtf8(t.tab));
        QCheckBox* box = (*form).*(t.box);
        // Clicked near the left edge, where the box itself is; the middle of a wide widget may lie
        // beside box and label.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }
    for (const Dated& d : dated) {
        form->showSheetTab(QString::fromUtf8(d.tab));
        QDateEdit* e = (*form).*(d.edit);
        e->setFocus();
        e->setDate(d.date);
        // Leaves the date field as the user would, so the date reaches the row.
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // The fulfilment-date rule one step down the list; the fund typed.
    form->showSheetTab(QStringLiteral("Bank és fizetés"));
    form->DBComboBox_teljesites_datum->setFocus();
    // One step moves from the first entry to the second.
    QTest::keyClick(form->DBComboBox_teljesites_datum, Qt::Key_Down);
    form->showSheetTab(QStringLiteral("Magán"));
    // An editable combo box takes typed text in its inner line edit, so focus and keys go there.
    form->DBComboBox_magannyugdijp->lineEdit()->setFocus();
    typeText(form->DBComboBox_magannyugdijp->lineEdit(), "Saját pénztár");
    QTest::keyClick(form->DBComboBox_magannyugdijp->lineEdit(), Qt::Key_Tab);
    // Everything goes into one save, so a column that disturbs another would show.
    save();
    ASSERT_FALSE(form->editor().isEditing());

    // Compared with the table first, so that a fault in saving is not confused with one in
    // showing.
    for (const Typed& t : typed) EXPECT_EQ(stored(t.column, partner), QString::fromUtf8(t.stored)) << t.column;
    for (const Ticked& t : ticked) EXPECT_EQ(stored(t.column, partner), QString::fromUtf8(t.stored)) << t.column;
    for (const Dated& d : dated)
        EXPECT_EQ(stored(d.column, partner), d.date.toString(Qt::ISODate)) << d.column;
    // The stored rule counts from 1 and the list from 0: the second entry is stored as 2 and found
    // again at index 1.
    EXPECT_EQ(stored("szallitobol_szamlazaskor_teljesites_datum", partner), "2");
    EXPECT_EQ(stored("magannyugdijp", partner), "Saját pénztár");

    // Read back by a window opened afresh.
    form.reset(partners::CreatePartnerForm(dm()));
    showOn(partner);
    for (const Typed& t : typed) {
        const QString shown = ((*form).*(t.edit))->text();
        // Where typed and stored text differ, as with decimals, only a filled field is asked for,
        // because the way it is shown may differ from both.
        if (QString::fromUtf8(t.typed) == QString::fromUtf8(t.stored)) EXPECT_EQ(shown, QString::fromUtf8(t.typed)) << t.column;
        else EXPECT_FALSE(shown.isEmpty()) << t.column;
    }
    for (const Ticked& t : ticked)
        EXPECT_EQ(((*form).*(t.box))->isChecked(), QString::fromUtf8(t.stored) == "1") << t.column;
    for (const Dated& d : dated) EXPECT_EQ(((*form).*(d.edit))->date(), d.date) << d.column;
    EXPECT_EQ(form->DBComboBox_teljesites_datum->currentIndex(), 1);
    EXPECT_EQ(form->DBComboBox_magannyugdijp->currentText(), "Saját pénztár");
}

TEST_F(PartnerSheetTest, IsoStatusAndAgentArePickedInTheirOwnWindows)
{
    exec("INSERT INTO uzletkoto (nev, telepules, cim) VALUES ('Kovács Anna', 'Pécs', 'Fő tér 2')");
    // Both windows are made here and outlive each key press that opens them; the pickers only get
    // a pointer.
    TISO_statuszForm isoForm(dm(), nullptr, &mainConnectionOf(dm()));
    TUzletkotoForm agentForm(dm(), nullptr, &mainConnectionOf(dm()));
    // Uses the real window as the picker instead of a function that returns a fixed code.
    app::services().picker<pick::IsoStatuszPicker>() = std::make_shared<master::FormPicker>([&] { return &isoForm; });
    app::services().picker<pick::UzletkotoPicker>() = std::make_shared<master::FormPicker>([&] { return &agentForm; });
    showOn(partner);

    form->showSheetTab(QStringLiteral("ISO lap"));
    // Arranged before the F2 below, since that call returns only after the window has closed.
    whenPickerShown(&isoForm, [&isoForm] {
        // The window knows it was opened for a choice, so Return picks the row.
        EXPECT_TRUE(isoForm.editor().KivalasztoMod);
        ASSERT_TRUE(isoForm.editor().query().locate("lang_0000040e", "Tiltott"));
        QTest::keyClick(isoForm.DBGridMAIN, Qt::Key_Return);
    });
    form->DBEdit_iso_engedely->setFocus();
    QTest::keyClick(form->DBEdit_iso_engedely, Qt::Key_F2);
    ASSERT_TRUE(form->editor().isEditing());
    // The sheet shows the status by name while the row keeps its kod.
    EXPECT_EQ(form->DBEdit_iso_engedely->text(), "Tiltott");
    // The ISO status is never emptied by Delete.
    QTest::keyClick(form->DBEdit_iso_engedely, Qt::Key_Delete);
    // The Delete key, which empties other look-ups, leaves the 2 in place here.
    EXPECT_EQ(row().fieldByName("iso_engedely").asInteger(), 2);

    form->showSheetTab(QStringLiteral("Egyéb"));
    whenPickerShown(&agentForm, [&agentForm] {
        EXPECT_TRUE(agentForm.editor().KivalasztoMod);
        ASSERT_TRUE(agentForm.editor().query().locate("nev", "Kovács Anna"));
        QTest::keyClick(agentForm.DBGridMAIN, Qt::Key_Return);
    });
    form->DBEdit_uzletkoto->setFocus();
    QTest::keyClick(form->DBEdit_uzletkoto, Qt::Key_F2);
    // The agent is shown with place and address, which tell agents of the same name apart.
    EXPECT_TRUE(form->DBEdit_uzletkoto->text().startsWith("Kovács Anna (Pécs, Fő tér 2)"));
    // The focus returns to the field the picker was opened from.
    EXPECT_EQ(form->focusWidget(), form->DBEdit_uzletkoto);
    // Leaving the picker without a choice changes nothing.
    whenPickerShown(&agentForm, [&agentForm] { agentForm.Kilepes->trigger(); });
    // The button opens the same window as F2; it is left by its exit action this time.
    form->DBButton_uzletkoto->click();
    EXPECT_TRUE(form->DBEdit_uzletkoto->text().startsWith("Kovács Anna"));
    save();
    EXPECT_EQ(stored("iso_engedely", partner), "2");
    // Only the agent's kod is stored, not the long text shown.
    EXPECT_EQ(stored("uzletkoto_kod", partner), scalar("SELECT kod FROM uzletkoto WHERE nev = 'Kovács Anna'"));
}

TEST_F(PartnerSheetTest, SettlementRegisterPicksThePostalCodeAndTheSettlement)
{
    // Two codes start with 672 and two settlements start with Sz, so each filter leaves something
    // to choose from.
    exec("INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('6720', 'Szeged'), ('6721', 'Szeged'), "
         "('6600', 'Szentes'), ('1011', 'Budapest')");
    // Unfinished values, as after typing only the beginning.
    exec("UPDATE partner SET iszam = '672', telepules = 'Sz' WHERE kod = $1", {partner});
    // The underscore at the end is needed because register is a reserved word.
    TIrszkodForm register_(dm(), nullptr, &mainConnectionOf(dm()));
    app::services().picker<pick::IranyitoszamPicker>() =
        std::make_shared<master::FormPicker>([&] { return &register_; });
    showOn(partner);
    EXPECT_EQ(form->SpeedButton1->toolTip(), "Település törzs");
    EXPECT_EQ(form->SpeedButton2->toolTip(), "Település törzs");

    // The postal code: filtered by the partner's own, the settlement filter empty.
    whenPickerShown(&register_, [&register_] {
        // Only the value belonging to the pressed button is passed on; both at once would narrow
        // the list too far.
        EXPECT_EQ(register_.filterEdit("Iszam")->text(), "672");
        EXPECT_EQ(register_.filterEdit("Telepules")->text(), "");
        // 6720 and 6721 match "672".
        EXPECT_EQ(register_.model()->rowCount(), 2);
        ASSERT_TRUE(register_.editor().query().locate("cit_zip", "6721"));
        QTest::keyClick(register_.DBGridMAIN, Qt::Key_Return);
    });
    form->SpeedButton1->click();
    ASSERT_TRUE(form->editor().isEditing());
    EXPECT_EQ(row().fieldByName("iszam").asString(), "6721");
    // Choosing a code does not overwrite a settlement that is already filled, even an unfinished
    // one.
    EXPECT_EQ(row().fieldByName("telepules").asString(), "Sz") << "a filled settlement is kept";
    EXPECT_EQ(form->focusWidget(), form->DBEdit_iszam);

    // The settlement: filtered by the partner's own, the postal-code filter empty.
    whenPickerShown(&register_, [&register_] {
        // The second button works the other way round, although the code is by now filled with
        // 6721.
        EXPECT_EQ(register_.filterEdit("Iszam")->text(), "");
        EXPECT_EQ(register_.filterEdit("Telepules")->text(), "Sz");
        ASSERT_TRUE(register_.editor().query().locate("cit_name", "Szentes"));
        QTest::keyClick(register_.DBGridMAIN, Qt::Key_Return);
    });
    form->SpeedButton2->click();
    // Here the chosen settlement replaces the unfinished one, since it is the field that was asked
    // for.
    EXPECT_EQ(row().fieldByName("telepules").asString(), "Szentes");
    EXPECT_EQ(form->focusWidget(), form->DBEdit_telepules);

    // Left without a choice: nothing changes.
    whenPickerShown(&register_, [&register_] { register_.Kilepes->trigger(); });
    form->SpeedButton2->click();
    EXPECT_EQ(row().fieldByName("telepules").asString(), "Szentes");
    save();
    // The code 6721 stays beside Szentes: picking a settlement leaves a filled code alone.
    EXPECT_EQ(stored("iszam", partner) + " " + stored("telepules", partner), "6721 Szentes");
}

TEST_F(PartnerSheetTest, ASettlementMissingFromTheRegisterFillsNothingAndAsksNothing)
{
    // The register knows a single settlement, so the name typed below cannot be found.
    exec("INSERT INTO wsh_co_city (cit_zip, cit_name) VALUES ('6720', 'Szeged')");
    showOn(partner);
    edit();
    set("iszam", "");
    form->DBEdit_telepules->setFocus();
    form->DBEdit_telepules->selectAll();
    typeText(form->DBEdit_telepules, "Kisvárda-Nemlétező");
    // Leaving the field is the moment at which the code is looked up.
    QTest::keyClick(form->DBEdit_telepules, Qt::Key_Tab);
    // No box while typing: the postal code simply stays empty ...
    EXPECT_EQ(row().fieldByName("iszam").asString(), "");
    // ... and the save asks for it.
    dialogs->expect({QStringLiteral("Az irányítószám mező nem maradhat üresen!"), DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
    // Pressed directly, as the save is going to be refused and no reload follows.
    QTest::mouseClick(form->RogzitesButton, Qt::LeftButton);
    EXPECT_TRUE(form->editor().isEditing());
    // The refusal puts the cursor into the field that is missing.
    EXPECT_EQ(form->focusWidget(), form->DBEdit_iszam);
    // A known settlement fills the empty postal code.
    form->DBEdit_telepules->setFocus();
    form->DBEdit_telepules->selectAll();
    typeText(form->DBEdit_telepules, "Szeged");
    QTest::keyClick(form->DBEdit_telepules, Qt::Key_Tab);
    // The refused save left the edit open, and the look-up still works in it.
    EXPECT_EQ(row().fieldByName("iszam").asString(), "6720");
}

TEST_F(PartnerSheetTest, WebshopPasswordIsStoredHashedAndShownMasked)
{
    showOn(partner);
    form->showSheetTab(QStringLiteral("Egyéb"));
    EXPECT_EQ(form->GroupBox_webbolt->title(), " Webáruház ");
    EXPECT_EQ(form->Label_webbolt_userid->text(), "Felh. név:");
    EXPECT_EQ(form->Label_webbolt_password->text(), "jelszó:");
    // What is typed does not appear on the screen.
    EXPECT_EQ(form->DBEdit_webbolt_password->echoMode(), QLineEdit::Password);
    form->DBEdit_webbolt_password->setFocus();
    // Typed on screen, so the whole way from the field to the table is covered.
    typeText(form->DBEdit_webbolt_password, "titok-123");
    ASSERT_TRUE(form->editor().isEditing());
    save();
    // Kept to compare with after the later edits.
    const QString hash = stored("webbolt_password", partner);
    EXPECT_TRUE(hash.startsWith("$argon2")) << "stored as a password hash";
    EXPECT_FALSE(hash.contains("titok-123"));
    // The change is logged without any part of the typed text.
    EXPECT_EQ(count("SELECT count(*) FROM _masterlog WHERE leiras LIKE '%titok%'"), 0);
    // Shown masked: nothing of it is in the edit, only that one is stored.
    EXPECT_TRUE(form->DBEdit_webbolt_password->text().isEmpty());
    // A fixed row of stars only tells that a password exists; its length says nothing about the
    // real one.
    EXPECT_EQ(form->DBEdit_webbolt_password->placeholderText(), "********");
    // Another edit leaves it alone; a given-up one too.
    edit();
    set("eng_szam", "E-1");
    save();
    // The empty edit must not be taken for a new, empty password, nor the stored hash be hashed
    // once more.
    EXPECT_EQ(stored("webbolt_password", partner), hash);
    form->DBEdit_webbolt_password->setFocus();
    typeText(form->DBEdit_webbolt_password, "masik");
    // Giving up the edit drops the typed text before it reaches the table.
    form->editor().Visszavonas();
    EXPECT_EQ(stored("webbolt_password", partner), hash);
    // The edit is empty again, so the given-up text cannot slip into a later save.
    EXPECT_TRUE(form->DBEdit_webbolt_password->text().isEmpty());

    // The owner whose pair holds two web-shop addresses sees and stores them as typed.
    exec("UPDATE tulajdonos SET adoszam = '90417326-2-13'");
    exec("UPDATE partner SET webbolt_password = 'vevo@fenvarsz.hu' WHERE kod = $1", {partner});
    // The captions, the masking and the way of storing are different for this owner, so the sheet
    // is built again.
    form.reset(partners::CreatePartnerForm(dm()));
    showOn(partner);
    EXPECT_EQ(form->GroupBox_webbolt->title(), " Emailcím ");
    EXPECT_EQ(form->Label_webbolt_userid->text(), "Pradshop:");
    EXPECT_EQ(form->Label_webbolt_password->text(), "Fenvarsz:");
    // For this owner the field holds an address and is shown in plain text.
    EXPECT_EQ(form->DBEdit_webbolt_password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(form->DBEdit_webbolt_password->text(), "vevo@fenvarsz.hu");
    form->showSheetTab(QStringLiteral("Egyéb"));
    form->DBEdit_webbolt_password->setFocus();
    form->DBEdit_webbolt_password->selectAll();
    typeText(form->DBEdit_webbolt_password, "uj@fenvarsz.hu");
    save();
    // Stored exactly as typed, without hashing.
    EXPECT_EQ(stored("webbolt_password", partner), "uj@fenvarsz.hu");
}

TEST_F(PartnerSheetTest, KelmarionTypeIsChosenForItsOwnerOnly)
{
    // The choice is offered only to the owner with this tax number.
    exec("UPDATE tulajdonos SET adoszam = '90740657-2-13'");
    form.reset(partners::CreatePartnerForm(dm()));
    showOn(partner);
    form->showSheetTab(QStringLiteral("Magán"));
    // Visible, not merely present: the tab is in front and its panel is shown for this owner.
    ASSERT_TRUE(form->DBComboBox_kelmarion_customer_type->isVisible());
    EXPECT_EQ(form->DBComboBox_kelmarion_customer_type->itemText(1), "Nagykereskedő");
    form->DBComboBox_kelmarion_customer_type->setFocus();
    QTest::keyClick(form->DBComboBox_kelmarion_customer_type, Qt::Key_Down);
    QTest::keyClick(form->DBComboBox_kelmarion_customer_type, Qt::Key_Down);
    save();
    // The table holds a short code, not the text that the list shows.
    EXPECT_EQ(stored("kelmarion_customer_type", partner), "WD");
}

} // namespace
