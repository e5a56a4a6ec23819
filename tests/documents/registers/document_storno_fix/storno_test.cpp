// The storno of the main documents window: its refusals write nothing, the
// storno goes through the data module and prints the new document, asked
// outside the invoice window.

#include <QtGui/QAction>
#include <QtWidgets/QWidget>

#include "documents/registers/rules/sztorno_javitas.h"
#include "storno_fix_fixture.h"

using namespace stornofix;
using documents::registers::BizonylatSztorno;
using documents::registers::BizonylatJavitas;

namespace {


// The text is matched exactly, so the box also checks which number the operation chose to name the
// document by.
platform::ui::ScriptedDialogService::Expectation jovahagyas(const QString& szam, DialogButton valasz = DialogButton::Yes)
{
    return doboz(QStringLiteral("Elvégezhető a ") + szam + QStringLiteral(" számú bizonylat sztornózása."),
                 QStringLiteral("Sztornózás jóváhagyása"), valasz);
}

class Storno : public StornoFixTest {};

// Runs three attempts on one invoice: a storno by a plain user, a fix by a superuser, a storno by
// the same superuser. The first two must leave the snapshot untouched, so that the third still
// finds the invoice open.
TEST_F(Storno, YesterdaysCashInvoiceRefusedForAUserASuperuserGoesOn)
{
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000001"), .rmb = QStringLiteral("2024/0000001"), .napja = -1,
                         .fizmod = kKeszpenz});
    sor(inv, {.mennyiseg = QStringLiteral("2")});
    auto env = kornyezet(5, inv);
    const QString keszpenzes = QStringLiteral("Készpénzes számla nem sztornózható csak a tárgynapon!");
    const QString elotte = pillanatkep();

    m_boxes.expect(doboz(keszpenzes, kNemEngedelyezett));
    BizonylatSztorno(env);
    EXPECT_EQ(pillanatkep(), elotte);
    EXPECT_TRUE(m_nyomtatasok.empty());

    // The fix refuses it for every user, after its question.
    IniFunct::MainTable.UserSuperuser = 1;
    m_boxes.expect(doboz(QStringLiteral("A bizonylat csak úgy módosítható,\rha a folyamat során az sztornózásra "
                                        "kerül.\r\rFolytatja a javítási folyamatot?"),
                         QStringLiteral("Javítási folyamat jóváhagyása"), DialogButton::Yes));
    m_boxes.expect(doboz(keszpenzes, kNemEngedelyezett));
    bool epult = false;
    // Called if the fix gets as far as a new document, so the flag staying false shows that it
    // stopped at the refusal.
    app::services().finishCopy = [&](docbuild::DocumentBuilder&) { epult = true; };
    BizonylatJavitas(env);
    EXPECT_FALSE(epult);
    EXPECT_EQ(pillanatkep(), elotte);

    // The superuser is told and goes on; the invoice window prints unasked.
    m_boxes.expect(doboz(keszpenzes, kNemEngedelyezett));
    m_boxes.expect(jovahagyas(QStringLiteral("SZ2024/0000001")));
    BizonylatSztorno(env);
    const int uj = sztornozo(inv);
    ASSERT_GT(uj, 0);
    // The link is kept on both sides: the invoice names the document that cancels it, and the new
    // document names the invoice.
    EXPECT_EQ(num(QStringLiteral("SELECT sztornozott_bizonylat_kod FROM raktar_mozgas_fej WHERE kod = $1::integer"), {uj}),
              inv);
    // One print after three attempts, so neither refusal printed. The ASSERT protects the indexing
    // below.
    ASSERT_EQ(m_nyomtatasok.size(), 1u);
    EXPECT_EQ(m_nyomtatasok[0].kod, uj);
    EXPECT_EQ(m_nyomtatasok[0].kind, IniFunct::PrintKind::Paper);
    EXPECT_EQ(int(m_nyomtatasok[0].role), 1);
    EXPECT_FALSE(m_nyomtatasok[0].draft);
    EXPECT_FALSE(m_nyomtatasok[0].group);
    // The refused attempts used the same environment, so a count of 1 also shows that they did not
    // refresh the list.
    EXPECT_EQ(m_frissitesek, 1);
}

TEST_F(Storno, CreditInvoiceRefusedItsInvoiceCancelledAndTheStornoWithdrawnWithAWarning)
{
    const int inv = fej({.szam = QStringLiteral("SZ2024/0000001"), .rmb = QStringLiteral("2024/0000001")});
    sor(inv, {.mennyiseg = QStringLiteral("3")});
    // What makes this a credit invoice is its source, an invoice of kind 5; the quantity of -1
    // takes back one of the three pieces sold. Its existence must not stop the storno of the
    // invoice itself.
    const int jovairo = fej({.szam = QStringLiteral("SZ2024/0000002"), .rmb = QStringLiteral("2024/0000002"),
                             .forrasFajta = 5, .forrasKod = inv});
    sor(jovairo, {.mennyiseg = QStringLiteral("-1")});
    const QString elotte = pillanatkep();

    auto jovairoEnv = kornyezet(5, jovairo);
    m_boxes.expect(doboz(QStringLiteral("Helyesbítő számla nem sztornózható!"), kNemEngedelyezett));
    BizonylatSztorno(jovairoEnv);
    EXPECT_EQ(pillanatkep(), elotte);

    auto env = kornyezet(5, inv);
    m_boxes.expect(jovahagyas(QStringLiteral("SZ2024/0000001")));
    BizonylatSztorno(env);
    const int sztorno = sztornozo(inv);
    ASSERT_GT(sztorno, 0);
    // The storno's number is given out by the program, so it is read back for the confirmation
    // expected below.
    const QString sztornoSzam =
        one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE kod = $1::integer"), {sztorno});

    // The storno of the storno warns that it withdraws the storno, then
    // proceeds; the invoice is active again.
    auto sztornoEnv = kornyezet(5, sztorno);
    m_boxes.expect(doboz(QStringLiteral("Figyelem! Sztornózó bizonylat sztornózása a sztornó visszavonását jelenti!"),
                         QStringLiteral("Sztornózás visszavonása!")));
    m_boxes.expect(jovahagyas(sztornoSzam));
    BizonylatSztorno(sztornoEnv);
    const int vissza = sztornozo(sztorno);
    ASSERT_GT(vissza, 0);
    // The chain is now invoice, storno, withdrawal. The invoice's link goes back to 0, while the
    // storno carries the code of the withdrawal.
    EXPECT_EQ(sztornozo(inv), 0);
    ASSERT_EQ(m_nyomtatasok.size(), 2u);
    EXPECT_EQ(m_nyomtatasok[1].kod, vissza);

    // A cancelled document is refused.
    const QString utana = pillanatkep();
    m_boxes.expect(doboz(QStringLiteral("Sztornózott bizonylat nem sztornózható ismét!"), kNemEngedelyezett));
    // The same environment as before, but its reader queries the database each time and now finds
    // the storno cancelled.
    BizonylatSztorno(sztornoEnv);
    EXPECT_EQ(pillanatkep(), utana);
    EXPECT_EQ(m_nyomtatasok.size(), 2u);
}

TEST_F(Storno, RefusalsWriteNothingAndLeaveTheActionOff)
{
    struct Eset {
        const char* nev;
        Fej fej;
        int ablak;
        QString uzenet;
    };
    // Each case is refused on a different ground: the creator "imported", the window together with
    // the source, and the source alone. In the second the document is an ordinary invoice of kind
    // 5; opening it in the window of kind 104 is what matters, so `ablak` is kept apart from the
    // document's own kind.
    const Eset esetek[] = {
        {"imported", {.szam = QStringLiteral("SZ2024/0000007"), .cUserid = QStringLiteral("imported")}, 5,
         QStringLiteral("IMportált bizonylat nem sztornózható!")},
        {"picking turned into an invoice, in the picking window",
         {.szam = QStringLiteral("SZ2024/0000008"), .forrasFajta = 104, .forrasKod = 1}, 104,
         QStringLiteral("Ez egy főbizonylattá fordított komissió, sztornózni csak a főbizonylat ablakban lehet!")},
        {"advance invoice's credit invoice",
         {.fajta = 16, .szam = QStringLiteral("E2024/0000002"), .forrasFajta = 16, .forrasKod = 1}, 16,
         QStringLiteral("Helyesbítő számla nem sztornózható!")},
    };
    QWidget ablak;
    auto* akcio = new QAction(&ablak);
    // The operation gets just the parent window, so the action has to be found by this name.
    akcio->setObjectName(QStringLiteral("BizonylatSztorno"));
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        const int kod = fej(e.fej);
        sor(kod, {});
        const QString elotte = pillanatkep();
        auto env = kornyezet(e.ablak, kod);
        env.parent = &ablak;
        // The previous case left the action off; switched on again, it shows that this refusal
        // turns it off.
        akcio->setEnabled(true);
        m_boxes.expect(doboz(e.uzenet, kNemEngedelyezett));
        BizonylatSztorno(env);
        EXPECT_EQ(pillanatkep(), elotte);
        EXPECT_FALSE(akcio->isEnabled());
    }
    EXPECT_TRUE(m_nyomtatasok.empty());
    EXPECT_EQ(m_frissitesek, 0);
}

TEST_F(Storno, OtherWindowsAskBeforePrinting)
{
    QWidget ablak;
    auto* akcio = new QAction(&ablak);
    akcio->setObjectName(QStringLiteral("BizonylatSztorno"));
    const QString nyomtatas = QStringLiteral("Az elkészült bizonylat nyomtatásra kerüljön?");
    const QString nyomtatasCim = QStringLiteral("Sztornózás bizonylat nyomtatásának jóváhagyása");

    // Printed on Yes: the list refreshed first; the action on again only
    // for a row that is not cancelled (the storno's own row here).
    const int elso = fej({.fajta = 4, .mozgasnem = 5, .szam = QStringLiteral("SZL2024/0000001"),
                          .rmb = QStringLiteral("2024/0000001")});
    sor(elso, {.mennyiseg = QStringLiteral("2")});
    // A window of kind 4, where the storno asks before it prints; the window of kind 5 prints
    // unasked.
    auto env = kornyezet(4, elso);
    env.parent = &ablak;
    m_boxes.expect(jovahagyas(QStringLiteral("SZL2024/0000001")));
    m_boxes.expect(doboz(nyomtatas, nyomtatasCim, DialogButton::Yes));
    BizonylatSztorno(env);
    const int uj = sztornozo(elso);
    ASSERT_GT(uj, 0);
    ASSERT_EQ(m_nyomtatasok.size(), 1u);
    EXPECT_EQ(m_nyomtatasok[0].kod, uj);
    EXPECT_EQ(int(m_nyomtatasok[0].role), 1);
    EXPECT_EQ(m_frissitesek, 1);
    // The reader still stands on the cancelled document, so the action has no reason to come on
    // again.
    EXPECT_FALSE(akcio->isEnabled());

    // No: the storno stays, nothing printed, the list left alone.
    const int masodik = fej({.fajta = 4, .mozgasnem = 5, .szam = QStringLiteral("-"), .rmb = QStringLiteral("2024/0000002")});
    sor(masodik, {});
    auto env2 = kornyezet(4, masodik);
    env2.parent = &ablak;
    akcio->setEnabled(true);
    m_boxes.expect(jovahagyas(QStringLiteral("2024/0000002"))); // no main number yet: the movement number
    m_boxes.expect(doboz(nyomtatas, nyomtatasCim, DialogButton::No));
    BizonylatSztorno(env2);
    EXPECT_GT(sztornozo(masodik), 0);
    EXPECT_EQ(m_nyomtatasok.size(), 1u);
    // Still the one refresh of the first run, as the count goes on through the test.
    EXPECT_EQ(m_frissitesek, 1);
    EXPECT_FALSE(akcio->isEnabled());

    // No to the confirmation, or the storno dialog cancelled: nothing.
    const int harmadik = fej({.fajta = 4, .mozgasnem = 5, .szam = QStringLiteral("SZL2024/0000003"),
                              .rmb = QStringLiteral("2024/0000003")});
    sor(harmadik, {});
    auto env3 = kornyezet(4, harmadik);
    // One snapshot covers both ways out below: No to the confirmation, then Yes with the dialog
    // cancelled. The second ends with a message of its own, the first without one.
    const QString elotte = pillanatkep();
    m_boxes.expect(jovahagyas(QStringLiteral("SZL2024/0000003"), DialogButton::No));
    BizonylatSztorno(env3);
    dm().RunSztornoDialog = [](TSztorno_dialogForm&) { return false; };
    m_boxes.expect(jovahagyas(QStringLiteral("SZL2024/0000003")));
    m_boxes.expect(doboz(QStringLiteral("A sztornózás felhasználói megszakítás miatt nem folytatódik."),
                         QStringLiteral("Sztornózás leállítva")));
    BizonylatSztorno(env3);
    EXPECT_EQ(pillanatkep(), elotte);
    EXPECT_EQ(m_nyomtatasok.size(), 1u);
    EXPECT_EQ(m_frissitesek, 1);

    // A row not cancelled after a finished run: the action is on again.
    dm().RunSztornoDialog = [](TSztorno_dialogForm&) { return true; };
    // The two abandoned runs left this document uncancelled, so it can still go through a full
    // storno.
    auto env4 = kornyezet(4, harmadik);
    env4.parent = &ablak;
    // The window moved to the new storno document, which is not cancelled.
    env4.fej = [olvaso = env4.fej](const QString& mezo) {
        // The old reader is copied into the capture before env4.fej is overwritten, so the other
        // fields still come from the database.
        return mezo == QLatin1String("sztornozo_bizonylat_kod") ? QVariant(0) : olvaso(mezo);
    };
    m_boxes.expect(jovahagyas(QStringLiteral("SZL2024/0000003")));
    m_boxes.expect(doboz(nyomtatas, nyomtatasCim, DialogButton::No));
    BizonylatSztorno(env4);
    // The second run left the action off and env3 had no parent window, so it can only have been
    // switched on by this run.
    EXPECT_TRUE(akcio->isEnabled());
}

TEST_F(Storno, TheWindowsActionsRunTheOperationsOnceInstalled)
{
    using namespace documents::registers;
    const char* const akciok[] = {"BizonylatSztorno", "BizonylatJavitas", "BizonylatMasolas", "Jovairoszamla",
                                  "Helyesbitoszamla"};
    // Empties the five entries first, so that what is found afterwards comes from
    // InstallSztornoMasolas() and not from an earlier registration.
    for (const char* a : akciok) RegisterFoBizonylatMuvelet(QString::fromLatin1(a), {});
    InstallSztornoMasolas();
    for (const char* a : akciok) EXPECT_TRUE(FoBizonylatMuveletVan(QString::fromLatin1(a))) << a;

    // Spelled with a capital here and in small letters in the refusals test; both must be taken as
    // imported, so the comparison ignores case.
    const int kod = fej({.szam = QStringLiteral("SZ2024/0000009"), .cUserid = QStringLiteral("Imported")});
    sor(kod, {});
    const QString elotte = pillanatkep();
    auto env = kornyezet(5, kod);
    m_boxes.expect(doboz(QStringLiteral("IMportált bizonylat nem sztornózható!"), kNemEngedelyezett));
    // A refusal is enough to show that the name leads to the storno: the expected box is the
    // storno's own, and nothing needs to be written.
    FoBizonylatMuveletFuttat(QStringLiteral("BizonylatSztorno"), env);
    EXPECT_EQ(pillanatkep(), elotte);
}

} // namespace
