// User-defined printed forms: the register's rules, the typed variables, the
// pages of a print and the event it files.

#include <thread>

#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <gtest/gtest.h>

#include "data/esemeny_naplo.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/mem_table.h"
#include "platform/rtf/rtf.h"
#include "printing/forms/nyomtatvany_torzs.h"
#include "printing/forms/rich_preview.h"
#include "printing/forms/vhl_valtozok.h"
#include "support/db_params.h"
#include "support/firm_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"
#include "data/print_support.h"

namespace {

using namespace printing::forms;

// Wraps a text in a small one-paragraph RTF document. The text goes in unescaped, so a brace or
// backslash in it would be read as RTF; a plain tilde has no such meaning, which lets placeholders
// pass through as written.
QByteArray rtf(const char* szoveg)
{
    return QByteArray(R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 )") + szoveg + "\\par}";
}

// The tests work on the database that SetUpTestSuite opens, so rows left by one would reach the
// next; SetUp clears what the tests count or number. The static helpers insert rows directly,
// without going through the classes under test.
class PrintFormsTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        // Partner 504 is the one whose name and town the merge tests expect to read back. The
        // cutting-line setting starts at 0.
        openDatabase("print_forms", QStringLiteral(
            "INSERT INTO partner (kod, nev, hasznalatban, telepules) VALUES (504, 'Őrző Bt', 1, 'Győr');"
            "UPDATE _setup_main SET a5felezo = 0;"));
    }
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // Emptying the event log makes the first event of each test number 1, which the numbering
        // tests rely on.
        mainConnectionOf(dm()).execScript(QStringLiteral("DELETE FROM doc_fej; DELETE FROM esemeny_naplo"));
        // The variable values live in a memory table, which the DELETE above does not reach, so it
        // has to be reset separately.
        printSupportOf(dm()).Reset_RxMemoryData();
    }

    // Inserts a form header and returns its generated key. Every form gets the identifier T1,
    // which comes back later in the document title and in the event's doccode. fejlec = 1 makes
    // the form a letterhead; fejlecKapcs = 1 makes an ordinary form ask for one.
    static int form(const char* nev, int alap, int fejlec, int a5 = 0, int fejlecKapcs = 0)
    {
        return one(QStringLiteral("INSERT INTO doc_fej (nev, azonosito, alapertelmezett, fejlec, a5_meretu, "
                                  "fejlec_kapcsolodik) VALUES ($1, 'T1', $2, $3, $4, $5) RETURNING kod"),
                   {QString::fromUtf8(nev), alap, fejlec, a5, fejlecKapcs})
            .toInt();
    }
    // Inserts one page. Calling it again with the same form and page number adds a variant of that
    // page, told apart by the note in megj.
    static void page(int fej, int lap, const QByteArray& tartalom, const char* megj = "")
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO doc (fej_kod, lap, rtf, megjegyzes) VALUES ($1, $2, $3, $4)"),
                              {fej, lap, tartalom, QString::fromUtf8(megj)});
    }
    // Inserts one variable. id gives its place in the form; the numbers may have gaps, and the
    // tests use this to tell renumbering from swapping.
    static void var(int fej, int id, const char* nev, const char* tipus, const char* valtozo, const char* alap = "")
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO doc_var (fej_kod, var_id, var_nev, var_type, "
                                             "var_variablename, var_default) VALUES ($1, $2, $3, $4, $5, $6)"),
                              {fej, id, QString::fromUtf8(nev), QString::fromUtf8(tipus), QString::fromUtf8(valtozo),
                               QString::fromUtf8(alap)});
    }
};

// ---- the register ---------------------------------------------------------

TEST(PrintFormCodes, InternalCodesAreFoundAsPiecesOfTheList)
{
    // The match is by substring, not by whole code: 49 is found inside 497, and 7,4 is found
    // across the comma between two neighbouring codes. 4977 is longer than any piece, and dij
    // fails because case counts.
    struct Eset {
        const char* kod;
        bool belso;
    } esetek[] = {{"497", true}, {"49", true}, {"7,4", true}, {"DIJ", true}, {"DI", true},
                  {"", false},   {"500", false}, {"dij", false}, {"4977", false}};
    for (const auto& e : esetek) {
        EXPECT_EQ(BelsoNyomtatvany(QString::fromUtf8(e.kod)), e.belso) << e.kod;
        // A form's code can be changed exactly when it is not an internal one, so the two
        // functions must never agree.
        EXPECT_EQ(NyomtatvanyTorzs::KodModosithato(QString::fromUtf8(e.kod)), !e.belso) << e.kod;
    }
}

// Ordinary forms and letterheads each have a default of their own. Making B the default takes the
// mark from A, while the letterhead keeps its 1.
TEST_F(PrintFormsTest, SecondDefaultClearsTheFirstButNotALetterheads)
{
    const int a = form("A", 1, 0), l = form("Fejléc", 1, 1), b = form("B", 0, 0);
    NyomtatvanyTorzs(dm()).SetAlapertelmezett(b, true);
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(nev || '=' || alapertelmezett, ',' ORDER BY kod) FROM doc_fej")),
              QStringLiteral("A=0,Fejléc=1,B=1"));
    (void)a, (void)l;
    // The database keeps one default of a kind, whoever writes.
    EXPECT_THROW(mainConnectionOf(dm()).exec(QStringLiteral("UPDATE doc_fej SET alapertelmezett = 1 WHERE kod = $1"), {a}),
                 platform::db::DbError);
}

TEST_F(PrintFormsTest, NewFormTakesThePagesAndVariablesOfTheDefaultForm)
{
    NyomtatvanyTorzs t(dm());
    // No default: an empty new form.
    const int ures = t.UjAlapertelmezettbol();
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc WHERE fej_kod = $1"), {ures}), QStringLiteral("0"));
    // The columns are joined without separators, so névtelen1100 reads as the name névtelen, in
    // use 1, letterhead attached 1, is a letterhead 0, default 0.
    EXPECT_EQ(one(QStringLiteral("SELECT nev || hasznalatban || fejlec_kapcsolodik || fejlec || alapertelmezett "
                                 "FROM doc_fej WHERE kod = $1"),
                  {ures}),
              QStringLiteral("névtelen1100"));

    // A default ordinary form and a default letterhead: only the former is copied.
    const int alap = form("Alap", 1, 0), fejlec = form("Fejléc", 1, 1);
    page(alap, 1, rtf("egy"), "első"), page(alap, 2, rtf("kettő"));
    page(fejlec, 1, rtf("fejléc"));
    var(alap, 3, "Összeg", "VALÓS SZÁM", "osszeg", "12"), var(alap, 5, "Dátum", "DÁTUM", "datum");
    // The empty form made above is not a default, so it cannot be taken as the source here.
    const int uj = t.UjAlapertelmezettbol();
    // The page numbers are copied but the notes are not. The notes must be empty strings rather
    // than NULL: a NULL would make the whole joined value NULL, and string_agg would skip that
    // page.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(lap || ':' || megjegyzes, ',' ORDER BY lap) FROM doc WHERE fej_kod = $1"),
                  {uj}),
              QStringLiteral("1:,2:"));
    // Variables keep their numbers 3 and 5, gap included, along with their names and defaults.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(var_id || var_variablename || var_default, ',' ORDER BY var_id) "
                                 "FROM doc_var WHERE fej_kod = $1"),
                  {uj}),
              QStringLiteral("3osszeg12,5datum"));
}

TEST_F(PrintFormsTest, NewPageNumberFollowsTheLargest)
{
    const int f = form("F", 0, 0);
    NyomtatvanyTorzs t(dm());
    EXPECT_EQ(t.KovetkezoLap(f), 1);
    // Page 2 has two variants, so there are three rows but the largest number is 2. Counting rows
    // would give 4; the next page has to be 3.
    page(f, 1, rtf("a")), page(f, 2, rtf("b")), page(f, 2, rtf("c"));
    EXPECT_EQ(t.KovetkezoLap(f), 3);
    const int kod = t.UjLap(f);
    EXPECT_EQ(one(QStringLiteral("SELECT lap FROM doc WHERE kod = $1"), {kod}), QStringLiteral("3"));
    // Variables are numbered apart from pages: the form has pages by now, but its first variable
    // still gets 1.
    EXPECT_EQ(t.KovetkezoValtozo(f), 1);
}

TEST_F(PrintFormsTest, VariablesSwapPlacesWithTheirNeighbour)
{
    const int f = form("F", 0, 0);
    var(f, 1, "A", "SZÖVEG", "a"), var(f, 4, "B", "SZÖVEG", "b"), var(f, 7, "C", "SZÖVEG", "c");
    // Looks a variable up by its name, since var_id is the very thing the moves change.
    const auto kod = [&](const char* v) {
        return one(QStringLiteral("SELECT kod FROM doc_var WHERE var_variablename = $1"), {QString::fromLatin1(v)}).toInt();
    };
    const auto sorrend = [&] {
        return one(QStringLiteral("SELECT string_agg(var_variablename || var_id, ',' ORDER BY var_id) FROM doc_var "
                                  "WHERE fej_kod = $1"),
                   {f});
    };
    NyomtatvanyTorzs t(dm());
    // true moves a variable towards the smaller numbers, false towards the larger. The first has
    // no neighbour above and the last none below, so both calls return false and leave the order
    // alone.
    EXPECT_FALSE(t.ValtozoMozgat(kod("a"), true));
    EXPECT_FALSE(t.ValtozoMozgat(kod("c"), false));
    EXPECT_EQ(sorrend(), QStringLiteral("a1,b4,c7"));
    // The two neighbours exchange their numbers: c takes 4 and b takes 7. The set 1, 4, 7 stays as
    // it was, with nothing renumbered.
    EXPECT_TRUE(t.ValtozoMozgat(kod("c"), true));
    EXPECT_EQ(sorrend(), QStringLiteral("a1,c4,b7"));
    EXPECT_TRUE(t.ValtozoMozgat(kod("a"), false));
    EXPECT_EQ(sorrend(), QStringLiteral("c1,a4,b7"));
    // The next number is the largest plus one, 7 + 1, and does not fill the gaps.
    EXPECT_EQ(t.KovetkezoValtozo(f), 8);
}

// ---- the variables ----------------------------------------------------------

TEST(PrintFormVariables, EachTypeHasItsRow)
{
    // The widths hold for a caption width of 150, the value passed below. The lower-case új sor
    // shows that type names match whatever their case, and KÉP that an unknown name gives Nincs
    // and a row of no size.
    struct Eset {
        const char* tipus;
        VhlTipus t;
        int szelesseg, magassag;
    } esetek[] = {
        {"SZÖVEG", VhlTipus::Szoveg, 768, 23},        {"R.SZÖVEG", VhlTipus::RovidSzoveg, 270, 23},
        {"VALÓS SZÁM", VhlTipus::ValosSzam, 270, 23}, {"EGÉSZ SZÁM", VhlTipus::EgeszSzam, 270, 23},
        {"DÁTUM", VhlTipus::Datum, 270, 23},          {"LAP", VhlTipus::Lap, 768, 100},
        {"új sor", VhlTipus::UjSor, 768, 1},          {"KÉP", VhlTipus::Nincs, 0, 0},
    };
    for (const auto& e : esetek) {
        EXPECT_EQ(Tipus(QString::fromUtf8(e.tipus)), e.t) << e.tipus;
        EXPECT_EQ(SorSzelesseg(e.t, 150), e.szelesseg) << e.tipus;
        EXPECT_EQ(SorMagassag(e.t), e.magassag) << e.tipus;
    }
}

TEST(PrintFormVariables, ValuesAreStoredInTheirPrintedForm)
{
    // The number is set from the right into twelve digit places grouped by three. The five digits
    // of 24680 leave seven places, which are filled with underscores.
    EXPECT_EQ(SzamErtek(QStringLiteral("24680")), QStringLiteral("___ ___ _24 680"));
    EXPECT_EQ(DatumErtek(QDate(2026, 3, 5)), QStringLiteral("2026.03.05."));
    EXPECT_EQ(KezdoSzam(QStringLiteral("12,5"), false), QStringLiteral("12,50"));
    // A default that cannot be read as a number falls back to zero, in the same two-decimal form.
    EXPECT_EQ(KezdoSzam(QStringLiteral("sok"), false), QStringLiteral("0,00"));
    EXPECT_EQ(KezdoSzam(QStringLiteral("7"), true), QStringLiteral("7"));
    // With true the default has to be a whole number. 7,5 is not rounded or cut to 7 but treated
    // as unreadable, giving 0.
    EXPECT_EQ(KezdoSzam(QStringLiteral("7,5"), true), QStringLiteral("0"));
    // The current day is handed in, so the result does not depend on the clock. It is used when
    // the variable has no default of its own.
    const QDate ma(2026, 12, 14);
    EXPECT_EQ(KezdoDatum(QString(), ma), ma);
    EXPECT_EQ(KezdoDatum(QStringLiteral("2025.01.31."), ma), QDate(2025, 1, 31));
}

TEST(PrintFormVariables, CaptionWidthIsTheWidestAtLeastAHundred)
{
    const QFont betu(QStringLiteral("Liberation Sans"), 9);
    const QFontMetrics fm(betu);
    VhlValtozo rovid, hosszu;
    rovid.var_nev = QStringLiteral("Név");
    EXPECT_EQ(CimkeSzelesseg({rovid}, betu), 100);
    // Grow a caption to just under and over the limit.
    QString s;
    // Stops when one more letter would pass the limit, so s is the longest run that still fits.
    // Measuring with the font used in the call keeps the test independent of the font the machine
    // really supplies.
    while (fm.horizontalAdvance(s + u'i') <= CimkeMaxSzelesseg)
        s += u'i';
    hosszu.var_nev = s;
    const int w = CimkeSzelesseg({rovid, hosszu}, betu);
    EXPECT_LE(w, CimkeMaxSzelesseg);
    hosszu.var_nev = s + QStringLiteral("iiii");
    // The result is not cut at the limit: a caption that is too wide is reported with its real
    // width, so the excess can be noticed.
    EXPECT_GT(CimkeSzelesseg({rovid, hosszu}, betu), CimkeMaxSzelesseg);
}

TEST_F(PrintFormsTest, EarlierVariableOfOneNameWins)
{
    const int f = form("F", 0, 0);
    // nev and Nev differ only in case and are stored under one upper-case name, so they collide;
    // the variable with the smaller number keeps its value.
    var(f, 1, "Első", "SZÖVEG", "nev"), var(f, 2, "Sor", "ÚJ SOR", "sor"), var(f, 3, "Második", "R.SZÖVEG", "Nev"),
        var(f, 4, "Szám", "EGÉSZ SZÁM", "szam");
    const QList<VhlValtozo> v = Valtozok(dm(), f);
    ASSERT_EQ(v.size(), 4);
    // Values are paired with variables by position. The line break holds no value but still needs
    // an empty entry, or the later values would shift by one.
    Rogzites(dm(), v, {QStringLiteral("első"), QString(), QStringLiteral("második"), SzamErtek(QStringLiteral("24680"))});
    auto& t = printSupportOf(dm()).RxMemoryData();
    QStringList sorok;
    for (t.first(); !t.eof(); t.next())
        sorok << t.fieldByName(QStringLiteral("mezonev")).asString() + u'=' + t.fieldByName(QStringLiteral("mezoertek")).asString()
                     + u'|' + t.fieldByName(QStringLiteral("leiras")).asString();
    // Sorting makes the comparison independent of the order in which the memory table returns its
    // rows.
    sorok.sort();
    EXPECT_EQ(sorok, QStringList({QStringLiteral("NEV=első|Első"), QStringLiteral("SZAM=___ ___ _24 680|Szám")}));

    // A form without variables stores nothing and the print goes on.
    printSupportOf(dm()).Reset_RxMemoryData();
    Rogzites(dm(), Valtozok(dm(), form("Üres", 0, 0)), {});
    EXPECT_EQ(printSupportOf(dm()).RxMemoryData().recordCount(), 0);
}

// ---- the pages of a print -----------------------------------------------------

TEST_F(PrintFormsTest, PagesAreMergedFromTheChosenVariant)
{
    const int f = form("Levél", 0, 0);
    // Covers a plain placeholder, one in lower case with spaces around its point, and one naming
    // an unknown field, which is printed as a visible error instead of stopping the merge.
    page(f, 1, rtf("Tisztelt ~P.NEV~ (~partner . telepules~)! ~NINCS.ILYEN~"));
    page(f, 2, rtf("A"), "egyik"), page(f, 2, rtf("B"), ""), page(f, 2, rtf("C"), "harmadik");
    RichPreview r(dm());
    r.PartnerKod = 504;
    r.DocFejKod = f;
    QStringList kerdezett;
    int valasz = 2;
    // The chooser gets the page number and the labels of the variants and answers with a
    // zero-based index, so 2 picks the third, C.
    r.VariansValaszto = [&](int lap, const QStringList& v) {
        kerdezett << QString::number(lap) + u':' + v.join(u',');
        return valasz;
    };
    r.LoadDocument();
    // Page 1 has a single version, so the only question is about page 2.
    ASSERT_EQ(kerdezett.size(), 1);
    // Only the ends of the list are checked, because the second variant has no note and its label
    // is left open here.
    EXPECT_TRUE(kerdezett.first().startsWith(QStringLiteral("2:egyik,"))) << kerdezett.first().toStdString();
    EXPECT_TRUE(kerdezett.first().endsWith(QStringLiteral(",harmadik")));
    EXPECT_EQ(r.Oldal(1).toPlainText().trimmed(),
              QStringLiteral("Tisztelt Őrző Bt (Győr)! {HIBÁS MEZŐ - NINCS.ILYEN}"));
    EXPECT_EQ(r.Oldal(2).toPlainText().trimmed(), QStringLiteral("C"));
    EXPECT_TRUE(r.UresOldal(3));
    EXPECT_EQ(r.Dokumentum(), QStringLiteral("T1. sz. nyomtatvány"));

    valasz = -1; // cancelled: the first variant
    // Loading again on the same object asks again and replaces the pages from the first load.
    r.LoadDocument();
    EXPECT_EQ(r.Oldal(2).toPlainText().trimmed(), QStringLiteral("A"));
    // Page 3 is empty and is left out of the pages to print.
    EXPECT_EQ(r.NyomtatasiOldalak().size(), 2u);
    EXPECT_EQ(r.NyomtatasiOldalak().front()->begin().blockFormat().leftMargin(), 40);
}

// Writer splits a placeholder whose pieces are formatted apart into runs of
// their own ("~P." plain, "NEV~" bold; "~", bold "DATUM", "~"; bold "~P.",
// "TELEPULES~"). The page below is one Writer saved so. The placeholder is
// still found whole, and its value takes the opening "~"'s format.
TEST_F(PrintFormsTest, APlaceholderHalfInBoldIsMergedWhole)
{
    QFile file(QStringLiteral(PRINT_FORMS_PAGES_DIR "/half_bold_placeholders.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const int f = form("Levél", 0, 0);
    page(f, 1, file.readAll());
    var(f, 1, "Dátum", "SZÖVEG", "datum");
    // The value has to be stored before LoadDocument, which fills ~DATUM~ from the memory table
    // while merging.
    Rogzites(dm(), Valtozok(dm(), f), {QStringLiteral("2026.03.05.")});
    RichPreview r(dm());
    r.PartnerKod = 504;
    r.DocFejKod = f;
    r.LoadDocument();
    const QTextDocument& d = r.Oldal(1);
    const QString text = d.toPlainText().trimmed();
    ASSERT_EQ(text, QStringLiteral("Tisztelt Őrző Bt úr, 2026.03.05. napon, Győr városban."));
    // The weight of each character: only the town is bold, as only its
    // placeholder opened in bold.
    QString bold;
    // Builds a string with one mark for each character, B for bold and - for the rest, so it can
    // be laid beside the text. Block ends add no mark, which is fine as the text is a single
    // paragraph.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            bold += QString(fr.text().size(), fr.charFormat().fontWeight() >= QFont::Bold ? u'B' : u'-');
        }
    const qsizetype varos = text.indexOf(QStringLiteral("Győr"));
    // The expected string has dashes up to the town, four B for the four letters of Győr, and
    // dashes for the remainder.
    EXPECT_EQ(bold.trimmed(), QString(varos, u'-') + QStringLiteral("BBBB") + QString(text.size() - varos - 4, u'-'))
        << text.toStdString();
}

TEST_F(PrintFormsTest, LetterheadGoesOnPageOneOnlyWhenAsked)
{
    // A letterhead that is not the default and has no pages; it is created first so that taking
    // simply the first letterhead would fail the test.
    form("Régi fejléc", 0, 1);
    const int fl = form("Fejléc", 1, 1);
    page(fl, 1, rtf("LUMARO KFT ~P.NEV~"));
    for (int kapcs : {1, 0}) {
        const int f = form("Levél", 0, 0, 0, kapcs);
        page(f, 1, rtf("első"));
        page(f, 2, rtf("második"));
        RichPreview r(dm());
        r.PartnerKod = 504;
        r.DocFejKod = f;
        r.LoadDocument();
        // The letterhead's own placeholder is merged with the partner of the print, and it stands
        // before the form's text. With kapcs 0 it must not appear at all.
        EXPECT_EQ(r.Oldal(1).toPlainText().startsWith(QStringLiteral("LUMARO KFT Őrző Bt")), kapcs == 1);
        EXPECT_FALSE(r.Oldal(2).toPlainText().contains(QStringLiteral("LUMARO")));
    }
}

TEST_F(PrintFormsTest, A5FormIsPrintedTwiceWithTheCutLineWhenSet)
{
    const int f = form("Utalvány", 0, 0, 1);
    // The word occurs once on the stored page, so finding it twice below means the page was
    // printed in two copies.
    page(f, 1, rtf("Utalvanyszelveny"));
    EXPECT_EQ(A5Vagovonal().size(), 153);
    for (int felezo : {0, 1}) {
        // The setting is written before the preview is made, so each round loads the form under
        // its own value. The two copies are expected either way; only the line between them
        // depends on it.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup_main SET a5felezo = %1").arg(felezo));
        RichPreview r(dm());
        r.DocFejKod = f;
        r.LoadDocument();
        const QString t = r.Oldal(1).toPlainText();
        EXPECT_EQ(t.count(QStringLiteral("Utalvanyszelveny")), 2) << t.toStdString();
        EXPECT_EQ(t.contains(A5Vagovonal()), felezo == 1);
    }
}

TEST_F(PrintFormsTest, EveryPrintFilesOneEventWithItsPages)
{
    const int f = form("Levél", 0, 0);
    // The gap at page 2 is deliberate: the event keeps each page in the column of its own number,
    // so the second column must stay empty and the third must hold harom.
    page(f, 1, rtf("egy")), page(f, 3, rtf("harom"));
    RichPreview r(dm());
    r.PartnerKod = 504;
    r.DocFejKod = f;
    r.EsemenyDatum = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    // 120 characters, more than the event keeps; the length read back below is 100.
    r.Megjegyzes = QString(120, u'x');
    r.Leiras = QStringLiteral("Összeg: ___ ___ _24 680");
    r.LoadDocument();
    // With filing switched off the call returns 0 and writes nothing, which is why the event filed
    // next still gets number 1.
    r.EsemenyRogzites = false;
    EXPECT_EQ(r.EsemenyIras(), 0);
    r.EsemenyRogzites = true;
    const int kod = r.EsemenyIras();
    ASSERT_NE(kod, 0);
    // Read between the bars: number 1, the date without its time, the note cut to 100, the
    // description, the form's identifier, page 1 present as RTF, page 2 NULL, page 3 of type RTF.
    EXPECT_EQ(one(QStringLiteral("SELECT naploszam || '|' || datum || '|' || length(megjegyzes) || '|' || leiras || '|' || "
                                 "doccode || '|' || (kapcsolt_dokumentum1 IS NOT NULL) || kapcsolt_dokumentum1_tipusa || "
                                 "'|' || (kapcsolt_dokumentum2 IS NULL) || '|' || kapcsolt_dokumentum3_tipusa "
                                 "FROM esemeny_naplo WHERE kod = $1"),
                  {kod}),
              QStringLiteral("1|2026-03-05|100|Összeg: ___ ___ _24 680|T1|trueRTF|true|RTF"));
    QTextDocument vissza;
    ASSERT_TRUE(platform::rtf::readRtf(
        mainConnectionOf(dm()).exec(QStringLiteral("SELECT kapcsolt_dokumentum3 FROM esemeny_naplo WHERE kod = $1"), {kod})
            .asBytes(0, 0),
        vissza));
    EXPECT_EQ(vissza.toPlainText().trimmed(), QStringLiteral("harom"));
    // The same preview may be filed again: each call adds an event of its own, here with number 2.
    EXPECT_NE(r.EsemenyIras(), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT max(naploszam) FROM esemeny_naplo WHERE partner_kod = 504")), QStringLiteral("2"));

    // A failing insert (here: the table is gone) is logged, shown and gives 0.
    m_boxes.expectLog(QStringLiteral("A nyomtatás eseményét nem sikerült rögzíteni"));
    // Both expectations have to be set up before the failing call, since the log entry and the
    // message box come during it.
    m_boxes.expect(QStringLiteral("A nyomtatás eseményét nem sikerült rögzíteni"), platform::ui::DialogButton::Ok,
                   platform::ui::ScriptedDialogService::Match::Contains);
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("ALTER TABLE esemeny_naplo RENAME TO esemeny_naplo_x"));
    EXPECT_EQ(r.EsemenyIras(), 0);
    // The name is put back because later tests use the same database and clear this table in
    // SetUp.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("ALTER TABLE esemeny_naplo_x RENAME TO esemeny_naplo"));
}

// Two workstations filing for one partner at once get consecutive numbers:
// the second waits for the first's numbering lock.
TEST_F(PrintFormsTest, TwoPrintsAtOnceGetConsecutiveNumbers)
{
    // A second connection to the same database plays the other workstation; locks and uncommitted
    // rows only matter between separate sessions.
    platform::db::Connection masik(QStringLiteral("masik"),
                                   testsupport::connectionParams(s_db->database().name()));
    masik.connect();
    masik.begin();
    // The lock is taken on the pair of the numbering key and the partner, and PostgreSQL holds it
    // until the transaction ends. It has to come before max is read, or both sides could work from
    // the same largest number.
    masik.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1::integer, $2::integer)"), {esemenynaplo::ZarKulcs, 504});
    // On an empty log max is NULL, which COALESCE turns into 0, so this row gets 1. Until the
    // commit the other connection cannot see it.
    masik.exec(QStringLiteral("INSERT INTO esemeny_naplo (partner_kod, naploszam) SELECT 504, COALESCE(max(naploszam), 0) + 1 "
                              "FROM esemeny_naplo WHERE partner_kod = 504"));
    int kod = 0;
    std::thread t([&] { kod = esemenynaplo::AddNew_Esemeny(mainConnectionOf(dm()), 504, QStringLiteral("Levél"), QString(), QDate(2026, 3, 5),
                                                                              QString(), QString(), 0); });
    // Gives the thread time to reach the lock. If it is slower than this, it finds the row already
    // committed and still gets 2, so a loaded machine does not make the test fail.
    QThread::msleep(300);
    masik.commit();
    // The thread writes kod and uses the main connection, so it must have finished before either
    // is touched here.
    t.join();
    ASSERT_NE(kod, 0);
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(naploszam::text, ',' ORDER BY naploszam) FROM esemeny_naplo "
                                 "WHERE partner_kod = 504")),
              QStringLiteral("1,2"));
}

} // namespace
