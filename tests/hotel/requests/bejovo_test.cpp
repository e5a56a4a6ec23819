// The web site's booking requests: the filter as a case-sensitive literal
// prefix, the seen mark written once, the partner and its contact made
// together (or neither) under the partner right, and the window's
// five-second mark and sheet (offscreen).

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtCore/QTimer>
#include <QtGui/QAction>

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "hotel/requests/bejovo.h"
#include "hotel/requests/window/bejovo_form.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "support/dialog_script.h"
#include "support/firm_fixture.h"

namespace {

// The tests share one database, opened for the suite, and SetUp brings the requests, the partner
// right and the row limit back to the same state before each test. A test may therefore change
// these freely. Requests 1 to 4 are recorded on successive days, so newest first means 4, 3, 2, 1.
class BejovoTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite() { openDatabase("hotel_requests"); }
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The town marks the partners made from these requests, so they can be found and removed.
        // Their contacts go first, because the subselect finds them through partners that must
        // still exist. The names and addresses hold a quote, a percent sign and SQL text on
        // purpose, for the filter and the partner tests.
        mainConnectionOf(dm()).execScript(QStringLiteral(
            "DELETE FROM _57_bejovo; DELETE FROM partner_emailtar WHERE partner_kod IN (SELECT kod FROM partner WHERE telepules = 'Webváros');"
            " DELETE FROM partner WHERE telepules = 'Webváros';"
            " UPDATE _setup SET torzs_jog_partner_i = 1, datareclimit = 50;"
            " INSERT INTO _57_bejovo (kod, megkereses, nev, cime_iszam, cime_telepules, cime_cim, telefon, email, kapcsolattarto,"
            "   erk_napja, ejszakak_szama, letszam, rogzitve) VALUES"
            " (1, 'Ajánlatkérés', 'Abigél Kft', '1011', 'Webváros', 'Fő u. 1', '+36 1 111', 'abi@web.hu', 'Abigél', '2024-05-01', 2, 3, '2024-04-01 10:00'),"
            " (2, 'Foglalás', 'abonyi Béla', '1012', 'Webváros', 'Kis u. 2', NULL, 'bela@web.hu', 'Béla', '2024-05-02', 1, 2, '2024-04-02 10:00'),"
            " (3, 'Foglalás', 'O''Brien''); DROP TABLE partner; --', '1013', 'Webváros', '50% kedvezmény u. 3', NULL, NULL, NULL,"
            "   '2024-05-03', 3, 1, '2024-04-03 10:00'),"
            " (4, 'Foglalás', 'Ötven', '1014', 'Webváros', '50 x u. 4', NULL, NULL, NULL, '2024-05-04', 1, 1, '2024-04-04 10:00');"));
    }
    // Walks the list from its first row, so the result shows the order as well as the content. It
    // leaves the list standing at its end.
    static QList<int> kodok(hotel::Bejovok& b)
    {
        QList<int> k;
        for (b.Lista.first(); !b.Lista.eof(); b.Lista.next()) k << int(b.Lista.fieldByName(QStringLiteral("kod")).asInteger());
        return k;
    }
    static int count(const QString& sql, const QVariantList& p = {}) { return one(sql, p).toInt(); }
};

TEST_F(BejovoTest, FilterIsACaseSensitiveLiteralPrefix)
{
    hotel::Bejovok b(dm());
    struct Eset {
        QString szuro;
        QList<int> vart;
    };
    for (const Eset& e : {Eset{{}, {4, 3, 2, 1}}, Eset{QStringLiteral("Ab"), {1}}, Eset{QStringLiteral("ab"), {2}},
                          Eset{QStringLiteral("50%"), {3}}, Eset{QStringLiteral("50"), {4, 3}}, Eset{QStringLiteral("_"), {}},
                          Eset{QStringLiteral("Foglal"), {4, 3, 2}}}) {
        // Setting the filter changes nothing by itself; Frissites reads the list again with it.
        b.szuro = e.szuro;
        b.Frissites();
        EXPECT_EQ(kodok(b), e.vart) << e.szuro.toStdString();
    }
    EXPECT_TRUE(b.rendezesOszlop(QStringLiteral("nev")));
    // A sort column has to be a known name; text that merely starts with one is refused.
    EXPECT_FALSE(b.rendezesOszlop(QStringLiteral("nev; DROP TABLE x")));
}

TEST_F(BejovoTest, SeenMarkIsWrittenOnce)
{
    hotel::Bejovok b(dm());
    // The mark is written straight into the table after the list object was made, the way another
    // workstation would do it.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _57_bejovo SET megjelenitve = '2024-04-05 08:00' WHERE kod = 2"));
    // True means that this call wrote the mark. The second call finds it there and returns false.
    EXPECT_TRUE(b.megjelenitesJelolese(1));
    EXPECT_FALSE(b.megjelenitesJelolese(1));
    // Another workstation marked it first: its mark stays.
    EXPECT_FALSE(b.megjelenitesJelolese(2));
    EXPECT_EQ(one(QStringLiteral("SELECT megjelenitve::text FROM _57_bejovo WHERE kod = 2")), QStringLiteral("2024-04-05 08:00:00"));
    // Request 1 marked here and request 2 marked above; the others stay unseen.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_bejovo WHERE megjelenitve IS NOT NULL")), 2);
}

// One request after another is turned into a partner: 3 without a contact, 2 with an e-mail only,
// and 1 first with a contact that fails and then without the right. Request 1 must still have no
// partner at the end.
TEST_F(BejovoTest, PartnerFromARequest)
{
    hotel::Bejovok b(dm());
    // The name is a value, whatever it holds; the same name again is refused.
    const int p3 = b.partnerFelvetele(3);
    ASSERT_NE(p3, 0);
    // Joining with || gives NULL as soon as one part is NULL, so the comparison also proves that
    // each of these fields is filled. The type and the country are not among the values the
    // request was inserted with.
    EXPECT_EQ(one(QStringLiteral("SELECT nev || '|' || iszam || '|' || cim || '|' || partner_tipus || '|' || orszag FROM partner WHERE kod = $1"),
                  {p3}),
              QStringLiteral("O'Brien'); DROP TABLE partner; --|1013|50% kedvezmény u. 3|1|Magyarország"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM partner_emailtar WHERE partner_kod = $1"), {p3}), 0) << "neither mail nor phone";
    try {
        // The call has to throw, so the next line is reached only when a second partner of the
        // same name was made.
        b.partnerFelvetele(3);
        ADD_FAILURE() << "made twice";
    } catch (const platform::UserError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Ilyen nevű partner már van a partnertörzsben!"));
    }
    // E-mail only: a contact with an empty phone.
    const int p2 = b.partnerFelvetele(2);
    // The contact takes the name of the contact person, Béla, and not that of the request, abonyi
    // Béla. COALESCE keeps a missing phone from turning the whole text into NULL.
    EXPECT_EQ(one(QStringLiteral("SELECT nev || '|' || email || '|' || COALESCE(telefon, '') FROM partner_emailtar WHERE partner_kod = $1"),
                  {p2}),
              QStringLiteral("Béla|bela@web.hu|"));
    // Making a partner does not mark the request as processed.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_bejovo WHERE feldolgozva IS NOT NULL")), 0);

    // A contact that cannot be written takes the partner with it.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "CREATE OR REPLACE FUNCTION test_emailtar_tilt() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN RAISE EXCEPTION 'teszt hiba'; END $$;"
        "CREATE TRIGGER test_emailtar_tilt BEFORE INSERT ON partner_emailtar FOR EACH ROW EXECUTE FUNCTION test_emailtar_tilt();"));
    // The trigger fails the contact's insert after the partner's own data has been accepted. Which
    // exception arrives does not matter here, only that the failure is not swallowed.
    EXPECT_ANY_THROW(b.partnerFelvetele(1));
    // Without the trigger contacts can be written again, so the refusal further down cannot come
    // from it.
    mainConnectionOf(dm()).execScript(QStringLiteral("DROP TRIGGER test_emailtar_tilt ON partner_emailtar;"));
    // The partner's row is gone as well, which shows that both inserts belong to one transaction.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM partner WHERE nev = 'Abigél Kft'")), 0);

    // Without the right to add partners nothing is written.
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE _setup SET torzs_jog_partner_i = 0 WHERE userid = $1"),
                                  {IniFunct::MainTable.UserId});
    // Request 1 is used because no partner has its name. With request 2 or 3 the duplicate name
    // would also throw a UserError and hide a missing check of the right.
    EXPECT_THROW(b.partnerFelvetele(1), platform::UserError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM partner WHERE nev = 'Abigél Kft'")), 0);
}

// The steps build on each other: request 4 is selected on opening and left early, request 3 stays
// selected until the timer fires, and a note typed for 3 is saved by moving to the next row.
TEST_F(BejovoTest, WindowMarksARequestSeenAfterItsTimeAndPrintsItsSheet)
{
    T_57_bejovoForm form(dm());
    int lapok = 0;
    // The preview is a hook shared by the whole class, replaced here by one that counts pages. It
    // refers to the local counter, so it has to be emptied again before the test ends.
    T_57_bejovoForm::elonezet() = [&](const platform::report::Document& d) { lapok += int(d.pages.size()); };
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Beérkezett foglalások"));
    ASSERT_EQ(form.DBGrid1->model()->rowCount(), 4);
    EXPECT_EQ(form.bejovok().aktualisKod(), 4) << "newest first";
    // Opening the window already starts the time for the request selected first.
    EXPECT_TRUE(form.Timer_megjelenites->isActive());
    EXPECT_EQ(form.Timer_megjelenites->interval(), 5000);
    // Moving on before the time: not seen.
    form.DBGrid1->selectRow(1);
    EXPECT_EQ(form.bejovok().aktualisKod(), 3);
    // The real wait of five seconds is cut to 30 ms, and the restart makes the new interval count
    // from now. The 100 ms below leave the timer room to fire.
    form.Timer_megjelenites->setInterval(30);
    form.Timer_megjelenites->start();
    QTest::qWait(100);
    // One mark in all: request 4 was left before its time and has none.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_bejovo WHERE megjelenitve IS NOT NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_bejovo WHERE kod = 3 AND megjelenitve IS NOT NULL")), 1);
    // A typed note is kept when the row changes.
    form.Memo_letszam->setPlainText(QStringLiteral("két gyerek"));
    form.DBGrid1->selectRow(2);
    // The note is in the row of request 3, the one just left, and not in that of the newly
    // selected request.
    EXPECT_EQ(one(QStringLiteral("SELECT megjegyzes_letszam FROM _57_bejovo WHERE kod = 3")), QStringLiteral("két gyerek"));
    form.Nyomtatas->trigger();
    EXPECT_EQ(lapok, 1);
    // The filter marks the list for a refresh; Enter refreshes.
    QTest::keyClicks(form.Edit_szuro, QStringLiteral("Ab"));
    // Typing alone does not reread the list, it only marks it as out of date.
    EXPECT_TRUE(form.frissitendo());
    QTest::keyClick(form.Edit_szuro, Qt::Key_Return);
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 1);
    T_57_bejovoForm::elonezet() = {};
    form.reject();
}

TEST_F(BejovoTest, DetailPanelShowsEveryFieldOfTheRequest)
{
    // These fields are missing from the common rows. The half night checks the decimal comma, and
    // the update has to come before the window reads the list.
    mainConnectionOf(dm()).exec(QStringLiteral(
        "UPDATE _57_bejovo SET ejszakak_szama = 2.5, adoszam = '12345676-2-41', tfizetesmod = 'átutalás' WHERE kod = 1"));
    T_57_bejovoForm form(dm());
    form.show();
    QTest::qWait(10);
    // The oldest request is the list's last row (newest first).
    form.DBGrid1->selectRow(3);
    ASSERT_EQ(form.bejovok().aktualisKod(), 1);
    // A caption, the object name of the label beside it, and the text that label must show.
    struct Mezo {
        QString felirat, vezerlo, ertek;
    };
    const std::vector<Mezo> vart{
        {QStringLiteral("Név:"), QStringLiteral("Label_nev"), QStringLiteral("Abigél Kft")},
        {QStringLiteral("Cím:"), QStringLiteral("Label_cim"), QStringLiteral("1011 Webváros Fő u. 1")},
        {QStringLiteral("Telefon:"), QStringLiteral("Label_telefon"), QStringLiteral("+36 1 111")},
        {QStringLiteral("E-mail:"), QStringLiteral("Label_email"), QStringLiteral("abi@web.hu")},
        {QStringLiteral("Kapcsolattartó:"), QStringLiteral("Label_kapcsolattarto"), QStringLiteral("Abigél")},
        {QStringLiteral("Érk.napja:"), QStringLiteral("Label_erk_napja"), QStringLiteral("2024.05.01.")},
        {QStringLiteral("Éjszakák száma:"), QStringLiteral("Label_ejszakak_szama"), QStringLiteral("2,5")},
        {QStringLiteral("Létszám:"), QStringLiteral("Label_letszam"), QStringLiteral("3")},
        {QStringLiteral("Megkeresés:"), QStringLiteral("Label_megkereses"), QStringLiteral("Ajánlatkérés")},
        {QStringLiteral("Adószám:"), QStringLiteral("Label_adoszam"), QStringLiteral("12345676-2-41")},
        {QStringLiteral("Tervezett fizetésmód:"), QStringLiteral("Label_tfizetesmod"), QStringLiteral("átutalás")},
    };
    // The search goes through all levels below the panel, so the captions may sit in nested
    // containers.
    const QList<QLabel*> cimkek = form.Panel_reszletek->findChildren<QLabel*>();
    for (const Mezo& m : vart) {
        SCOPED_TRACE(m.felirat.toStdString());
        // Captions are found by their text, values by their object name. isVisible is true only
        // when the label and all its parents are shown, so a field on a hidden part of the panel
        // fails.
        EXPECT_TRUE(std::any_of(cimkek.begin(), cimkek.end(), [&](QLabel* l) { return l->text() == m.felirat && l->isVisible(); }));
        auto* ertek = form.Panel_reszletek->findChild<QLabel*>(m.vezerlo);
        // Stops before the pointer is used when no label has that name.
        ASSERT_NE(ertek, nullptr);
        EXPECT_TRUE(ertek->isVisible());
        EXPECT_EQ(ertek->text(), m.ertek);
    }
    form.reject();
}

TEST_F(BejovoTest, WindowPagesByTheRowLimit)
{
    // The limit is set before the window is made. With 2 rows a page, the four requests fill
    // exactly two pages.
    mainConnectionOf(dm()).execScript(QStringLiteral("UPDATE _setup SET datareclimit = 2;"));
    testsupport::DialogScript boxes;
    T_57_bejovoForm form(dm());
    form.show();
    QTest::qWait(10);
    // Reads the first column of the grid, so it sees only the rows of the current page.
    const auto lista = [&] {
        QList<int> k;
        for (int r = 0; r < form.DBGrid1->model()->rowCount(); ++r) k << form.DBGrid1->model()->index(r, 0).data().toInt();
        return k;
    };
    EXPECT_EQ(lista(), (QList<int>{4, 3}));
    EXPECT_EQ(form.Label_Of_No->text(), QStringLiteral("1"));
    // On the first page both backward buttons are off; on the last page both forward buttons are.
    EXPECT_FALSE(form.ElsoLap->isEnabled());
    EXPECT_FALSE(form.ElozoLap->isEnabled());
    EXPECT_TRUE(form.KovetkezoLap->isEnabled());
    QTest::mouseClick(form.KovetkezoLap, Qt::LeftButton);
    EXPECT_EQ(lista(), (QList<int>{2, 1}));
    EXPECT_EQ(form.Label_Of_No->text(), QStringLiteral("2"));
    EXPECT_FALSE(form.KovetkezoLap->isEnabled());
    EXPECT_FALSE(form.UtolsoLap->isEnabled());
    EXPECT_TRUE(form.ElozoLap->isEnabled());
    QTest::mouseClick(form.ElozoLap, Qt::LeftButton);
    EXPECT_EQ(lista(), (QList<int>{4, 3}));
    QTest::mouseClick(form.UtolsoLap, Qt::LeftButton);
    EXPECT_EQ(lista(), (QList<int>{2, 1}));
    // "Frissit" starts again from the first page.
    form.Frissit->trigger();
    EXPECT_EQ(lista(), (QList<int>{4, 3}));
    EXPECT_EQ(form.Label_Of_No->text(), QStringLiteral("1"));
    // The filter and Enter from the second page: page 1 of the filtered list.
    QTest::mouseClick(form.KovetkezoLap, Qt::LeftButton);
    // Request 1 is on the second page of the full list. A page number kept from before would show
    // an empty second page of the one-row result.
    QTest::keyClicks(form.Edit_szuro, QStringLiteral("Ab"));
    QTest::keyClick(form.Edit_szuro, Qt::Key_Return);
    EXPECT_EQ(lista(), (QList<int>{1}));
    EXPECT_EQ(form.Label_Of_No->text(), QStringLiteral("1"));
    EXPECT_FALSE(form.KovetkezoLap->isEnabled());
    // The limit switched off (after its question) lists every request, no paging.
    form.SzuresTorles->trigger();
    // Clearing the filter brings all requests back, but still under the limit, so only the first
    // page shows.
    EXPECT_EQ(lista(), (QList<int>{4, 3}));
    using platform::ui::DialogButton;
    using Match = platform::ui::ScriptedDialogService::Match;
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    boxes.expect(QStringLiteral("Végrehajtásra kerülhet a sorlimit kikapcsolása?"), DialogButton::No, Match::Contains);
    QTest::mouseClick(form.Label_limit, Qt::LeftButton);
    EXPECT_EQ(lista(), (QList<int>{4, 3})) << "declined: the limit stays";
    boxes.expect(QStringLiteral("Végrehajtásra kerülhet a sorlimit kikapcsolása?"), DialogButton::Yes, Match::Contains);
    QTest::mouseClick(form.Label_limit, Qt::LeftButton);
    // With no limit there is a single page, so the page number is 1 and the paging buttons checked
    // below are off.
    EXPECT_EQ(lista(), (QList<int>{4, 3, 2, 1}));
    EXPECT_EQ(form.Label_Of_No->text(), QStringLiteral("1"));
    EXPECT_FALSE(form.KovetkezoLap->isEnabled());
    EXPECT_FALSE(form.ElsoLap->isEnabled());
    form.reject();
}

} // namespace
