// The generic delivery note: what its values setting and the price ban let
// it show, its page content, drafts, mail, the rounding row and VAT groups.

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>

#include "data/ini_funct_print.h"
#include "data/temp_folder.h"
#include "delivery_fixture.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"
#include "printing/bizonylat_nyomtatas.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

using namespace deliverytest;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;
using printing::TQuickRep_szallitobizonylat;

namespace {

// The static SetUpTestSuite() hides the one in the base class, so it has to call that one itself;
// otherwise no database would be open. The layouts are installed once, before the draft test goes
// through PrintBizonylat().
class DeliveryNoteTest : public DeliveryPrintTest {
protected:
    static void SetUpTestSuite()
    {
        DeliveryPrintTest::SetUpTestSuite();
        printing::InstallSzallitoLayouts();
    }
};

// Checks the rule alone, with no database. Setting 0 shows nothing, 1 shows everything, 2 keeps
// just the gross amount and the line's VAT, and the price ban switches all of it off whatever the
// setting is.
TEST(DeliveryValuesRule, VersusPriceBan)
{
    struct Eset {
        int v;
        bool tiltas;
        bool egysegar, brutto, nettoOsszesen, afaSor, afaCsoport, nyelvi;
    };
    const Eset esetek[] = {
        {0, false, false, false, false, false, false, false}, {1, false, true, true, true, true, true, true},
        {2, false, false, true, false, true, false, false},   {0, true, false, false, false, false, false, false},
        {1, true, false, false, false, false, false, false},  {2, true, false, false, false, false, false, false},
    };
    for (const Eset& e : esetek) {
        const auto r = printing::SzallitoErtekek::Szamol(e.v, e.tiltas);
        const std::string nev = "V " + std::to_string(e.v) + (e.tiltas ? " ban" : "");
        EXPECT_EQ(r.egysegar, e.egysegar) << nev;
        EXPECT_EQ(r.brutto, e.brutto) << nev;
        EXPECT_EQ(r.nettoOsszesen, e.nettoOsszesen) << nev;
        EXPECT_EQ(r.afaSor, e.afaSor) << nev;
        EXPECT_EQ(r.afaCsoport, e.afaCsoport) << nev;
        EXPECT_EQ(r.nyelviOsszeg, e.nyelvi) << nev;
        // An exempt line never shows its VAT.
        EXPECT_FALSE(r.afaLathato(true)) << nev;
    }
}

// The document is saved once and laid out six times. Setting and ban are changed in the database
// between the layouts, so both must take effect when a page is laid out, not when the document is
// saved.
TEST_F(DeliveryNoteTest, ValuesOnThePageFollowTheSettingAndTheBan)
{
    // 2 tables at 27 % and 3 exempt services.
    const int kod = ment({{100, Decimal(2), std::nullopt}, {102, Decimal(3), std::nullopt}});
    // The expected values are counts of printed texts. With setting 1 the two lines give 2 prices
    // and 2 gross amounts but only 1 VAT amount, as one line is exempt. They form 2 VAT groups,
    // and each total prints once.
    struct Eset {
        int v;
        int tiltas;
        int egysegar, brutto, afa, afaCsoport, vegosszeg, nettoVeg;
    };
    const Eset esetek[] = {
        {0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 2, 2, 1, 2, 1, 1}, {2, 0, 0, 2, 1, 0, 1, 0},
        {0, 1, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Eset& e : esetek) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallito_ertek_a_bizonylaton = %1").arg(e.v));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szallitolevel_ar_tiltasa = %1 WHERE kod = 504").arg(e.tiltas));
        const auto d = layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
        const std::string nev = "V " + std::to_string(e.v) + " ban " + std::to_string(e.tiltas);
        EXPECT_EQ(controlTexts(d, "QRDBText_netto_egysegar").size(), e.egysegar) << nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel").size(), e.egysegar) << nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel").size(), e.brutto) << nev;
        // The exempt line shows neither rate nor VAT amount.
        EXPECT_EQ(controlTexts(d, "QRDBText_AFA_arbevetel").size(), e.afa) << nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_afa_szazalek").size(), e.afa) << nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_afa_leiras").size(), e.afaCsoport) << nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg").size(), e.vegosszeg) << nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel_vegosszeg").size(), e.nettoVeg) << nev;
        EXPECT_EQ(controlTexts(d, "QRDBText_AFA_arbevetel_vegosszeg").size(), e.nettoVeg) << nev;
        // The first line is 2 x 1000 = 2000 net, 540 VAT and 2540 gross; the second is 3 x 500 =
        // 1500 with no VAT. Together that makes 3500 net and 4040 gross.
        if (e.v == 1 && e.tiltas == 0) {
            EXPECT_EQ(controlTexts(d, "QRDBText_netto_egysegar"), (QStringList{"1 000,00", "500,00"}));
            EXPECT_EQ(controlTexts(d, "QRDBText_AFA_arbevetel"), QStringList{"540,00"});
            EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel"), (QStringList{"2 540,00", "1 500,00"}));
            // Group sums: the exempt group has no VAT sum.
            EXPECT_EQ(controlTexts(d, "QRExpr_Nettoosszeg"), (QStringList{"2 000,00", "1 500,00"}));
            EXPECT_EQ(controlTexts(d, "QRExpr_Afaosszeg"), QStringList{"540,00"});
            EXPECT_EQ(controlTexts(d, "QRDBText_netto_arbevetel_vegosszeg"), QStringList{"3 500,00"});
            EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg"), QStringList{"4 040,00"});
        }
        // With setting 2 the net amounts are hidden, yet the gross total must stay the same 4040.
        if (e.v == 2 && e.tiltas == 0) {
            EXPECT_EQ(controlTexts(d, "QRDBText_brutto_arbevetel_vegosszeg"), QStringList{"4 040,00"});
        }
    }
}

TEST_F(DeliveryNoteTest, PageContentOfTwoCopies)
{
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallito_peldanyszam = 2"));
    // The amounts searched for below follow from the seeded prices: 2 x 1270 = 2540 and 5 x 210 =
    // 1050, in total 3590.
    const int kod = ment({{100, Decimal(2), std::nullopt}, {101, Decimal(5), std::nullopt}});
    const QString szam = szamOf(kod);
    auto l = layout<TQuickRep_szallitobizonylat>(kod);
    l->Print_all(false);
    ASSERT_EQ(m_out->files.size(), 2);
    // Print_all() resets the key when it is done, so a layout object serves one printing; the
    // reprint below makes a new one.
    EXPECT_EQ(l->BizonylatKod, 0);
    for (const QString& f : m_out->files) {
        EXPECT_EQ(pdfPages(f), 1);
        const QString t = pdfText(f);
        for (const QString& s : {QStringLiteral("SZÁLLÍTÓ"), szam, QStringLiteral("Szállítószám"),
                                 QStringLiteral("Szállító kelte"), QStringLiteral("Kiállító:"), QStringLiteral("Vevő:"),
                                 QStringLiteral("Vevő Bt"), QStringLiteral("Tisza u. 4"), QStringLiteral("Asztal"),
                                 QStringLiteral("Könyv"), QStringLiteral("2 540,00"), QStringLiteral("1 050,00"),
                                 QStringLiteral("Végösszesen:"), QStringLiteral("3 590,00"),
                                 QStringLiteral("Kiállította: Kiss Anna"), QStringLiteral("Ellenőrizte és átvette")})
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Kerekítés:")));
        EXPECT_FALSE(t.contains(QStringLiteral("Kedvezmény összege:")));
    }
    // The reprint is marked as a copy.
    m_out->files.clear();
    // This is a new layout object, so the copy mark must come from something kept outside the
    // first one when it printed.
    layout<TQuickRep_szallitobizonylat>(kod)->Print_all(false);
    ASSERT_EQ(m_out->files.size(), 2);
    EXPECT_TRUE(pdfText(m_out->files[0]).contains(QStringLiteral("SZÁLLÍTÓ MÁSOLAT")));
}

// Partner 505 has a second language, which adds the item's name in that language, "Table", next to
// the Hungarian one.
TEST_F(DeliveryNoteTest, EnglishPartnerGetsItalicTwins)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}}, 505);
    const auto d = layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_masodik_sor_langtext"), QStringList{"Table"});
    // The loop passes silently when it finds no such item; the check above, exactly one text, is
    // what guarantees that the font is really tested.
    for (const auto& p : d.pages)
        for (const auto& i : p.items)
            if (i.control == QLatin1String("QRDBText_masodik_sor_langtext")) {
                EXPECT_TRUE(i.font.italic());
            }
    // A partner without a language prints no twin.
    const int hu = ment({{100, Decimal(1), std::nullopt}});
    const auto d2 = layout<TQuickRep_szallitobizonylat>(hu)->Elrendez(1);
    EXPECT_TRUE(controlTexts(d2, "QRDBText_masodik_sor_langtext").isEmpty());
    EXPECT_TRUE(controlTexts(d2, "QRLabel_10005_slash").isEmpty());
}

// The copied draft row does carry a real number, so the eight question marks come from printing it
// as a draft, not from an empty field. Laying it out leaves the draft in place; printing it
// through PrintBizonylat() removes its header and lines.
TEST_F(DeliveryNoteTest, DraftShowsQuestionMarksAndIsErased)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}});
    piszkozat(kod);
    const auto d = layout<TQuickRep_szallitobizonylat>(kod, 1)->Elrendez(0);
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam2"), QStringList{"????????"});
    EXPECT_EQ(controlTexts(d, "QRDBText_raktar_mozgas_bizonylat"), QStringList{"????????"});
    // Through the dispatcher: printed, then the draft is gone.
    IniFunct::PrintRequest req;
    req.kod = kod;
    req.draft = true;
    printing::PrintBizonylat(dm(), req);
    EXPECT_EQ(m_out->files.size(), 1);
    EXPECT_TRUE(pdfText(m_out->files[0]).contains(QStringLiteral("????????")));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _prev_raktar_mozgas_fej WHERE kod = $1::int"), {kod}),
              QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _prev_raktar_mozgas WHERE fej_kod = $1::int"), {kod}),
              QStringLiteral("0"));
}

// With a key of 0 the document is looked up by Bizonylatszam, and its own lines must come with it.
TEST_F(DeliveryNoteTest, SelectedByNumber)
{
    const int kod = ment({{101, Decimal(1), std::nullopt}});
    auto l = layout<TQuickRep_szallitobizonylat>(0);
    l->Bizonylatszam = szamOf(kod);
    const auto d = l->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_bizonylatszam"), QStringList{szamOf(kod)});
    EXPECT_EQ(controlTexts(d, "QRDBText_Masodik_sor").size(), 1);
}

TEST_F(DeliveryNoteTest, MailByModeAndCopiesAfterIt)
{
    // A temporary folder of this test's own: other test programs running
    // beside it write their temporary PDFs into the shared one.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(own.path()));
    // Declared after own, so it runs first on leaving the test: TMPDIR is back to its old value
    // before the folder is deleted, also when an assertion ends the test early. An empty old value
    // counts as not set.
    const auto restore = qScopeGuard([&] {
        if (oldTmp.isEmpty()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", oldTmp);
    });
    const int kod = ment({{100, Decimal(1), std::nullopt}});
    const QString szam = szamOf(kod);
    // Existing addresses are deleted first, so the one inserted here, marked with szamla_cimzett,
    // is the only possible recipient and can be compared exactly.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM partner_emailtar WHERE partner_kod = 504"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) "
                                                    "VALUES (504, 'Raktár', 'aru@vevo.hu', 1)"));
    // mod is the partner's mailing mode, sablon the template key with 0 for none, and
    // emailesPeldany the copies set for the mailed case. papir and level are the files and letters
    // expected.
    struct Eset {
        const char* nev;
        int mod;
        int sablon;
        int emailesPeldany;
        int papir;
        int level;
    };
    // The copies for the mailed case count only once a letter has been queued. The last row sets
    // them to 0 and still expects one paper, because with the mail refused the ordinary count of 1
    // from SetUp() applies. Mode 3 has the same 0 but does mail, so nothing is printed.
    const Eset esetek[] = {
        {"mode 1 mails no delivery note", 1, 2, 1, 1, 0},
        {"mode 2 mails, one copy after", 2, 2, 1, 1, 1},
        {"mode 2 mails, two copies after", 2, 2, 2, 2, 1},
        {"mode 3 mails, no paper", 3, 2, 0, 0, 1},
        // No template: nothing was queued, so the ordinary copy prints.
        {"refused mail", 2, 0, 0, 1, 0},
    };
    for (const Eset& e : esetek) {
        m_out->files.clear();
        s_info->clear();
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE partner SET szamla_kuldese_emailban = %1 WHERE kod = 504").arg(e.mod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szallito_peldanyszam_emaileseten = %1, email_sablon_szallito = %2")
                                             .arg(e.emailesPeldany)
                                             .arg(e.sablon));
        // The expected message is registered before printing, since the box opens inside
        // Print_all() and needs its answer ready.
        if (e.sablon == 0)
            m_boxes.expect({QStringLiteral("Nincs beállítva a szallito levélfajtához email sablon"), DialogButton::Ok,
                            Match::Contains, {}});
        layout<TQuickRep_szallitobizonylat>(kod)->Print_all(false);
        EXPECT_EQ(m_out->files.size(), e.papir) << e.nev;
        const auto sor = levelek();
        // Fatal rather than a plain check, because the lines below read the first letter and would
        // go past the end of an empty list.
        ASSERT_EQ(int(sor.size()), e.level) << e.nev;
        if (e.level) {
            EXPECT_EQ(sor[0].subject, QStringLiteral("Szállítólevél")) << e.nev;
            EXPECT_EQ(sor[0].to, QStringLiteral("aru@vevo.hu"));
            // The name is built from the owner's name, with the space turned into an underscore
            // and the final dot gone, and the document number, whose slashes become dashes since a
            // slash would separate folders. replace() changes a string in place, so it works on a
            // copy of szam.
            EXPECT_EQ(sor[0].fileName, QStringLiteral("Lumaro_Kft_SZÁMLA_") + QString(szam).replace('/', '-'));
            EXPECT_TRUE(sor[0].attachment.startsWith("%PDF"));
        }
    }
    // A template without a sender abandons the print.
    m_out->files.clear();
    s_info->clear();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET email_sablon_szallito = 2"));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE email_sablon SET felado_email = '' WHERE kod = 2"));
    // The missing sender is noticed before anything leaves: after the message the print ends with
    // SilentAbort, and neither a paper nor a letter exists.
    m_boxes.expect({QStringLiteral("Feladó nélkül nem küldhető levél!"), DialogButton::Ok, Match::Exact, {}});
    EXPECT_THROW(layout<TQuickRep_szallitobizonylat>(kod)->Print_all(false), platform::db::SilentAbort);
    EXPECT_TRUE(m_out->files.isEmpty());
    EXPECT_TRUE(levelek().empty());
    // The template was inserted once for the suite and SetUp() does not restore it, so the sender
    // is put back here for the tests that follow.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE email_sablon SET felado_email = 'szallito@lumaro.hu' WHERE kod = 2"));
    // No temporary PDF is left behind.
    const QStringList maradt = QDir(IniFunct::GetTempDir()).entryList({QStringLiteral("TMP*.pdf")}, QDir::Files);
    EXPECT_TRUE(maradt.isEmpty()) << maradt.join(u',').toStdString();
}

TEST_F(DeliveryNoteTest, RoundingRowAndOwnerSwitch)
{
    const int kod = ment({{100, Decimal(2), std::nullopt}});
    // sor tells whether the rounding row is expected, mennyiseg how the quantity of 2 is written.
    struct Eset {
        const char* kerekites;
        const char* adoszam;
        bool sor;
        const char* mennyiseg;
    };
    // 0.004 is nothing at two decimals and gives no row, 0.01 is the smallest amount that does,
    // and a negative rounding counts too. In the last case the amount would be enough, but the
    // owner's other tax number suppresses the row and also drops the decimals of the quantity.
    const Eset esetek[] = {
        {"0.004", "12345676-2-13", false, "2,00"},
        {"0.01", "12345676-2-13", true, "2,00"},
        {"-0.4", "12345676-2-13", true, "2,00"},
        {"0.4", "90417326-2-13", false, "2"},
    };
    for (const Eset& e : esetek) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET kerekites = %1 WHERE kod = %2")
                                             .arg(QString::fromLatin1(e.kerekites))
                                             .arg(kod));
        // This changes the owner for all later prints; SetUp() writes the usual tax number back
        // before the next test.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '%1'").arg(QString::fromLatin1(e.adoszam)));
        const auto d = layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
        EXPECT_EQ(!controlTexts(d, "QRLabel_kerekites").isEmpty(), e.sor) << e.kerekites << " " << e.adoszam;
        EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg"), QStringList{QString::fromLatin1(e.mennyiseg)}) << e.adoszam;
        // The totals row prints whether or not the rounding row does.
        EXPECT_EQ(controlTexts(d, "QRLabel_10130"), QStringList{"Végösszesen:"});
    }
}

// Groups are ordered by VAT key, not by first appearance, so 27 % comes first although a 5 % line
// opens the document. The two 5 % lines are apart but share one group: 200 + 400 = 600 net and 210
// + 420 = 630 gross.
TEST_F(DeliveryNoteTest, VatGroupsInKeyOrder)
{
    // 5 % (key 3), 27 % (key 1), 5 % again.
    const int kod = ment({{101, Decimal(1), std::nullopt}, {100, Decimal(1), std::nullopt}, {101, Decimal(2), std::nullopt}});
    const auto d = layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_Masodik_sor").size(), 3);
    EXPECT_EQ(controlTexts(d, "QRExpr_Nettoosszeg"), (QStringList{"1 000,00", "600,00"}));
    EXPECT_EQ(controlTexts(d, "QRExpr_Bruttoosszeg"), (QStringList{"1 270,00", "630,00"}));
}

// One text holds the whole block: the full name stored with the document first, then the EKÁER
// number exactly once, and the points at the very end. The values are written straight into the
// saved rows because ment() has no parameter for line fields.
TEST_F(DeliveryNoteTest, NameBlockWithEkaerAndPoints)
{
    const int kod = ment({{100, Decimal(1), std::nullopt}});
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET ekaer_szam = 'E123', pontertek = 3 WHERE fej_kod = %1").arg(kod));
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg SET nev_teljes = 'Asztal tölgy' WHERE sor_kod IN "
                                                    "(SELECT kod FROM raktar_mozgas WHERE fej_kod = %1)")
                                         .arg(kod));
    const auto d = layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
    const QStringList nev = controlTexts(d, "QRDBText_Masodik_sor");
    ASSERT_EQ(nev.size(), 1);
    EXPECT_TRUE(nev[0].startsWith(QStringLiteral("Asztal tölgy"))) << nev[0].toStdString();
    EXPECT_EQ(nev[0].count(QStringLiteral("EKÁER szám:E123")), 1) << nev[0].toStdString();
    EXPECT_TRUE(nev[0].endsWith(QStringLiteral("; Pontok száma mennyiségi egységenként:3"))) << nev[0].toStdString();
}

TEST_F(DeliveryNoteTest, OneLineLayoutTakesTheKindsColumnsForOnePrintOnly)
{
    const int kod = ment({{100, Decimal(2), std::nullopt}}, 504);
    const int projekt = ment({{100, Decimal(1), std::nullopt}}, 504, 13);
    // Each kind gets its own caption, "Nettó 4", "Nettó 5" and "Nettó 13", as arg() replaces both
    // %1 marks. A layout that took the columns of another kind would show it in the text.
    for (int fajta : {4, 5, 13})
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO _reports_bizonylat (bizonylat_fajta, sequence_no, tag_no, width_px, left_px, "
                                                        "caption) VALUES (%1, 1, 7, 90, 300, 'Nettó %1')")
                                             .arg(fajta));
    // Finds a column caption by its tag in the header band of the first page, or returns nullptr.
    // The pointer leads into the document passed in, so it is valid only while that document lives
    // and is unchanged.
    auto fejlec = [](const platform::report::Document& d, int tag) -> const platform::report::PageItem* {
        for (const auto& i : d.pages.at(0).items)
            if (i.band == QLatin1String("HeaderBand2") && i.tag == tag) return &i;
        return nullptr;
    };
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 1"));
    auto d = layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
    const auto* netto = fejlec(d, 7);
    ASSERT_TRUE(netto);
    EXPECT_EQ(netto->text, QStringLiteral("Nettó 4"));
    // The line's net amount stands under its caption, on the line's own row.
    const auto* ertek = d.pages.at(0).findControl(QStringLiteral("QRDBText_netto_arbevetel"));
    ASSERT_TRUE(ertek);
    EXPECT_EQ(ertek->band, QStringLiteral("QRBand_Detail"));
    // Caption and amount must share left edge and width, so that the amount follows the column
    // wherever the table places it.
    EXPECT_NEAR(ertek->rect.left() - netto->rect.left(), 0, 0.05);
    EXPECT_NEAR(ertek->rect.width(), netto->rect.width(), 0.05);
    EXPECT_EQ(fejlec(layout<printing::TQuickRep_projektfelhasznalas>(projekt)->Elrendez(1), 7)->text,
              QStringLiteral("Nettó 13"));
    // Switched off, the next print has its two rows again.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET egyedi_egysorors_bizonylat = 0"));
    // Assigning d replaces the pages that netto and ertek point into, so neither may be used from
    // here on.
    d = layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
    EXPECT_EQ(fejlec(d, 7), nullptr);
    EXPECT_EQ(controlTexts(d, "QRLabel_10115"), QStringList{"Nettó összeg"});
    EXPECT_EQ(d.pages.at(0).findControl(QStringLiteral("QRDBText_netto_arbevetel"))->band,
              QStringLiteral("ChildBand_masodik_sor"));
    // SetUp() does not touch this table, so its rows have to be removed here or they would stay
    // for later tests of the suite.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM _reports_bizonylat"));
}

} // namespace

namespace {

// The band's shaded strip on a page (its full height); empty when absent.
QRectF bandStrip(const platform::report::Page& p, const QString& band)
{
    QRectF r;
    for (const auto& i : p.items)
        if (i.band == band && i.kind == platform::report::PageItem::Kind::Rect && i.fill.isValid()) r = i.rect;
    return r;
}

// Pages count from 1 and the first match wins; 0 means that the control is on no page.
int pageOfControl(const platform::report::Document& d, const QString& control)
{
    for (int p = 0; p < d.pageCount(); ++p)
        if (d.pages[size_t(p)].findControl(control)) return p + 1;
    return 0;
}

} // namespace

// Covers the rule that the rounding row and the totals row stay together: if both do not fit under
// the lines, both move, even when the first alone would fit.
TEST_F(DeliveryNoteTest, RoundingRowGoesToTheNextPageWithTheTotalsRow)
{
    QList<Sor> sorok;
    for (int i = 0; i < 14; ++i) sorok.append({100, Decimal(1), std::nullopt});
    const int kod = ment(sorok);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET kerekites = 0.4 WHERE kod = %1").arg(kod));
    // The note in the repeated page header grows row by row, pushing the
    // rounding row down, until the lines end on the first page and the
    // rounding row would just fit under them.
    platform::report::Document d;
    int sorokSzama = -1;
    // Tries notes of 0 to 60 rows, laying the document out again each time, and stops at the first
    // length that fits the case. d then still holds that layout, and the database that note.
    for (int k = 0; k <= 60 && sorokSzama < 0; ++k) {
        QStringList megjegyzes;
        for (int i = 1; i <= k; ++i) megjegyzes << QStringLiteral("Megjegyzés %1. sora").arg(i);
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET megjegyzes = $1 WHERE kod = $2::integer"),
                       {megjegyzes.join(u'\n'), kod});
        d = layout<TQuickRep_szallitobizonylat>(kod)->Elrendez(1);
        // The wanted state has two pages, the rounding row first seen on page 2, and the VAT group
        // footer still on page 1. The last condition excludes layouts where the group moved over
        // as well.
        if (d.pageCount() == 2 && pageOfControl(d, "QRLabel_kerekites") == 2
            && !bandStrip(d.pages[0], "QRBand_GF1").isEmpty())
            sorokSzama = k;
    }
    // Without a match d would just be the layout of the longest note, and the checks below would
    // measure the wrong page.
    ASSERT_GE(sorokSzama, 0) << "no note length puts the pair at the page end";
    // The totals row is right under the rounding row, both on page 2 ...
    EXPECT_EQ(pageOfControl(d, "QRLabel_10130"), 2);
    const QRectF kerekites = bandStrip(d.pages[1], "QRBand_Summary");
    const QRectF vegosszeg = bandStrip(d.pages[1], "ChildBand_sum2");
    ASSERT_FALSE(kerekites.isEmpty());
    // The top of one row equals the bottom of the other; the tolerance only absorbs floating-point
    // error.
    EXPECT_NEAR(vegosszeg.top(), kerekites.bottom(), 1e-6);
    // ... though the rounding row alone had room on page 1 above the footer.
    double lablec = 1e9;
    for (const auto& i : d.pages[0].items)
        if (i.band == QLatin1String("ChildBand6")) lablec = std::min(lablec, i.rect.top());
    const QRectF csoport = bandStrip(d.pages[0], "QRBand_GF1");
    // The two checks enclose the case. With a footer at 250, a group ending at 240 and rows 6
    // high, the rounding row would end at 246 and fit, but the totals row at 252 would not.
    EXPECT_LE(csoport.bottom() + kerekites.height(), lablec + 1e-6);
    EXPECT_GT(csoport.bottom() + kerekites.height() + vegosszeg.height(), lablec);

    // The printed PDF shows the same: page 1 ends with the lines.
    auto l = layout<TQuickRep_szallitobizonylat>(kod);
    l->Print_all(false);
    ASSERT_FALSE(m_out->files.isEmpty());
    const QString pdf = m_out->files.back();
    EXPECT_EQ(pdfPages(pdf), 2);
    // Extracts the text of a single page: -f and -l name the same page as first and last, and the
    // final dash sends the text to standard output instead of a file.
    const auto oldal = [&pdf](int n) {
        return testsupport::runTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n),
                                     QStringLiteral("-l"), QString::number(n), pdf, QStringLiteral("-")});
    };
    const QString elso = oldal(1), masodik = oldal(2);
    // 1 270,00 is the gross amount of one line, so finding it shows that page 1 holds document
    // lines and not just the long note.
    EXPECT_TRUE(elso.contains(QStringLiteral("1 270,00"))) << elso.toStdString();
    for (const QString& s : {QStringLiteral("Kerekítés:"), QStringLiteral("Végösszesen:")}) {
        EXPECT_FALSE(elso.contains(s)) << s.toStdString() << "\n" << elso.toStdString();
        EXPECT_TRUE(masodik.contains(s)) << s.toStdString() << "\n" << masodik.toStdString();
    }
}
