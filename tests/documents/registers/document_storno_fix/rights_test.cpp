// Who may change a document, by every road that writes one: the storno from
// the main documents window and from the stock register, the line's strict-
// accountability mark, the proforma's deleted mark and the hiding of an
// online-invoice transaction. The document's creator, another user without
// the right and a superuser: allowed, or refused with its message and
// nothing written; the right is read from the database, not from the list.

#include "documents/registers/bizonylat_muveletek.h"
#include "documents/registers/rules/raktarmozgas_bizonylatok.h"
#include "documents/registers/rules/sztorno_javitas.h"
#include "data/dm_storno_tx.h"
#include "data/dm_connection.h"
#include "platform/core/user_error.h"
#include "storno_fix_fixture.h"
#include "tax/nav_log.h"

using namespace stornofix;

namespace {

// The wording expected from SzigoruszamadasuJel() and TorolveJel(). The two storno roads and the
// hiding road take their expected text from the program itself, through dmop::SztornoJogSzoveg()
// and tax::HideRightMessage(). The comparison is on the exact text, so a change of this message
// has to be made here too.
const QString kNincsJog = QStringLiteral("Nincs jogosultsága ehhez a művelethez!");

// Letrehozo signs in as "admin", the c_userid that fej() writes by default. Masik and Admin are
// both "bea" and differ in the superuser flag alone, so comparing those two shows what the flag
// adds.
enum class Felhasznalo { Letrehozo, Masik, Admin };
enum class Ut { SztornoFoablak, SztornoRaktar, SzigoruJel, TorolveJel, NavElrejtes };

const char* nev(Ut u)
{
    switch (u) {
    case Ut::SztornoFoablak: return "storno from the documents window";
    case Ut::SztornoRaktar: return "storno from the stock register";
    case Ut::SzigoruJel: return "strict-accountability mark";
    case Ut::TorolveJel: return "deleted mark";
    case Ut::NavElrejtes: return "hiding an online-invoice transaction";
    }
    return "";
}

const char* nev(Felhasznalo f)
{
    switch (f) {
    case Felhasznalo::Letrehozo: return "the creator";
    case Felhasznalo::Masik: return "another user";
    case Felhasznalo::Admin: return "a superuser";
    }
    return "";
}

class Rights : public StornoFixTest {
protected:
    // Signs the user in for one case, in the login kept in memory and in bea's row of the
    // database. Both must agree here, as a difference between them is a case of its own, tested
    // further down. The database flag of "admin" is left as it is; csakLetrehozo() is what clears
    // it.
    void belep(Felhasznalo f)
    {
        IniFunct::MainTable.UserId = f == Felhasznalo::Letrehozo ? QStringLiteral("admin") : QStringLiteral("bea");
        IniFunct::MainTable.UserSuperuser = f == Felhasznalo::Admin ? 1 : 0;
        // The storno reads the flag from the database: it says the same.
        testsupport::putUser(mainConnectionOf(dm()), QStringLiteral("bea"), f == Felhasznalo::Admin);
    }
    // The database is opened once for the suite, so a cleared flag of "admin" would reach the next
    // test. The base class resets UserSuperuser but not UserId, which is why the login is put back
    // here.
    void TearDown() override
    {
        IniFunct::MainTable.UserId = QStringLiteral("admin");
        testsupport::putUser(mainConnectionOf(dm()), QStringLiteral("admin"), true);
        StornoFixTest::TearDown();
    }
    // "admin" no superuser in the database: the creator's right alone.
    void csakLetrehozo() { testsupport::putUser(mainConnectionOf(dm()), QStringLiteral("admin"), false); }
    // Counts the log rows of one operation. SetUp() does not empty _masterlog, so a count means
    // something only against one taken earlier in the same test.
    int naplo(const QString& muvelet)
    {
        return num(QStringLiteral("SELECT count(*) FROM _masterlog WHERE muvelet = $1"), {muvelet});
    }
    // Everything a road may write, the marks and the online-invoice log too.
    QString minden()
    {
        return pillanatkep() + u'|'
               + one(QStringLiteral("SELECT string_agg(kod || ':' || coalesce(torolve, 0), ',' ORDER BY kod) "
                                    "FROM raktar_mozgas_fej"))
               + u'|'
               + one(QStringLiteral("SELECT string_agg(kod || ':' || coalesce(szigoruszamadasu_nyomtatvany, 0), ',' "
                                    "ORDER BY kod) FROM raktar_mozgas"))
               + u'|' + one(QStringLiteral("SELECT string_agg(log_id || ':' || coalesce(deleted_trans, 0), ',') "
                                           "FROM nav_invoices"));
    }
    // Opens the stock register on the days around today and stands on document `kod`. The document
    // must be written before the call and dated within five days of today, as fej() does by
    // default. The list's BizonylatSztorno() takes no argument, so the row located here decides
    // which document is cancelled.
    std::unique_ptr<documents::registers::RaktarmozgasBizonylatok> raktarLista(int kod)
    {
        auto l = std::make_unique<documents::registers::RaktarmozgasBizonylatok>(dm());
        l->Szuro.datum1 = QDate::currentDate().addDays(-5);
        l->Szuro.datum2 = QDate::currentDate().addDays(5);
        l->FormShow();
        EXPECT_TRUE(l->raktar_mozgas_fej_ZReadOnlyQuery.locate(QStringLiteral("kod"), kod));
        l->TetelekMegnyit();
        return l;
    }
};

// Crosses the five roads with the three users, 15 cases in one test and one database. Each case
// writes its own document, signs in, records the state, queues the expected boxes and runs the
// road. A refused case must then leave the state as recorded; an allowed one must show the road's
// own trace.
TEST_F(Rights, EveryWriteRoadForTheCreatorAnotherUserAndASuperuser)
{
    const QString sztornoJog = dmop::SztornoJogSzoveg();
    const QString nemAdmin = tax::HideRightMessage();
    struct Eset {
        Ut ut;
        Felhasznalo ki;
        bool szabad;
    };
    // The expected outcome is worked out here, not read from the program: the superuser may take
    // all five roads, the creator four, without the hiding, and another user none. That makes nine
    // allowed cases and six refused.
    std::vector<Eset> esetek;
    for (Ut ut : {Ut::SztornoFoablak, Ut::SztornoRaktar, Ut::SzigoruJel, Ut::TorolveJel, Ut::NavElrejtes})
        for (Felhasznalo ki : {Felhasznalo::Letrehozo, Felhasznalo::Masik, Felhasznalo::Admin})
            esetek.push_back({ut, ki, ki == Felhasznalo::Admin || (ki == Felhasznalo::Letrehozo && ut != Ut::NavElrejtes)});

    // Documents of earlier cases stay in the tables, so the case number goes into the document
    // numbers: the first case gets SZ2024/0000001 and 2024/0000001.
    int n = 0;
    for (const Eset& e : esetek) {
        SCOPED_TRACE(std::string(nev(e.ut)) + ", " + nev(e.ki));
        ++n;
        // A document of the creator "admin" for each case.
        const QString szam = QStringLiteral("SZ2024/%1").arg(n, 7, 10, QLatin1Char('0'));
        const QString rmb = QStringLiteral("2024/%1").arg(n, 7, 10, QLatin1Char('0'));
        int kod = 0;
        int sorKod = 0;
        // Each road needs a document it applies to: the stock register a movement into the
        // warehouse without a main number, the deleted mark a proforma of kind 9 that touches no
        // warehouse, the others the default invoice.
        if (e.ut == Ut::SztornoRaktar)
            kod = fej({.fajta = 1, .mozgasnem = 1, .forras = 0, .cel = kRaktar, .szam = QString(), .rmb = rmb});
        else if (e.ut == Ut::TorolveJel)
            kod = fej({.fajta = 9, .mozgasnem = 0, .forras = 0, .szam = szam});
        else
            kod = fej({.szam = szam, .rmb = rmb});
        sorKod = sor(kod, {});
        int logId = 0;
        if (e.ut == Ut::NavElrejtes) {
            mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO nav_invoices (fej_kod, transaction_id, send_timestamp, "
                                                 "invoice_status) VALUES ($1::integer, 'T', now(), 'ABORTED')"),
                                  {kod});
            // Takes the row just inserted, relying on log_id rising with each insert and on
            // nothing else writing to the table meanwhile.
            logId = num(QStringLiteral("SELECT max(log_id) FROM nav_invoices"));
        }
        auto env = kornyezet(e.ut == Ut::TorolveJel ? 9 : 5, kod);
        // kornyezet() knows the document but not its line, and the strict-accountability mark is
        // set on a line.
        env.tetelKod = sorKod;
        std::unique_ptr<documents::registers::RaktarmozgasBizonylatok> lista;
        // The register is opened before belep(), so its rows were read under the previous case's
        // login. The outcome must still follow the user signed in when the storno runs.
        if (e.ut == Ut::SztornoRaktar) lista = raktarLista(kod);
        belep(e.ki);
        // Taken after all rows of the case are in place; any earlier, the setup itself would count
        // as a change.
        const QString elotte = minden();
        const int szigoruNaplo = naplo(QStringLiteral("SZIGORÚ SZÁMADÁSÚ TÉTEL"));
        const int torolveNaplo = naplo(QStringLiteral("BIZONYLAT TÖRÖLVE JEL"));
        const int navNaplo = naplo(QStringLiteral("NAV tranzakció elrejtése"));
        m_nyomtatasok.clear();

        // The boxes are queued before the call, because the operation shows them while it runs.
        // The stornos check the right first, so a refused user gets the refusal in place of the
        // confirmation. The strict-accountability mark asks its question in both cases and refuses
        // after the Yes.
        switch (e.ut) {
        case Ut::SztornoFoablak:
            if (e.szabad)
                m_boxes.expect(doboz(QStringLiteral("Elvégezhető a ") + szam + QStringLiteral(" számú bizonylat sztornózása."),
                                     QStringLiteral("Sztornózás jóváhagyása"), DialogButton::Yes));
            else
                m_boxes.expect(doboz(sztornoJog, kNemEngedelyezett));
            documents::registers::BizonylatSztorno(env);
            break;
        case Ut::SztornoRaktar:
            if (e.szabad) {
                m_boxes.expect(doboz(QStringLiteral("Elvégezhető a ") + rmb + QStringLiteral(" számú raktárbizonylat sztornózása."),
                                     QStringLiteral("Sztornózás jóváhagyása"), DialogButton::Yes));
                // The stock register asks about printing, while the documents window of kind 5
                // prints without a question and so has no second box above.
                m_boxes.expect(doboz(QStringLiteral("Az elkészült bizonylat nyomtatásra kerüljön?"), {}, DialogButton::No));
            } else {
                m_boxes.expect(doboz(sztornoJog, kNemEngedelyezett));
            }
            lista->BizonylatSztorno();
            break;
        case Ut::SzigoruJel:
            m_boxes.expect(doboz(QStringLiteral("Biztos benne, hogy szogorúszámadású tétel státuszt kíván változtatni?"), {},
                                 DialogButton::Yes));
            if (!e.szabad) m_boxes.expect(doboz(kNincsJog));
            EXPECT_EQ(documents::registers::SzigoruszamadasuJel(env), e.szabad);
            break;
        case Ut::TorolveJel:
            if (!e.szabad) m_boxes.expect(doboz(kNincsJog));
            EXPECT_EQ(documents::registers::TorolveJel(env), e.szabad);
            break;
        case Ut::NavElrejtes:
            // This road refuses by throwing, not with a box. Both outcomes are checked against the
            // case: a refused user who gets through fails after the call, and an allowed user who
            // is refused fails in the handler.
            try {
                EXPECT_EQ(tax::HideTransaction(dm(), {logId, kod, QStringLiteral("ABORTED"), 0}), tax::NavChange::Done);
                EXPECT_TRUE(e.szabad);
            } catch (const platform::UserError& err) {
                EXPECT_FALSE(e.szabad);
                EXPECT_EQ(err.text(), nemAdmin);
            }
            break;
        }
        // TearDown() makes the same check, but only at the end; here a box that did not appear is
        // reported with the road and user of its case.
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();

        if (!e.szabad) {
            EXPECT_EQ(minden(), elotte);
            EXPECT_EQ(naplo(QStringLiteral("SZIGORÚ SZÁMADÁSÚ TÉTEL")), szigoruNaplo);
            EXPECT_EQ(naplo(QStringLiteral("BIZONYLAT TÖRÖLVE JEL")), torolveNaplo);
            EXPECT_EQ(naplo(QStringLiteral("NAV tranzakció elrejtése")), navNaplo);
            continue;
        }
        switch (e.ut) {
        case Ut::SztornoFoablak:
        case Ut::SztornoRaktar: {
            // The negating document carries who made it.
            const int uj = sztornozo(kod);
            // The ASSERT ends the whole test, with the cases still to come, since the next query
            // needs a real document code.
            ASSERT_GT(uj, 0);
            // The superuser's case is the telling one: the cancelled document belongs to "admin",
            // the new one must carry "bea". A creator copied from the original would fail there.
            EXPECT_EQ(one(QStringLiteral("SELECT c_userid FROM raktar_mozgas_fej WHERE kod = $1::integer"), {uj}),
                      IniFunct::MainTable.UserId);
            break;
        }
        case Ut::SzigoruJel:
            // sor() writes no mark, so the 1 comes from the operation. A null would be read as 0
            // by num() and fail as well.
            EXPECT_EQ(num(QStringLiteral("SELECT szigoruszamadasu_nyomtatvany FROM raktar_mozgas WHERE kod = $1::integer"),
                          {sorKod}),
                      1);
            EXPECT_EQ(naplo(QStringLiteral("SZIGORÚ SZÁMADÁSÚ TÉTEL")), szigoruNaplo + 1);
            break;
        case Ut::TorolveJel:
            EXPECT_EQ(num(QStringLiteral("SELECT torolve FROM raktar_mozgas_fej WHERE kod = $1::integer"), {kod}), 1);
            EXPECT_EQ(naplo(QStringLiteral("BIZONYLAT TÖRÖLVE JEL")), torolveNaplo + 1);
            break;
        case Ut::NavElrejtes:
            EXPECT_EQ(num(QStringLiteral("SELECT deleted_trans FROM nav_invoices WHERE log_id = $1::integer"), {logId}), 1);
            EXPECT_EQ(naplo(QStringLiteral("NAV tranzakció elrejtése")), navNaplo + 1);
            break;
        }
    }
}

TEST_F(Rights, TheRightIsReadFromTheDatabaseNotFromTheListsRow)
{
    // The list still shows the user as the creator; the database no longer does.
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000001"), .rmb = QStringLiteral("2024/0000001")});
    const int sorKod = sor(inv, {});
    const int bevet = fej({.fajta = 1, .mozgasnem = 1, .forras = 0, .cel = kRaktar, .rmb = QStringLiteral("2024/0000002")});
    sor(bevet, {});
    const int proforma = fej({.fajta = 9, .mozgasnem = 0, .forras = 0, .szam = QStringLiteral("PF-1")});
    auto lista = raktarLista(bevet);
    auto env = kornyezet(5, inv);
    // The old reader is copied first and held by value. A wrapper that called env.fej itself would
    // call itself without end.
    const auto regi = env.fej;
    env.fej = [regi](const QString& mezo) {
        return mezo == QStringLiteral("c_userid") ? QVariant(QStringLiteral("admin")) : regi(mezo);
    };
    // Every field of the line reads as 0, so the window shows the mark as not set.
    env.tetel = [](const QString&) { return QVariant(0); };
    env.tetelKod = sorKod;
    auto proformaEnv = kornyezet(9, proforma);
    proformaEnv.fej = [](const QString& mezo) {
        return mezo == QStringLiteral("c_userid") ? QVariant(QStringLiteral("admin")) : QVariant(0);
    };
    // Must come after raktarLista(), so that the register keeps the rows read while "admin" was
    // still the creator. Without a WHERE it hands all three documents to "bea".
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET c_userid = 'bea'"));
    // With the superuser flag set, "admin" would be let through on that ground and the creator
    // would not decide anything.
    csakLetrehozo();
    const QString elotte = minden();

    m_boxes.expect(doboz(dmop::SztornoJogSzoveg(), kNemEngedelyezett));
    documents::registers::BizonylatSztorno(env);
    m_boxes.expect(doboz(dmop::SztornoJogSzoveg(), kNemEngedelyezett));
    EXPECT_EQ(lista->BizonylatSztorno(), 0);
    m_boxes.expect(doboz(QStringLiteral("Biztos benne, hogy szogorúszámadású tétel státuszt kíván változtatni?"), {},
                         DialogButton::Yes));
    m_boxes.expect(doboz(kNincsJog));
    EXPECT_FALSE(documents::registers::SzigoruszamadasuJel(env));
    m_boxes.expect(doboz(kNincsJog));
    EXPECT_FALSE(documents::registers::TorolveJel(proformaEnv));
    EXPECT_EQ(minden(), elotte);
}

TEST_F(Rights, ADemotedAdministratorIsRefusedTheStornoWithoutARestart)
{
    // The login still remembers the flag; the database no longer holds it.
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000001"), .rmb = QStringLiteral("2024/0000001")});
    sor(inv, {});
    auto env = kornyezet(5, inv);
    belep(Felhasznalo::Admin);
    // Must follow belep(), which writes the flag into the database itself. From here memory says
    // superuser and the database does not; the document is the one of "admin", so "bea" has no
    // creator's right to fall back on.
    testsupport::putUser(mainConnectionOf(dm()), QStringLiteral("bea"), false);
    const QString elotte = minden();
    m_boxes.expect(doboz(dmop::SztornoJogSzoveg(), kNemEngedelyezett));
    documents::registers::BizonylatSztorno(env);
    EXPECT_EQ(minden(), elotte);
    EXPECT_EQ(sztornozo(inv), 0);
}

TEST_F(Rights, TheStornoChecksTheRowItLocksAgain)
{
    // Allowed when the window asked, another user's by the time the storno
    // writes: refused inside the storno's transaction, nothing written, the
    // message shown after the rollback.
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000001"), .rmb = QStringLiteral("2024/0000001")});
    sor(inv, {});
    auto env = kornyezet(5, inv);
    csakLetrehozo();
    // The dialog opens after the confirmation and before the storno writes, so a change made
    // inside it lands between the two checks. Returning true lets the storno go on to the second
    // one.
    dm().RunSztornoDialog = [this, inv](TSztorno_dialogForm&) {
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET c_userid = 'bea' WHERE kod = $1::integer"), {inv});
        return true;
    };
    const QString elotte = pillanatkep();
    m_boxes.expect(doboz(QStringLiteral("Elvégezhető a SZ2024/0000001 számú bizonylat sztornózása."),
                         QStringLiteral("Sztornózás jóváhagyása"), DialogButton::Yes));
    m_boxes.expect(doboz(dmop::SztornoJogSzoveg(), kNemEngedelyezett));
    documents::registers::BizonylatSztorno(env);
    // The snapshot does not hold c_userid, so the dialog's own update does not disturb the
    // comparison. It does hold the number counters, so a document number used up by the refused
    // storno would show.
    EXPECT_EQ(pillanatkep(), elotte);
    EXPECT_EQ(sztornozo(inv), 0);
    EXPECT_TRUE(m_nyomtatasok.empty());
}

} // namespace
