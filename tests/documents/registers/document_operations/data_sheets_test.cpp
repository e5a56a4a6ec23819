// The data sheets of a document header, shown offscreen and answered by the
// scripted dialog service; the courier's delivery file made at test time.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "data/ini_funct_names.h"
#include "data/z_query.h"
#include "documents/entry/window/raktarmozgas_form.h"
#include "documents/registers/fobizonylatok_adatlapok.h"
#include "operations_fixture.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace opstest {
namespace {

using documents::registers::NullaDatum;
using platform::ui::DialogButton;
using platform::ui::ScriptedDialogService;

class DataSheetsTest : public OperationsTest {};

// A click on a radio button's own mark (the button may be wider than its
// text, and only the mark and text take clicks).
void kattint(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Reads one header column as text, so numbers and dates compare as strings. A missing value comes
// back as 'null' and can be told from empty text. The column name is pasted in, so only literals
// may be passed; the key is bound.
QString fejMezo(int kod, const char* mezo)
{
    return OperationsTest::one(QStringLiteral("SELECT coalesce(%1::text, 'null') FROM raktar_mozgas_fej WHERE kod = $1")
                                   .arg(QString::fromLatin1(mezo)),
                               {kod})
        .toString();
}

TEST_F(DataSheetsTest, QuoteStatusTwoNeedsTheOffsetPeriodOtherStatusesClearIt)
{
    const int ajanlat = fej(13, QStringLiteral("A-1"), QStringLiteral("datum1, datum2"),
                            {QDate(2026, 1, 1), QDate(2026, 3, 31)});
    documents::registers::Tfobizonylatok_arajanlat_adatlap_Form d(dm());
    // Set before show(), which loads the document of that key.
    d.kod = ajanlat;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_FALSE(d.Rogzites->isEnabled());
    EXPECT_TRUE(d.Kilepes->isEnabled());

    struct Eset {
        const char* nev;
        int gomb; // radio button: 0 none, 1 rejected, 2 accepted, 3 offset at sale
        QDate datum1, datum2;
        bool elutasitva;
        const char* rendben;
        const char* d1;
        const char* d2;
    };
    // The rows run in order on one document and one open sheet. The refused ones must leave the
    // original period, and the last row starts from what the third has saved. Button 3 is stored
    // as 2 and button 2 as 1.
    const Eset esetek[] = {
        {"status 2 without dates", 3, {}, {}, true, "0", "2026-01-01", "2026-03-31"},
        {"status 2 with one date only", 3, QDate(2026, 5, 1), NullaDatum(), true, "0", "2026-01-01", "2026-03-31"},
        {"status 2 with both dates", 3, QDate(2026, 5, 1), QDate(2026, 6, 30), false, "2", "2026-05-01", "2026-06-30"},
        {"accepted clears the period", 2, QDate(2026, 5, 1), QDate(2026, 6, 30), false, "1", "1899-12-30", "1899-12-30"},
    };
    for (const Eset& e : esetek) {
        SCOPED_TRACE(e.nev);
        // The click alone starts the edit: it turns saving on and leaving off, before any date is
        // touched.
        kattint(d.RadioGroup_Statusz->button(e.gomb));
        ASSERT_TRUE(d.Rogzites->isEnabled());
        EXPECT_FALSE(d.Kilepes->isEnabled());
        TZQuery& q = *d.raktar_mozgas_fejZQuery;
        // An invalid QDate is written as null, while NullaDatum() is a real date that stands for
        // none. The first two cases thus cover both ways in which a date can be missing.
        q.fieldByName(QStringLiteral("datum1")).setValue(e.datum1.isValid() ? QVariant(e.datum1) : QVariant());
        q.fieldByName(QStringLiteral("datum2")).setValue(e.datum2.isValid() ? QVariant(e.datum2) : QVariant());
        // Announced only for the cases that are to be refused, so a box in any other case would be
        // unexpected.
        if (e.elutasitva)
            m_boxes.expect({QStringLiteral("A beszámítási időszakot meg kell adni!"), DialogButton::Ok,
                            ScriptedDialogService::Match::Exact, QStringLiteral("Tétel felviteli hiba")});
        d.Rogzites->trigger();
        EXPECT_EQ(fejMezo(ajanlat, "rendben"), QString::fromLatin1(e.rendben));
        EXPECT_EQ(fejMezo(ajanlat, "datum1"), QString::fromLatin1(e.d1));
        EXPECT_EQ(fejMezo(ajanlat, "datum2"), QString::fromLatin1(e.d2));
        if (e.elutasitva) {
            // A refused save keeps the edit open, so it has to be undone before the next case can
            // start from a clean sheet.
            EXPECT_TRUE(d.Rogzites->isEnabled());
            d.Visszavonas->trigger();
        }
        EXPECT_FALSE(d.Rogzites->isEnabled());
        EXPECT_TRUE(d.Kilepes->isEnabled());
    }
    // The zero date shows empty.
    EXPECT_TRUE(d.DBDateEdit_datum1->text().trimmed().isEmpty());
    EXPECT_TRUE(d.DBDateEdit_datum2->text().trimmed().isEmpty());
    // Four saves were tried but two went through, so there are two log rows. Refused and undone
    // changes are not logged.
    EXPECT_EQ(one(QStringLiteral("SELECT string_agg(muvelet || ': ' || leiras, ' | ' ORDER BY kod) FROM _masterlog"))
                  .toString(),
              QStringLiteral("AJÁNLAT: Adatlap módosítás rögzítve: A-1; %1 | AJÁNLAT: Adatlap módosítás rögzítve: A-1; %1")
                  .arg(ajanlat));

    // Closing during an edit asks; No keeps the edit.
    kattint(d.RadioGroup_Statusz->button(1));
    const QString kerdes = QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                          "Jóváhagyja a tranzakció megszakítását?");
    m_boxes.expect(kerdes, DialogButton::No);
    d.reject();
    EXPECT_TRUE(d.isVisible());
    m_boxes.expect(kerdes, DialogButton::Yes);
    d.reject();
    EXPECT_FALSE(d.isVisible());
    // Still the "accepted" saved by the last case; the click on button 1 never reached the
    // database.
    EXPECT_EQ(fejMezo(ajanlat, "rendben"), QStringLiteral("1"));
}

TEST_F(DataSheetsTest, WithoutTheRightBothStatusSheetsOpenButChangeNothing)
{
    // The one right governs both sheets tested below, although its column is named after the quote
    // sheet only.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE _setup SET torzs_jog_arajanlatadatlap_e = 0 WHERE userid = 'admin'"));
    const int ajanlat = fej(13, QStringLiteral("A-1"));
    const int atveteli = fej(18, QStringLiteral("AJ-1"));
    int megjelent = 0;
    // Takes over the display of the sheet, so the operation does not wait for a user. The callback
    // clicks, checks and rejects the dialog, and then run() can return.
    documents::registers::SetAdatlapMegjelenites([&](QDialog& dlg) {
        ++megjelent;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        auto* group = dlg.findChild<QButtonGroup*>();
        ASSERT_NE(group, nullptr);
        // Announced inside the callback, since each of the two sheets raises its own box.
        m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        kattint(group->button(2));
        EXPECT_FALSE(dlg.findChild<QAction*>(QStringLiteral("Rogzites"))->isEnabled());
        dlg.reject();
    });
    int frissitve = 0;
    for (auto [kod, action] : {std::pair{ajanlat, "ArajanlatAdatlap"}, std::pair{atveteli, "AtveteliJegyAdatlap"}}) {
        SCOPED_TRACE(action);
        auto en = env(kod, 13);
        // The list is refreshed after the sheet closes even if nothing was changed, so the counter
        // has to reach 2.
        en.frissit = [&] { ++frissitve; };
        run(action, en);
        EXPECT_EQ(fejMezo(kod, "rendben"), QStringLiteral("0"));
    }
    // An empty function takes the callback out again; it holds references to locals of this test.
    documents::registers::SetAdatlapMegjelenites({});
    EXPECT_EQ(megjelent, 2);
    EXPECT_EQ(frissitve, 2);

    // The rule holds for any edit of the sheet's dataset, not only a click.
    documents::registers::Tfobizonylatok_atveteli_jegy_adatlap_Form d(dm());
    d.kod = atveteli;
    // Loads the dataset without showing the window.
    d.FrissitExecute();
    m_boxes.expect(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
    // The box is shown first, and then the exception stops the dataset from entering its edit
    // state.
    EXPECT_THROW(d.raktar_mozgas_fejZQuery->edit(), platform::db::SilentAbort);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _masterlog")).toInt(), 0);
}

TEST_F(DataSheetsTest, DeliveryIdentifierIsRefusedWhileTheEntryWindowIsOpen)
{
    const int szamla = fej(5, QStringLiteral("SZ-1"));
    // The identifier is in the text table of the header and not in the header itself; the old
    // value makes a refused save visible.
    dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET kezbesitesi_azonosito = 'REGI' WHERE fej_kod = $1"),
                   {szamla});
    documents::registers::Tfobizonylat_kezbesitesi_azonosito_adatlapForm d(dm());
    d.kod = szamla;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.Edit_azonosito->text(), QStringLiteral("REGI"));
    EXPECT_FALSE(d.Rogzites->isEnabled());
    d.Edit_azonosito->selectAll();
    // A quote, an underscore and a percent sign have to be stored just as they were typed.
    QTest::keyClicks(d.Edit_azonosito, QStringLiteral("O'B_50%"));
    EXPECT_TRUE(d.Rogzites->isEnabled());

    {
        SCOPED_TRACE("the entry window open in the background");
        // Takes the boxes that the entry window may raise by itself, so they do not mix with those
        // expected in m_boxes.
        platform::ui::ScriptedDialogService lenient;
        TRaktarmozgasForm rogzito(dm());
        {
            // Holds only until the window is up. After this block m_boxes answers again, and it
            // has to receive the refusal below.
            platform::ui::DialogServiceScope scope(&lenient);
            rogzito.pressTypeButton(5);
            rogzito.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&rogzito));
            // Waits until the window's timer has stopped, so its start-up work is done while the
            // lenient service still answers.
            QTRY_VERIFY_WITH_TIMEOUT(!rogzito.Timer5->isActive(), 2000);
        }
        m_boxes.expect({QStringLiteral("A módosítás nem hajtható végre, mivel a bizonylat rögzítő ablak a háttérben "
                                       "nyitva van!"),
                        DialogButton::Ok, ScriptedDialogService::Match::Exact, QStringLiteral("Módosítási hiba")});
        // Refused because the entry window is visible, even though it shows another document than
        // the one being edited here.
        d.Rogzites->trigger();
        EXPECT_EQ(one(QStringLiteral("SELECT kezbesitesi_azonosito FROM bizonylatszoveg_fej WHERE fej_kod = $1"), {szamla})
                      .toString(),
                  QStringLiteral("REGI"));
        // Hiding the window may raise boxes too, so the lenient service is put back for it.
        platform::ui::DialogServiceScope scope(&lenient);
        rogzito.hide();
    }
    // The same pending text is saved without typing it again, so the refusal did not drop the
    // edit.
    d.Rogzites->trigger();
    EXPECT_EQ(one(QStringLiteral("SELECT kezbesitesi_azonosito FROM bizonylatszoveg_fej WHERE fej_kod = $1"), {szamla})
                  .toString(),
              QStringLiteral("O'B_50%"));
    EXPECT_FALSE(d.Rogzites->isEnabled());
    d.close();
}

TEST_F(DataSheetsTest, WorkSheetAndRemarkSheetsWriteWhatIsTyped)
{
    // Starts with a remark, so that the sheet's loading can be checked along with its writing.
    const int munkalap = fej(25, QStringLiteral("M-1"), QStringLiteral("megjegyzes"), {QStringLiteral("régi")});
    {
        documents::registers::Tfobizonylatok_munkalap_adatlapForm d(dm());
        d.kod = munkalap;
        d.fajta = 25;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // The title is built from the name of the kind, which is why `fajta` is set before show().
        EXPECT_EQ(d.windowTitle(), IniFunct::GetBizonylatFajtaNev(25) + QStringLiteral(" megjegyzésének módosítása"));
        EXPECT_EQ(d.DBEdit_nev->text(), QStringLiteral("Vevő Bt"));
        EXPECT_EQ(d.DBEdit_megjegyzes->text(), QStringLiteral("régi"));
        QTest::keyClicks(d.DBEdit_munkavegzo, QStringLiteral("Kovacs"));
        QTest::keyClicks(d.DBMemo_zaradek, QStringLiteral("Garancia: 1 ev"));
        EXPECT_TRUE(d.Rogzites->isEnabled());
        EXPECT_FALSE(d.Kilepes->isEnabled());
        d.Rogzites->trigger();
        EXPECT_FALSE(d.Rogzites->isEnabled());
        EXPECT_TRUE(d.Kilepes->isEnabled());
        d.close();
    }
    // One save writes to two tables: the worker goes to the header and the clause to its text row.
    EXPECT_EQ(fejMezo(munkalap, "munkalap_munkavegzo"), QStringLiteral("Kovacs"));
    EXPECT_EQ(one(QStringLiteral("SELECT egyedi_zaradek FROM bizonylatszoveg_fej WHERE fej_kod = $1"), {munkalap}).toString(),
              QStringLiteral("Garancia: 1 ev"));

    documents::registers::Tfobizonylatok_megjegyzes_modositasForm r(dm());
    r.kod = munkalap;
    // The document is of kind 25, but the title must follow `fajta` alone, so another kind is
    // given here.
    r.fajta = 5;
    r.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&r));
    EXPECT_EQ(r.windowTitle(), IniFunct::GetBizonylatFajtaNev(5) + QStringLiteral(" megjegyzésének módosítása"));
    r.DBEdit_megjegyzes->selectAll();
    QTest::keyClicks(r.DBEdit_megjegyzes, QStringLiteral("eldobott"));
    // Undo ends the edit without writing, and the same field can then be edited and saved again
    // below.
    r.Visszavonas->trigger();
    EXPECT_EQ(fejMezo(munkalap, "megjegyzes"), QStringLiteral("régi"));
    r.DBEdit_megjegyzes->selectAll();
    QTest::keyClicks(r.DBEdit_megjegyzes, QStringLiteral("uj"));
    r.Rogzites->trigger();
    EXPECT_EQ(fejMezo(munkalap, "megjegyzes"), QStringLiteral("uj"));
    // No audit rows for these two sheets.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM _masterlog")).toInt(), 0);
    r.close();
}

// Writes `csv` and converts it with LibreOffice into `format` ("xls" or
// "ods") in `dir`; the path of the result.
QString tablazat(const QString& dir, const QString& csv, const QString& format)
{
    // The converter names its result after the source, so this base name comes back in the
    // returned path.
    const QString src = QDir(dir).filePath(QStringLiteral("kezbesites.csv"));
    QFile f(src);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(csv.toUtf8());
    f.close();
    QProcess p;
    // The profile is kept inside `dir`, so the conversion neither uses nor disturbs the
    // LibreOffice settings of whoever runs the test. Each format gets its own output folder.
    p.start(QStandardPaths::findExecutable(QStringLiteral("soffice")),
            {QStringLiteral("-env:UserInstallation=file://") + dir + QStringLiteral("/profil"), QStringLiteral("--headless"),
             QStringLiteral("--infilter=CSV:44,34,76,1"), QStringLiteral("--convert-to"), format,
             QStringLiteral("--outdir"), dir + QStringLiteral("/") + format, src});
    // Waits up to three minutes. A failed conversion is not reported here; the path is returned
    // anyway, and the caller checks that the file exists.
    p.waitForFinished(180000);
    return QDir(dir).filePath(format + QStringLiteral("/kezbesites.") + format);
}

TEST_F(DataSheetsTest, CourierFileLoadsTheRowsBeforeTheFirstEmptyNumber)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Columns 0..9 filler, 10 the identifier, 11 the number; the fifth row
    // has no number, the sixth is never read.
    const QString csv = QStringLiteral(
        "a,b,c,d,e,f,g,h,i,j,Azonosito,Bizonylat\n"
        "1,,,,,,,,,,RL001,Bizonylatszám: SZL-1\n"
        "2,,,,,,,,,,RL002,BIZONYLATSZÁM: O'B-2\n"
        "3,,,,,,,,,,RL003,bizonylatszám: NINCS-3\n"
        "4,,,,,,,,,,RL004,\n"
        "5,,,,,,,,,,RL005,bizonylatszám: SZL-5\n");
    // Runs the same table through both formats and clears the headers each time, so the second
    // pass cannot succeed on values left by the first.
    for (const QString& format : {QStringLiteral("xls"), QStringLiteral("ods")}) {
        SCOPED_TRACE(format.toStdString());
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM raktar_mozgas_fej"));
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("DELETE FROM bizonylatszoveg_fej"));
        // The kinds matter: rows of kind 4 and 5 are to be filled, while NINCS-3 exists but is of
        // kind 13 and has to be passed over.
        const int szl1 = fej(4, QStringLiteral("SZL-1"));
        const int ob2 = fej(5, QStringLiteral("O'B-2"));
        const int ajanlat = fej(13, QStringLiteral("NINCS-3"));
        const int szl5 = fej(4, QStringLiteral("SZL-5"));
        const QString fajl = tablazat(dir.path(), csv, format);
        ASSERT_TRUE(QFile::exists(fajl)) << fajl.toStdString();

        documents::registers::Tfobizonylat_kezbesitesi_azonosito_adatlapForm d(dm());
        // Takes the place of the file dialog.
        d.fajlValasztas = [&] { return fajl; };
        // Two rows are written, SZL-1 and O'B-2. The label before the number is accepted in upper
        // or lower case, and the apostrophe is part of the number.
        EXPECT_EQ(d.CsoportosBetoltesExecute(), 2);
        const QString azonositok = one(QStringLiteral("SELECT string_agg(f.bizonylatszam || '=' || "
                                                      "coalesce(b.kezbesitesi_azonosito, ''), ', ' ORDER BY f.kod) "
                                                      "FROM raktar_mozgas_fej f JOIN bizonylatszoveg_fej b ON b.fej_kod = f.kod"))
                                       .toString();
        // SZL-5 has a row in the file and a matching document, and stays empty only because
        // reading stopped at the row without a number.
        EXPECT_EQ(azonositok, QStringLiteral("SZL-1=RL001, O'B-2=RL002, NINCS-3=, SZL-5="));
        (void)szl1, (void)ob2, (void)ajanlat, (void)szl5;
    }

    {
        SCOPED_TRACE("an unreadable file writes nothing");
        // Clears the identifiers loaded above, so the count at the end can only come from the
        // broken file.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE bizonylatszoveg_fej SET kezbesitesi_azonosito = ''"));
        const QString rossz = QDir(dir.path()).filePath(QStringLiteral("rossz.xls"));
        QFile f(rossz);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain text under an .xls name: the ending alone must not make the file acceptable.
        f.write("nem táblázat");
        f.close();
        documents::registers::Tfobizonylat_kezbesitesi_azonosito_adatlapForm d(dm());
        m_boxes.expect(QStringLiteral("A kézbesítési fájl nem olvasható!"));
        // -1 marks a file that could not be read, which keeps it apart from a readable file with 0
        // matching rows.
        EXPECT_EQ(d.Betoltes(rossz), -1);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM bizonylatszoveg_fej WHERE kezbesitesi_azonosito <> ''")).toInt(), 0);
    }
}

} // namespace
} // namespace opstest
