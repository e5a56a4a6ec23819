// The booking sheet on screen (offscreen): a new booking made through the
// window's actions is saved and the window closes; the meal page asks for
// the arrival first.

#include "../booking/booking_fixture.h"

#include <QtGui/QAction>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include "data/pick_contract.h"
#include "data/services.h"
#include "documents/entry/window/raktar_egysegar_szerkeszto_form.h"
#include "masters/memo_editor_form.h"
#include "hotel/booking/window/foglalas_layout.h"
#include "hotel/booking/window/rendeles_form.h"
#include "items/vonalkod_bekeres.h"
#include "printing/bizonylat_nyomtatas.h"
#include "sheet_helpers.h"
#include "support/pdf_output.h"

namespace hoteltest {
namespace {

TEST_F(HotelTest, BookingSheetSavesThroughItsActions)
{
    TEGYEDI_57_rendelesForm form(dm());
    form.FoglalasKod = 0;
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Foglalási lap"));
    EXPECT_EQ(form.ComboBox_statusz->currentText(), QStringLiteral("Kiajánlott"));

    m_boxes.expect(QStringLiteral("Először adja meg az érkezés dátumát és az éjszakák számát!"));
    form.PageControl->setCurrentIndex(2);
    EXPECT_EQ(form.PageControl->currentIndex(), 0);

    form.lap().setPartner(601);
    form.DateEdit_erkezes->setDate(QDate(2024, 3, 10));
    form.SpinEdit_ejszakak->setValue(2);
    EXPECT_EQ(form.Grid_etkezes->rowCount(), 4) << "three days and the sums";
    form.ComboBox_szoba->setCurrentIndex(form.ComboBox_szoba->findText(QStringLiteral("Tölgy")));
    form.SpinEdit_fo->setValue(2);
    form.UjIdoszak->trigger();
    EXPECT_EQ(form.Grid_idoszakok->rowCount(), 1);
    form.lap().ujTetel(300, Decimal(2), Decimal(10000));
    form.Rogzites->trigger();
    EXPECT_NE(form.EredmenyKod, 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_szobak_szemelyek WHERE fo = 2")), 2);
}

TEST_F(HotelTest, F10SavesAndPrintsTheBooking)
{
    QTemporaryDir dir;
    testsupport::PdfOutput papir(dir.path());
    app::services().printOutput = &papir;
    printing::InstallBizonylatNyomtatas([] () -> TDM& { return dm(); });
    hotel::installFoglalasNyomtatas();
    TEGYEDI_57_rendelesForm form(dm());
    form.show();
    QTest::qWait(10);
    form.lap().setPartner(601);
    form.DateEdit_erkezes->setDate(QDate(2024, 3, 10));
    form.SpinEdit_ejszakak->setValue(1);
    form.UjIdoszak->trigger();
    form.lap().ujTetel(300, Decimal(1), Decimal(10000));
    form.Nyomtatas->trigger();
    app::services().printOutput = nullptr;
    app::services().printer.reset();
    ASSERT_NE(form.EredmenyKod, 0);
    ASSERT_EQ(papir.files.size(), 1);
    const QString szoveg = testsupport::runTool(QStringLiteral("pdftotext"), {papir.files.front(), QStringLiteral("-")});
    EXPECT_TRUE(szoveg.contains(QStringLiteral("Ajánlat"))) << szoveg.toStdString();
    EXPECT_TRUE(szoveg.contains(QStringLiteral("SZÁLLÁSHELY / VENDÉGEK")));
}

TEST_F(HotelTest, BarcodeLinesAndAskedDelete)
{
    TEGYEDI_57_rendelesForm form(dm());
    form.show();
    QTest::qWait(10);
    // Without a partner no prompt opens.
    int kerdesek = 0;
    std::vector<items::VonalkodValasz> valaszok{{300, QStringLiteral("3"), true},
                                                {0, QString(), true},
                                                {300, QStringLiteral("sok"), true},
                                                {}};
    const items::VonalkodBekeres regi = items::vonalkodBekeresAblak();
    items::vonalkodBekeresAblak() = [&](const items::VonalkodKeres&) {
        return kerdesek < int(valaszok.size()) ? valaszok[size_t(kerdesek++)] : items::VonalkodValasz{};
    };
    m_boxes.expect(QStringLiteral("Először meg kell adni egy partnert!"));
    form.Vonalkod->trigger();
    EXPECT_EQ(kerdesek, 0);

    // Each found item a line with the typed quantity (1 when it is no
    // number); a code without an item and the cancel each end one prompt.
    form.lap().setPartner(601);
    form.Vonalkod->trigger();
    items::vonalkodBekeresAblak() = regi;
    EXPECT_EQ(kerdesek, 4);
    auto& t = form.lap().MemoryTable();
    ASSERT_EQ(t.recordCount(), 2);
    Decimal osszes;
    for (t.first(); !t.eof(); t.next()) osszes += t.fieldByName(QStringLiteral("mennyiseg")).asDecimal();
    EXPECT_EQ(osszes, Decimal(4)) << "3 typed, and 1 for a quantity that is no number";

    // The delete asks first: No keeps the line, Yes removes it.
    m_boxes.expect(QStringLiteral("Törölhető a kijelölt tétel?"), platform::ui::DialogButton::No);
    form.Torles->trigger();
    EXPECT_EQ(t.recordCount(), 2);
    m_boxes.expect(QStringLiteral("Törölhető a kijelölt tétel?"), platform::ui::DialogButton::Yes);
    form.Torles->trigger();
    EXPECT_EQ(t.recordCount(), 1);
    t.emptyTable();
}

// Runs `f` on the price picker once `call` has opened it; false when none came.
bool arValasztoval(const std::function<void()>& call, const std::function<void(documents::entry::TRaktar_EgysegarSzerkesztoForm&)>& f)
{
    bool latta = false;
    QTimer timer;
    timer.setInterval(10);
    int probak = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<documents::entry::TRaktar_EgysegarSzerkesztoForm*>(QApplication::activeModalWidget());
        if (!latta && d && d->isVisible()) {
            latta = true;
            f(*d);
        } else if (++probak > 1500) {
            // Nothing came (or it stayed up) within 15 s: closed, the test fails.
            timer.stop();
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        }
    });
    timer.start();
    call();
    return latta;
}

TEST_F(HotelTest, AmountKeysPricePickerAndNotes)
{
    TEGYEDI_57_rendelesForm form(dm());
    form.show();
    QTest::qWait(10);
    form.lap().setPartner(601);
    form.lap().ujTetel(300, Decimal(2), Decimal(10000));
    auto& t = form.lap().MemoryTable();
    ASSERT_EQ(t.recordCount(), 1);
    const QString mezo = form.lap().dokumentum().OsszegMezo();
    ASSERT_FALSE(mezo.isEmpty());
    EXPECT_EQ(form.Label_osszeg->text(), mezo.startsWith(QLatin1String("brutto")) ? QStringLiteral("Bruttó összeg")
                                                                                 : QStringLiteral("Nettó összeg"));
    const Decimal afa = t.fieldByName(QStringLiteral("AFA_kulcs_szazalek")).asDecimal();

    // "*": the typed value times the quantity; "/": the typed value
    // without the line's VAT; the caret at the end either way.
    const auto gepel = [&](const QString& szoveg, char bill) {
        form.DBEdit_Osszeg->setFocus();
        form.DBEdit_Osszeg->selectAll();
        QTest::keyClick(form.DBEdit_Osszeg, Qt::Key_Backspace);
        QTest::keyClicks(form.DBEdit_Osszeg, szoveg);
        QTest::keyClick(form.DBEdit_Osszeg, bill);
    };
    gepel(QStringLiteral("1270"), '*');
    EXPECT_EQ(t.fieldByName(mezo).asDecimal(), Decimal(2540));
    EXPECT_FALSE(form.DBEdit_Osszeg->text().contains(u'*'));
    EXPECT_EQ(form.DBEdit_Osszeg->cursorPosition(), form.DBEdit_Osszeg->text().size());
    gepel(QStringLiteral("12700"), '/');
    EXPECT_EQ(t.fieldByName(mezo).asDecimal().rounded(2), (Decimal(1270000) / (afa + Decimal(100))).rounded(2));
    EXPECT_FALSE(form.DBEdit_Osszeg->text().contains(u'/'));
    t.post();

    // The price picker: its result becomes the amount; Esc keeps it.
    const Decimal elotte = t.fieldByName(mezo).asDecimal();
    ASSERT_TRUE(arValasztoval([&] { form.SpeedButton_osszeg->trigger(); },
                              [](documents::entry::TRaktar_EgysegarSzerkesztoForm& d) { QTest::keyClick(&d, Qt::Key_Escape); }));
    EXPECT_EQ(t.fieldByName(mezo).asDecimal(), elotte);
    QString eredmeny;
    ASSERT_TRUE(arValasztoval([&] { form.SpeedButton_osszeg->trigger(); }, [&](documents::entry::TRaktar_EgysegarSzerkesztoForm& d) {
        d.RxCalcEdit_kedv->setFocus();
        d.RxCalcEdit_kedv->selectAll();
        QTest::keyClick(d.RxCalcEdit_kedv, Qt::Key_Backspace);
        QTest::keyClicks(d.RxCalcEdit_kedv, QStringLiteral("10"));
        eredmeny = d.Edit_eredmeny->text();
        QTest::mouseClick(d.RogzitButton, Qt::LeftButton);
    }));
    const std::optional<Decimal> vart = Decimal::parseHungarian(eredmeny);
    ASSERT_TRUE(vart) << eredmeny.toStdString();
    EXPECT_EQ(t.fieldByName(mezo).asDecimal(), *vart);
    EXPECT_NE(*vart, elotte);
    t.post();

    // A note being typed goes to the editor as typed.
    QStringList kapott;
    TMemo_editorForm::setRunner([&](QStringList& sorok, const QString&) {
        kapott = sorok;
        return false;
    });
    form.DBMemo_megjegyzes->setFocus();
    QTest::keyClicks(form.DBMemo_megjegyzes, QStringLiteral("Kesei erkezes"));
    QTest::mouseDClick(form.DBMemo_megjegyzes->viewport(), Qt::LeftButton);
    EXPECT_EQ(kapott, QStringList{QStringLiteral("Kesei erkezes")});

    // A double click on a note opens the text editor under its heading;
    // "Rögzít" replaces the note.
    QStringList cimek;
    TMemo_editorForm::setRunner([&](QStringList& sorok, const QString& cim) {
        cimek << cim;
        sorok = QStringList{cim, QStringLiteral("második sor")};
        return true;
    });
    QTest::mouseDClick(form.DBMemoMegjegyzes->viewport(), Qt::LeftButton);
    QTest::mouseDClick(form.DBMemo_megjegyzes->viewport(), Qt::LeftButton);
    TMemo_editorForm::setRunner({});
    EXPECT_EQ(cimek, (QStringList{QStringLiteral("Tétel megjegyzés"), QStringLiteral("Bizonylat megjegyzés")}));
    if (t.state() != platform::db::DatasetState::Browse) t.post();
    EXPECT_TRUE(t.fieldByName(QStringLiteral("megjegyzes")).asString().startsWith(QStringLiteral("Tétel megjegyzés")));
    EXPECT_TRUE(form.lap().FejMemoryTable().fieldByName(QStringLiteral("megjegyzes")).asString().startsWith(
        QStringLiteral("Bizonylat megjegyzés")));
    EXPECT_TRUE(form.DBMemoMegjegyzes->toPlainText().startsWith(QStringLiteral("Tétel megjegyzés")));
    EXPECT_TRUE(form.DBMemoMegjegyzes->toPlainText().contains(u'\n')) << "the note keeps its lines";
    t.emptyTable();
}


// The button an action shows in the window's tool bars.

TEST_F(HotelTest, LineEditorPickQuantityPostUndoAndFullName)
{
    // The item master in pick mode answers from a list; each request is kept.
    TetelValasztas tetelek;
    std::vector<QString>& valaszok = tetelek.valaszok;
    std::vector<pick::PickRequest>& keresek = tetelek.keresek;

    TEGYEDI_57_rendelesForm form(dm());
    form.show();
    QTest::qWait(10);
    form.activateWindow();
    form.lap().setPartner(601);
    auto& t = form.lap().MemoryTable();
    const auto szerkesztve = [&t] {
        return t.state() == platform::db::DatasetState::Edit || t.state() == platform::db::DatasetState::Insert;
    };
    EXPECT_FALSE(form.Visszavonas->isEnabled());
    EXPECT_FALSE(form.Rogzites_egy->isEnabled());
    ASSERT_NE(gomb(form.Ujtetel), nullptr);
    ASSERT_NE(gomb(form.Rogzites_egy), nullptr);
    EXPECT_EQ(gomb(form.Rogzites_egy)->objectName(), QStringLiteral("BitBtnPost"));

    // A new line: the item master with no filter; the item fills the line,
    // which stays open with the typing in its quantity.
    valaszok = {QStringLiteral("300")};
    QTest::mouseClick(gomb(form.Ujtetel), Qt::LeftButton);
    ASSERT_EQ(keresek.size(), 1u);
    EXPECT_EQ(keresek[0].KeresettKod, 0);
    EXPECT_EQ(keresek[0].presets.value(QStringLiteral("NevSzuro")).toString(), QString());
    EXPECT_EQ(keresek[0].presets.value(QStringLiteral("HivoBizonylatFajta")).toInt(), 57);
    ASSERT_TRUE(szerkesztve());
    EXPECT_EQ(t.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 300);
    EXPECT_TRUE(form.Visszavonas->isEnabled());
    EXPECT_TRUE(form.Rogzites_egy->isEnabled());
    QTRY_VERIFY(form.DBEdit_mennyiseg->hasFocus());
    EXPECT_TRUE(form.DBEdit_Osszeg->isEnabled());
    EXPECT_TRUE(form.DBEdit_szabad->isReadOnly()) << "the free stock is shown only";
    EXPECT_EQ(form.DBEdit_Nev_teljes->text(), t.fieldByName(QStringLiteral("Nev_teljes")).asString());

    // The quantity typed and the post button clicked: the line is posted
    // with its revenue, the totals follow, the grid takes the focus.
    QTRY_COMPARE(form.DBEdit_mennyiseg->selectedText(), form.DBEdit_mennyiseg->text());
    QTest::keyClicks(form.DBEdit_mennyiseg, QStringLiteral("3"));
    ASSERT_EQ(form.lap().dokumentum().OsszegMezo(), QStringLiteral("netto_egysegar"));
    QTest::mouseClick(form.DBEdit_Osszeg, Qt::LeftButton);
    form.DBEdit_Osszeg->selectAll();
    QTest::keyClicks(form.DBEdit_Osszeg, QStringLiteral("10000"));
    QTest::mouseClick(gomb(form.Rogzites_egy), Qt::LeftButton);
    ASSERT_FALSE(szerkesztve());
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), Decimal(3));
    EXPECT_EQ(t.fieldByName(QStringLiteral("netto_arbevetel")).asDecimal(), Decimal(30000));
    EXPECT_EQ(form.lap().FejMemoryTable().fieldByName(QStringLiteral("netto_arbevetel_vegosszeg")).asDecimal(), Decimal(30000));
    EXPECT_FALSE(form.Visszavonas->isEnabled());
    QTRY_VERIFY(form.DBGridMAIN->hasFocus());

    // A quantity of 0 is refused on screen: the line stays open, the focus
    // in the quantity; "Visszavonás" gives the posted line back.
    QTest::mouseClick(form.DBEdit_mennyiseg, Qt::LeftButton);
    form.DBEdit_mennyiseg->selectAll();
    QTest::keyClicks(form.DBEdit_mennyiseg, QStringLiteral("0"));
    form.DBGridMAIN->setFocus();
    m_boxes.expect(QStringLiteral("A mennyiség mező nem maradhat üresen!"));
    QTest::mouseClick(gomb(form.Rogzites_egy), Qt::LeftButton);
    EXPECT_TRUE(szerkesztve());
    QTRY_VERIFY(form.DBEdit_mennyiseg->hasFocus());
    QTest::mouseClick(gomb(form.Visszavonas), Qt::LeftButton);
    EXPECT_FALSE(szerkesztve());
    EXPECT_EQ(t.fieldByName(QStringLiteral("mennyiseg")).asDecimal(), Decimal(3));
    EXPECT_EQ(form.DBEdit_mennyiseg->text(), QStringLiteral("3"));
    EXPECT_FALSE(form.Visszavonas->isEnabled());

    // The note clicked last: after "Tétel törzs" on the line (standing on
    // its item, filtered by its name) the typing goes on in the note. A
    // line hidden from the main document keeps its amount closed.
    QTest::mouseClick(form.DBMemoMegjegyzes->viewport(), Qt::LeftButton);
    valaszok = {QStringLiteral("302")};
    ASSERT_NE(gomb(form.SpeedButton_EditItemName), nullptr);
    QTest::mouseClick(gomb(form.SpeedButton_EditItemName), Qt::LeftButton);
    ASSERT_EQ(keresek.size(), 2u);
    EXPECT_EQ(keresek[1].KeresettKod, 300);
    EXPECT_EQ(keresek[1].presets.value(QStringLiteral("NevSzuro")).toString(), QStringLiteral("Szállás"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 302);
    QTRY_VERIFY(form.DBMemoMegjegyzes->hasFocus());
    EXPECT_FALSE(form.DBEdit_Osszeg->isEnabled());
    QTest::mouseClick(gomb(form.Visszavonas), Qt::LeftButton);
    EXPECT_EQ(t.fieldByName(QStringLiteral("tetel_kod")).asInteger(), 300);
    EXPECT_TRUE(form.DBEdit_Osszeg->isEnabled());

    // No item chosen for a new line: the line goes.
    QTest::mouseClick(gomb(form.Ujtetel), Qt::LeftButton);
    EXPECT_EQ(keresek.size(), 3u);
    EXPECT_FALSE(szerkesztve());
    EXPECT_EQ(t.recordCount(), 1);

    // The printed name: read-only until a double click, then typed into,
    // read-only again once left; posted with the line.
    EXPECT_TRUE(form.DBEdit_Nev_teljes->isReadOnly());
    QTest::mouseDClick(form.DBEdit_Nev_teljes, Qt::LeftButton);
    EXPECT_FALSE(form.DBEdit_Nev_teljes->isReadOnly());
    EXPECT_EQ(form.DBEdit_Nev_teljes->selectedText(), form.DBEdit_Nev_teljes->text());
    form.DBEdit_Nev_teljes->setFocus();
    QTRY_VERIFY(form.DBEdit_Nev_teljes->hasFocus());
    QTest::keyClicks(form.DBEdit_Nev_teljes, QStringLiteral("Kiemelt szoba"));
    form.DBGridMAIN->setFocus();
    QTRY_VERIFY(form.DBEdit_Nev_teljes->isReadOnly());
    QTest::mouseClick(gomb(form.Rogzites_egy), Qt::LeftButton);
    EXPECT_FALSE(szerkesztve());
    EXPECT_EQ(t.fieldByName(QStringLiteral("Nev_teljes")).asString(), QStringLiteral("Kiemelt szoba"));
    t.emptyTable();
}

// The new user's first booking on screen: Enter moves on, a quantity of 0 is
// refused as it is entered, the typed arrival keeps its dots, an empty
// date's calendar opens on today, the totals carry the decimal comma and
// the questions the program's caption.
TEST_F(HotelTest, BookingSheetKeysDatesAmountsAndCaptions)
{
    TetelValasztas tetelek;
    std::vector<QString>& valaszok = tetelek.valaszok;
    struct Vissza {
        ~Vissza() { QGuiApplication::setApplicationDisplayName(QString()); }
    } vissza;
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Próbaprogram"));

    TEGYEDI_57_rendelesForm form(dm());
    form.show();
    QTest::qWait(10);
    form.activateWindow();
    form.lap().setPartner(601);

    // The empty arrival's calendar opens on this month.
    QTest::mouseClick(form.DateEdit_erkezes, Qt::LeftButton, {},
                      QPoint(form.DateEdit_erkezes->width() - 6, form.DateEdit_erkezes->height() / 2));
    QCalendarWidget* naptar = form.DateEdit_erkezes->calendarWidget();
    QTRY_VERIFY(naptar->isVisible());
    EXPECT_EQ(naptar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(naptar->monthShown(), QDate::currentDate().month());
    naptar->window()->hide();

    // The arrival typed with its dots stays as typed; Enter goes on.
    form.DateEdit_erkezes->setFocus();
    QTRY_VERIFY(form.DateEdit_erkezes->hasFocus());
    QTest::keyClicks(form.DateEdit_erkezes, QStringLiteral("2026.12.20."));
    EXPECT_EQ(form.DateEdit_erkezes->text(), QStringLiteral("2026.12.20."));
    QTest::keyClick(form.DateEdit_erkezes, Qt::Key_Return);
    EXPECT_EQ(form.lap().tartozkodas.LetszamMemoryTable.erkezes_datum, QDate(2026, 12, 20));
    EXPECT_EQ(form.DateEdit_erkezes->text(), QStringLiteral("2026.12.20."));
    QTRY_VERIFY(form.SpinEdit_ejszakak->hasFocus());
    QTest::keyClicks(form.SpinEdit_ejszakak, QStringLiteral("2"));
    QTest::keyClick(form.SpinEdit_ejszakak, Qt::Key_Return);
    EXPECT_EQ(form.lap().tartozkodas.LetszamMemoryTable.ejszakak, 2);
    EXPECT_FALSE(form.SpinEdit_ejszakak->hasFocus());

    // The order's number: Enter moves on to the next field.
    form.DBEdit_hivszam->setFocus();
    QTRY_VERIFY(form.DBEdit_hivszam->hasFocus());
    QTest::keyClicks(form.DBEdit_hivszam, QStringLiteral("R-1"));
    QTest::keyClick(form.DBEdit_hivszam, Qt::Key_Return);
    EXPECT_FALSE(form.DBEdit_hivszam->hasFocus());

    // A line: 0 typed into its quantity and Enter: refused at once, the
    // focus stays; 1 goes on.
    valaszok = {QStringLiteral("300")};
    QTest::mouseClick(gomb(form.Ujtetel), Qt::LeftButton);
    QTRY_VERIFY(form.DBEdit_mennyiseg->hasFocus());
    form.DBEdit_mennyiseg->selectAll();
    QTest::keyClicks(form.DBEdit_mennyiseg, QStringLiteral("0"));
    m_boxes.expect(QStringLiteral("A mennyiség mező nem maradhat üresen!"));
    QTest::keyClick(form.DBEdit_mennyiseg, Qt::Key_Return);
    EXPECT_TRUE(m_boxes.unanswered().isEmpty());
    QTRY_VERIFY(form.DBEdit_mennyiseg->hasFocus());
    form.DBEdit_mennyiseg->selectAll();
    QTest::keyClicks(form.DBEdit_mennyiseg, QStringLiteral("1"));
    QTest::keyClick(form.DBEdit_mennyiseg, Qt::Key_Return);
    EXPECT_FALSE(form.DBEdit_mennyiseg->hasFocus());
    form.DBEdit_Osszeg->setFocus();
    form.DBEdit_Osszeg->selectAll();
    QTest::keyClicks(form.DBEdit_Osszeg, QStringLiteral("1234,5"));
    QTest::mouseClick(gomb(form.Rogzites_egy), Qt::LeftButton);
    ASSERT_EQ(form.lap().MemoryTable().recordCount(), 1);
    // Enter in the lines grid stays there.
    form.DBGridMAIN->setFocus();
    QTRY_VERIFY(form.DBGridMAIN->hasFocus());
    QTest::keyClick(form.DBGridMAIN, Qt::Key_Return);
    EXPECT_TRUE(form.DBGridMAIN->hasFocus());

    // The totals with the decimal comma.
    EXPECT_EQ(form.Label_netto->text().remove(QChar(0x00A0)).remove(u' '), QStringLiteral("1234,5"));
    EXPECT_EQ(form.Label_brutto->text().remove(QChar(0x00A0)).remove(u' '),
              form.lap().FejMemoryTable().fieldByName(QStringLiteral("brutto_arbevetel_vegosszeg")).asDecimal().toString().replace(u'.', u','));

    // The delete question under the program's own caption.
    m_boxes.expect({QStringLiteral("Törölhető a kijelölt tétel?"), platform::ui::DialogButton::No,
                    platform::ui::ScriptedDialogService::Match::Exact, QStringLiteral("Próbaprogram dialog")});
    QTest::mouseClick(gomb(form.Torles), Qt::LeftButton);
    EXPECT_TRUE(m_boxes.unanswered().isEmpty());
    m_boxes.expect({QStringLiteral("Nem rögzített foglalás van a panelon, mégis be akarja zárni?"),
                    platform::ui::DialogButton::Yes, platform::ui::ScriptedDialogService::Match::Exact,
                    QStringLiteral("Próbaprogram dialog")});
    form.reject();
}

// A booking's guests need a guest category and its periods a room: both are
// refused on the sheet in Hungarian, never by the database's keys.
TEST_F(HotelTest, GuestsWithoutACategoryAndPeriodsWithoutARoomAreRefusedOnTheSheet)
{
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _57_szemely_fajta SET alapertelmezett = 0"));
    struct Vissza {
        ~Vissza() { mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _57_szemely_fajta SET alapertelmezett = 1 WHERE kod = 1")); }
    } vissza;
    TEGYEDI_57_rendelesForm form(dm());
    form.show();
    QTest::qWait(10);
    form.lap().setPartner(601);
    form.DateEdit_erkezes->setDate(QDate(2024, 3, 10));
    form.SpinEdit_ejszakak->setValue(2);
    form.PageControl->setCurrentIndex(1);
    form.ComboBox_szoba->setCurrentIndex(form.ComboBox_szoba->findText(QStringLiteral("Tölgy")));
    form.SpinEdit_fo->setValue(2);
    m_boxes.expect(QStringLiteral("Nincs alapértelmezett vendég besorolás"), platform::ui::DialogButton::Ok,
                   platform::ui::ScriptedDialogService::Match::Contains);
    QTest::mouseClick(gomb(form.UjIdoszak), Qt::LeftButton);
    EXPECT_EQ(form.Grid_idoszakok->rowCount(), 0);

    // No room chosen.
    form.ComboBox_szoba->setCurrentIndex(-1);
    m_boxes.expect(QStringLiteral("Az szálláshely oszlop nem maradhat üresen!"));
    QTest::mouseClick(gomb(form.UjIdoszak), Qt::LeftButton);
    EXPECT_EQ(form.Grid_idoszakok->rowCount(), 0);

    // Guests of a category that is not there: the save refuses them in
    // Hungarian and writes nothing.
    const int p = form.lap().tartozkodas.ujIdoszak(5);
    form.lap().tartozkodas.idoszakVendeg(p, 99, 2);
    form.lap().ujTetel(300, Decimal(1), Decimal(10000));
    m_boxes.expect(QStringLiteral("A foglalási lapon besorolás nélküli vendég van"), platform::ui::DialogButton::Ok,
                   platform::ui::ScriptedDialogService::Match::Contains);
    form.Rogzites->trigger();
    EXPECT_EQ(form.EredmenyKod, 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 57")), 0);
    m_boxes.expect(QStringLiteral("Nem rögzített foglalás van a panelon, mégis be akarja zárni?"), platform::ui::DialogButton::Yes);
    form.reject();
}

} // namespace
} // namespace hoteltest
