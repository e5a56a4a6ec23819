// The partner event log and the event kinds on the master-table editor: one
// numbering under the partner's lock for every writer, the kinds the program
// owns, a refused save keeping what was typed, the kind filter, the linked
// pages written back one by one, and the e-mail's sending status.

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "crm/events/events.h"
#include "data/dm_connection.h"
#include "data/esemeny_naplo.h"
#include "platform/core/user_error.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/action_boundary.h"
#include "support/firm_fixture.h"
#include "support/mail_queue_db.h"

namespace {

// Exercises the partner event log through the real editor and then reads the tables with plain
// SQL, so the checks rest on stored rows and not on the editor's view alone. Tests open an editor
// with naplo(), file entries with add(), and compare what numbers(), count() or scalar() return.
// The editors of one test share a single state object holding the partner and the kind filter, so
// the last naplo() call decides the partner for them all. The concurrency, write-back and e-mail
// tests go past the editor and call the event functions directly on a connection.
class EventLog : public testsupport::FirmTest {
protected:
    EventLog() : FirmTest("event_log") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        exec(QStringLiteral("INSERT INTO partner (kod, nev, partner_tipus, hasznalatban) VALUES "
                            "(501, 'Alfa Kft.', 1, 1), (502, 'Béta Bt.', 1, 1)"));
        // These three stand for the users' own kinds. The program's kind -10 is not inserted,
        // because the fixture's database already holds it.
        exec(QStringLiteral("INSERT INTO esemeny (kod, lang_0000040e) VALUES (7, 'Telefon'), (8, 'Levél'), "
                            "(9, 'Kiküldött levél')"));
        m_allapot = std::make_shared<crm::EsemenyNaploAllapot>();
    }
    std::unique_ptr<master::MasterEditor> naplo(int partner)
    {
        // The partner goes into the shared state before the editor is built and shown, so the
        // first listing already belongs to it. An editor opened earlier in the same test holds the
        // same state and sees the new partner too.
        m_allapot->PartnerKod = partner;
        auto ed = std::make_unique<master::MasterEditor>(dm(), crm::esemenyNaploProfile(),
                                                         crm::esemenyNaploHooks(dm(), m_allapot));
        ed->setInteractive(false);
        crm::esemenyNaploShow(dm(), *m_allapot);
        ed->show();
        return ed;
    }
    // Files one entry as a user would: new row, kind, remark, save. The number is not set here,
    // since giving it is the editor's job, and after the save the cursor stands on the new row.
    void add(master::MasterEditor& ed, int kind, const QString& megjegyzes = QStringLiteral("hívás"))
    {
        ed.Ujtetel();
        ed.query().fieldByName(QStringLiteral("esemeny_kod")).setValue(kind);
        ed.query().fieldByName(QStringLiteral("megjegyzes")).setValue(megjegyzes);
        ed.Rogzites();
    }
    // Gives the partner's numbers as one string in numeric order, so a gap or a repeat shows at
    // once: "1,2,10", where sorting the text would give "1,10,2".
    QString numbers(int partner)
    {
        return scalar(QStringLiteral("SELECT string_agg(naploszam::text, ',' ORDER BY naploszam) FROM esemeny_naplo "
                                     "WHERE partner_kod = $1::integer"),
                      {partner});
    }
    // Kept by the fixture as well as by the hooks, so that a test can change the kind filter after
    // the editor has been built.
    std::shared_ptr<crm::EsemenyNaploAllapot> m_allapot;
};

} // namespace

TEST_F(EventLog, NumbersFollowThePartnersLargestAndReuseOnlyTheTop)
{
    auto ed = naplo(501);
    add(*ed, 7);
    EXPECT_EQ(numbers(501), "1");
    EXPECT_EQ(ed->query().fieldByName(QStringLiteral("naploszam")).asInteger(), 1);
    // Four more after the first make 1 to 5, enough to delete from the middle and later from the
    // top.
    for (int i = 0; i < 4; ++i) add(*ed, 7);
    EXPECT_EQ(numbers(501), "1,2,3,4,5");
    // A hole in the middle stays open: with 3 gone the largest is still 5, so the next entry gets
    // 6.
    exec(QStringLiteral("DELETE FROM esemeny_naplo WHERE partner_kod = 501 AND naploszam = 3"));
    // The row was deleted behind the editor's back, so the list is read again before the next
    // entry is filed.
    ed->Frissit();
    add(*ed, 7);
    EXPECT_EQ(numbers(501), "1,2,4,5,6");
    // Deleting the top number frees it: the largest falls back to 5 and the new entry is 6 again,
    // which is why the expected string does not change.
    exec(QStringLiteral("DELETE FROM esemeny_naplo WHERE partner_kod = 501 AND naploszam = 6"));
    ed->Frissit();
    add(*ed, 8);
    EXPECT_EQ(numbers(501), "1,2,4,5,6");
    // Another partner counts from 1, whoever files: the data module's
    // letters and e-mails number the same way.
    auto other = naplo(502);
    // The editor files 1, the data module files 2 on the same connection, and the editor then
    // files 3. A number worked out when the list was opened would collide with the 2.
    add(*other, 7);
    esemenynaplo::AddNew_Esemeny(mainConnectionOf(dm()), 502, QStringLiteral("[Email] Számla"), QStringLiteral("címzett: a@b.hu"), QDate(2026, 1, 5),
                                 QString(), QString(), 0);
    add(*other, 7);
    EXPECT_EQ(numbers(502), "1,2,3");
    // The audit row names the partner, the number and the key.
    const QStringList a = audit(QStringLiteral("Esemény-napló"));
    ASSERT_FALSE(a.isEmpty());
    // The comparison stops after "3; " because the key that follows is given by the database and
    // is not known here.
    EXPECT_TRUE(a.last().startsWith(QStringLiteral("Új tétel rögzítve: Béta Bt.; 3; "))) << a.last().toStdString();
}

TEST_F(EventLog, TwoConnectionsFilingAtOnceGetConsecutiveNumbers)
{
    // Copied on the main thread and captured by value, so the workers do not touch the fixture's
    // own connection.
    const auto params = conn().params();
    const auto worker = [params](int n) {
        // Each thread has a connection of its own under its own name. Sharing one would put both
        // writers into the same session, and their locks would not hold each other back.
        platform::db::Connection c(QStringLiteral("numbering_%1").arg(n), params);
        c.connect();
        for (int i = 0; i < 50; ++i) {
            // Taking the number and inserting the row belong to one transaction. If the lock ended
            // before the commit, the other thread could read the same largest number while this
            // row was still invisible to it.
            platform::db::Transaction tx(c);
            const int szam = esemenynaplo::KovetkezoNaploszam(c, 501);
            c.exec(QStringLiteral("INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod) "
                                  "VALUES (501, $1::integer, 7)"),
                   {szam});
            tx.commit();
        }
    };
    std::thread a(worker, 1), b(worker, 2);
    a.join();
    b.join();
    // Two threads with 50 entries each give 100 distinct numbers. Together with the range 1-100
    // checked next, that rules out gaps as well as repeats.
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT naploszam) FROM esemeny_naplo WHERE partner_kod = 501")), 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT min(naploszam) || '-' || max(naploszam) FROM esemeny_naplo")), "1-100");
}

TEST_F(EventLog, TheDatabaseRefusesANumberGivenTwice)
{
    // Plain SQL goes past the numbering code, so it is the table's own rule that has to refuse the
    // second row.
    exec(QStringLiteral("INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod) VALUES (501, 4, 7)"));
    EXPECT_ANY_THROW(exec(QStringLiteral("INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod) VALUES (501, 4, 7)")));
    // Unnumbered entries and other partners are not held to it.
    exec(QStringLiteral("INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod) VALUES (501, 0, 7), (501, 0, 7), "
                        "(502, 4, 7)"));
}

TEST_F(EventLog, AnEntryWithoutKindIsRefusedAndARefusedSaveKeepsTheText)
{
    auto ed = naplo(501);
    ed->Ujtetel();
    EXPECT_EQ(ed->query().fieldByName(QStringLiteral("datum")).asDate(), QDate::currentDate());
    ed->query().fieldByName(QStringLiteral("megjegyzes")).setValue(QStringLiteral("megbeszélés"));
    // The expected box is registered before the action that raises it, with its text, button and
    // title.
    dialogs->expect({QStringLiteral("Az esemény mező nem maradhat üresen!"), platform::ui::DialogButton::Ok,
                     platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
    // runAction turns the refusal into the message box expected above. The later refused save is
    // called without it, so there the exception reaches the test.
    platform::ui::runAction([&] { ed->Rogzites(); });
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM esemeny_naplo")), 0);
    EXPECT_TRUE(ed->isInserting());
    // A row the database refuses (no partner): the typed entry stays in edit.
    ed->query().fieldByName(QStringLiteral("esemeny_kod")).setValue(7);
    ed->query().fieldByName(QStringLiteral("leiras")).setValue(QStringLiteral("hosszú leírás"));
    // Clearing the partner makes a row that passes the kind check and fails in the database, which
    // is the second way a save can be refused.
    ed->query().fieldByName(QStringLiteral("partner_kod")).setNull();
    EXPECT_ANY_THROW(ed->Rogzites());
    EXPECT_TRUE(ed->isInserting());
    EXPECT_EQ(ed->query().fieldByName(QStringLiteral("leiras")).asString(), QStringLiteral("hosszú leírás"));
    EXPECT_EQ(ed->query().fieldByName(QStringLiteral("megjegyzes")).asString(), QStringLiteral("megbeszélés"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM esemeny_naplo")), 0);
    // With the partner put back, the same typed row is saved without being entered again. It gets
    // number 1, so the two refused attempts used up none.
    ed->query().fieldByName(QStringLiteral("partner_kod")).setValue(501);
    ed->Rogzites();
    EXPECT_EQ(numbers(501), "1");
}

TEST_F(EventLog, TheProgramsKindIsFixedButTheRemarkIsEditable)
{
    // Entries filed by this call carry the program's kind -10, as the stored value checked further
    // down shows.
    esemenynaplo::AddNew_Esemeny(mainConnectionOf(dm()), 501, QStringLiteral("[Email] Ajánlat"), QStringLiteral("címzett: a@b.hu"), QDate(2026, 1, 5),
                                 QString(), QString(), 12);
    auto ed = naplo(501);
    ASSERT_EQ(ed->query().recordCount(), 1);
    EXPECT_EQ(ed->query().fieldByName(QStringLiteral("esemeny")).asString(), QStringLiteral("Levél / e-mail"));
    EXPECT_FALSE(crm::kindPickAllowed(ed->query()));
    EXPECT_TRUE(crm::emailStatusAllowed(ed->query()));
    EXPECT_FALSE(crm::linkedDocumentAllowed(ed->query()));
    // The refusal is a false return and not an error, and the row must not be left in edit by it.
    EXPECT_FALSE(crm::setEventKind(*ed, 7));
    EXPECT_FALSE(ed->isEditing());
    // The row itself can be edited: the remark changes while the kind stays -10.
    ed->Modositas();
    ed->query().fieldByName(QStringLiteral("megjegyzes")).setValue(QStringLiteral("átírva"));
    ed->Rogzites();
    EXPECT_EQ(scalar(QStringLiteral("SELECT esemeny_kod || ':' || megjegyzes FROM esemeny_naplo")), "-10:átírva");
    // An entry of the users' own kinds takes a new kind.
    add(*ed, 7);
    // add() leaves the cursor on its new row, so these calls judge the entry of kind 7 and not the
    // program's entry above.
    EXPECT_TRUE(crm::kindPickAllowed(ed->query()));
    EXPECT_TRUE(crm::setEventKind(*ed, 8));
    ed->Rogzites();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM esemeny_naplo WHERE esemeny_kod = 8")), 1);
}

TEST_F(EventLog, TheKindFilterNarrowsTheListAndItsPages)
{
    // With two rows to a page, five entries need three pages.
    exec(QStringLiteral("UPDATE _setup SET datareclimit = 2"));
    auto ed = naplo(501);
    // The kinds alternate 7, 8, 7, 8, 7, which makes three of kind 7 and two of kind 8.
    for (int i = 0; i < 5; ++i) add(*ed, i % 2 == 0 ? 7 : 8);
    // This entry must not count in the other partner's list. Opening its editor also moves the
    // shared state to 502, so 501 has to be opened again below.
    add(*naplo(502), 7);
    ed = naplo(501);
    EXPECT_EQ(ed->OsszesSor, 5);
    EXPECT_EQ(ed->pageCount(), 3);
    m_allapot->esemenySzuro = 8;
    // The filter was set in the shared state directly, so the list has to be fetched again for it
    // to take effect. The two entries of kind 8 then fit on one page.
    ed->firstPage();
    EXPECT_EQ(ed->OsszesSor, 2);
    EXPECT_EQ(ed->pageCount(), 1);
    for (ed->query().first(); !ed->query().eof(); ed->query().next())
        EXPECT_EQ(ed->query().fieldByName(QStringLiteral("esemeny_kod")).asInteger(), 8);
    EXPECT_TRUE(ed->filterLine().contains(QStringLiteral("Esemény:Levél"))) << ed->filterLine().toStdString();
}

TEST_F(EventLog, LinkedPagesNeedTheFirstAndAnEditedPageIsWrittenBackAlone)
{
    // Entry 90 has a second page but no first one, and that alone makes linked documents
    // unavailable for it.
    exec(QStringLiteral("INSERT INTO esemeny_naplo (kod, partner_kod, naploszam, esemeny_kod, kapcsolt_dokumentum2, "
                        "kapcsolt_dokumentum2_tipusa) VALUES (90, 501, 1, 7, '\\x7b5c72746631207d'::bytea, 'RTF')"));
    exec(QStringLiteral("INSERT INTO esemeny_naplo (kod, partner_kod, naploszam, esemeny_kod, kapcsolt_dokumentum1, "
                        "kapcsolt_dokumentum3, kapcsolt_dokumentum1_tipusa, kapcsolt_dokumentum3_tipusa) VALUES "
                        "(91, 501, 2, 7, 'egy'::bytea, 'három'::bytea, 'RTF', 'RTF')"));
    auto ed = naplo(501);
    ASSERT_TRUE(ed->query().locate(QStringLiteral("kod"), 90));
    EXPECT_FALSE(crm::linkedDocumentAllowed(ed->query()));
    ASSERT_TRUE(ed->query().locate(QStringLiteral("kod"), 91));
    EXPECT_TRUE(crm::linkedDocumentAllowed(ed->query()));
    const QList<QByteArray> before = crm::linkedPages(ed->query());
    // The list has ten places whatever is stored, counted from 0, so page 3 is at index 2 and a
    // missing page is an empty array.
    ASSERT_EQ(before.size(), 10);
    EXPECT_EQ(before[0], QByteArray("egy"));
    EXPECT_TRUE(before[1].isEmpty());
    // The editor changed page 3 only; meanwhile page 1 was changed elsewhere
    // and stays as the other writer left it.
    QList<QByteArray> after = before;
    after[2] = QByteArray("{\\rtf1 harom javitva}");
    exec(QStringLiteral("UPDATE esemeny_naplo SET kapcsolt_dokumentum1 = 'máshol'::bytea WHERE kod = 91"));
    // What differs between before and after decides what is written: page 3 differs and is stored,
    // page 1 is equal in both lists and is left out of the write.
    crm::writeBackPages(conn(), 91, before, after);
    EXPECT_EQ(scalar(QStringLiteral("SELECT convert_from(kapcsolt_dokumentum1, 'UTF8') || '|' || "
                                    "convert_from(kapcsolt_dokumentum3, 'UTF8') || '|' || kapcsolt_dokumentum3_tipusa "
                                    "FROM esemeny_naplo WHERE kod = 91")),
              QStringLiteral("máshol|{\\rtf1 harom javitva}|RTF"));
    // A page another workstation changed since the editor read it is not
    // overwritten: the write-back is refused whole.
    exec(QStringLiteral("UPDATE esemeny_naplo SET kapcsolt_dokumentum3 = 'másik gép'::bytea WHERE kod = 91"));
    QList<QByteArray> late = before;
    // Page 2 has no conflict of its own and is there to show that it is not saved when page 3 is
    // refused.
    late[1] = QByteArray("{\\rtf1 ketto}");
    late[2] = QByteArray("{\\rtf1 harom ujra}");
    EXPECT_THROW(crm::writeBackPages(conn(), 91, before, late), platform::UserError);
    // Page 2 is still NULL, so nothing was half written. The coalesce is needed because joining
    // NULL to text would make the whole result NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT coalesce(convert_from(kapcsolt_dokumentum2, 'UTF8'), '-') || '|' || "
                                    "convert_from(kapcsolt_dokumentum3, 'UTF8') FROM esemeny_naplo WHERE kod = 91")),
              QStringLiteral("-|másik gép"));
}

TEST_F(EventLog, TheEmailStatusIsTheLatestAttempt)
{
    // The mail queue is in a database of its own, so the status function gets that connection
    // beside the data module.
    testsupport::InfoStandIn info("event_log_mail");
    auto& ic = info.connection();
    ic.exec(QStringLiteral("INSERT INTO sending_mail (kod, subject, to_addr, attached_filename) VALUES "
                           "(31, 'Számla 12', 'vevo@alfa.hu', 'szamla12'), (32, 'Ajánlat', 'x@y.hu', '')"));
    EXPECT_EQ(crm::emailStatusText(dm(), ic, 31), QStringLiteral("Az elküldés még nem történt meg."));
    // A mail that is not in the queue at all reads the same as one that is queued but has no
    // attempt logged.
    EXPECT_EQ(crm::emailStatusText(dm(), ic, 99), QStringLiteral("Az elküldés még nem történt meg."));
    // Mail 31 failed first and went out five minutes later, so the later row, key 6, must decide.
    // Mail 32 has a single failed attempt.
    ic.exec(QStringLiteral("INSERT INTO sending_mail_log (kod, mail_id, send_status, sended) VALUES "
                           "(5, 31, '421 try later', '2026-03-01 10:00:00'), (6, 31, 'sended', '2026-03-01 10:05:00'), "
                           "(7, 32, '550 no such user', '2026-03-02 08:00:00')"));
    const QString ok = crm::emailStatusText(dm(), ic, 31);
    EXPECT_EQ(ok.split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Küldemény: Számla 12( szamla12)"), QStringLiteral("Címzett: vevo@alfa.hu"),
                           QStringLiteral("Küldés eredménye: küldés eredményesen lefutott (az érkeztető szerver esetleges "
                                          "válasza a feladó címére érkezik meg)"),
                           QStringLiteral("Küldés időpontja: 2026.03.01. 10:05:00"),
                           QStringLiteral("{debug: mail_id 31; send_id 6}")}));
    // A last status other than 'sended', here the 550 reply, is reported as a failure.
    const QString failed = crm::emailStatusText(dm(), ic, 32);
    EXPECT_TRUE(failed.contains(QStringLiteral("Küldés eredménye: hiba a küldés során"))) << failed.toStdString();
}

// ---- event kinds ------------------------------------------------------------------

namespace {

// Opens the editor of the event kinds themselves. Unlike the log it depends on no partner, so its
// hooks take no shared state.
class EventKinds : public testsupport::FirmTest {
protected:
    EventKinds() : FirmTest("event_kinds") {}
    std::unique_ptr<master::MasterEditor> kinds()
    {
        auto ed = std::make_unique<master::MasterEditor>(dm(), crm::esemenyekProfile(), crm::esemenyekHooks());
        ed->setInteractive(false);
        ed->show();
        return ed;
    }
};

} // namespace

TEST_F(EventKinds, RowZeroIsHiddenAndTheProgramsKindsStay)
{
    // The small initial in 'levél' is deliberate: with the built-in 'Levél / e-mail' it gives the
    // name filter two spellings to find.
    exec(QStringLiteral("INSERT INTO esemeny (kod, lang_0000040e) VALUES (7, 'Telefon'), (8, 'levél')"));
    auto ed = kinds();
    QStringList listed;
    for (ed->query().first(); !ed->query().eof(); ed->query().next())
        listed << ed->query().fieldByName(QStringLiteral("kod")).asString();
    EXPECT_FALSE(listed.contains(QStringLiteral("0")));
    EXPECT_TRUE(listed.contains(QStringLiteral("-10")));
    // Deleting -10: nothing happens and nothing is shown (no question either:
    // the editor would fail on an unanswered box).
    ed->setInteractive(true);
    ASSERT_TRUE(ed->query().locate(QStringLiteral("kod"), -10));
    platform::ui::runAction([&] { ed->Torles(); });
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM esemeny WHERE kod = -10")), 1);
    ed->setInteractive(false);
    // A name filter finds the beginning in any case.
    ed->setFilterValue(QStringLiteral("esemeny"), QStringLiteral("LEV"));
    ed->Frissit();
    EXPECT_EQ(ed->query().recordCount(), 2) << "levél and Levél / e-mail";
    // An empty name is refused with the kind's message.
    ed->Ujtetel();
    dialogs->expect(QStringLiteral("Az esemény mező nem maradhat üresen!"));
    platform::ui::runAction([&] { ed->Rogzites(); });
    // The refused row is still being inserted, so the name can be filled in and saved. It is typed
    // into the stored column, while the filter above goes by the name esemeny.
    ed->query().fieldByName(QStringLiteral("lang_0000040e")).setValue(QStringLiteral("Látogatás"));
    ed->Rogzites();
    // The first 28 characters are exactly the expected text, and what follows the name in the
    // audit row is left out of the comparison.
    EXPECT_EQ(audit(QStringLiteral("ESEMÉNY")).value(0).left(28), QStringLiteral("Új tétel rögzítve: Látogatás"));
}
