// Letters: the letter print's page model (letterhead, addressee, body,
// postal block, footer), the print that only reads the filed letter, the
// form letters' and envelopes' editors and the envelope print.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include "crm/letters/envelope_print.h"
#include "crm/letters/individual_letter.h"
#include "crm/letters/letter_masters.h"
#include "crm/letters/letter_print.h"
#include "data/dm_windows.h"
#include "platform/core/user_error.h"
#include "platform/db/db_error.h"
#include "platform/report/painter.h"
#include "printing/csekk_nyomtatas.h"
#include "support/firm_fixture.h"
#include "support/pdf_output.h"

using platform::report::Document;
using platform::report::PageItem;

namespace {

// Encodes a solid picture in memory, so a test can bind the bytes to a bytea column without a file
// on disk.
QByteArray jpeg(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before it is encoded.
    img.fill(Qt::darkBlue);
    img.setDotsPerMeterX(3780); // 96 dpi
    img.setDotsPerMeterY(3780);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG");
    return out;
}

// Two paragraphs split by \par; tests look for the second one, which shows that the body does not
// stop at the first. The bytes are plain ASCII, so they compare equal whether read back as Latin-1
// or UTF-8.
const QByteArray kLevel = "{\\rtf1\\ansi Kedves Partner\\par Uj ajanlatunk.}";

class LetterRules : public testsupport::FirmTest {
protected:
    LetterRules() : FirmTest("crm_letters") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // These five columns come back in this order, one per line, as the text letterhead and as
        // the envelope's sender. The UPDATE has no WHERE and relies on an owner row being there
        // already.
        exec("UPDATE tulajdonos SET nev1 = 'Minta Kft.', nev2 = 'Kereskedés', telepules = 'Szeged', utca = 'Fő utca 1.', "
             "iszam = '6720'");
        exec("INSERT INTO partner (kod, nev, telepules, cim, iszam) VALUES (100, 'Alfa Kft', 'Budapest', 'Váci út 2.', "
             "'1132')");
        // The RTF is bound as a parameter, so its backslashes need no escaping inside the SQL
        // literal.
        exec("INSERT INTO korlevel (kod, nev, leiras, level) VALUES (7, 'Őszi', 'Akció', $1::bytea)", {kLevel});
    }
    // Searches the first page and gives null when the document has no pages. The pointer refers
    // into d, so d must outlive it, and assigning a new document to d ends its use.
    const PageItem* item(const Document& d, const char* control)
    {
        return d.pages.empty() ? nullptr : d.pages.front().findControl(QString::fromLatin1(control));
    }
};

TEST_F(LetterRules, TheSampleHasEmptyAddresseeLinesAndTheBody)
{
    // No partnerKod is set here, which is what makes this the sample print.
    crm::KorlevelNyomtatas ny(dm());
    ny.levelKod = 7;
    const Document d = ny.kep();
    ASSERT_EQ(d.pageCount(), 1);
    const PageItem* cimzett = item(d, "CimzettSzoveg");
    ASSERT_TRUE(cimzett);
    // Four line breaks stand for the blank name, town, street and postcode; the closing word stays
    // in the fifth line, where a real addressee has it too.
    EXPECT_EQ(cimzett->text, "\n\n\n\nrészére");
    ASSERT_TRUE(item(d, "LevelTorzs"));
    EXPECT_TRUE(item(d, "LevelTorzs")->text.contains("Uj ajanlatunk."));
    // Text letterhead from the owner's lines; no postal block.
    ASSERT_TRUE(item(d, "FeladoSzoveg"));
    EXPECT_EQ(item(d, "FeladoSzoveg")->text, "Minta Kft.\nKereskedés\nSzeged\nFő utca 1.\n6720");
    EXPECT_FALSE(item(d, "PostaCim"));
    // A missing letter prints nothing.
    ny.levelKod = 99;
    // The same object is used again with another code, so kep() must build its result from the
    // current fields; an unknown code gives a document without pages.
    EXPECT_EQ(ny.kep().pageCount(), 0);
}

TEST_F(LetterRules, PictureLetterheadStretchedOrNaturalAndThePostalBlockAtItsPlace)
{
    exec("UPDATE _setup_main SET level_fejresz_tipus = 2, level_fejresz_grafika = $1::bytea, "
         "level_fejresz_grafika_nyujtas = 0, level_fejresz_grafika_magassag = 30, level_postacimzes = 1, "
         "level_postacimzes_x = 100, level_postacimzes_y = 5",
         {jpeg(378, 50)}); // 100 mm wide at 96 dpi
    crm::KorlevelNyomtatas ny(dm());
    ny.partnerKod = 100;
    ny.levelKod = 7;
    Document d = ny.kep();
    const PageItem* fej = item(d, "FejGrafika");
    ASSERT_TRUE(fej);
    // 378 pixels at 3780 per metre are 0.1 m, so the unstretched picture is 100 mm wide. Its
    // height follows the setting of 30 mm, not the roughly 13 mm that 50 pixels would give.
    EXPECT_NEAR(fej->rect.width(), 100, 0.5);
    EXPECT_NEAR(fej->rect.height(), 30, 0.01);
    EXPECT_FALSE(item(d, "FeladoSzoveg"));
    EXPECT_EQ(item(d, "CimzettSzoveg")->text, "Alfa Kft\nBudapest\nVáci út 2.\n1132\nrészére");
    const PageItem* posta = item(d, "PostaCim");
    ASSERT_TRUE(posta);
    // The x setting of 100 counts from 10 mm inside the page, so the block starts at 110 mm. Its
    // width and height are fixed sizes that no setting in this test supplies.
    EXPECT_NEAR(posta->rect.left(), 10 + 100, 0.01);
    EXPECT_NEAR(posta->rect.width(), 79.4, 0.01);
    EXPECT_NEAR(posta->rect.height(), 27, 0.01);
    EXPECT_TRUE(posta->text.startsWith("Alfa Kft\nBudapest\nVáci út 2.\n1132"));
    // The number is copied out because posta points into d, which the next kep() replaces.
    const double postaTop = posta->rect.top();

    exec("UPDATE _setup_main SET level_fejresz_grafika_nyujtas = 1");
    // The setting changed in the database after ny was created, so kep() has to read the setup
    // again on each call for the width to go from 100 to 190 mm.
    d = ny.kep();
    EXPECT_NEAR(item(d, "FejGrafika")->rect.width(), 190, 0.01);

    // The block stands (x, y) into its band of about 40 mm, right above the
    // footer's rule; without it nothing is placed there.
    const double vonal = item(d, "LabVonal")->rect.top();
    // With a band of about 40 mm and y = 5, the block's top is about 35 mm above the rule, and its
    // 27 mm height ends about 8 mm above it. The top comes from the unstretched print and the rule
    // from the stretched one, so stretching must not move the footer either.
    EXPECT_NEAR(postaTop, vonal - 151 * platform::report::mmPerPixel + 5, 0.01);
    exec("UPDATE _setup_main SET level_postacimzes = 0");
    d = ny.kep();
    EXPECT_FALSE(item(d, "PostaCim"));
    // The band stays reserved when the block is switched off, so the footer's rule keeps its
    // place.
    EXPECT_NEAR(item(d, "LabVonal")->rect.top(), vonal, 0.01);
}

TEST_F(LetterRules, ThePrintedLetterCarriesAddresseeAndBodyAsText)
{
    testsupport::PdfOutput out(m_root.path());
    crm::KorlevelNyomtatas ny(dm());
    ny.partnerKod = 100;
    ny.levelKod = 7;
    QString error;
    ASSERT_TRUE(ny.nyomtat(out, QStringLiteral("PDF"), &error)) << error.toStdString();
    ASSERT_EQ(out.files.size(), 1);
    EXPECT_EQ(out.printers, QStringList{"PDF"});
    const QString text = testsupport::pdfText(out.files.first());
    // One string from each source: the owner's letterhead, the partner, the fixed closing word and
    // both paragraphs of the RTF body.
    for (const char* s : {"Minta Kft.", "Alfa Kft", "részére", "Kedves Partner", "Uj ajanlatunk."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(testsupport::pdfPages(out.files.first()), 1);
    // A missing letter: nothing goes to the printer.
    ny.levelKod = 99;
    EXPECT_FALSE(ny.nyomtat(out, QStringLiteral("PDF"), &error));
    // The count is still the one from the successful print, so the refused one produced no file.
    EXPECT_EQ(out.files.size(), 1);
}

TEST_F(LetterRules, PrintingAFiledLetterOnlyReadsTheEvent)
{
    crm::EgyediLevel l(dm());
    l.partnerKod = 100;
    l.targy = QStringLiteral("Ajánlat");
    l.level = kLevel;
    const int esemeny = l.rogzit();
    ASSERT_GT(esemeny, 0);
    // The subject is filed as the event's remark, and the attached document is marked as RTF.
    EXPECT_EQ(scalar("SELECT megjegyzes || '|' || kapcsolt_dokumentum1_tipusa FROM esemeny_naplo WHERE kod = $1",
                     {esemeny}),
              "Ajánlat|RTF");
    // PostgreSQL's xmin names the transaction that wrote the row version. A later UPDATE would
    // change it even if it stored the same values, so comparing it catches writes that comparing
    // the columns would miss.
    const QString xmin = scalar("SELECT xmin::text FROM esemeny_naplo WHERE kod = $1", {esemeny});
    crm::KorlevelNyomtatas ny(dm());
    ny.partnerKod = 100;
    // No levelKod is given: the body must come from the filed event.
    ny.esemenyKod = esemeny;
    const Document d = ny.kep();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(item(d, "LevelTorzs")->text.contains("Uj ajanlatunk."));
    EXPECT_EQ(scalar("SELECT xmin::text FROM esemeny_naplo WHERE kod = $1", {esemeny}), xmin);
}

TEST_F(LetterRules, ANewFormLetterStartsWithTheDefaultLetterAndTheEditorTakesOnlyAChange)
{
    exec("UPDATE _setup_main SET egyedilevel_default = $1::bytea", {QByteArray("{\\rtf1 alap}")});
    master::MasterEditor ed(dm(), crm::korlevelProfile(), crm::korlevelHooks());
    ed.show();
    ed.Ujtetel();
    EXPECT_EQ(ed.query().fieldByName("level").asBytes(), QByteArray("{\\rtf1 alap}"));
    // Drops the new record, so that the next part starts from a browsed row.
    ed.Visszavonas();

    QByteArray valasz;
    int hivas = 0;
    // Replaces the shared editor hook with a scripted answer. The lambda holds references to
    // valasz and hivas, so the hook must be emptied before these locals go out of scope.
    crm::rtfSzerkeszto() = [&](const QString& nev, const QByteArray& rtf) -> std::optional<QByteArray> {
        ++hivas;
        EXPECT_EQ(nev, "Körlevél");
        // An empty answer plays the user closing the editor without saving.
        if (valasz.isEmpty()) return std::nullopt;
        return valasz;
    };
    ASSERT_TRUE(ed.query().locate("kod", 7));
    // Closed without saving: no edit.
    EXPECT_FALSE(crm::korlevelSzerkesztes(ed));
    EXPECT_FALSE(ed.isEditing());
    // Saved unchanged: no edit either.
    valasz = kLevel;
    EXPECT_FALSE(crm::korlevelSzerkesztes(ed));
    EXPECT_FALSE(ed.isEditing());
    // Changed: taken over, not posted.
    valasz = "{\\rtf1 uj}";
    EXPECT_TRUE(crm::korlevelSzerkesztes(ed));
    EXPECT_TRUE(ed.isEditing());
    // The change lives in the edit buffer alone; the table still holds the old letter until it is
    // posted.
    EXPECT_EQ(scalar("SELECT convert_from(level, 'UTF8') FROM korlevel WHERE kod = 7"), QString::fromLatin1(kLevel));
    ed.Visszavonas();
    // Without the edit right the change is refused and not taken over.
    exec("UPDATE _setup SET torzs_jog_korlevel_e = 0 WHERE userid = 'teszt'");
    dialogs->expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    // A refusal may arrive as either exception type, so both are accepted and the proof is in the
    // state checked afterwards.
    try {
        crm::korlevelSzerkesztes(ed);
    } catch (const platform::db::SilentAbort&) {
    } catch (const platform::UserError&) {
    }
    EXPECT_FALSE(ed.isEditing());
    EXPECT_EQ(ed.query().fieldByName("level").asBytes(), kLevel);
    // Closed, unchanged, changed and refused make four calls, so the editor opens even for a user
    // without the edit right.
    EXPECT_EQ(hivas, 4);
    crm::rtfSzerkeszto() = {};
}

// ---- envelopes ---------------------------------------------------------------

TEST(EnvelopeOffsets, TheFeederMovesEveryPosition)
{
    // The expected values fit a 297 by 210 mm sheet. Position 2 centres the envelope, (210 - 110)
    // / 2 = 50, position 3 gives 210 - 110 = 100, and tray 2 shifts by 297 - 220 = 77. Oversized
    // heights show division towards zero: 211 gives 0, 212 gives -1. Position 7 with tray 3 is
    // unknown and shifts nothing.
    const struct {
        int helye, talca, height, width, v, h;
    } cases[] = {
        {1, 1, 110, 220, 0, 0},   {2, 1, 110, 220, 50, 0}, {3, 1, 110, 220, 100, 0},
        {1, 2, 110, 220, 0, 77},  {2, 1, 211, 220, 0, 0},  {2, 1, 212, 220, -1, 0},
        {7, 3, 110, 220, 0, 0},
    };
    for (const auto& c : cases) {
        const auto o = printing::csekkOffsets(c.helye, c.talca, c.height, c.width);
        EXPECT_EQ(o.vertical, c.v) << c.helye << "/" << c.height;
        EXPECT_EQ(o.horizontal, c.h) << c.talca;
    }
}

class EnvelopeRules : public LetterRules {
protected:
    void SetUp() override
    {
        LetterRules::SetUp();
        // Each rectangle is listed as left, top, height, width, while QRectF takes the width
        // before the height; keep this in mind when comparing the numbers with the expectations.
        exec("INSERT INTO _boritek (kod, nev, height, width, felado_left, felado_top, felado_height, felado_width, "
             "cimzett_left, cimzett_top, cimzett_height, cimzett_width, logo_visible, logo, logo_left, logo_top, "
             "logo_height, logo_width, logo_stretch) VALUES (1, 'LC5', 110, 220, 10, 8, 25, 70, 110, 60, 30, 90, 1, "
             "$1::bytea, 150, 5, 20, 40, 1)",
             {jpeg(40, 20)});
        // Address 901 is inserted before 900, so taking the first row inserted would pick the
        // wrong one. Both differ from the partner's own Budapest address, which shows where the
        // envelope takes its text from.
        exec("INSERT INTO partner_cimtar (kod, partner_kod, cim_tipus, nev, telepules, cim, iszam) VALUES "
             "(901, 100, 1, 'Alfa Második', 'Győr', 'Fő tér 9.', '9021'), "
             "(900, 100, 1, 'Alfa Első', 'Pécs', 'Kossuth 1.', '7621')");
    }
};

TEST_F(EnvelopeRules, BlocksSitAtTheLayoutsRectanglesShiftedByTheFeeder)
{
    printing::PrintSettings s;
    s.BoritekHelye = 2;
    s.BoritekTalca = 2;
    const Document d = crm::boritekKep(conn(), 1, 100, s);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_NEAR(d.pages.front().size.width(), 297, 0.01);
    const PageItem* felado = item(d, "Felado");
    const PageItem* cimzett = item(d, "Cimzett");
    const PageItem* logo = item(d, "Logo");
    ASSERT_TRUE(felado && cimzett && logo);
    // Position 2 with a 110 mm high envelope adds 50 down, and tray 2 with a 220 mm wide one adds
    // 77 across; all three blocks move by the same amounts.
    EXPECT_EQ(felado->rect, QRectF(10 + 77, 8 + 50, 70, 25));
    EXPECT_EQ(cimzett->rect, QRectF(110 + 77, 60 + 50, 90, 30));
    EXPECT_EQ(logo->rect, QRectF(150 + 77, 5 + 50, 40, 20));
    EXPECT_EQ(felado->text, "Minta Kft.\nKereskedés\nSzeged\nFő utca 1.\n6720");
    // The lowest kind-1 address.
    EXPECT_EQ(cimzett->text, "Alfa Első\nPécs\nKossuth 1.\n7621");
}

TEST_F(EnvelopeRules, PartnerZeroPrintsTheSenderOnlyAndAHiddenLogoNever)
{
    printing::PrintSettings s;
    Document d = crm::boritekKep(conn(), 1, 0, s);
    ASSERT_EQ(d.pageCount(), 1);
    // Both a missing block and an empty one count as no addressee.
    EXPECT_TRUE(item(d, "Cimzett") == nullptr || item(d, "Cimzett")->text.isEmpty());
    EXPECT_TRUE(item(d, "Logo"));
    exec("UPDATE _boritek SET logo_visible = 0");
    d = crm::boritekKep(conn(), 1, 0, s);
    EXPECT_FALSE(item(d, "Logo"));
    // No such partner: nothing prints.
    EXPECT_EQ(crm::boritekKep(conn(), 1, 12345, s).pageCount(), 0);
}

TEST_F(EnvelopeRules, TheEnvelopePrinterWhenInstalledElseTheDefault)
{
    testsupport::PdfOutput out(m_root.path());
    printing::PrintSettings s;
    s.PrinterBoritek = QStringLiteral("PDF");
    QString error;
    ASSERT_TRUE(crm::boritekNyomtatas(conn(), 1, 100, s, out, &error));
    s.PrinterBoritek = QStringLiteral("Nincs ilyen");
    // A process-wide hook supplies the default printer's name, so the fallback does not depend on
    // the machine; it is emptied again after the print.
    dmwindows::windows().defaultPrinter = [] { return QStringLiteral("Alap"); };
    ASSERT_TRUE(crm::boritekNyomtatas(conn(), 1, 100, s, out, &error));
    dmwindows::windows().defaultPrinter = {};
    EXPECT_EQ(out.printers, (QStringList{"PDF", "Alap"}));
    const QString text = testsupport::pdfText(out.files.first());
    EXPECT_TRUE(text.contains(QStringLiteral("Alfa Első")));
    EXPECT_TRUE(text.contains(QStringLiteral("Minta Kft.")));
    // No such layout: nothing printed.
    EXPECT_FALSE(crm::boritekNyomtatas(conn(), 99, 100, s, out, &error));
    EXPECT_EQ(out.files.size(), 2);
}

TEST_F(EnvelopeRules, PostingWithTheLogoClearedRemovesThePictureForGood)
{
    master::MasterEditor ed(dm(), crm::boritekProfile(), crm::boritekHooks());
    ed.show();
    ASSERT_TRUE(ed.query().locate("kod", 1));
    // The insert stored just the number 110; the field with the unit is derived for display.
    EXPECT_EQ(ed.query().fieldByName("height_mm").asString(), "110 mm");
    ed.Modositas();
    ed.query().fieldByName("logo_visible").setValue(0);
    ed.Rogzites();
    // Switching the logo off and posting erases the stored bytes, not just their visibility, so
    // switching it on later does not bring the picture back.
    EXPECT_EQ(count("SELECT count(*) FROM _boritek WHERE kod = 1 AND logo IS NULL"), 1);
    // A double-click on the logo view sets the switch again, unposted.
    crm::boritekLogo(ed, QByteArray());
    EXPECT_TRUE(ed.isEditing());
    EXPECT_EQ(ed.query().fieldByName("logo_visible").asInteger(), 1);
    EXPECT_EQ(scalar("SELECT logo_visible FROM _boritek WHERE kod = 1"), "0");
    ed.Visszavonas();
    // One entry covers the posted change; the edit that was undone leaves no trace.
    EXPECT_EQ(audit("BORÍTÉK"), QStringList{"Módosítás rögzítve: LC5; 1"});
}

} // namespace
