// The variable entry and the print controller on screen (offscreen), driven
// by real key and mouse events.

#include <QtTest/QTest>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QTextEdit>
#include <gtest/gtest.h>

#include "data/print_support.h"
#include "data/dm_connection.h"
#include "data/services.h"
#include "platform/db/mem_table.h"
#include "platform/report/painter.h"
#include "platform/rtf/rtf.h"
#include "printing/forms/window/rich_preview_form.h"
#include "printing/forms/window/vhl_form.h"
#include "printing/print_settings.h"
#include "support/firm_fixture.h"

namespace {

using namespace printing::forms;

// Keeps only the last job: both fields are overwritten on every print, not added up, so they tell
// nothing of earlier jobs. It returns true so that the caller takes the print as done.
class Felvevo : public printing::PrintOutput {
public:
    int oldalak = 0, peldanyok = 0;
    QStringList installedPrinters() const override { return {QStringLiteral("PDF")}; }
    bool print(const platform::report::Document& doc, const platform::report::PrintJob& job, QString*) override
    {
        oldalak = int(doc.pages.size());
        peldanyok = job.copies;
        return true;
    }
};

class PrintFormsWindowTest : public testsupport::FirmSuiteTest {
protected:
    static void SetUpTestSuite()
    {
        openDatabase("print_forms_window", QStringLiteral(
            "INSERT INTO partner (kod, nev, hasznalatban) VALUES (504, 'Őrző Bt', 1);"));
    }
    void SetUp() override
    {
        FirmSuiteTest::SetUp();
        // The database is opened once for the whole suite, so forms and events left by an earlier
        // test would still be there; the copy button test relies on event numbers that start at 1.
        mainConnectionOf(dm()).execScript(QStringLiteral("DELETE FROM doc_fej; DELETE FROM esemeny_naplo"));
        // The table in memory holds the typed values and is emptied too, because valtozo() takes
        // the first row with a given name and could find an old one.
        printSupportOf(dm()).Reset_RxMemoryData();
        // The new form's key ties everything together: var() hangs variables on it, and the tests
        // hand it to the windows.
        m_form = one(QStringLiteral("INSERT INTO doc_fej (nev, azonosito) VALUES ('Levél', 'L1') RETURNING kod")).toInt();
    }
    void var(int id, const QString& nev, const char* tipus, const char* valtozo, const char* alap = "")
    {
        mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO doc_var (fej_kod, var_id, var_nev, var_type, var_variablename, "
                                             "var_default) VALUES ($1, $2, $3, $4, $5, $6)"),
                              {m_form, id, nev, QString::fromUtf8(tipus), QString::fromUtf8(valtozo),
                               QString::fromUtf8(alap)});
    }
    // Walks the table to the first row of that name, matching case exactly, so tests must ask in
    // capitals: a variable defined as "osszeg" is found as "OSSZEG". The fallback text tells a
    // missing row from a stored empty value.
    QString valtozo(const char* nev)
    {
        auto& t = printSupportOf(dm()).RxMemoryData();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("mezonev")).asString() == QString::fromLatin1(nev))
                return t.fieldByName(QStringLiteral("mezoertek")).asString();
        return QStringLiteral("(nincs)");
    }
    int m_form = 0;
};

TEST_F(PrintFormsWindowTest, TypedValuesAreStoredByF10)
{
    var(1, QStringLiteral("Összeg"), "EGÉSZ SZÁM", "osszeg", "5");
    var(2, QStringLiteral("Sor"), "ÚJ SOR", "");
    var(3, QStringLiteral("Határidő"), "DÁTUM", "hatarido", "2026.04.01.");
    var(4, QStringLiteral("Tárgy"), "SZÖVEG", "targy", "Ajánlat");
    TVHLForm f(dm());
    f.NyomtatvanyKod = m_form;
    ASSERT_TRUE(f.Epit());
    f.show();
    ASSERT_EQ(f.Inputok().size(), 4);
    auto* osszeg = qobject_cast<QLineEdit*>(f.Inputok().at(0));
    ASSERT_NE(osszeg, nullptr);
    EXPECT_EQ(osszeg->text(), QStringLiteral("5"));
    // A line break gets no widget but keeps its place in the list, so the date is still at index 2
    // and the text at index 3.
    EXPECT_EQ(f.Inputok().at(1), nullptr);
    EXPECT_EQ(qobject_cast<QDateEdit*>(f.Inputok().at(2))->date(), QDate(2026, 4, 1));
    // Selecting first makes the typed digits replace the default 5 instead of being added to it.
    osszeg->selectAll();
    QTest::keyClicks(osszeg, QStringLiteral("24680"));
    // The key goes to the input, not to the window, so this also shows that the form reacts to F10
    // while a field has the focus.
    QTest::keyClick(osszeg, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // A whole number is stored in groups of three, filled up to twelve places with underscores:
    // 24680 has five digits, so seven underscores stand before it.
    EXPECT_EQ(valtozo("OSSZEG"), QStringLiteral("___ ___ _24 680"));
    EXPECT_EQ(valtozo("HATARIDO"), QStringLiteral("2026.04.01."));
    EXPECT_EQ(valtozo("TARGY"), QStringLiteral("Ajánlat"));
}

TEST_F(PrintFormsWindowTest, TooLongCaptionStopsTheEntry)
{
    var(1, QString(120, u'W'), "SZÖVEG", "hosszu");
    // The message must be announced before Epit() runs, since the box comes up during that call.
    m_boxes.expect(CimkeTulHosszu);
    TVHLForm f(dm());
    f.NyomtatvanyKod = m_form;
    EXPECT_FALSE(f.Epit());
    EXPECT_TRUE(f.Inputok().isEmpty());
}

TEST_F(PrintFormsWindowTest, CopyButtonFilesTheEventAndPrints)
{
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO doc (fej_kod, lap, rtf) VALUES ($1, 1, $2), ($1, 2, $3)"),
                          {m_form, QByteArray("{\\rtf1\\ansi Kedves ~P.NEV~!\\par}"), QByteArray("{\\rtf1\\ansi Ketto\\par}")});
    // The services keep only a pointer to this local object, so it is set back to null before the
    // test ends.
    Felvevo ki;
    app::services().printOutput = &ki;
    for (int gomb : {0, 3}) {
        TRichPreviewForm f(dm());
        // The partner, form and date are set before LoadDocument(), as the page checked below
        // already shows the partner's name in place of ~P.NEV~.
        f.adatok().PartnerKod = 504;
        f.adatok().DocFejKod = m_form;
        f.adatok().EsemenyDatum = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
        f.adatok().Megjegyzes = QStringLiteral("Levél");
        f.LoadDocument();
        // Without this switch the buttons print but file nothing, as the linked pages test shows.
        f.adatok().EsemenyRogzites = true;
        f.show();
        EXPECT_TRUE(f.RichEdit(1)->toPlainText().contains(QStringLiteral("Kedves Őrző Bt!")));
        EXPECT_TRUE(f.RichEdit(1)->isReadOnly());
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button%1").arg(gomb)), Qt::LeftButton);
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    app::services().printOutput = nullptr;
    // "&0" filed without printing; "&3" filed and printed three copies of two pages.
    EXPECT_EQ(ki.peldanyok, 3);
    EXPECT_EQ(ki.oldalak, 2);
    // Each event gives its number followed by the form's identifier: 1 and L1 make "1L1", the
    // second window's event "2L1".
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(naploszam || doccode, ',' ORDER BY naploszam) FROM esemeny_naplo")),
              QStringLiteral("1L1,2L1"));
}

TEST_F(PrintFormsWindowTest, LinkedPagesShowReadOnlyAndOnlyAnEditedPageComesBackChanged)
{
    const QByteArray egy("{\\rtf1\\ansi Elso lap\\par}");
    const QByteArray harom("{\\rtf1\\ansi Harmadik\\par}");
    Felvevo ki;
    app::services().printOutput = &ki;
    TRichPreviewForm f(dm());
    f.LoadPages({egy, QByteArray(), harom});
    f.show();
    // The mouse events below need a window that is really on screen, so the test stops here if it
    // does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.RichEdit(1)->toPlainText(), QStringLiteral("Elso lap"));
    EXPECT_TRUE(f.RichEdit(2)->toPlainText().isEmpty());
    EXPECT_EQ(f.RichEdit(3)->toPlainText(), QStringLiteral("Harmadik"));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(f.RichEdit(n)->isReadOnly());
    // Typing on a read-only page changes nothing; a double-click opens it.
    QTest::keyClicks(f.RichEdit(3), QStringLiteral("x"));
    // Pages() gives ten entries however many were loaded: here three that were passed in, the
    // empty one included, and seven empty ones.
    EXPECT_EQ(f.Pages(), (QList<QByteArray>{egy, QByteArray(), harom, {}, {}, {}, {}, {}, {}, {}}));
    // A text edit takes its mouse events on the viewport, so the double-click is sent there and
    // not to the widget itself.
    QTest::mouseDClick(f.RichEdit(3)->viewport(), Qt::LeftButton);
    EXPECT_FALSE(f.RichEdit(3)->isReadOnly());
    // The double-click leaves the cursor, and perhaps a selection, in the middle of the text; the
    // typed word has to go after it.
    f.RichEdit(3)->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.RichEdit(3), QStringLiteral(" oldal"));
    const QList<QByteArray> vissza = f.Pages();
    ASSERT_EQ(vissza.size(), 10);
    EXPECT_EQ(vissza.at(0), egy) << "an untouched page comes back as it came";
    EXPECT_TRUE(vissza.at(1).isEmpty());
    // An edited page is written as new RTF, so its bytes cannot be compared with the input; it is
    // read back and compared as plain text.
    QTextDocument d;
    ASSERT_TRUE(platform::rtf::readRtf(vissza.at(2), d));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("Harmadik oldal"));
    // The print takes the edited page; no event is filed for it.
    const QString elotte = one(QStringLiteral("SELECT count(*) FROM esemeny_naplo"));
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    app::services().printOutput = nullptr;
    // Three entries were loaded but the empty middle one prints no page, which leaves two.
    EXPECT_EQ(ki.oldalak, 2);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM esemeny_naplo")), elotte);
}

} // namespace
