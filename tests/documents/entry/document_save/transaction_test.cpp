// The save inside a caller's transaction, the settlement of delivery-note
// lines by an invoice, and eight workstations saving at once.

#include <string>

#include <QtCore/QSet>

#include "data/dm_storno_tx.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "save_fixture.h"
#include "support/db_params.h"
#include "support/workstations.h"
#include "data/sql_helpers.h"
#include "data/audit_service.h"
#include "data/dm_connection.h"

namespace savetest {
namespace {

const QString kCh3 = QStringLiteral("Az egyik tétel forrás raktárában nincs elegendő mennyiség");

class TransactionTest : public SaveTest {
protected:
    static int partnerContacts()
    {
        return scalar(QStringLiteral("SELECT count(*) FROM partner_emailtar WHERE partner_kod = 505")).toInt();
    }
};

TEST_F(TransactionTest, FailureInsideTheCallersTransactionKeepsItsEarlierWork)
{
    platform::db::Connection& c = mainConnectionOf(dm());
    const QString szamlalok = counters();
    const int kapcsolat = partnerContacts();
    // The failure is told whether the caller keeps its own work or not.
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "caller commits" : "caller rolls back");
        const int elotte = partnerContacts();
        auto s = session(5);
        addLine(*s, Aru, "50");
        c.begin();
        c.exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev) VALUES (505, 'Hívó sora')"));
        // The writer rolls back to its savepoint and logs at once; its box
        // waits until the caller has ended its transaction (the watch fails
        // any box shown while it is open).
        m_boxes.expectLog(kCh3.left(40));
        EXPECT_EQ(save(*s, 0, false).kod, 0);
        // The caller's transaction is still open and usable, with its row.
        ASSERT_TRUE(c.inTransaction());
        EXPECT_EQ(partnerContacts(), elotte + 1);
        if (committed) c.commit();
        else c.rollback();
        m_boxes.expect({kCh3, DialogButton::Ok, ScriptedDialogService::Match::Contains, {}});
        dmop::callerFollowUpOf(dm()).run(committed);
        EXPECT_TRUE(m_boxes.unanswered().isEmpty());
        // Told once.
        dmop::callerFollowUpOf(dm()).run(committed);
    }
    EXPECT_EQ(partnerContacts(), kapcsolat + 1);
    EXPECT_EQ(count("raktar_mozgas_fej"), 0);
    EXPECT_EQ(counters(), szamlalok);
    EXPECT_EQ(stock(Aru, 1), D("10"));
}

TEST_F(TransactionTest, CallerRollingBackTakesTheSavedDocumentAway)
{
    platform::db::Connection& c = mainConnectionOf(dm());
    const QString szamlalok = counters();
    auto s = session(5);
    addLine(*s, Aru, "4");
    c.begin();
    const TBizonylat b = save(*s, 0, false);
    ASSERT_NE(b.kod, 0);
    ASSERT_TRUE(c.inTransaction());
    EXPECT_EQ(count("raktar_mozgas_fej"), 1);
    EXPECT_EQ(stock(Aru, 1), D("6"));
    c.rollback();
    EXPECT_EQ(count("raktar_mozgas_fej"), 0);
    EXPECT_EQ(count("raktar_mozgas"), 0);
    EXPECT_EQ(counters(), szamlalok);
    EXPECT_EQ(stock(Aru, 1), D("10"));
    EXPECT_TRUE(c.autoCommit());
}

class DeliveryNoteTest : public SaveTest {
protected:
    struct Szallito {
        QString szam;
        int sor = 0;
    };
    // A saved delivery note of one line of `qty`.
    Szallito szallito(const char* qty)
    {
        auto s = session(4);
        addLine(*s, Aru, qty);
        const TBizonylat b = save(*s);
        EXPECT_NE(b.kod, 0);
        return {b.bizonylatszam,
                scalar(QStringLiteral("SELECT kod FROM raktar_mozgas WHERE fej_kod = $1::integer"), {b.kod}).toInt()};
    }
    // An invoice line taken over from a delivery-note line.
    static void szallitorol(DocumentSession& s, const Szallito& sz, const char* qty)
    {
        addLine(s, Aru, qty);
        s.model().MemoryTable.edit();
        line(s, "szallito_szama").setValue(sz.szam);
        line(s, "szallitos_tetel_kod").setValue(sz.sor);
        line(s, "szallitos_bizonylat_tipus").setValue(4);
        line(s, "csak_fobizonylat_tetel").setValue(1);
        s.model().MemoryTable.post();
    }
    static Decimal szamlazva(const Szallito& sz)
    {
        return decimal(QStringLiteral("SELECT mennyiseg_szamlazva FROM raktar_mozgas WHERE kod = $1::integer"), {sz.sor});
    }
};

TEST_F(DeliveryNoteTest, InvoiceOfTwoNotesSettlesThemAndListsThemWithTheirPeriod)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szamla_bizonylat_hivatkozas_szallito = 1, "
                                                    "szallitobol_szamlazaskor_idoszak_feltuntetese = 1"));
    const Szallito a = szallito("2");
    const Szallito b = szallito("3");
    auto s = session(5);
    head(*s, "megjegyzes", QStringLiteral("Köszönjük"));
    s->model().FejMemoryTable.post();
    szallitorol(*s, a, "2");
    szallitorol(*s, b, "3");
    // As the loader leaves it: no line typed by hand.
    s->KezzelFelvittTetel = false;
    s->SzallitoTeljesitesek = {a.szam + QStringLiteral("=2026.01.09."), b.szam + QStringLiteral("=2026.01.05.")};
    const TBizonylat szamla = save(*s);
    ASSERT_NE(szamla.kod, 0);
    EXPECT_EQ(szamlazva(a), D("2.0000"));
    EXPECT_EQ(szamlazva(b), D("3.0000"));
    // The stock left with the notes.
    EXPECT_EQ(stock(Aru, 1), D("5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT megjegyzes FROM raktar_mozgas_fej WHERE kod = $1::integer"), {szamla.kod}),
              QStringLiteral("Köszönjük\rKapcsolódó szállítólevél/előlegszámla számok: ") + b.szam + QStringLiteral(", ")
                  + a.szam + QStringLiteral("; Számlázási időszak: 2026.01.05. - 2026.01.09."));
    EXPECT_EQ(s->HivatkozottSzallitok, (QStringList{b.szam, a.szam}));
}

TEST_F(DeliveryNoteTest, OverrunOfOneNoteRollsTheWholeInvoiceBack)
{
    const Szallito a = szallito("2");
    const Szallito b = szallito("3");
    const QString szamlalok = counters();
    auto s = session(5);
    szallitorol(*s, a, "5"); // more than the note holds
    szallitorol(*s, b, "3");
    m_boxes.expect({QStringLiteral("Forrás bizonylaton még nem bizonylatolt készlet túllépése.\r\r"), DialogButton::Ok,
                    ScriptedDialogService::Match::Contains, {}});
    const TBizonylat szamla = save(*s);
    EXPECT_EQ(szamla.kod, 0);
    EXPECT_EQ(szamlazva(a), D("0.0000"));
    EXPECT_EQ(szamlazva(b), D("0.0000"));
    EXPECT_EQ(count("raktar_mozgas_fej"), 2);
    EXPECT_EQ(counters(), szamlalok);
    EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
}

TEST_F(TransactionTest, EightWorkstationsNumberWithoutGapOrRepeat)
{
    // Shared items: plenty of one, too little of the other for every order.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET keszlet = 100, szabad = 100 WHERE tetel_kod = 100 AND raktar_kod = 1"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad) VALUES (101, 1, 26, 26)"));
    ASSERT_EQ(counters(), QString());
    constexpr int kMunkaallomas = 8;
    testsupport::Workstations allomasok(QStringLiteral(LUMARO_SAVE_WORKER));
    for (int w = 0; w < kMunkaallomas; ++w) {
        QStringList args;
        for (int i = 0; i < 5; ++i)
            // The third invoice of each asks for more than there is.
            args << (i == 2 ? QStringLiteral("100:1,101:1000") : QStringLiteral("100:1,101:1"));
        allomasok.start(s_db->database().name(), args);
    }
    ASSERT_TRUE(allomasok.ready());
    allomasok.go();
    ASSERT_TRUE(allomasok.finish({}, 120000));
    int ok = 0, hiba = 0;
    QSet<QString> szamok;
    for (int w = 0; w < kMunkaallomas; ++w) {
        for (const QByteArray& sor : allomasok.lines(w)) {
            if (sor.startsWith("OK ")) {
                ++ok;
                szamok.insert(QString::fromUtf8(sor.split(' ').value(2)));
            } else if (sor.startsWith("FAIL")) {
                ++hiba;
            }
        }
    }
    ASSERT_EQ(ok + hiba, kMunkaallomas * 5);
    // 8 refused for their size, the rest by what was left when they came.
    EXPECT_EQ(ok, 26);
    EXPECT_EQ(szamok.size(), ok);
    const int ev = auditOf(dm()).GetDate().year();
    const auto r = mainConnectionOf(dm()).exec(QStringLiteral(
        "SELECT bizonylatszam, raktar_mozgas_bizonylat FROM raktar_mozgas_fej ORDER BY bizonylatszam"));
    ASSERT_EQ(r.rowCount(), ok);
    QSet<QString> raktarSzamok;
    for (int i = 0; i < ok; ++i) {
        EXPECT_EQ(r.asString(i, 0), QStringLiteral("%1/%2").arg(ev).arg(i + 1, 7, 10, QLatin1Char('0')));
        EXPECT_TRUE(szamok.contains(r.asString(i, 0)));
        raktarSzamok.insert(r.asString(i, 1));
    }
    EXPECT_EQ(raktarSzamok.size(), ok);
    // Failed saves used no number of either series.
    EXPECT_EQ(counters(), QStringLiteral("1/0/%1,5/0/%1").arg(ok));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM szszb")).toInt(), 2 * ok);
    EXPECT_EQ(stock(Aru, 1), Decimal(100 - ok));
    EXPECT_EQ(stock(Ures, 1), Decimal(26 - ok));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM raktar_mozgas")).toInt(), 2 * ok);
}

// The bound of items a transaction locks one by one, for the sessions opened
// from here on (the workstations'); the program's own again when it goes.
class ItemLockBound {
public:
    ItemLockBound(TDM& dm, const std::string& database, int bound) : m_dm(dm), m_database(QString::fromStdString(database))
    {
        if (bound > 0)
            dmsql::ExecSQL(mainConnectionOf(m_dm), QStringLiteral("ALTER DATABASE \"%1\" SET lumaro.keszlet_tetelek_hatara = %2")
                                                 .arg(m_database)
                                                 .arg(bound));
    }
    ~ItemLockBound() { dmsql::ExecSQL(mainConnectionOf(m_dm), QStringLiteral("ALTER DATABASE \"%1\" RESET lumaro.keszlet_tetelek_hatara").arg(m_database)); }
    ItemLockBound(const ItemLockBound&) = delete;
    ItemLockBound& operator=(const ItemLockBound&) = delete;

private:
    TDM& m_dm;
    QString m_database;
};

// Two tills sell the same items in opposite order at once: both locking
// item by item, both past the bound of items (each takes the whole stock),
// and one of each. Every invoice is saved, never a deadlock, the stock goes
// down once per invoice and every number is given once.
TEST_F(TransactionTest, TwoTillsSellingTheSameItemsInOppositeOrderBothSave)
{
    constexpr int kSzamlak = 15;
    const struct {
        const char* nev;
        int hatar; // the bound of item locks, 0 for the program's
        const char* tillak[2];
    } cases[] = {
        {"item by item", 0, {"100:1,101:1", "101:1,100:1"}},
        {"both the whole stock", 1, {"100:1,101:1", "101:1,100:1"}},
        {"the whole stock beside item locks", 2, {"100:1,101:1,102:1", "101:1,100:1"}},
    };
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO tetel_raktar (tetel_kod, raktar_kod, keszlet, szabad) VALUES (101, 1, 100, 100)"));
    int osszes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nev);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tetel_raktar SET keszlet = 100, szabad = 100 WHERE tetel_kod IN (100, 101) "
                                                        "AND raktar_kod = 1"));
        const ItemLockBound hatar(dm(), s_db->database().name(), c.hatar);
        testsupport::Workstations allomasok(QStringLiteral(LUMARO_SAVE_WORKER));
        for (const char* sorrend : c.tillak) {
            QStringList args;
            for (int i = 0; i < kSzamlak; ++i) args << QString::fromLatin1(sorrend);
            allomasok.start(s_db->database().name(), args);
        }
        ASSERT_TRUE(allomasok.ready());
        allomasok.go();
        ASSERT_TRUE(allomasok.finish({}, 120000));
        int ok = 0;
        QStringList egyeb;
        for (int w = 0; w < 2; ++w)
            for (const QByteArray& sor : allomasok.lines(w)) {
                if (sor.startsWith("OK ")) ++ok;
                else egyeb << QString::fromUtf8(sor);
            }
        EXPECT_EQ(ok, 2 * kSzamlak) << egyeb.join(u'|').toStdString();
        osszes += ok;
        EXPECT_EQ(stock(Aru, 1), Decimal(100 - 2 * kSzamlak));
        EXPECT_EQ(stock(Ures, 1), Decimal(100 - 2 * kSzamlak));
        EXPECT_EQ(counters(), QStringLiteral("1/0/%1,5/0/%1").arg(osszes));
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT bizonylatszam) FROM raktar_mozgas_fej")).toInt(), osszes);
    }
}

// A save of more items than the bound holds the whole stock alone from its
// lock on (another session may not even share it); one within the bound
// shares it and locks only its items.
TEST_F(TransactionTest, ASaveOfMoreItemsThanTheBoundHoldsTheWholeStock)
{
    const struct {
        int hatar;
        bool egesz;
    } cases[] = {{2, false}, {1, true}};
    platform::db::Connection masik(QStringLiteral("masik"), testsupport::connectionParams(s_db->database().name()));
    masik.connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hatar);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("SET lumaro.keszlet_tetelek_hatara = %1").arg(c.hatar));
        auto s = session(5);
        addLine(*s, Aru, "1");
        addLine(*s, Szolgaltatas, "1");
        QString keszlet, tetel;
        s->writer().saveTrace.step = [&](const QString& lepes) {
            if (lepes != QStringLiteral("Bizonylat fej másolása II")) return;
            keszlet = masik.exec(QStringLiteral("SELECT pg_try_advisory_xact_lock_shared(4705916300000001)::text")).asString(0, 0);
            tetel = masik.exec(QStringLiteral("SELECT pg_try_advisory_xact_lock(470591630, $1::integer)::text"), {int(Aru)})
                        .asString(0, 0);
        };
        const TBizonylat b = save(*s);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("RESET lumaro.keszlet_tetelek_hatara"));
        ASSERT_NE(b.kod, 0);
        EXPECT_EQ(keszlet, c.egesz ? QStringLiteral("false") : QStringLiteral("true"));
        // Past the bound no item has a lock of its own.
        EXPECT_EQ(tetel, c.egesz ? QStringLiteral("true") : QStringLiteral("false"));
    }
    EXPECT_EQ(stock(Aru, 1), Decimal(8));
}

} // namespace
} // namespace savetest
