// The work sheet and its hand-over paper: the header blocks, the lines with
// gross prices, the copy label of every copy, the rounding line, and the
// hand-over paper's two copies with the paid stamp.

#include <QtGui/QTextDocument>

#include "delivery_fixture.h"
#include "printing/bizonylat_nyomtatas.h"
#include "printing/delivery/munkalap.h"
#include "support/page_reference.h"
#include "data/sql_helpers.h"
#include "data/document_lookups.h"
#include "data/dm_connection.h"

using namespace deliverytest;
using printing::TQuickRep_munkalap;
using printing::TQuickRep_munkalap_atvetel;

namespace {

// Turns an ordinary saved delivery into a work sheet by SQL and checks both of its papers, the
// sheet and the hand-over paper, in two ways. Most tests lay a paper out in memory and read its
// controls by name; the copy tests print it and read the text back from the PDF files collected in
// `m_out`. Settings and header fields are written to the database first and a fresh layout is
// built after every change. Printing leaves a trace: copies already printed count towards the
// numbering of later ones, so the order of the print calls within a test matters.
class WorkSheetTest : public DeliveryPrintTest {
protected:
    // Runs the base class first, as the lines after it already use `dm()`. The layouts are
    // installed once for the suite, before any test prints through `PrintBizonylat`.
    static void SetUpTestSuite()
    {
        DeliveryPrintTest::SetUpTestSuite();
        printing::InstallSzallitoLayouts();
        // Status 7 is the one `munkalap` stores, and its text is what the sheet should print. The
        // conflict clause lets the insert run against a database that already has the row.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("INSERT INTO munkalap_statuszok (kod, statusz) VALUES (7, 'Javítás alatt') "
                                                        "ON CONFLICT DO NOTHING"));
    }
    void TearDown() override
    {
        // The copy count goes back to 1, which the dispatcher test relies on without setting it.
        // NULL in the text columns means that the block is not printed.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral(
            "UPDATE _setup_main SET munkalap_peldanyszam = 1, munkalap_allandoszoveg = NULL, "
            "munkalap_allandoszoveg2 = NULL, munkalap_atvetelielismerveny = NULL, fizetve_felirat_azonnali_szamlan = 0, "
            "szamla_postacimzes = 0"));
        DeliveryPrintTest::TearDown();
    }
    // A work sheet of a drill taken in for repair: a table (2 at 1 270
    // gross, with a note) and three books; `helyszin` is the place kind.
    static int munkalap(int helyszin = 2)
    {
        // Starts as a normal document of two lines; the update below makes it a work sheet by
        // giving it kind 25 and the header fields.
        const int kod = ment({{100, Decimal(2), std::nullopt}, {101, Decimal(3), std::nullopt}});
        // `%1` stands in the text twice and a single `arg` fills both places, so document 57 gets
        // the reference number 'ML-57'. The tests rebuild the number from `kod` in the same way.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral(
                                             "UPDATE raktar_mozgas_fej SET bizonylat_fajta = 25, hivszam = 'ML-%1', "
                                             "munkalap_munkavegzo = 'Szerelő Béla', munkalap_statusz = '7', munkalap_helyszin_kod = %2, "
                                             "munkalap_helyszin = 'Fúrógép HX-2', munkalap_hibaleirasa = 'Nem indul, szikrázik', "
                                             "megjegyzes = 'Motor csere', fiz_hatarido = DATE '2026-03-20' WHERE kod = %1")
                                             .arg(kod)
                                             .arg(helyszin));
        // The table's line alone gets a note, so a test can expect exactly one printed note.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET megjegyzes = 'garanciális csere' "
                                                        "WHERE fej_kod = %1 AND tetel_kod = 100")
                                             .arg(kod));
        return kod;
    }
    static QString elso(const platform::report::Document& d, const char* control)
    {
        // A control that was not printed gives an empty string, so a comparison fails with a
        // readable message instead of a crash. Of several items it returns the first.
        return controlTexts(d, QString::fromLatin1(control)).value(0);
    }
    // The plain text of a rich-text control, page after page.
    static QString gazdag(const platform::report::Document& d, const char* control)
    {
        // Rich text is kept in the item as HTML, so it goes through a `QTextDocument` before it is
        // compared. Trimming makes a missing block and one with nothing but blanks both come out
        // empty.
        QString out;
        for (const auto& p : d.pages)
            for (const auto& i : p.items)
                if (i.control == QLatin1String(control) && i.kind == platform::report::PageItem::Kind::RichText) {
                    QTextDocument t;
                    t.setHtml(i.text);
                    out += t.toPlainText();
                }
        return out.trimmed();
    }
    // The texts of a control, sorted.
    static QStringList rendezve(const platform::report::Document& d, const char* control)
    {
        // Makes a check independent of the order in which the lines are printed. The sort is by
        // text and not by number: "1 270,00" comes before "210,00", and the expected lists are
        // written that way.
        QStringList l = controlTexts(d, QString::fromLatin1(control));
        l.sort();
        return l;
    }
    static const platform::report::PageItem* item(const platform::report::Document& d, const char* control)
    {
        // For checks of position, font or colour, where the text is not enough. The result is null
        // when no page has the control, and it points into `d`, so it must be fetched again after
        // a new layout.
        for (const auto& p : d.pages)
            if (const auto* i = p.findControl(QString::fromLatin1(control))) return i;
        return nullptr;
    }
};

// A plain TEST without the fixture: these functions are static and work from their arguments, so
// no document is needed. Copy 1 alone carries the word for the original.
TEST(WorkSheetTexts, CopyLabelsAndItemTypeCaptions)
{
    EXPECT_EQ(TQuickRep_munkalap::PeldanyCimke(3, 1), QStringLiteral("Összesen elkészült 3 példányból ez a 1. (EREDETI) példány"));
    EXPECT_EQ(TQuickRep_munkalap::PeldanyCimke(3, 2), QStringLiteral("Összesen elkészült 3 példányból ez a 2. példány"));
    struct Eset {
        int tipus;
        const char* cim;
        const char* osszeg;
    };
    // The first caption opens a group of lines, the second stands by its total. The three types
    // given here are the ones with a caption checked, and 10 is also the type of the advance line
    // further down.
    for (const Eset& e : {Eset{0, "Elvégzett munka felsorolása:", "Elvégzett munka összesen:"},
                          Eset{1, "Felhasznált anyagok/alkatrészek:", "Felhasznált anyagok/alkatrészek összesen:"},
                          Eset{10, "Egyéb tételek:", "Egyéb tételek összesen:"}}) {
        EXPECT_EQ(TQuickRep_munkalap::TetelTipusSzoveg(e.tipus), QString::fromUtf8(e.cim)) << e.tipus;
        EXPECT_EQ(TQuickRep_munkalap::TetelTipusOsszegSzoveg(e.tipus), QString::fromUtf8(e.osszeg)) << e.tipus;
    }
}

// The broad check of a normal sheet: header fields, line columns, totals and fixed labels, and
// also which columns must be missing.
TEST_F(WorkSheetTest, PrintsTheJobTheLinesWithGrossPricesAndTheirNotes)
{
    const int kod = munkalap();
    const auto d = layout<TQuickRep_munkalap>(kod)->Elrendez(1);
    EXPECT_EQ(elso(d, "QRLabel_10000"), QStringLiteral("MUNKALAP"));
    // The reference number at the top, the sheet's number in the data row.
    EXPECT_EQ(elso(d, "QRDBText_bizonylatszam"), QStringLiteral("ML-%1").arg(kod));
    EXPECT_EQ(elso(d, "QRDBText_bizonylatszam2"), szamOf(kod));
    EXPECT_EQ(elso(d, "QRDBText_munkalap_statusz_szoveg"), QStringLiteral("Javítás alatt"));
    EXPECT_EQ(elso(d, "QRDBText_munkalap_munkavegzo"), QStringLiteral("Szerelő Béla"));
    EXPECT_EQ(elso(d, "QRLabel_munkalap_helyszin_kod"), QStringLiteral("Gép:"));
    EXPECT_EQ(elso(d, "QRDBText_munkalap_helyszin"), QStringLiteral("Fúrógép HX-2"));
    EXPECT_EQ(elso(d, "QRDBText_munkalap_hibaleirasa"), QStringLiteral("Nem indul, szikrázik"));
    EXPECT_EQ(elso(d, "QRLabel_leiras"), QStringLiteral("Leírás:"));
    ASSERT_NE(item(d, "QRDBText_Megjegyzes"), nullptr);
    EXPECT_EQ(item(d, "QRDBText_Megjegyzes")->text, QStringLiteral("Motor csere"));
    // Small type while the sheet has lines; the test without lines expects 12 points for the same
    // control.
    EXPECT_EQ(item(d, "QRDBText_Megjegyzes")->font.pointSizeF(), 8);
    for (const char* c : {"QRDBText_telj_datum", "QRDBText_fiz_hatarido", "QRDBText_deviza_nev"})
        EXPECT_EQ(controlTexts(d, QString::fromLatin1(c)).size(), 1) << c;
    // Quantity, unit, gross unit price and amount on the name's row.
    EXPECT_EQ(rendezve(d, "QRDBText_mennyiseg"), (QStringList{"2,00", "3,00"}));
    // Unit prices are gross and the amounts follow from them: 2 x 1 270 = 2 540 and 3 x 210 = 630,
    // which add up to the 3 170 checked as the final total.
    EXPECT_EQ(rendezve(d, "QRDBText_brutto_egysegar"), (QStringList{"1 270,00", "210,00"}));
    EXPECT_EQ(rendezve(d, "QRDBText_brutto_arbevetel"), (QStringList{"2 540,00", "630,00"}));
    EXPECT_EQ(controlTexts(d, "QRDBText_sor_megjegyzes"), QStringList{"garanciális csere"});
    EXPECT_NEAR(item(d, "QRDBText_mennyiseg")->rect.top(), item(d, "QRDBText_Masodik_sor")->rect.top(), 0.5);
    EXPECT_EQ(elso(d, "QRDBText_brutto_arbevetel_vegosszeg"), QStringLiteral("3 170,00"));
    // The sheet speaks in gross figures, so none of the net or tax columns may appear on it.
    for (const char* none : {"QRDBText_netto_egysegar", "QRDBText_netto_arbevetel", "QRDBText_afa_szazalek",
                             "QRDBText_netto_arbevetel_vegosszeg"})
        EXPECT_TRUE(controlTexts(d, QString::fromLatin1(none)).isEmpty()) << none;
    // Fixed labels are looked for in the text of the whole document, so this part does not depend
    // on control names or positions.
    const QString t = text(d);
    for (const char* f : {"Munkát végző, eljáró fél", "Megrendelő, megbízó:", "Sorszáma", "Kezdete:", "Lejárta:",
                          "Munkatárs", "Státusz", "Hiba leírása:", "Bruttó Egységár", "Bruttó Összeg", "Végösszesen:",
                          "Munkát végezte, ellenőrizte", "Kiállította: Kiss Anna"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(f))) << f;
    // The per-type captions are worked out but no per-type band prints them.
    EXPECT_FALSE(t.contains(QStringLiteral("Felhasznált anyagok")));
}

// The stored place kind picks the caption: 1 and 2 have their own, while 0 and a kind without one,
// such as 5, both give "Helyszín:".
TEST_F(WorkSheetTest, PlaceCaptionByThePlaceKind)
{
    const int kod = munkalap();
    const std::pair<int, const char*> esetek[] = {{0, "Helyszín:"}, {1, "Feladat:"}, {2, "Gép:"}, {5, "Helyszín:"}};
    for (const auto& [hely, cim] : esetek) {
        // The same sheet is used for all four cases; the kind is rewritten and the layout built
        // again each time.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET munkalap_helyszin_kod = %1 WHERE kod = %2").arg(hely).arg(kod));
        EXPECT_EQ(elso(layout<TQuickRep_munkalap>(kod)->Elrendez(1), "QRLabel_munkalap_helyszin_kod"), QString::fromUtf8(cim))
            << hely;
    }
}

// The lines stay in the table and are merely flagged as not shown on the main document. A sheet
// whose lines are all flagged has to behave as one without lines.
TEST_F(WorkSheetTest, WithoutLinesNoDatesTotalsOrClauseAndTheDescriptionLarger)
{
    const int kod = munkalap();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1").arg(kod));
    // A clause is stored on purpose. Without it, the missing clause control below would prove
    // nothing.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET egyedi_zaradek = 'Záradék szöveg' WHERE fej_kod = %1").arg(kod));
    const auto d = layout<TQuickRep_munkalap>(kod)->Elrendez(1);
    // Labels are listed next to their values, so a caption cannot stay behind when its date,
    // currency or total is gone.
    for (const char* none : {"QRDBText_telj_datum", "QRLabel_25050", "QRDBText_fiz_hatarido", "QRLabel_25060",
                             "QRDBText_deviza_nev", "QRLabel_25075", "QRDBText_mennyiseg", "QRLabel_10130",
                             "QRDBText_brutto_arbevetel_vegosszeg", "QRLabel_kerekites", "QRDBText_zaradek"})
        EXPECT_TRUE(controlTexts(d, QString::fromLatin1(none)).isEmpty()) << none;
    // The counterpart of the list above: the issue date, the worker and the fault do not depend on
    // the lines and must still be printed.
    for (const char* c : {"QRDBText_kelte", "QRDBText_munkalap_munkavegzo", "QRDBText_munkalap_hibaleirasa"})
        EXPECT_EQ(controlTexts(d, QString::fromLatin1(c)).size(), 1) << c;
    ASSERT_NE(item(d, "QRDBText_Megjegyzes"), nullptr);
    // With no lines below it the description is set in 12 points instead of 8.
    EXPECT_EQ(item(d, "QRDBText_Megjegyzes")->font.pointSizeF(), 12);
}

// Whether the rounding line appears depends on two things: the size of the stored rounding and the
// owner's tax number.
TEST_F(WorkSheetTest, RoundingLineFromAFillerUnlessTheOwnerPrintsNone)
{
    const int kod = munkalap();
    struct Eset {
        const char* kerekites;
        const char* adoszam;
        bool sor;
    };
    // 0.001 is too small to show and 0.01 is just enough. -2 shows that the size counts and not
    // the sign. The last case differs from the second in the tax number alone, and that is enough
    // to leave the line out.
    const Eset esetek[] = {{"0.001", "12345676-2-13", false},
                           {"0.01", "12345676-2-13", true},
                           {"-2", "12345676-2-13", true},
                           {"0.01", "90417326-2-13", false}};
    for (const Eset& e : esetek) {
        // The rounding is kept as text in the cases and goes into the SQL as it stands, so the
        // database gets exactly 0.001 or 0.01 without a detour through floating point.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET kerekites = %1 WHERE kod = %2")
                                             .arg(QString::fromLatin1(e.kerekites))
                                             .arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE tulajdonos SET adoszam = '%1'").arg(QString::fromLatin1(e.adoszam)));
        const auto d = layout<TQuickRep_munkalap>(kod)->Elrendez(1);
        EXPECT_EQ(controlTexts(d, "QRLabel_kerekites").size(), e.sor ? 1 : 0) << e.kerekites << " " << e.adoszam;
        // The four-decimal owner's quantities stay at the work sheet's mask.
        EXPECT_TRUE(controlTexts(d, "QRDBText_mennyiseg").contains(QStringLiteral("2,00"))) << e.adoszam;
    }
}

// One of the two lines becomes type 10, so the other one serves as the comparison on the same
// page.
TEST_F(WorkSheetTest, AdvanceLineShowsOnlyItsNameAndAmount)
{
    const int kod = munkalap();
    // The books become the advance line; the table with quantity 2 at 1 270 stays an ordinary line
    // and supplies the one quantity, unit and unit price expected below.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET tetel_tipus = 10 WHERE fej_kod = %1 AND tetel_kod = 101").arg(kod));
    const auto d = layout<TQuickRep_munkalap>(kod)->Elrendez(1);
    EXPECT_EQ(controlTexts(d, "QRDBText_mennyiseg"), QStringList{"2,00"});
    EXPECT_EQ(controlTexts(d, "QRDBText_mee").size(), 1);
    EXPECT_EQ(controlTexts(d, "QRDBText_brutto_egysegar"), QStringList{"1 270,00"});
    // Both amounts are still there, so the advance line has lost its details but not its value.
    EXPECT_EQ(rendezve(d, "QRDBText_brutto_arbevetel"), (QStringList{"2 540,00", "630,00"}));
    EXPECT_EQ(controlTexts(d, "QRDBText_Masodik_sor").size(), 2);
}

// A sheet counts as a replacement when it holds the key of another in `sztornozott_bizonylat_kod`.
// The title depends on that link, and the remark also on whether the new sheet shows any lines.
TEST_F(WorkSheetTest, ASheetReplacingAnotherIsTitledAmendedWithItsRemark)
{
    const int regi = munkalap();
    const int kod = munkalap();
    // The link points backwards: the new sheet stores the key of the old one, and the old sheet is
    // left unchanged.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = %1 WHERE kod = %2").arg(regi).arg(kod));
    auto d = layout<TQuickRep_munkalap>(kod)->Elrendez(1);
    EXPECT_EQ(elso(d, "QRLabel_10000"), QStringLiteral("MÓDOSÍTOTT MUNKALAP"));
    // The number in the remark is that of the replaced sheet, looked up from `regi`, not the
    // number of the sheet being printed.
    const QString szam = dmdoc::GetFobizonylat(mainConnectionOf(dm()), regi);
    EXPECT_EQ(elso(d, "QRDBText_sztorno_megjegyzes"),
              QStringLiteral("Ez az okirat érvényteleníti a ") + szam + QStringLiteral(" számú számlát!"));
    // With its lines hidden the same sheet no longer says that it invalidates the earlier one
    // ("érvényteleníti") but that it amends it ("módosítja"). The layout has to be built again for
    // this to show.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas SET fobizonylaton_nem_jelenik_meg = 1 WHERE fej_kod = %1").arg(kod));
    d = layout<TQuickRep_munkalap>(kod)->Elrendez(1);
    EXPECT_EQ(elso(d, "QRDBText_sztorno_megjegyzes"),
              QStringLiteral("Ez az okirat módosítja a ") + szam + QStringLiteral(" számú számlát!"));
}

// Three copies through the print dialog: the first is the original; a
// reprint numbers on as copies; a preview and a draft say what they are.
TEST_F(WorkSheetTest, EveryCopySaysWhichItIs)
{
    const int kod = munkalap();
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET munkalap_peldanyszam = 3"));
    // Goes through the real print path, which writes one file per copy into `m_out`, so the three
    // files are the three copies.
    layout<TQuickRep_munkalap>(kod)->Print_all(false);
    ASSERT_EQ(m_out->files.size(), 3);
    const QStringList vegek = {QStringLiteral("ez a 1. (EREDETI) példány"), QStringLiteral("ez a 2. példány"),
                               QStringLiteral("ez a 3. példány")};
    // On a first printing none of the copies is marked as a duplicate, not even the second and
    // third.
    for (int i = 0; i < 3; ++i) {
        const QString t = pdfText(m_out->files[i]);
        EXPECT_TRUE(t.contains(QStringLiteral("Összesen elkészült 3 példányból ") + vegek[i])) << i << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("MÁSOLAT"))) << i;
    }
    // The list is emptied so that the next count covers the reprint alone. The database still
    // knows about the first three copies.
    m_out->files.clear();
    layout<TQuickRep_munkalap>(kod)->Print_all(false);
    ASSERT_EQ(m_out->files.size(), 3);
    const QString ujra = pdfText(m_out->files[0]);
    EXPECT_TRUE(ujra.contains(QStringLiteral("MUNKALAP MÁSOLAT")));
    // Numbering goes on from the earlier printing: 3 + 3 = 6 copies in all, and the first of the
    // new ones is 3 + 1 = 4. The original exists once, so its word may not return.
    EXPECT_TRUE(ujra.contains(QStringLiteral("Összesen elkészült 6 példányból ez a 4. példány")));
    EXPECT_FALSE(ujra.contains(QStringLiteral("EREDETI")));

    // A preview of the saved sheet: a red copy mark.
    const auto elonezet = layout<TQuickRep_munkalap>(kod)->Elrendez(0);
    // A preview is not a printed copy, so this control holds a red mark here in place of the
    // numbering.
    const auto* cimke = item(elonezet, "QRLabel_peldany");
    ASSERT_NE(cimke, nullptr);
    EXPECT_EQ(cimke->text, QStringLiteral("** MÁSOLAT **"));
    EXPECT_EQ(cimke->color, QColor(Qt::red));

    // A draft: question marks for both numbers, "** ELŐNÉZET **" on paper too.
    piszkozat(kod);
    // The second argument selects the draft. It is laid out as a preview first, then printed
    // through the dispatcher further down, and both must carry the same mark.
    auto vazlat = layout<TQuickRep_munkalap>(kod, 1);
    const auto v = vazlat->Elrendez(0);
    EXPECT_EQ(elso(v, "QRLabel_peldany"), QStringLiteral("** ELŐNÉZET **"));
    EXPECT_EQ(elso(v, "QRDBText_bizonylatszam"), QStringLiteral("????????"));
    EXPECT_EQ(elso(v, "QRDBText_bizonylatszam2"), QStringLiteral("????????"));
    m_out->files.clear();
    // The same draft, now asked for through a request, where the `draft` field takes the place of
    // the layout's second argument.
    IniFunct::PrintRequest req;
    req.kod = kod;
    req.draft = true;
    printing::PrintBizonylat(dm(), req);
    // The copy setting of 3 holds for a draft as well; only the label on the paper differs.
    ASSERT_EQ(m_out->files.size(), 3);
    EXPECT_TRUE(pdfText(m_out->files[0]).contains(QStringLiteral("** ELŐNÉZET **")));
}

// A saved work sheet prints through the dispatcher as the work sheet.
TEST_F(WorkSheetTest, TheDispatcherPrintsAWorkSheetsCopies)
{
    // Place kind 0 gives the caption "Helyszín:", which is looked for at the end. It differs from
    // the default "Gép:", so the text must come from this sheet.
    const int kod = munkalap(0);
    IniFunct::PrintRequest req;
    req.kod = kod;
    printing::PrintBizonylat(dm(), req);
    // One file, because the copy count is 1 here. The dispatcher is told nothing but the key and
    // has to pick the work sheet from the stored kind.
    ASSERT_EQ(m_out->files.size(), 1);
    const QString t = pdfText(m_out->files[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("MUNKALAP")));
    EXPECT_TRUE(t.contains(QStringLiteral("Összesen elkészült 1 példányból ez a 1. (EREDETI) példány")));
    EXPECT_TRUE(t.contains(QStringLiteral("Helyszín:")));
}

// Checks both states with one sheet: no block while the columns are NULL, then both blocks once
// texts are stored.
TEST_F(WorkSheetTest, ConstantTextsOnlyWhenSet)
{
    const int kod = munkalap();
    auto d = layout<TQuickRep_munkalap>(kod)->Elrendez(1);
    EXPECT_TRUE(gazdag(d, "QRRichText_allandoszoveg2").isEmpty());
    EXPECT_TRUE(gazdag(d, "QRRichText_allandoszoveg").isEmpty());
    // The RTF is passed as bound bytes and not pasted into the SQL, so its backslashes and braces
    // need no quoting. The raw string literals keep them intact on the C++ side too.
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET munkalap_allandoszoveg2 = $1, munkalap_allandoszoveg = $2"),
                          {QByteArray(R"({\rtf1\ansi Munka a megrendelo keresere.})"),
                           QByteArray(R"({\rtf1\ansi Garancia: 6 honap.})")});
    d = layout<TQuickRep_munkalap>(kod)->Elrendez(1);
    // The stored RTF has by now become HTML in the page item, and `gazdag` reduces that to plain
    // words, so formatting plays no part in the comparison.
    EXPECT_EQ(gazdag(d, "QRRichText_allandoszoveg2"), QStringLiteral("Munka a megrendelo keresere."));
    EXPECT_EQ(gazdag(d, "QRRichText_allandoszoveg"), QStringLiteral("Garancia: 6 honap."));
    // The second one under the parties, before the data row.
    const auto* alatt = item(d, "QRRichText_allandoszoveg2");
    ASSERT_NE(alatt, nullptr);
    EXPECT_LT(alatt->rect.top(), item(d, "QRDBText_kelte")->rect.top());
}

// The hand-over paper: always two copies, which leave the work sheet's own
// copies uncounted; no lines; the acknowledgement text and the paid stamp.
TEST_F(WorkSheetTest, HandOverPaperPrintsTwoCopiesWithoutLines)
{
    const int kod = munkalap();
    // Set to 3 so that the two files below cannot be explained by the work sheet's own copy count.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET munkalap_peldanyszam = 3"));
    printing::AtveteliElismervenyNyomtatas(dm(), kod);
    // Two files whatever the setting says, and the loop below expects the same content in both.
    ASSERT_EQ(m_out->files.size(), 2);
    for (const QString& f : m_out->files) {
        const QString t = pdfText(f);
        for (const char* s : {"Átvételi elismervény", "munkalaphoz tartozó irat", "Kapcsolódó munkalap száma",
                              "Kapcsolódó munkalap sorszáma", "Gép:", "Fúrógép HX-2", "Hiba leírása:",
                              "Nem indul, szikrázik", "Motor csere", "Átadó", "Kiállította: Kiss Anna"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
        // "Asztal" is the name of an item on the sheet, so its absence shows that the lines are
        // left out. The copy wording is missing too, as these papers take no part in the
        // numbering.
        for (const char* s : {"Asztal", "Bruttó Összeg", "Végösszesen:", "MÁSOLAT", "Összesen elkészült"})
            EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s;
        EXPECT_TRUE(t.contains(QStringLiteral("ML-%1").arg(kod)));
    }
    // The work sheet printed after it is still the original.
    m_out->files.clear();
    layout<TQuickRep_munkalap>(kod)->Print_all(false);
    ASSERT_EQ(m_out->files.size(), 3);
    // Had the two papers been counted, the first sheet would read copy 3 of 5, by the same
    // addition as in a reprint.
    EXPECT_TRUE(pdfText(m_out->files[0]).contains(QStringLiteral("Összesen elkészült 3 példányból ez a 1. (EREDETI) példány")));
}

// Starts with both features off to show that neither appears by itself, then switches them on and
// goes through the payment methods.
TEST_F(WorkSheetTest, HandOverPaperStampAndAcknowledgement)
{
    const int kod = munkalap();
    auto d = layout<TQuickRep_munkalap_atvetel>(kod)->Elrendez(1);
    EXPECT_EQ(item(d, "QRImage_fizetve"), nullptr);
    EXPECT_TRUE(gazdag(d, "QRRichText_atvetelielismerveny").isEmpty());

    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET munkalap_atvetelielismerveny = $1"),
                          {QByteArray(R"({\rtf1\ansi A gepet atvettem.})")});
    // The setting permits the stamp, but the payment method still decides, as the bank transfer
    // case shows.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET fizetve_felirat_azonnali_szamlan = 1"));
    struct Eset {
        int fizetesmod; // 1 cash, 2 bank transfer (deferred)
        int posta;
        double top;     // pixels; 0: no stamp
    };
    // With cash the stamp is printed, at 1036 pixels normally and at 892 with postal addressing,
    // which is 144 pixels higher. A bank transfer gets no stamp although the setting is on.
    for (const Eset& e : {Eset{1, 0, 1036}, Eset{1, 1, 892}, Eset{2, 0, 0}}) {
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET fizetesmod_kod = %1 WHERE kod = %2").arg(e.fizetesmod).arg(kod));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET szamla_postacimzes = %1").arg(e.posta));
        d = layout<TQuickRep_munkalap_atvetel>(kod)->Elrendez(1);
        const auto* s = item(d, "QRImage_fizetve");
        if (e.top == 0) {
            EXPECT_EQ(s, nullptr) << e.fizetesmod;
        } else {
            ASSERT_NE(s, nullptr) << e.posta;
            // Page items are measured in millimetres and the expected figures are pixels, so they
            // are converted first; one pixel is allowed for the rounding on the way.
            EXPECT_NEAR(platform::report::mmToPx(s->rect.top()), e.top, 1) << e.posta;
            EXPECT_NEAR(platform::report::mmToPx(s->rect.width()), 151, 1) << e.posta;
        }
        // Checked in all three cases, so the acknowledgement text depends neither on the stamp nor
        // on the postal setting.
        EXPECT_EQ(gazdag(d, "QRRichText_atvetelielismerveny"), QStringLiteral("A gepet atvettem.")) << e.fizetesmod;
    }
}

// The work sheet and its hand-over paper as laid out, against reviewed
// pictures (rewritten only with LUMARO_UPDATE_REFERENCES=1, looked at before
// committing).
TEST_F(WorkSheetTest, PagesMatchTheReviewedPictures)
{
    const QString mappa = QStringLiteral(LUMARO_SOURCE_DIR) + QStringLiteral("/tests/printing/delivery/reference");
    const int kod = munkalap();
    // Numbers, dates and times fixed, so that the pages do not depend on the
    // order the tests ran in.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = 'MU-2026/000012', hivszam = 'ML-12', "
                                                    "kelte = DATE '2026-03-05', telj_datum = DATE '2026-03-02', "
                                                    "c_time = TIMESTAMP '2026-03-05 09:30:00', kerekites = 0.4 WHERE kod = $1"),
                   {kod});
    // Laid out as a preview, so the copy label is a fixed mark instead of a running number. The
    // rounding of 0.4 stored above is well over the 0.01 from which the rounding line can appear.
    auto d = layout<TQuickRep_munkalap>(kod)->Elrendez(0);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QStringLiteral("work_sheet")));
    // The hand-over paper is built from the same document, so the fixed numbers and dates hold for
    // its picture too.
    d = layout<TQuickRep_munkalap_atvetel>(kod)->Elrendez(0);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(testsupport::matchesReference(d.pages[0], mappa, QStringLiteral("work_sheet_handover")));
}

} // namespace
