// The document print dispatcher: which layout, printer and routine each call
// reaches, and that a draft is gone afterwards whatever happened.

#include <stdexcept>

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "data/sql_helpers.h"
#include "data/ini_funct_print.h"
#include "data/services.h"
#include "data/ini_funct_settings.h"
#include "data/dm_connection.h"
#include "platform/ui/dialog_service.h"
#include "printing/bizonylat_nyomtatas.h"
#include "support/test_dm.h"

namespace {

using printing::NyomtatasKornyezet;
using printing::NyomtatasValasztas;
using printing::ValasztLayout;
constexpr auto Preview = IniFunct::PrintKind::Preview;
constexpr auto Picking = IniFunct::PrintRole::Picking;

// The values are copied at the moment of the call, because a layout can change its key afterwards:
// Print_all sets BizonylatKod to 0. Export entries carry "Export:" in routine, followed by "dir"
// when a folder was given.
struct Hivas {
    QString layout;
    QString routine; // Print_all, Print, Preview, Export
    int kod = 0;
    int prev = 0;
    QString printer;
    // Holds the argument Print_all received; the other routines take no such flag and record
    // false.
    bool csoportos = false;
};

// Every RecordingLayout writes to this one list, so the tests can read the calls after the layout
// objects are gone. It is returned by reference so that clear() empties the log itself. SetUp
// clears it for each test.
QList<Hivas>& hivasok()
{
    static QList<Hivas> h;
    return h;
}

// Stands in for a real layout under the real layout's name. It prints nothing and only notes what
// the dispatcher had set in the inherited fields (key, Prev, printer) when it called a routine.
class RecordingLayout : public printing::BizonylatLayout {
public:
    // The fail switch affects Preview only; the other routines succeed with it too.
    explicit RecordingLayout(QString name, bool fail = false)
        : m_name(std::move(name))
        , m_fail(fail)
    {
    }
    void Print_all(bool Csoportos) override
    {
        // Recorded before the key is cleared below; in the other order the log would show key 0
        // for each Print_all.
        record(QStringLiteral("Print_all"), Csoportos);
        BizonylatKod = 0; // as the real layouts leave it
    }
    void Print() override { record(QStringLiteral("Print"), false); }
    void Preview() override
    {
        // The entry is made before the exception, so a failed preview can still be seen in the
        // log.
        record(QStringLiteral("Preview"), false);
        if (m_fail) throw std::runtime_error("layout failed");
    }
    void Export_masolat(const QString& folder, const QString&) override
    {
        // Only the presence of a folder is noted, since the path of a temporary folder differs
        // from run to run.
        record(QStringLiteral("Export:") + (folder.isEmpty() ? QString() : QStringLiteral("dir")), false);
    }

private:
    // The braces fill Hivas by position. Its fields kod and prev are both int, so swapping them in
    // the struct would still compile and would mix up the recorded values.
    void record(const QString& routine, bool csoportos)
    {
        hivasok().append({m_name, routine, BizonylatKod, Prev, PrinterName, csoportos});
    }
    QString m_name;
    bool m_fail;
};

// SetUp puts a recording layout under each of these names and TearDown replaces it with an empty
// factory. A test that expects an entry in the log must have its layout's name here.
const QStringList kLayouts = {
    "TQuickRep_raktarmozgasbizonylat", "TQuickRep_raktarmozgasbizonylat_PRAD", "TQuickRep_szamlabizonylat",
    "TQuickRep_szamlabizonylat2", "TQuickRep_komissio", "TQuickRep_nyugtabizonylat2", "TQuickRep_arajanlat",
    "TQuickRep_arajanlat_fedel", "TQuickRep_arajanlat_megjegyzes", "TQuickRep_szallitobizonylat",
    "TQuickRep_exportszamlabizonylat"};

// The decision table without a database.
TEST(PrintDecision, TableOfKindsModesOwnersAndSwitches)
{
    // One row holds the inputs of a single ValasztLayout call and the route and printer key
    // expected from it.
    struct Case {
        int kind;
        int mod;
        const char* owner;
        const char* szamlaFormat; // workstation PrinterSzamlaFormat
        const char* szamlaMatrix;
        const char* szallitoMatrix;
        int nyugtaFormat;
        QString want;        // layout, "matrix-szamla", "matrix-szallito", "quote-options" or "" (nothing)
        const char* printer; // machine key
    };
    // Neighbouring rows often differ in one input, to show which one decides. For kind 5, mode 1
    // and the same owner, szamlaMatrix "1" gives matrix-szamla while "0" gives the owner's own
    // layout, so the matrix switch comes before the owner. Kind 4 does the same with
    // szallitoMatrix. Formats without a layout, such as "7" for kind 5 or 4 for kind 3, give
    // nothing.
    const QList<Case> cases = {
        {1, 1, "", "0", "0", "0", 1, "TQuickRep_raktarmozgasbizonylat", ""},
        {1, 2, "", "0", "0", "0", 1, "TQuickRep_raktarmozgasbizonylat", ""},
        {5, 0, "", "0", "0", "0", 1, "TQuickRep_raktarmozgasbizonylat", ""},
        {5, 0, "90417326-2-13", "0", "0", "0", 1, "TQuickRep_raktarmozgasbizonylat_PRAD", ""},
        {5, 1, "", "0", "0", "0", 1, "TQuickRep_szamlabizonylat", "PrinterSzamla"},
        {16, 1, "", "1", "0", "0", 1, "TQuickRep_szamlabizonylat2", "PrinterSzamla"},
        {5, 1, "", "7", "0", "0", 1, "", ""},
        {5, 1, "90528433-2-13", "0", "1", "0", 1, "matrix-szamla", ""},
        {5, 1, "90528433-2-13", "0", "0", "0", 1, "TQuickRep_szamlabizonylat_DUNEL", "PrinterSzamla"},
        {5, 1, "67-owner", "0", "0", "0", 1, "TQuickRep_szamlabizonylat_egyedi_67", "PrinterSzamla"},
        {18, 1, "90417326-2-13", "0", "0", "0", 1, "TQuickRep_exportszamlabizonylat_PRAD", "PrinterSzamla"},
        {18, 1, "67-owner", "0", "0", "0", 1, "TQuickRep_exportszamlabizonylat_egyedi_67", "PrinterSzamla"},
        {18, 1, "", "0", "1", "0", 1, "matrix-szamla", ""},
        {4, 1, "67-owner", "0", "0", "1", 1, "matrix-szallito", ""},
        {4, 1, "67-owner", "0", "0", "0", 1, "TQuickRep_szallitobizonylat_egyedi_67", "PrinterSzallito"},
        {4, 1, "90528433-2-13", "0", "0", "0", 1, "TQuickRep_szallitobizonylat_DUNEL", "PrinterSzallito"},
        {4, 1, "", "0", "0", "0", 1, "TQuickRep_szallitobizonylat", "PrinterSzallito"},
        {3, 1, "", "0", "0", "0", 2, "TQuickRep_nyugtabizonylat2", "PrinterNyugta"},
        {3, 1, "", "0", "0", "0", 4, "", ""},
        {105, 2, "90740657-2-13", "0", "0", "0", 1, "TQuickRep_komissio_ZUBO", "PrinterKomissio"},
        {105, 2, "", "0", "0", "0", 1, "TQuickRep_komissio", "PrinterKomissio"},
        {105, 1, "", "0", "0", "0", 1, "", ""},
        {5, 2, "", "0", "0", "0", 1, "", ""},
        {10, 1, "", "0", "0", "0", 1, "quote-options", ""},
        {12, 1, "68-owner", "0", "0", "0", 1, "TQuickRep_visszaigazolas_egyedi_68", ""},
        {11, 1, "69-owner", "0", "0", "0", 1, "TQuickRep_kimenomegrendelo_egyedi_69", ""},
        {25, 1, "", "0", "0", "0", 1, "TQuickRep_munkalap", ""},
        {6, 1, "", "0", "0", "0", 1, "", ""},
        {7, 2, "", "0", "0", "0", 1, "", ""},
    };
    // These owner lists outlive the test, so they are filled here and emptied again after the
    // loop. An owner in list 67 gets the layouts ending in _egyedi_67.
    printing::EgyediLayoutTulajdonosok(67) = {QStringLiteral("67-owner")};
    printing::EgyediLayoutTulajdonosok(68) = {QStringLiteral("68-owner")};
    printing::EgyediLayoutTulajdonosok(69) = {QStringLiteral("69-owner")};
    for (const Case& c : cases) {
        // A new environment for each row keeps the switches of one row from reaching the next.
        NyomtatasKornyezet env;
        env.tulajdonosAdoszam = QString::fromLatin1(c.owner);
        env.PrinterSzamlaFormat = QString::fromLatin1(c.szamlaFormat);
        env.PrinterSzamla_MATRIX = QString::fromLatin1(c.szamlaMatrix);
        env.PrinterSzallito_MATRIX = QString::fromLatin1(c.szallitoMatrix);
        env.nyugta_bizonylat_formatum = c.nyugtaFormat;
        const NyomtatasValasztas v = ValasztLayout(c.kind, static_cast<kinds::PrintRole>(c.mod), env);
        // Stays null for Semmi. That still equals the "" in the table, because QString compares
        // null and empty strings as equal.
        QString got;
        // Each route needs its own case here: one without a case would leave got empty and read as
        // Semmi.
        switch (v.ut) {
        case NyomtatasValasztas::Ut::Semmi: break;
        case NyomtatasValasztas::Ut::Layout: got = v.layout; break;
        case NyomtatasValasztas::Ut::MatrixSzamla: got = QStringLiteral("matrix-szamla"); break;
        case NyomtatasValasztas::Ut::MatrixSzallito: got = QStringLiteral("matrix-szallito"); break;
        case NyomtatasValasztas::Ut::ArajanlatOpciokkal: got = QStringLiteral("quote-options"); break;
        }
        // The checks below do not stop the loop, so one run can report several wrong rows; this
        // text tells them apart.
        const QString what = QStringLiteral("kind %1 mode %2 owner %3").arg(c.kind).arg(c.mod).arg(c.owner);
        EXPECT_EQ(got, c.want) << what.toStdString();
        EXPECT_EQ(v.printerKulcs, QString::fromLatin1(c.printer)) << what.toStdString();
    }
    printing::EgyediLayoutTulajdonosok(67).clear();
    printing::EgyediLayoutTulajdonosok(68).clear();
    printing::EgyediLayoutTulajdonosok(69).clear();
}

// The database is opened once for the suite, while log, layouts and settings are set anew for each
// test. SetUp deletes no documents, so the tests work with the keys that document() returns and
// not with fixed ones.
class PrintDispatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = std::make_unique<testsupport::TestDm>("print_dispatch"); }
    static void TearDownTestSuite() { s_db.reset(); }

    void SetUp() override
    {
        hivasok().clear();
        // The program's own layouts first; the recording ones take their place.
        printing::InstallBizonylatNyomtatas([]() -> TDM& { return dm(); });
        // Each request to a factory makes a new object, but they all record into the same log.
        for (const QString& name : kLayouts)
            printing::RegisterLayout(name, [name](TDM&) { return std::make_unique<RecordingLayout>(name); });
        // The copy must be taken before the changes below, since TearDown restores the global
        // settings from it.
        m_saved = IniFunct::MainTable;
        IniFunct::MainTable.Printer = QStringLiteral("no-such-printer");
        IniFunct::MainTable.PrinterSzamla.clear();
        IniFunct::MainTable.PrinterSzamlaFormat = QStringLiteral("0");
        // Without an archive folder no Export call is added, so the tests can count the prints
        // alone. The archive test sets its own folder.
        IniFunct::MainTable.szamla_archiv_konyvtar.clear();
        // This owner has none of the special layouts in the decision table, so the tests can
        // expect the plain layout names.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '12345676-2-13'"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szamla_bizonylat_formatum = 3, arajanlat_bizonylat_formatum = 3"));
        // Whatever the scripted dialogs report as a failure becomes a failure of the running test.
        m_boxes.setFailureHandler([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
    }
    void TearDown() override
    {
        // The services are global. The quoteOptions function of the quote test refers to that
        // test's local variables, which are gone by now, so it must not stay installed.
        app::services().printer = nullptr;
        app::services().quoteOptions = {};
        for (const QString& name : kLayouts) printing::RegisterLayout(name, {});
        IniFunct::MainTable = m_saved;
    }

    static TDM& dm() { return s_db->dm(); }

    // Adds a document header and returns its key, which is the highest key in that table plus one:
    // 5 after 4, and 1 in an empty table. Drafts go to the _prev_ table and are numbered
    // separately, so a draft and a stored document can share a key.
    int document(int kind, int sourceKind = 0, bool draft = false)
    {
        QString kod;
        dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("INSERT INTO %1raktar_mozgas_fej (kod, bizonylat_fajta, forras_bizonylat_fajta) "
                                                             "VALUES ((SELECT coalesce(max(kod), 0) + 1 FROM %1raktar_mozgas_fej), $1, $2) "
                                                             "RETURNING kod")
                                                  .arg(draft ? QStringLiteral("_prev_") : QString()),
                            kod, {kind, sourceKind});
        return kod.toInt();
    }

    // Gives 1 while the draft with this key exists and 0 once it has been erased.
    int drafts(int kod)
    {
        QString n;
        dmsql::GetSQLResult(mainConnectionOf(dm()), QStringLiteral("SELECT count(*) FROM _prev_raktar_mozgas_fej WHERE kod = $1"), n, {kod});
        return n.toInt();
    }

    static inline std::unique_ptr<testsupport::TestDm> s_db;
    platform::ui::ScriptedDialogService m_boxes;
    // Declared after m_boxes because it takes its address: members are destroyed in reverse order,
    // so the scope ends before the dialog service does.
    platform::ui::DialogServiceScope m_scope{&m_boxes};
    IniFunct::TMainTable m_saved;
};

TEST_F(PrintDispatch, KeyZeroDoesNothing)
{
    // document() numbers from 1, so 0 is never the key of a document it made.
    IniFunct::PrintBizonylat({.kod = 0});
    EXPECT_TRUE(hivasok().isEmpty());
}

// Without a printer nothing prints and the caller is told so: the draft's
// preview then erases the draft itself (the document session does).
TEST_F(PrintDispatch, WithoutAPrinterNothingPrintsAndTheCallerIsTold)
{
    // Must come after SetUp, which installs the program's printing.
    app::services().printer = nullptr;
    const int kod = document(5, 0, true);
    EXPECT_FALSE(IniFunct::PrintBizonylat({.kod = kod, .draft = true}));
    EXPECT_TRUE(hivasok().isEmpty());
    EXPECT_EQ(drafts(kod), 1);
}

TEST_F(PrintDispatch, InvoicePrintGoesToItsLayoutWithTheGroupFlagAndTheDefaultPrinter)
{
    const int kod = document(5);
    IniFunct::PrintBizonylat({.kod = kod, .group = true});
    // An ASSERT, because the lines below index the list and must not run on an empty one.
    ASSERT_EQ(hivasok().size(), 1);
    EXPECT_EQ(hivasok()[0].layout, QStringLiteral("TQuickRep_szamlabizonylat"));
    EXPECT_EQ(hivasok()[0].routine, QStringLiteral("Print_all"));
    EXPECT_EQ(hivasok()[0].kod, kod);
    EXPECT_TRUE(hivasok()[0].csoportos);
    // A printer that is not installed means the system's default.
    EXPECT_TRUE(hivasok()[0].printer.isEmpty());
}

TEST_F(PrintDispatch, GroupFlagReachesOnlyInvoices)
{
    // The flag is set just as for the invoice above, yet the layout for kind 1 receives false.
    IniFunct::PrintBizonylat({.kod = document(1), .group = true});
    ASSERT_EQ(hivasok().size(), 1);
    EXPECT_FALSE(hivasok()[0].csoportos);
}

TEST_F(PrintDispatch, PickingRoleReadsTheSourceKind)
{
    // Both numbers matter here: the document's own kind is 5, but its source kind 105 leads to the
    // picking layout. Below, the sources 5 and 0 have no picking layout and nothing is called.
    IniFunct::PrintBizonylat({.kod = document(5, 105), .kind = Preview, .role = Picking});
    ASSERT_EQ(hivasok().size(), 1);
    EXPECT_EQ(hivasok()[0].layout, QStringLiteral("TQuickRep_komissio"));
    EXPECT_EQ(hivasok()[0].routine, QStringLiteral("Preview"));
    hivasok().clear();
    IniFunct::PrintBizonylat({.kod = document(5, 5), .kind = Preview, .role = Picking});
    IniFunct::PrintBizonylat({.kod = document(5, 0), .kind = Preview, .role = Picking});
    EXPECT_TRUE(hivasok().isEmpty());
}

TEST_F(PrintDispatch, DraftIsErasedAfterThePreviewEvenWhenTheLayoutFails)
{
    const int kod = document(5, 0, true);
    IniFunct::PrintBizonylat({.kod = kod, .kind = Preview, .draft = true});
    EXPECT_EQ(drafts(kod), 0);
    ASSERT_EQ(hivasok().size(), 1);
    // Prev is 1 here because the key belongs to a draft.
    EXPECT_EQ(hivasok()[0].prev, 1);

    // Replaces the recording layout for the rest of this test; the next SetUp registers the usual
    // one again.
    printing::RegisterLayout(QStringLiteral("TQuickRep_szamlabizonylat"),
                             [](TDM&) { return std::make_unique<RecordingLayout>(QStringLiteral("failing"), true); });
    const int failing = document(5, 0, true);
    // The exception has to reach the caller, and the draft has to be erased on the way.
    EXPECT_THROW(IniFunct::PrintBizonylat({.kod = failing, .kind = Preview, .draft = true}), std::runtime_error);
    EXPECT_EQ(drafts(failing), 0);
}

TEST_F(PrintDispatch, ArchiveCopyOnlyForARealPrintIntoAnExistingFolder)
{
    QTemporaryDir dir;
    IniFunct::MainTable.szamla_archiv_konyvtar = dir.path();
    const int kod = document(5);
    IniFunct::PrintBizonylat({.kod = kod});
    // First the print itself, then the archive copy.
    ASSERT_EQ(hivasok().size(), 2);
    EXPECT_EQ(hivasok()[1].routine, QStringLiteral("Export:dir"));
    EXPECT_EQ(hivasok()[1].kod, kod); // set again after Print_all cleared it

    hivasok().clear();
    IniFunct::PrintBizonylat({.kod = kod, .kind = Preview});                 // preview
    IniFunct::PrintBizonylat({.kod = document(5, 0, true), .draft = true}); // draft
    IniFunct::MainTable.szamla_archiv_konyvtar = dir.path() + QStringLiteral("/missing");
    IniFunct::PrintBizonylat({.kod = kod}); // no folder
    // The prints themselves are expected in the log, so only entries that start with "Export"
    // count as wrong.
    for (const Hivas& h : hivasok()) EXPECT_FALSE(h.routine.startsWith(QLatin1String("Export"))) << h.routine.toStdString();
}

TEST_F(PrintDispatch, QuoteOptionsBuildTheCompositeInOrderAndCancelPrintsNothing)
{
    const int kod = document(10);
    // The function below reads this variable by reference, so each assignment changes what the
    // next print is told. An empty optional means the options were cancelled.
    std::optional<printing::ArajanlatOpciok> answer;
    app::services().quoteOptions = [&] { return answer; };

    IniFunct::PrintBizonylat({.kod = kod}); // cancelled
    EXPECT_TRUE(hivasok().isEmpty());

    // With the options at their defaults, cover, remarks and quote are called one after the other,
    // each through Print and not Print_all.
    answer = printing::ArajanlatOpciok{};
    IniFunct::PrintBizonylat({.kod = kod});
    QStringList order;
    for (const Hivas& h : hivasok()) order << h.layout + QLatin1Char(':') + h.routine;
    EXPECT_EQ(order, QStringList({"TQuickRep_arajanlat_fedel:Print", "TQuickRep_arajanlat_megjegyzes:Print",
                                  "TQuickRep_arajanlat:Print"}));

    hivasok().clear();
    // With both extra parts switched off only the quote is left, and the requested preview reaches
    // it as Preview.
    answer->fedolap = false;
    answer->szoveges_leiras = false;
    IniFunct::PrintBizonylat({.kod = kod, .kind = Preview});
    ASSERT_EQ(hivasok().size(), 1);
    EXPECT_EQ(hivasok()[0].layout + QLatin1Char(':') + hivasok()[0].routine,
              QStringLiteral("TQuickRep_arajanlat:Preview"));
}

TEST_F(PrintDispatch, UnregisteredLayoutShowsTheNotice)
{
    // The box has to be announced before the call, because it is shown during the call.
    m_boxes.expect(QStringLiteral("Ez a funkció ebben a változatban még nem érhető el."));
    IniFunct::PrintBizonylat({.kod = document(17)});
    EXPECT_TRUE(hivasok().isEmpty());
}

} // namespace
