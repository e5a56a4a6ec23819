// The fix of a saved document: which documents it refuses, the copy it
// opens with the key of the document being fixed, and the save of that copy
// cancelling the original.

#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include "documents/registers/rules/bizonylat_masolas.h"
#include "documents/registers/rules/sztorno_javitas.h"
#include "storno_fix_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/dm_storno_tx.h"

using namespace stornofix;
using namespace documents::registers;

namespace {

// Matched exactly, carriage returns included, wherever a fix is expected to ask.
const QString kJavitasKerdes = QStringLiteral(
    "A bizonylat csak úgy módosítható,\rha a folyamat során az sztornózásra kerül.\r\rFolytatja a javítási folyamatot?");

// Adds no hook of its own: the first two tests set finishCopy to look at the copy, while the last
// leaves it alone and works with the real entry window.
class Fix : public StornoFixTest {};

// Each row stores a document, starts its fix and checks either the copy that was built or that
// none was. The database must be unchanged both ways, since the original is cancelled only when
// the copy is saved.
TEST_F(Fix, NumberedPickingIsNotFixedOneStillWithoutNumberIs)
{
    struct Eset {
        const char* nev;
        Fej fej;
        int ablak;
        // The question's answer; NoButton: not asked.
        DialogButton valasz;
        // The refusal shown (empty: none) and its caption.
        QString uzenet;
        QString cim;
        // Marks the stored document as already cancelled before the fix starts.
        bool sztornozott = false;
        // Whether the fix gets as far as building a copy.
        bool epul = false;
    };
    const QString nemEngedelyezett = QStringLiteral("Sztornózás nem engedélyezett!");
    // A number of "-" counts as not numbered yet, so that picking document can be fixed while the
    // numbered one is refused. The last row is built with no question at all.
    const Eset esetek[] = {
        {"numbered picking invoice", {.fajta = 105, .szam = QStringLiteral("KSZ2024/0000001")}, 105, DialogButton::NoButton,
         QStringLiteral("Ez egy végleges adóügyi bizonylatá vált kommissió!"), QStringLiteral("Módosítás nem engedélyezett!")},
        {"picking delivery note numbered \"-\"", {.fajta = 104, .mozgasnem = 5, .szam = QStringLiteral("-")}, 104,
         DialogButton::Yes, {}, {}, false, true},
        {"cancelled delivery note", {.fajta = 4, .mozgasnem = 5, .szam = QStringLiteral("SZL2024/0000001")}, 4,
         DialogButton::NoButton, QStringLiteral("Sztornózott / sztornózó bizonylat nem sztornózható ismét!"),
         nemEngedelyezett, true},
        {"question answered No", {.fajta = 4, .mozgasnem = 5, .szam = QStringLiteral("SZL2024/0000002")}, 4,
         DialogButton::No, {}, {}},
        {"work sheet, without the question", {.fajta = 25, .mozgasnem = 2, .szam = QStringLiteral("M2024/0000001")}, 25,
         DialogButton::NoButton, {}, {}, false, true},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        const int kod = fej(e.fej);
        sor(kod, {.mennyiseg = QStringLiteral("2")});
        // The key 999 belongs to no document set up here; a filled link is enough for the refusal.
        // It is written before the snapshot, so it is not taken for a change.
        if (e.sztornozott)
            dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = 999 WHERE kod = $1::integer"),
                           {kod});
        const QString elotte = pillanatkep();
        int javitando = -1;
        QStringList sorok;
        int bizonylatFajta = 0;
        // The key of the document being fixed is read inside the hook, because it is back to 0
        // once the operation returns.
        app::services().finishCopy = [&](docbuild::DocumentBuilder& b) {
            javitando = JavitandoBizonylatKod();
            bizonylatFajta = int(b.FejMemoryTable().fieldByName(QStringLiteral("bizonylat_fajta")).asInteger());
            auto& t = b.MemoryTable();
            for (t.first(); !t.eof(); t.next())
                sorok << QString::number(t.fieldByName(QStringLiteral("tetel_kod")).asInteger()) + u':'
                        + t.fieldByName(QStringLiteral("mennyiseg")).asDecimal().toString();
        };
        // Rows with NoButton register no question, so they state that none is asked.
        if (e.valasz != DialogButton::NoButton)
            m_boxes.expect({kJavitasKerdes, e.valasz, Match::Exact, QStringLiteral("Javítási folyamat jóváhagyása")});
        if (!e.uzenet.isEmpty()) m_boxes.expect({e.uzenet, DialogButton::Ok, Match::Exact, e.cim});
        // The counter runs on through the loop, so it is cleared to let each built row expect
        // exactly 1.
        m_frissitesek = 0;
        auto env = kornyezet(e.ablak, kod);
        BizonylatJavitas(env);
        if (e.epul) {
            // The copy repeats the document as it was: same type and quantity 2, not negated as in
            // a credit invoice.
            EXPECT_EQ(javitando, kod);
            EXPECT_EQ(bizonylatFajta, e.fej.fajta);
            EXPECT_EQ(sorok, QStringList{QStringLiteral("100:2")});
            EXPECT_EQ(m_frissitesek, 1);
        } else {
            // Still the starting value, so the hook was never called.
            EXPECT_EQ(javitando, -1);
        }
        // Holds for refused and built rows alike. A key left behind could tie the next document to
        // this one.
        EXPECT_EQ(JavitandoBizonylatKod(), 0);
        EXPECT_EQ(pillanatkep(), elotte);
    }
}

// The right is decided by the stored user, not by the flag remembered at login. The last two rows
// differ only in the stored flag and end differently.
TEST_F(Fix, OnlyTheCreatorOrASuperuserAsTheDatabaseSaysNowStartsAFix)
{
    // The document is "admin"'s. Another user is refused before the copy,
    // and so is an administrator demoted since the login; a superuser as the
    // database holds it goes on.
    const struct {
        const char* nev;
        const char* user;
        // remembered is the flag the session holds from login, stored the one in the database,
        // allowed the expected outcome.
        bool remembered, stored, allowed;
    } esetek[] = {
        {"the creator", "admin", true, true, true},
        {"another user", "bea", false, false, false},
        {"a superuser", "bea", true, true, true},
        {"a demoted superuser", "bea", true, false, false},
    };
    int n = 0;
    for (const auto& e : esetek) {
        SCOPED_TRACE(e.nev);
        // Pads the counter to seven digits, so the first row gets SZL2024/0000001 and each row has
        // its own number.
        const int kod = fej({.fajta = 4, .mozgasnem = 5, .szam = QStringLiteral("SZL2024/%1").arg(++n, 7, 10, QLatin1Char('0'))});
        sor(kod, {.mennyiseg = QStringLiteral("2")});
        testsupport::putUser(mainConnectionOf(dm()), QString::fromLatin1(e.user), e.stored);
        IniFunct::MainTable.UserId = QString::fromLatin1(e.user);
        IniFunct::MainTable.UserSuperuser = e.remembered ? 1 : 0;
        int javitando = -1;
        app::services().finishCopy = [&](docbuild::DocumentBuilder&) { javitando = JavitandoBizonylatKod(); };
        const QString elotte = pillanatkep();
        m_boxes.expect({kJavitasKerdes, DialogButton::Yes, Match::Exact, QStringLiteral("Javítási folyamat jóváhagyása")});
        // The refusal follows the question, so a user without the right still answers Yes first.
        if (!e.allowed)
            m_boxes.expect({dmop::SztornoJogSzoveg(), DialogButton::Ok, Match::Exact,
                            QStringLiteral("Sztornózás nem engedélyezett!")});
        auto env = kornyezet(4, kod);
        BizonylatJavitas(env);
        EXPECT_TRUE(m_boxes.unanswered().isEmpty()) << m_boxes.unanswered().join(u'|').toStdString();
        // -1 shows that the refusal came before any copy was built.
        EXPECT_EQ(javitando, e.allowed ? kod : -1);
        EXPECT_EQ(pillanatkep(), elotte);
    }
    // The session data is global and outlives this test, so the creator is put back as the user
    // for whatever runs next.
    testsupport::putUser(mainConnectionOf(dm()), QStringLiteral("admin"), true);
    IniFunct::MainTable.UserId = QStringLiteral("admin");
    IniFunct::MainTable.UserSuperuser = 1;
}

// Takes the whole path: question, entry window, save, storno of the original. The boxes, the
// storno dialog and the window callback all have to be prepared first, because the call returns
// only when the window is closed.
TEST_F(Fix, SavingTheFixedCopyCancelsTheOriginal)
{
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000001"), .rmb = QStringLiteral("2024/0000001")});
    sor(inv, {.mennyiseg = QStringLiteral("2")});
    auto env = kornyezet(5, inv);
    m_boxes.expect({kJavitasKerdes, DialogButton::Yes, Match::Exact, QStringLiteral("Javítási folyamat jóváhagyása")});
    // On screen the partner without a tax number is confirmed.
    m_boxes.expect({QStringLiteral("nincs a törzsben megadva az adószáma"), DialogButton::Yes, Match::Contains, {}});
    QString sztornoSzoveg;
    // Stands in for the modal storno dialog: it notes the question, which is already filled in by
    // then, and returns true as if the user had recorded it.
    dm().RunSztornoDialog = [&](TSztorno_dialogForm& f) {
        sztornoSzoveg = f.Label_biztkerdes->text();
        return true;
    };
    int elozmeny = -1;
    QTimer poll;
    // The callback runs while BizonylatJavitas is still blocked in the modal window.
    whenShownModal(poll, [&](TRaktarmozgasForm& f) {
        // The window's session carries the key of the original, which the save needs to know what
        // to cancel.
        elozmeny = f.session().ElozmenyKod;
        QApplication::setActiveWindow(&f);
        QTest::keyClick(&f, Qt::Key_F11);
        // A successful save closes the window. The rest of the callback handles a failed one: it
        // reports the failure and leaves through the exit question, as the test would otherwise
        // wait forever.
        if (!f.isVisible()) return;
        ADD_FAILURE() << "the copy was not saved";
        m_boxes.expect(QStringLiteral("Nem rögzített bizonylat van a panelon, mégis be akarja zárni?"), DialogButton::Yes);
        f.action(QStringLiteral("Kilepes"))->trigger();
    });
    BizonylatJavitas(env);

    EXPECT_EQ(elozmeny, inv);
    EXPECT_EQ(sztornoSzoveg, QStringLiteral("A SZ2024/0000001 számú bizonylat sztornózását kezdte meg!"));
    const int sztorno = sztornozo(inv);
    ASSERT_GT(sztorno, 0);
    // The save leaves two new documents, the storno and the corrected invoice. The storno is
    // excluded by its filled link and the original by its key.
    const int uj = num(QStringLiteral("SELECT max(kod) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5 AND "
                                      "sztornozott_bizonylat_kod = 0 AND kod <> $1::integer"),
                       {inv});
    ASSERT_GT(uj, 0);
    // The lines are aggregated into one string, so an extra or missing line fails as well as a
    // wrong quantity. The cast fixes two decimals, hence 2.00.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(tetel_kod || ':' || mennyiseg::numeric(18,2), ',') FROM raktar_mozgas "
                                 "WHERE fej_kod = $1::integer"),
                  {uj}),
              QStringLiteral("100:2.00"));
    // The corrected invoice gets a number of its own; the original keeps the old one.
    EXPECT_NE(one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::integer"), {uj}),
              QStringLiteral("SZ2024/0000001"));
    // Only the original is cancelled, not its replacement.
    EXPECT_EQ(sztornozo(uj), 0);
    // The invoice window prints the storno without asking.
    bool sztornoNyomtatva = false;
    // Searches all the recorded prints, as the storno need not be the only one or come first.
    for (const auto& h : m_nyomtatasok) sztornoNyomtatva = sztornoNyomtatva || h.kod == sztorno;
    EXPECT_TRUE(sztornoNyomtatva);
    EXPECT_EQ(m_frissitesek, 1);
    EXPECT_EQ(JavitandoBizonylatKod(), 0);
}

} // namespace
