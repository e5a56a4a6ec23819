// The work sheets: the register lists only documents with lines kept off
// the main document, valued at average cost with a source warehouse and at
// net forints without; a typed number searches its whole year; a user bound
// to one warehouse sees what leaves and enters it; a title clicked twice
// turns the order. The printed sheet: without parts, service line or
// letterhead it still prints with "MUNKALAP" at the top; the letterhead
// pushes the title down by its height.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include "custom/worksheets/munkalap_nyomtatas.h"
#include "custom/worksheets/munkalapok.h"
#include "data/ini_funct_settings.h"
#include "platform/decimal/decimal.h"
#include "platform/report/report.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;
using platform::Decimal;

// Checks how a typed number becomes a full sheet number, which work sheets the register lists and
// at what value, and what the printed sheet holds. MunkalapTest writes four sheets through doc()
// and line(); the register cases set the filter in Szuro, load with Frissit or ListaMegnyit, and
// read the result as text. The printing cases inherit the same sheets, give a BizonylatKod and
// compare the page that Kep() lays out. The filter and the code must be set before the call that
// uses them.
TEST(MunkalapSzam, TypedNumberWithItsYear)
{
    EXPECT_EQ(munkalapRaktarSzam(2024, QStringLiteral("42")), QStringLiteral("2024/0000042"));
    EXPECT_EQ(munkalapRaktarSzam(2023, QStringLiteral(" 123456789 ")), QStringLiteral("2023/3456789"));
    EXPECT_TRUE(munkalapRendezheto(QStringLiteral("Raktar_mozgas_bizonylat")));
    EXPECT_FALSE(munkalapRendezheto(QStringLiteral("bizonylat_fajta_nev")));
    EXPECT_FALSE(munkalapRendezheto(QStringLiteral("kod; drop table partner")));
}

// The amounts in SetUp are chosen so that each way of valuing a line gives a different total;
// changing one changes the expected texts in the cases below.
class MunkalapTest : public testsupport::FirmTest {
protected:
    MunkalapTest() : FirmTest("custom_munkalap") {}

    void SetUp() override
    {
        // Comes before the base SetUp so that temporary files made by Qt from then on stay under
        // this test's folder.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        // Two warehouses are needed: number 2 is the one the bound user is later limited to.
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (2, 'Műhely', 1)");
        exec("INSERT INTO partner (kod, nev) VALUES (400, 'Tömlő Bt')");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
             "VALUES (200, 'Hüvely', 1, 1, 1, 1), (201, 'Préselés', 0, 1, 1, 1)");
        // 10: a work sheet from warehouse 1 with three hidden lines and the
        // service line; 11: every line on the main document; 12: into
        // warehouse 2; 13: out of warehouse 2.
        doc(10, "2024-05-10", 1, 0, "2024/0000042");
        // Has a source warehouse, so it counts 2 x 150 = 300 although its net amount is 0.
        line(10, 200, 1, 1, "2", "150", "0");        // average cost: 2 x 150
        line(10, 200, 0, 1, "1", "0", "1000");       // net forints
        // Both equal lines must count: 300 + 1000 + 1000 = 2300. A sum over distinct values would
        // lose one and give 1300.
        line(10, 200, 0, 1, "1", "0", "1000");       // the same value again
        // Not hidden from the main document, so its 500 stays out of the 2300. The last argument,
        // 0, makes it the service line that the sheet prints above the parts.
        line(10, 201, 0, 0, "3", "0", "500", 0);     // the ordered product
        doc(11, "2024-05-10", 1, 0, "2024/0000041");
        // The only line of sheet 11 is not hidden, so the register must leave this sheet out
        // altogether.
        line(11, 200, 1, 0, "1", "150", "0");
        doc(12, "2024-05-11", 0, 2, "2024/0000043");
        // No source warehouse, so the value is the net 70.
        line(12, 200, 0, 1, "1", "0", "70");
        doc(13, "2024-05-12", 2, 0, "2024/0000044");
        // Leaves warehouse 2 at an average cost of 80, so its value is 1 x 80 and the net 0 plays
        // no part.
        line(13, 200, 2, 1, "1", "80", "0");
    }
    // Writes the document head and the partner texts that the printed sheet shows. The document
    // number is made from the key, so 10 becomes "ML10". It has to run before line() for the same
    // key.
    void doc(int kod, const char* datum, int forras, int cel, const char* rmb)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, fiz_hatarido, "
                            "datum, partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, cel_raktar_kod, "
                            "raktar_mozgas_bizonylat, megjegyzes, c_userid) VALUES ($1, 25, 'ML' || $1, $2::date, $2::date, "
                            "$2::date, $2::date, 400, 3, 'HUF', $3, $4, $5, 'Sürgős', 'teszt')"),
             {kod, QString::fromLatin1(datum), forras, cel, QString::fromLatin1(rmb)});
        exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev, partner_iszam, partner_telepules, partner_cim) "
                            "VALUES ($1, 'Tömlő Bt', '1111', 'Budapest', 'Fő u. 1')"),
             {kod});
    }
    // Adds one line to a head that doc() has already written: the insert selects from that head,
    // so an unknown fej would add no row. Quantities and amounts travel as text and are cast to
    // numeric, which keeps them exact. A forras of 0 means no source warehouse, and rejtett 1
    // keeps the line off the main document.
    void line(int fej, int tetel, int forras, int rejtett, const char* menny, const char* atlagar, const char* netto,
              int tipus = 1)
    {
        const platform::db::Result r = conn().exec(
            QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, cel_raktar_kod, "
                           "afakulcs, fobizonylaton_nem_jelenik_meg, tetel_tipus, netto_osszeg_huf, netto_arbevetel, "
                           "brutto_arbevetel, megjegyzes) "
                           "SELECT $1, $2, 1, $3::numeric, $4, 0, 1, $5, $6, $7::numeric, $7::numeric, $7::numeric, 'M' "
                           "FROM raktar_mozgas_fej WHERE kod = $1 RETURNING kod"),
            {fej, tetel, QString::fromLatin1(menny), forras, rejtett, tipus, QString::fromLatin1(netto)});
        const int kod = int(r.asInteger(0, 0));
        // The average cost is written by its own statement on the returned key, so the row ends up
        // with the value the test gave.
        exec(QStringLiteral("UPDATE raktar_mozgas SET forras_raktar_atlagar = $2::numeric WHERE kod = $1"),
             {kod, QString::fromLatin1(atlagar)});
        // The sheet prints the full name followed by the line's remark "M", which is why the
        // printing case looks for "Hüvely DN10M".
        exec(QStringLiteral("INSERT INTO bizonylatszoveg (sor_kod, nev, mee, nev_teljes) VALUES ($1, $2, 'db', $3)"),
             {kod, tetel == 201 ? QStringLiteral("Préselés") : QStringLiteral("Hüvely"),
              tetel == 201 ? QStringLiteral("Préselés 1/2\"") : QStringLiteral("Hüvely DN10")});
    }
    // Turns the list into texts such as "2024/0000042=2300.00", so that order, content and value
    // are compared at once. It walks the query to its end, so a caller that needs a certain row
    // must locate it afterwards.
    static QStringList lista(Munkalapok& m)
    {
        QStringList out;
        auto& q = m.raktar_mozgas_fej_ZReadOnlyQuery;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("raktar_mozgas_bizonylat")).asString() + u'='
                       + q.fieldByName(QStringLiteral("atlagar")).asDecimal().toString(2);
        return out;
    }
    // May 2024 covers every seeded sheet. This only sets the filter; the list changes when the
    // caller loads it.
    void mayTol(Munkalapok& m)
    {
        m.Szuro.datum1 = QDate(2024, 5, 1);
        m.Szuro.datum2 = QDate(2024, 5, 31);
    }
};

TEST_F(MunkalapTest, ListsHiddenLinesValuedBySourceAndTurnsTheOrder)
{
    Munkalapok m(dm());
    m.FormShow();
    mayTol(m);
    m.Frissit();
    // Rising by number without any sorting asked for. Sheet 2024/0000041 is missing because it has
    // no hidden line.
    EXPECT_EQ(lista(m), (QStringList{QStringLiteral("2024/0000042=2300.00"), QStringLiteral("2024/0000043=70.00"),
                                     QStringLiteral("2024/0000044=80.00")}));
    // lista() has left the cursor past the last row, and the lines checked below belong to the
    // current head.
    ASSERT_TRUE(m.raktar_mozgas_fej_ZReadOnlyQuery.locate(QStringLiteral("kod"), 10));
    EXPECT_TRUE(m.fobizonylatNezheto());
    // The lines: every stock line, and the service line shown on the main document.
    EXPECT_EQ(m.raktar_mozgas_ZReadOnlyQuery.recordCount(), 4);
    EXPECT_EQ(m.raktar_mozgas_ZReadOnlyQuery.fieldByName(QStringLiteral("forras_raktar")).asString(), QStringLiteral("Központi"));
    // The list already stands in rising order by this column, so the first call turns it to
    // falling and the second turns it back.
    ASSERT_TRUE(m.Rendezes(QStringLiteral("raktar_mozgas_bizonylat")));
    EXPECT_EQ(lista(m).first(), QStringLiteral("2024/0000044=80.00"));
    ASSERT_TRUE(m.Rendezes(QStringLiteral("raktar_mozgas_bizonylat")));
    EXPECT_EQ(lista(m).first(), QStringLiteral("2024/0000042=2300.00"));
    // A column that cannot be sorted by is refused with false.
    EXPECT_FALSE(m.Rendezes(QStringLiteral("bizonylat_fajta_nev")));
}

TEST_F(MunkalapTest, TypedNumberSearchesItsWholeYear)
{
    Munkalapok m(dm());
    m.FormShow();
    EXPECT_TRUE(lista(m).isEmpty()); // today only
    // No dates are given: the year and the typed number are enough. Frissit looks for
    // "2024/0000042" and writes the first and last day of 2024 back into Szuro, where the old
    // range of today had been.
    m.Szuro.ev = 2024;
    m.Szuro.raktarSzam = QStringLiteral("42");
    m.Frissit();
    EXPECT_EQ(lista(m), QStringList{QStringLiteral("2024/0000042=2300.00")});
    EXPECT_EQ(m.Szuro.datum1, QDate(2024, 1, 1));
    EXPECT_EQ(m.Szuro.datum2, QDate(2024, 12, 31));
    // A quote in the number is a value, not statement text.
    m.Szuro.raktarSzam = QStringLiteral("4') or ('1'='1");
    m.Frissit();
    EXPECT_TRUE(lista(m).isEmpty());
}

TEST_F(MunkalapTest, BoundWarehouseSeesWhatLeavesAndEntersIt)
{
    // The binding is a setting of the signed-in user and is written before the register is
    // created, so that the register starts with it.
    exec("UPDATE _setup SET kizarolagos_raktar = 1, kizarolagos_raktar_kod = 2 WHERE userid = $1", {IniFunct::MainTable.UserId});
    Munkalapok m(dm());
    m.FormShow();
    EXPECT_FALSE(m.valasztas().forrasRaktarValaszthato());
    EXPECT_FALSE(m.valasztas().celRaktarValaszthato());
    mayTol(m);
    m.Frissit();
    // Sheet 43 goes into warehouse 2 and sheet 44 comes out of it, so both sides count. Sheet 42
    // leaves warehouse 1 and drops out.
    EXPECT_EQ(lista(m), (QStringList{QStringLiteral("2024/0000043=70.00"), QStringLiteral("2024/0000044=80.00")}));
    // A movement type keeps the bound warehouse on a side and the pickers shut.
    m.valasztas().MozgasnemValasztas(3);
    // Which side holds the warehouse is left open; what matters is that choosing a movement type
    // does not clear it from both.
    EXPECT_TRUE(m.Szuro.SzuroForrasRaktar == 2 || m.Szuro.SzuroCelRaktar == 2);
    EXPECT_FALSE(m.valasztas().forrasRaktarValaszthato());
    // Sheet 42 has movement type 3 too, so it would come back here if the choice had loosened the
    // binding.
    m.Frissit();
    EXPECT_FALSE(lista(m).contains(QStringLiteral("2024/0000042=2300.00")));
}

TEST_F(MunkalapTest, ListReportGroupsByMovementTypeWithTheFilterLine)
{
    Munkalapok m(dm());
    m.FormShow();
    mayTol(m);
    // All the seeded sheets belong to partner 400, so this adds the partner to the filter line
    // without changing the total.
    m.Szuro.SzuroPartner = 400;
    m.ListaMegnyit();
    // The copy number is given by hand because the test calls layout() itself.
    m.report().currentCopy = 1;
    const platform::report::Document d = m.report().layout();
    ASSERT_EQ(d.pageCount(), 1);
    const QString szoveg = d.pages[0].textLines().join(u'\n');
    EXPECT_TRUE(szoveg.contains(QStringLiteral("Munkalapok"))) << qPrintable(szoveg);
    EXPECT_TRUE(szoveg.contains(QStringLiteral("Készlet könyvelés dátuma: 2024.05.01. - 2024.05.31."))) << qPrintable(szoveg);
    EXPECT_TRUE(szoveg.contains(QStringLiteral("Partner: Tömlő Bt"))) << qPrintable(szoveg);
    EXPECT_TRUE(szoveg.contains(QStringLiteral("Teljes összeg:"))) << qPrintable(szoveg);
    // The grand total of 2300 + 70 + 80, whatever the digit grouping.
    EXPECT_TRUE(szoveg.contains(QRegularExpression(QStringLiteral("2\\D?450\\D00")))) << qPrintable(szoveg);
}

// Uses the sheets of MunkalapTest again, so the printed texts can be traced back to its doc() and
// line() calls.
class MunkalapNyomtatasTest : public MunkalapTest {
protected:
    // Lays out one sheet and returns the lines of its first page. ASSERT cannot be used in a
    // function that returns a value, so a wrong page count is only recorded, and a document
    // without pages gives an empty list; the caller must check for that before reading the first
    // line.
    static QStringList sorok(TQuickRep_EGYEDI_56_QR_Munkalap& r, int kod)
    {
        r.BizonylatKod = kod;
        const platform::report::Document d = r.Kep();
        EXPECT_EQ(d.pageCount(), 1);
        return d.pages.empty() ? QStringList() : d.pages[0].textLines();
    }
};

TEST_F(MunkalapNyomtatasTest, SheetWithPartsAndOrderedProduct)
{
    TQuickRep_EGYEDI_56_QR_Munkalap r(dm());
    const QStringList s = sorok(r, 10);
    const QString t = s.join(u'\n');
    // Guards s[0] below.
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s[0].startsWith(QStringLiteral("MUNKALAP 2024/0000042 Mirtano és Társa Kft."))) << qPrintable(t);
    // The texts come from different places: name and address from the head's partner texts, "ML10"
    // from the document number, "Sürgős" from the head's remark, and the rest are fixed texts of
    // the form.
    for (const char* v : {"Ügyfél neve: Tömlő Bt", "Ügyfél címe: 1111 Budapest, Fő u. 1", "Préselés 1/2\"M ",
                          "Hüvely DN10M ", "DORVAKE főkatalógus", "Számla száma: ML10", "Megjegyzések: Sürgős",
                          "A terméket megfelelő állapotban átvettem:", "tőmítő kúp szögének és irányának ellenőrzése.)"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(v))) << v << "\n" << qPrintable(t);
    // Three parts in the list, the ordered product once above it.
    EXPECT_EQ(t.count(QStringLiteral("Hüvely DN10")), 3) << qPrintable(t);
    EXPECT_EQ(t.count(QStringLiteral("Préselés 1/2")), 1) << qPrintable(t);
    TZReadOnlyQuery& q = r.Raktar_mozgasZReadOnlyQuery();
    // Puts the cursor on a row before a field is read, wherever the layout left it.
    q.first();
    EXPECT_EQ(q.fieldByName(QStringLiteral("kedvezmeny_szazalek")).asDecimal(), Decimal(0));
}

TEST_F(MunkalapNyomtatasTest, WithoutPartsServiceOrLetterheadTitleOnTop)
{
    // A head without a single line: neither parts nor a service line for the sheet to print.
    doc(14, "2024-05-13", 1, 0, "2024/0000045");
    TQuickRep_EGYEDI_56_QR_Munkalap r(dm());
    r.BizonylatKod = 14;
    const platform::report::Document d = r.Kep();
    ASSERT_EQ(d.pageCount(), 1);
    const platform::report::PageItem* cim = d.pages[0].findControl(QStringLiteral("QRLabel_MUNKALAP"));
    ASSERT_NE(cim, nullptr);
    // Without a letterhead the title stands 2 below the top margin; the letterhead case adds the
    // picture's height to this same 2.
    EXPECT_NEAR(cim->rect.top(), r.report().margins.top + 2, 0.01);
    EXPECT_EQ(d.pages[0].textLines().first(), QStringLiteral("MUNKALAP 2024/0000045 Mirtano és Társa Kft."));
    // With no parts the detail band must not print even one empty row.
    EXPECT_EQ(d.pages[0].itemsOfBand(QStringLiteral("DetailBand1")).size(), 0u);
    EXPECT_TRUE(r.Raktar_mozgasZReadOnlyQuery_szolg().isEmpty());
    // Either way of showing nothing is accepted: the control left off the page, or there with no
    // text.
    const platform::report::PageItem* termek = d.pages[0].findControl(QStringLiteral("QRDBText_szolg_Masodik_sor"));
    EXPECT_TRUE(termek == nullptr || termek->text.isEmpty());
}

TEST_F(MunkalapNyomtatasTest, LetterheadFromTheSettingsPushesTheTitleDown)
{
    // The picture is drawn and packed as JPEG in memory, so the test needs no image file. Its size
    // in pixels is not what moves the title; the heights stored with the settings are.
    QImage img(400, 60, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG");
    // One picture serves both ends of the page, with a height of 30 for the head and 12 for the
    // foot.
    exec("UPDATE _setup_main SET level_fejresz_tipus = 2, szamla_level_fejresz = 1, level_fejresz_grafika = $1, "
         "level_fejresz_grafika_magassag = 30, level_labresz_tipus = 2, szamla_level_labresz = 1, level_labresz_grafika = $1, "
         "level_labresz_grafika_magassag = 12",
         {jpeg});
    TQuickRep_EGYEDI_56_QR_Munkalap r(dm());
    r.BizonylatKod = 10;
    const platform::report::Document d = r.Kep();
    // At least one page, not exactly one: the letterhead and the footer take room from the sheet,
    // and only the first page is examined.
    ASSERT_GE(d.pageCount(), 1);
    const platform::report::PageItem* cim = d.pages[0].findControl(QStringLiteral("QRLabel_MUNKALAP"));
    ASSERT_NE(cim, nullptr);
    // 30 for the letterhead and the usual 2 make 32.
    EXPECT_NEAR(cim->rect.top(), r.report().margins.top + 32, 0.01);
    EXPECT_NEAR(r.report().band(QStringLiteral("PageHeaderBand1"))->height, 37.8, 0.01);
    // Measured from the label itself, so the check holds whatever height the owner's text takes;
    // the band keeps 13 more than the label.
    EXPECT_NEAR(r.report().band(QStringLiteral("ChildBand_tulajdonos"))->height,
                r.report().control(QStringLiteral("QRLabel_tulajdonos"))->geometry.height() + 13, 0.01);
    EXPECT_NE(d.pages[0].findControl(QStringLiteral("QRImage_Felado")), nullptr);
    EXPECT_NE(d.pages[0].findControl(QStringLiteral("QRImage_labresz")), nullptr);
}

} // namespace
