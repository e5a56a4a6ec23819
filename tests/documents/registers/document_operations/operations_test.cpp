// The single-document operations of the main documents window, run as the
// window runs them: by action name with the selected row.

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include "data/windows/master_editor.h"
#include "documents/registers/fo_bizonylatok_listazas.h"
#include "operations_fixture.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace opstest {
namespace {

using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

// Checks which document, output kind and role reach the dispatcher for a given action. The
// dispatcher only records, so the tests compare requests and not rendered pages.
TEST_F(OperationsTest, PrintActionsCallTheDispatcherWithTheirModes)
{
    const int szamla = fej(5, QStringLiteral("SZ-1"));
    const int komissio = fej(101, QStringLiteral("K-1"));
    // nyomtat tells whether paper output is expected, and mod is the expected role as a number.
    struct Eset {
        const char* action;
        int kod;
        int fajta;
        bool nyomtat;
        int mod;
    };
    // FobizonylatNezet stands here twice because its role follows the document type: 1 for type 5,
    // 2 for type 101. UjraNyomtatas is the one case that goes to paper.
    const Eset esetek[] = {
        {"FobizonylatNezet", szamla, 5, false, 1},   {"FobizonylatNezet", komissio, 101, false, 2},
        {"RaktarbizonylatNezet", szamla, 5, false, 0}, {"Komissio", komissio, 101, false, 2},
        {"UjraNyomtatas", szamla, 5, true, 1},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.action);
        // Requests pile up in the recorder, so without this the count of one would hold for the
        // first case only.
        m_prints.clear();
        auto en = env(e.kod, e.fajta);
        run(e.action, en);
        const auto h = m_prints.requests();
        // ASSERT and not EXPECT, since h[0] below would read past the end of an empty list.
        ASSERT_EQ(h.size(), 1);
        EXPECT_EQ(h[0].kod, e.kod);
        EXPECT_EQ(h[0].kind == IniFunct::PrintKind::Paper, e.nyomtat);
        EXPECT_EQ(int(h[0].role), e.mod);
        EXPECT_FALSE(h[0].draft);
        EXPECT_FALSE(h[0].group);
    }

    // Without a selected row the stock document is not asked for.
    m_prints.clear();
    m_boxes.expect({QStringLiteral("Nincs kijelölt tétel!"), DialogButton::Ok, ScriptedDialogService::Match::Exact,
                    QStringLiteral("Bizonylat megjelenítési hiba")});
    // Key 0 stands for no selection, while the type is still filled in.
    auto ures = env(0, 5);
    run("RaktarbizonylatNezet", ures);
    EXPECT_TRUE(m_prints.requests().isEmpty());

    // The group print asks once, then prints every listed document with the
    // group flag; No prints nothing.
    const int masik = fej(5, QStringLiteral("SZ-2"));
    auto lista = env(szamla, 5);
    // The document created later is listed first, so the checks on h[0] and h[1] show that
    // printing follows the list and not the order of creation.
    lista.listaKodok = [=] { return QList<int>{masik, szamla}; };
    m_boxes.expect(QStringLiteral("A jelenleg listázott bizonylatok mindegyike nyomtatásra kerüljön?"), DialogButton::No);
    run("SzamlaCsoportosNyomtatasa", lista);
    // The requests were cleared before the missing-selection case, so an empty list here covers
    // that case and the No answer together.
    EXPECT_TRUE(m_prints.requests().isEmpty());
    m_boxes.expect(QStringLiteral("A jelenleg listázott bizonylatok mindegyike nyomtatásra kerüljön?"), DialogButton::Yes);
    run("SzamlaCsoportosNyomtatasa", lista);
    const auto h = m_prints.requests();
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].kod, masik);
    EXPECT_EQ(h[1].kod, szamla);
    for (const auto& c : h) {
        EXPECT_EQ(c.kind, IniFunct::PrintKind::Paper);
        EXPECT_EQ(int(c.role), 1);
        EXPECT_TRUE(c.group);
    }
}

// Three documents are refused with a message of their own, and the fourth gets as far as the
// question, which is answered No. None of the four may change type or be printed.
TEST_F(OperationsTest, PickingConversionRefusesFinalAndStornoDocuments)
{
    const int vegleges = fej(5, QStringLiteral("SZ-1"));
    // A key in sztornozo_bizonylat_kod marks a document that has been cancelled by another, and
    // one in sztornozott_bizonylat_kod a document that cancels another. The two column names
    // differ by a single letter but lead to different messages.
    const int sztornozott = fej(105, QStringLiteral("K-2"), QStringLiteral("sztornozo_bizonylat_kod"), {77});
    const int sztornozo = fej(105, QStringLiteral("K-3"), QStringLiteral("sztornozott_bizonylat_kod"), {78});
    const int nyitott = fej(105, QStringLiteral("K-4"));
    struct Eset {
        int kod;
        const char* uzenet;
    };
    for (const Eset& e : {Eset{vegleges, "Ez egy végleges adóügyi bizonylatá vált kommissió!"},
                          Eset{sztornozott, "Sztornózott/módosított bizonylat nem módosítható ismét!"},
                          Eset{sztornozo, "Sztornózó/módosító bizonylat nem módosítható ismét!"},
                          Eset{nyitott, "Elvégezhető a K-4 számú komissió átfordítása végleges bizonylattá?."}}) {
        SCOPED_TRACE(e.uzenet);
        m_boxes.expect(QString::fromUtf8(e.uzenet), DialogButton::No);
        // The environment says type 105 even for the invoice, which is stored as type 5. Its
        // refusal therefore has to come from the stored row and not from the type handed over.
        auto en = env(e.kod, 105);
        run("KomissioFordito", en);
    }
    // Ordering by key gives the order of creation, so the invoice's 5 comes first. The query has
    // no filter, so it would also show a document that the operation had added.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(bizonylat_fajta::text, ',' ORDER BY kod) FROM raktar_mozgas_fej"))
                  .toString(),
              QStringLiteral("5,105,105,105"));
    EXPECT_TRUE(m_prints.requests().isEmpty());
}

// The conversion keeps the row: the same key changes from type 105 to type 5, and the print
// request carries that key.
TEST_F(OperationsTest, PickingConversionTurnsThePickingIntoItsInvoiceAndPrintsIt)
{
    // Today comes from the database, so the dates written below agree with its calendar even when
    // the client's clock or time zone is on another day.
    const QDate ma = QDate::fromString(one(QStringLiteral("SELECT current_date::text")).toString(), Qt::ISODate);
    // The five values bind to $3 through $7 in the order of the column names, so both lists have
    // to be changed together.
    const int kod = fej(105, QStringLiteral("K-9"), QStringLiteral("forras_raktar_kod, rendben, kelte, telj_datum, fiz_hatarido"),
                        {1, 1, ma, ma, ma});
    m_boxes.expect({QStringLiteral("Elvégezhető a K-9 számú komissió átfordítása végleges bizonylattá?."), DialogButton::Yes,
                    ScriptedDialogService::Match::Exact, QStringLiteral("Bizonylat véglegesítésének jóváhagyása")});
    // Counts the refresh callback. One successful conversion must reload the list exactly once.
    int frissitve = 0;
    auto en = env(kod, 105);
    en.frissit = [&] { ++frissitve; };
    run("KomissioFordito", en);
    EXPECT_EQ(one(QStringLiteral("SELECT bizonylat_fajta FROM raktar_mozgas_fej WHERE kod = $1"), {kod}).toInt(), 5);
    const auto h = m_prints.requests();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].kod, kod);
    EXPECT_EQ(h[0].kind, IniFunct::PrintKind::Paper);
    EXPECT_EQ(int(h[0].role), 1);
    EXPECT_EQ(frissitve, 1);
}

// Gives a line's invoiced quantity and the part of it invoiced outside the system as one string,
// such as "5.0000/3.0000". A null in the second column would come out as a plain 0, so an expected
// "0.0000" also says that a real zero is stored.
QString sorAllapot(int sorKod)
{
    return OperationsTest::one(QStringLiteral("SELECT mennyiseg_szamlazva::text || '/' || "
                                              "coalesce(mennyiseg_szamlazva_bol_rendszeren_kivul, 0)::text "
                                              "FROM raktar_mozgas WHERE kod = $1"),
                               {sorKod})
        .toString();
}

// The same pair for a per-item row, in the same format, so that both levels can be compared alike.
QString egyediAllapot(int kod)
{
    return OperationsTest::one(QStringLiteral("SELECT mennyiseg_szamlazva::text || '/' || "
                                              "coalesce(mennyiseg_szamlazva_bol_rendszeren_kivul, 0)::text "
                                              "FROM raktar_mozgas_egyedi WHERE kod = $1"),
                               {kod})
        .toString();
}

// The question contains the document number, so a test that uses it has to create its delivery
// note as SZL-1.
const QString kKulsoKerdes1 = QStringLiteral("Valóban a SZL-1 számu szállító külső számlázását kívánja köynvelni?");
const QString kKulsoKerdes2 = QStringLiteral("Ez egy visszafordíthatatlan folyamat, ettől függetlenül jóváhagyja?");

// Booking raises the invoiced quantity to the full quantity and adds the difference to the outside
// part. The rows below cover a partly open line, an untouched one with per-item rows, and one
// already finished.
TEST_F(OperationsTest, OutsideInvoicingBooksEveryOpenQuantityOnce)
{
    const int szallito = fej(4, QStringLiteral("SZL-1"));
    const int sor1 = sor(szallito, QStringLiteral("5"), QStringLiteral("2"));
    const int sor2 = sor(szallito, QStringLiteral("4"), QStringLiteral("0"));
    // The line says 0 invoiced while this row says 1. The line must gain 4 and its per-item rows 2
    // and 1, so a row is booked from its own figures and not from the other level's sum.
    const int e1 = egyedi(sor2, QStringLiteral("3"), QStringLiteral("1"));
    const int e2 = egyedi(sor2, QStringLiteral("1"), QStringLiteral("0"));
    // Nothing is open here (2 - 2 = 0), so the line must keep its figures and leave no log entry.
    const int kesz = sor(szallito, QStringLiteral("2"), QStringLiteral("2"));

    {
        SCOPED_TRACE("either question answered No writes nothing");
        m_boxes.expect(kKulsoKerdes1, DialogButton::No);
        auto en = env(szallito, 4);
        run("SzallitoSzamlazasa", en);
        // Answers are queued in the order in which the questions appear. The second question comes
        // only after a Yes to the first, which is why the earlier run needs just one.
        m_boxes.expect(kKulsoKerdes1, DialogButton::Yes).expect(kKulsoKerdes2, DialogButton::No);
        run("SzallitoSzamlazasa", en);
        EXPECT_EQ(sorAllapot(sor1), QStringLiteral("2.0000/0.0000"));
    }

    m_boxes.expect(kKulsoKerdes1, DialogButton::Yes).expect(kKulsoKerdes2, DialogButton::Yes);
    int frissitve = 0;
    auto en = env(szallito, 4);
    // Set only for the confirmed run, so the counter says nothing about refreshes after a No.
    en.frissit = [&] { ++frissitve; };
    run("SzallitoSzamlazasa", en);
    // 5 - 2 = 3 was open, so the invoiced quantity becomes 5 and the outside part 3.
    EXPECT_EQ(sorAllapot(sor1), QStringLiteral("5.0000/3.0000"));
    EXPECT_EQ(sorAllapot(sor2), QStringLiteral("4.0000/4.0000"));
    EXPECT_EQ(sorAllapot(kesz), QStringLiteral("2.0000/0.0000"));
    // 3 - 1 = 2 was open on this row, and the whole 1 on the next.
    EXPECT_EQ(egyediAllapot(e1), QStringLiteral("3.0000/2.0000"));
    EXPECT_EQ(egyediAllapot(e2), QStringLiteral("1.0000/1.0000"));
    EXPECT_EQ(frissitve, 1);
    // One entry for the document, then one for each line that had something open, with its item
    // code 100 and the booked quantity, 3 and 4. The finished line is absent, and the per-item
    // rows get no entries of their own.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(muvelet || ': ' || leiras, ' | ' ORDER BY kod) FROM _masterlog"))
                  .toString(),
              QStringLiteral("SZÁLLÍTÓ KIVÉTELE: Bizonylat: %1; SZL-1 | SZÁLLÍTÓ KIVÉTELE: Tétel: %2; 100; 3 | "
                             "SZÁLLÍTÓ KIVÉTELE: Tétel: %3; 100; 4")
                  .arg(szallito)
                  .arg(sor1)
                  .arg(sor2));
}

// All of the booking has to sit in one transaction: when a later line fails, earlier lines, their
// per-item rows and the log entries must be undone with it.
TEST_F(OperationsTest, OutsideInvoicingRefusedOnALaterLineWritesNothing)
{
    const int szallito = fej(4, QStringLiteral("SZL-1"));
    const int sor1 = sor(szallito, QStringLiteral("5"), QStringLiteral("2"));
    const int sor2 = sor(szallito, QStringLiteral("4"), QStringLiteral("1"));
    // Belongs to the first line, so it shows that the rollback reaches the per-item table too.
    const int e1 = egyedi(sor1, QStringLiteral("5"), QStringLiteral("2"));
    // The database refuses the second line's booking.
    mainConnectionOf(dm()).execScript(QStringLiteral(
        "CREATE OR REPLACE FUNCTION ops_teszt_tiltas() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'ops teszt: a sor nem számlázható'; END $$; "
        "CREATE TRIGGER ops_teszt_tiltas BEFORE UPDATE ON raktar_mozgas FOR EACH ROW "
        "WHEN (OLD.kod = %1) EXECUTE FUNCTION ops_teszt_tiltas();")
                                    .arg(sor2));
    m_boxes.expect(kKulsoKerdes1, DialogButton::Yes).expect(kKulsoKerdes2, DialogButton::Yes);
    // Matched by part of the text, because the test fixes only the raised message and not what the
    // database layer puts around it.
    m_boxes.expect(QStringLiteral("ops teszt: a sor nem számlázható"), DialogButton::Ok,
                   ScriptedDialogService::Match::Contains);
    auto en = env(szallito, 4);
    run("SzallitoSzamlazasa", en);
    // The trigger would stay on the table after the test, so it is dropped right after the run.
    // The function may remain, since CREATE OR REPLACE accepts an existing one.
    mainConnectionOf(dm()).execScript(QStringLiteral("DROP TRIGGER ops_teszt_tiltas ON raktar_mozgas"));

    // Without the rollback this line could stand at 5.0000/3.0000, because the trigger's condition
    // matches only the second line's key.
    EXPECT_EQ(sorAllapot(sor1), QStringLiteral("2.0000/0.0000"));
    EXPECT_EQ(sorAllapot(sor2), QStringLiteral("1.0000/0.0000"));
    EXPECT_EQ(egyediAllapot(e1), QStringLiteral("2.0000/0.0000"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _masterlog")).toInt(), 0);
    // The connection is shared with later tests, and a transaction left open would swallow their
    // writes.
    EXPECT_FALSE(mainConnectionOf(dm()).inTransaction());
}

// Marks an advance invoice's lines as fully offset. The rights are checked in two places, first
// the flag in the process and then the one in the database, and a second run must find nothing
// left to add.
TEST_F(OperationsTest, AdvanceOffsetTwiceEqualsOnceAndNeedsASuperuser)
{
    const int eloleg = fej(16, QStringLiteral("E-1"));
    const int nyitott = sor(eloleg, QStringLiteral("10"), QStringLiteral("4"));
    const int kesz = sor(eloleg, QStringLiteral("5"), QStringLiteral("5"));
    // This line is fully invoiced but already has 1 in its outside part. That 1 has to survive
    // both runs, which shows that the operation adds only what is open and does not recompute the
    // column.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET mennyiseg_szamlazva_bol_rendszeren_kivul = 1 WHERE kod = $1"),
                   {kesz});
    const QString kerdes = QStringLiteral("Ez egy visszafordíthatatlan folyamat, ettől függetlenül folytatja\ra E-1 "
                                          "számú előleg számla beszámítottá tételét?");
    const QString kesz_ = QStringLiteral("E-1 sz. előlegszámla beszámítottá tétele befejeződött.");

    {
        SCOPED_TRACE("a user who is not a superuser, even calling the service directly");
        IniFunct::MainTable.UserSuperuser = 0;
        m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        auto en = env(eloleg, 16);
        run("ElolegszamlaBeszamitott", en);
        // The service is also called without the dispatcher, so the check has to be inside the
        // service itself. This run expects no question before the refusal.
        m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        EXPECT_FALSE(documents::registers::ElolegszamlaBeszamitott(en));
        EXPECT_EQ(sorAllapot(nyitott), QStringLiteral("4.0000/0.0000"));
        IniFunct::MainTable.UserSuperuser = 1;
    }
    {
        SCOPED_TRACE("an administrator demoted since the login: the database's flag decides");
        // Changes only the stored user. The flag in the process stays 1, so the first check passes
        // and the question is still asked before the refusal.
        testsupport::putUser(mainConnectionOf(dm()), QStringLiteral("admin"), false);
        m_boxes.expect(kerdes, DialogButton::Yes).expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        auto en = env(eloleg, 16);
        EXPECT_FALSE(documents::registers::ElolegszamlaBeszamitott(en));
        EXPECT_EQ(sorAllapot(nyitott), QStringLiteral("4.0000/0.0000"));
        // Put back because the remaining blocks need a superuser in the database as well.
        testsupport::putUser(mainConnectionOf(dm()), QStringLiteral("admin"), true);
    }
    {
        SCOPED_TRACE("No writes nothing");
        m_boxes.expect({kerdes, DialogButton::No, ScriptedDialogService::Match::Exact,
                        QStringLiteral("Előleg számla beszámítottá tétele")});
        auto en = env(eloleg, 16);
        run("ElolegszamlaBeszamitott", en);
        EXPECT_EQ(sorAllapot(nyitott), QStringLiteral("4.0000/0.0000"));
    }
    // The first run adds the open 10 - 4 = 6 to both columns of the open line. The second finds 0
    // open, so the same expectations hold in both rounds, though the question and the closing
    // message appear each time.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first run" : "second run");
        m_boxes.expect(kerdes, DialogButton::Yes).expect(kesz_);
        auto en = env(eloleg, 16);
        run("ElolegszamlaBeszamitott", en);
        EXPECT_EQ(sorAllapot(nyitott), QStringLiteral("10.0000/6.0000"));
        EXPECT_EQ(sorAllapot(kesz), QStringLiteral("5.0000/1.0000"));
    }
    // Each marking leaves its trace: who, which document, how many lines.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(felhasznalo || '|' || leiras, ';' ORDER BY kod) FROM _masterlog "
                                 "WHERE muvelet = 'ELŐLEG SZÁMLA BESZÁMÍTOTT'")),
              QStringLiteral("admin|Bizonylat: %1; E-1; beszámítottá tett sorok: 1;"
                             "admin|Bizonylat: %1; E-1; beszámítottá tett sorok: 0")
                  .arg(eloleg));
}

// Both marks are switches: running the action again takes the mark back. The deletion mark also
// carries a time, which has to disappear with it.
TEST_F(OperationsTest, DeletedAndStrictAccountabilityMarksFlip)
{
    const int proforma = fej(9, QStringLiteral("P-1"));
    const int sorKod = sor(proforma, QStringLiteral("1"));
    // The user's own document: the marks are its creator's (or a superuser's).
    one(QStringLiteral("UPDATE raktar_mozgas_fej SET c_userid = $2 WHERE kod = $1 RETURNING kod"),
        {proforma, IniFunct::MainTable.UserId});
    auto en = env(proforma, 9);
    // Five seconds of slack, because the time read back below is cut to whole seconds and would
    // otherwise seem earlier than a start taken within the same second.
    const QDateTime elotte = QDateTime::currentDateTime().addSecs(-5);
    run("Torolve", en);
    EXPECT_EQ(one(QStringLiteral("SELECT torolve FROM raktar_mozgas_fej WHERE kod = $1"), {proforma}).toInt(), 1);
    // A point in time, not only a day.
    const QDateTime mikor = QDateTime::fromString(
        one(QStringLiteral("SELECT to_char(torolve_datum, 'YYYY-MM-DD\"T\"HH24:MI:SS') FROM raktar_mozgas_fej "
                           "WHERE kod = $1"),
            {proforma})
            .toString(),
        Qt::ISODate);
    // A stored day alone would read as midnight and so fall before elotte, except in the first
    // seconds of a day.
    EXPECT_GE(mikor, elotte);
    // The same environment is used again. Its header lambda queries the table at each call, so the
    // mark just set is visible to this run.
    run("Torolve", en);
    EXPECT_EQ(one(QStringLiteral("SELECT torolve::text || '/' || coalesce(torolve_datum::text, 'null') FROM "
                                 "raktar_mozgas_fej WHERE kod = $1"),
                  {proforma})
                  .toString(),
              QStringLiteral("0/null"));

    // env fills in only the header part, so an action on a line needs the line's key and a reader
    // for its fields added by hand.
    en.tetelKod = sorKod;
    en.tetel = [sorKod](const QString& field) {
        return one(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM raktar_mozgas WHERE kod = $1"), {sorKod});
    };
    const QString kerdes = QStringLiteral("Biztos benne, hogy szogorúszámadású tétel státuszt kíván változtatni?");
    m_boxes.expect(kerdes, DialogButton::No);
    run("szigoruszamadasu_jel", en);
    EXPECT_EQ(one(QStringLiteral("SELECT szigoruszamadasu_nyomtatvany FROM raktar_mozgas WHERE kod = $1"), {sorKod}).toInt(), 0);
    // Two confirmed runs take the mark from 0 to 1 and back to 0. The No before them left it at 0,
    // which is what the first round starts from.
    for (int vart : {1, 0}) {
        m_boxes.expect(kerdes, DialogButton::Yes);
        run("szigoruszamadasu_jel", en);
        EXPECT_EQ(one(QStringLiteral("SELECT szigoruszamadasu_nyomtatvany FROM raktar_mozgas WHERE kod = $1"), {sorKod})
                      .toInt(),
                  vart);
    }
}

// The result is the selector of the document's delivery mode: 12 for the one created here, and 0
// for a document that has no delivery mode.
TEST_F(OperationsTest, CourierLabelGoesByTheHandOverPointSelector)
{
    const int posta = one(QStringLiteral("INSERT INTO szallitasmod (lang_0000040e, fizetesmod, atadasi_pont_valaszto) "
                                         "VALUES ('Futár 12', 1, 12) RETURNING kod"))
                          .toInt();
    const int szamla = fej(5, QStringLiteral("SZ-1"), QStringLiteral("szallitasmod_kod"), {posta});
    const int nincs = fej(5, QStringLiteral("SZ-2"));
    // Neither makes a file nor asks anything.
    auto en = env(szamla, 5);
    EXPECT_EQ(documents::registers::MPL_cimke_keszites(en), 12);
    // The action name takes the same path without giving back a result, so here the test can only
    // see that no dialog appears.
    run("MPL_cimke_keszites", en);
    auto en2 = env(nincs, 5);
    EXPECT_EQ(documents::registers::MPL_cimke_keszites(en2), 0);
    EXPECT_TRUE(m_boxes.shown().empty());
}

// The text of every page of a laid-out report, each item on a line of its
// own after its band's name.
QString riportSzoveg(platform::report::Report& r)
{
    // The band name in front and the line break behind let a check tie an amount to its place, as
    // in "QRBand_GF1: 400.00", so that a subtotal is not mistaken for the grand total.
    QString out;
    const platform::report::Document d = r.layout();
    for (const auto& p : d.pages)
        for (const auto& it : p.items) out += it.band + QStringLiteral(": ") + it.text + u'\n';
    return out;
}

// Subtotals by currency are expected only when the printed documents have more than one currency.
// Imported documents must be gone before that is decided, as the second case shows.
TEST_F(OperationsTest, ListPrintGroupsMixedCurrenciesAndLeavesImportedOut)
{
    const int huf = fej(9, QStringLiteral("P-HUF"), QStringLiteral("netto_arbevetel_vegosszeg_huf"), {100});
    // A document in EUR still carries its net value in HUF, and the report adds up that column.
    // The mixed list therefore totals 400 + 100 = 500.
    const int eur = fej(9, QStringLiteral("P-EUR"), QStringLiteral("deviza_nev, netto_arbevetel_vegosszeg_huf"),
                        {QStringLiteral("EUR"), 400});
    const int regi = fej(9, QStringLiteral("P-REGI"), QStringLiteral("c_userid, deviza_nev"),
                         {QStringLiteral("imported"), QStringLiteral("USD")});

    master::ListReportRequest kapott;
    QString szoveg;
    // The runner is shared by the whole process, so the old one is kept for the end of the test.
    const master::ListReportRunner elozo = master::listReportRunner();
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        kapott = r;
        // The text is taken while the runner is being called, so the checks do not depend on the
        // report living on afterwards.
        szoveg = riportSzoveg(*r.report);
    });
    struct Eset {
        const char* nev;
        QList<int> kodok;
        bool csoport;
    };
    // The second list holds a HUF and a USD document, but the USD one is imported. If it counted,
    // there would be two currencies and subtotals would appear, so csoport is false and the total
    // is 100.
    for (const Eset& e : {Eset{"mixed", {eur, regi, huf}, true}, Eset{"HUF only (the imported USD left out)", {huf, regi}, false}}) {
        SCOPED_TRACE(e.nev);
        // Otherwise the text of the first case would satisfy the second one's checks if no report
        // were made.
        szoveg.clear();
        auto en = env(huf, 9);
        en.listaKodok = [&] { return e.kodok; };
        run("Listazas", en);
        EXPECT_EQ(kapott.reportNumber, 27);
        EXPECT_EQ(kapott.reportMode, QStringLiteral("Normal"));
        EXPECT_FALSE(szoveg.contains(QStringLiteral("P-REGI")));
        EXPECT_TRUE(szoveg.contains(QStringLiteral("P-HUF")));
        EXPECT_TRUE(szoveg.contains(QStringLiteral("Teljes összeg:")));
        EXPECT_EQ(szoveg.contains(QStringLiteral("EUR részösszeg:")), e.csoport);
        EXPECT_EQ(szoveg.contains(QStringLiteral("HUF részösszeg:")), e.csoport);
        // The net HUF total of every listed document, and per currency.
        EXPECT_TRUE(szoveg.contains(QRegularExpression(QStringLiteral("QRBand_Summary: %1[,.]00\\n")
                                                           .arg(e.csoport ? QStringLiteral("500") : QStringLiteral("100")))))
            << szoveg.toStdString();
        if (e.csoport) {
            EXPECT_LT(szoveg.indexOf(QStringLiteral("P-EUR")), szoveg.indexOf(QStringLiteral("P-HUF")));
            // The decimal mark may be a comma or a point, depending on the locale. The amounts are
            // the subtotals, 400 for EUR and 100 for HUF, which add up to the 500 of the summary
            // band.
            EXPECT_TRUE(szoveg.contains(QRegularExpression(QStringLiteral("QRBand_GF1: 400[,.]00\\n"))));
            EXPECT_TRUE(szoveg.contains(QRegularExpression(QStringLiteral("QRBand_GF1: 100[,.]00\\n"))));
        }
    }
    {
        SCOPED_TRACE("an empty list");
        m_boxes.expect(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"));
        // Drops the report of the previous case, so a null pointer afterwards proves that the
        // runner was not called again.
        kapott = {};
        auto en = env(0, 9);
        // The list is not empty in itself. Its only document is imported, so nothing is left after
        // the filter and the message has to appear in place of a blank report.
        en.listaKodok = [&] { return QList<int>{regi}; };
        run("Listazas", en);
        EXPECT_EQ(kapott.report, nullptr);
    }
    // The lambda refers to local variables of this test and must not outlive them. The checks
    // since it was installed are all EXPECT, so a failed one does not skip this line.
    master::setListReportRunner(elozo);
}

} // namespace
} // namespace opstest
