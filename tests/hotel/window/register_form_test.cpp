// The bookings register on screen and the rules that need the program's
// windows: the invoice made from a booking in the document-entry window (saved
// as its save does), the printed list through a recording list-report
// engine, the confirmation mail through a fake mail program, and the
// register's own actions (offscreen).

#include "../booking/register_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/document_kinds.h"
#include "data/temp_folder.h"
#include "data/windows/rules/master_editor.h"
#include "hotel/booking/foglalas_email.h"
#include "hotel/booking/window/foglalasok_lista.h"
#include "hotel/booking/window/rendelesek_form.h"
#include "platform/db/mem_table.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/ui/dialog_service.h"
#include "support/fake_xdg_email.h"

namespace hoteltest {
namespace {

using platform::ui::DialogButton;

TEST_F(RegisterTest, InvoiceCarriesTheBookingWithServerDatesAndItsTerm)
{
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE tetel SET tetel_tipus = 0 WHERE kod = 301"));
    // The item was changed by SQL behind the lookup's back, so the lookup is closed to make the
    // next use read the new type.
    CloseLookup(dm(), QStringLiteral("tetel"));
    const TBizonylat b = foglalas(QDate(2024, 3, 10), 3);
    // The booking's lines in their order.
    std::vector<int> sorrend;
    // Reads the item codes in key order, the order in which the lines were stored, so the invoice
    // can be checked for the same sequence and not just the same items.
    for (const QString& k : one(QStringLiteral("SELECT string_agg(tetel_kod::text, ',' ORDER BY kod) FROM raktar_mozgas WHERE fej_kod = $1"),
                                {b.kod})
                                .split(u','))
        sorrend.push_back(k.toInt());
    ASSERT_EQ(sorrend.size(), 2u);
    // The booking pays in 8 days; its own dates are long past.
    mainConnectionOf(dm()).execPrepared(
        QStringLiteral("UPDATE raktar_mozgas_fej SET kelte = '2024-01-02', datum = '2024-01-02', fiz_hatarido = '2024-01-10' WHERE kod = $1"),
        {b.kod});
    std::vector<QString> lepesek;
    hotel::FoglalasSzamlazas sz(dm());
    sz.folyamatMutat = [&](const QString& h, int) { lepesek.push_back(h); };
    // Takes the place of the document-entry window: looks at the prepared lines, then saves and
    // hands back the new document. What it returns is what Szamlazas passes on.
    sz.befejezes = [&](docbuild::DocumentBuilder& d) {
        platform::db::MemTable& t = d.MemoryTable();
        std::vector<int> tetelek;
        for (t.first(); !t.eof(); t.next()) {
            tetelek.push_back(int(t.fieldByName(QStringLiteral("tetel_kod")).asInteger()));
            // Only the line of item 301, whose type was set to 0 above, may carry this mark; the
            // other line must have 0.
            EXPECT_EQ(t.fieldByName(QStringLiteral("csak_fobizonylat_tetel")).asInteger(),
                      tetelek.back() == 301 ? 1 : 0);
        }
        EXPECT_EQ(tetelek, sorrend);
        return d.Rogzites();
    };
    const TBizonylat inv = sz.Szamlazas(b.kod);
    // A zero key means that no invoice was made; the dialogs left unanswered are printed to show
    // where it stopped.
    ASSERT_NE(inv.kod, 0) << m_boxes.unanswered().join(u'|').toStdString();
    EXPECT_EQ(lepesek, (std::vector<QString>{QStringLiteral("Fordítás előkészítése"), QStringLiteral("Tételek betöltése ...")}));
    EXPECT_EQ(inv.bizonylat_fajta, kinds::Fajta::Szamla);
    // One count covers the whole header and is 1 only when every condition holds: the link back to
    // the booking, today's dates by the database clock, and a due date 8 days on, from 2 to 10
    // January in the booking.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1 AND forras_bizonylat_kod = $2"
                                   " AND forras_bizonylat_fajta = 57 AND forras_bizonylat = $3 AND bizonylat_fajta = 5"
                                   " AND kelte = CURRENT_DATE AND datum = CURRENT_DATE AND telj_datum = CURRENT_DATE"
                                   " AND fiz_hatarido = CURRENT_DATE + 8 AND partner_kod = 601"),
                    {inv.kod, b.kod, b.bizonylatszam}),
              1);
    // Renders the lines as one text for both documents. Sorting by item and fixing two decimals
    // keeps storage order and number scale out of the comparison.
    const QString sorok = QStringLiteral("SELECT string_agg(tetel_kod || ':' || mennyiseg::numeric(10,2) || ':' || netto_egysegar::numeric(10,2)"
                                         " || ':' || afakulcs, ',' ORDER BY tetel_kod) FROM raktar_mozgas WHERE fej_kod = $1");
    EXPECT_EQ(one(sorok, {inv.kod}), one(sorok, {b.kod}));
    EXPECT_TRUE(one(sorok, {inv.kod}).contains(QStringLiteral("300:3.00:10000.00:1"))) << one(sorok, {inv.kod}).toStdString();
    hotel::Foglalasok f(dm());
    // The filter is the day after the arrival date, together with the completed-only switch; the
    // booking must still be found and show its invoice's number.
    f.szuro.datum1 = f.szuro.datum2 = QDate(2024, 3, 11);
    f.szuro.csakTeljesultek = true;
    f.Frissites();
    ASSERT_EQ(kodok(f), QList<int>{b.kod});
    EXPECT_EQ(f.Lista.fieldByName(QStringLiteral("szamlaszam")).asString(), inv.bizonylatszam);

    // A second invoice asks first; No makes nothing.
    const QString kerdes = QStringLiteral("A foglalásból már készült számla (") + inv.bizonylatszam
                           + QStringLiteral(").\rKészüljön mégis új számla?");
    m_boxes.expect(kerdes, DialogButton::No);
    // Declining gives back an empty document, and the count that follows confirms that the first
    // invoice is still the only one.
    EXPECT_EQ(szamla(b.kod).kod, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE bizonylat_fajta = 5")), 1);

    // After its storno the booking counts as not invoiced again.
    sztorno(inv.kod);
    // The completed-only filter now hides the booking. With that filter off it is back in the
    // list, its invoice number NULL again.
    f.Frissites();
    EXPECT_TRUE(kodok(f).isEmpty());
    f.szuro.csakTeljesultek = false;
    f.Frissites();
    EXPECT_TRUE(f.Lista.fieldByName(QStringLiteral("szamlaszam")).isNull());
    EXPECT_NE(szamla(b.kod).kod, 0) << "no question after the storno";
}

TEST_F(RegisterTest, MovementKindOnlyWhenInUse)
{
    const TBizonylat b = foglalas(QDate(2024, 3, 10), 1);
    // The booking's own movement stays when the invoice movement is not in use.
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE raktar_mozgas_fej SET mozgasnem_kod = 2 WHERE kod = $1"), {b.kod});
    for (int hasznalatban : {0, 1}) {
        mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE mozgasnem SET hasznalatban = $1 WHERE kod = 6"), {hasznalatban});
        // The flag was changed by SQL, so the lookup must be closed in each round, or the second
        // could still see the value of the first.
        CloseLookup(dm(), QStringLiteral("mozgasnem"));
        // Starts at -1, a value neither round expects, so a callback that was not run cannot pass
        // for a result.
        int kapott = -1;
        hotel::FoglalasSzamlazas sz(dm());
        // Reads the movement kind from the prepared header and then cancels. As nothing is saved,
        // the booking has no invoice when the second round starts, and no question about an
        // existing one comes up.
        sz.befejezes = [&](docbuild::DocumentBuilder& d) {
            kapott = int(d.FejMemoryTable().fieldByName(QStringLiteral("mozgasnem_kod")).asInteger());
            d.cancel();
            return TBizonylat{};
        };
        EXPECT_EQ(sz.Szamlazas(b.kod).kod, 0);
        // With the flag at 0 the booking's own kind 2 stays; with 1 the invoice's kind 6 replaces
        // it.
        EXPECT_EQ(kapott, hasznalatban == 1 ? 6 : 2);
    }
}

TEST_F(RegisterTest, ListPrintGroupsCurrenciesAndEmptyListSaysSo)
{
    const TBizonylat huf = foglalas(QDate(2024, 3, 10), 1);
    const TBizonylat eur = foglalas(QDate(2024, 3, 10), 1, 601, 6);
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE raktar_mozgas_fej SET deviza_nev = 'EUR' WHERE kod = $1"), {eur.kod});
    hotel::Foglalasok f(dm());
    f.szuro.datum1 = f.szuro.datum2 = QDate(2024, 3, 10);
    // A remark that no booking has makes the first print come up empty: the message is expected
    // and the runner must not be called, which leaves the request's report null.
    f.szuro.megjegyzes = QStringLiteral("nincs ilyen");
    master::ListReportRequest kapott;
    QString alcim, szuro;
    QStringList csoportok;
    master::setListReportRunner([&](const master::ListReportRequest& r) {
        // The request is kept only to see whether the runner was called and with what number.
        // Captions and rows are read inside the call, while the report is certainly there.
        kapott = r;
        alcim = r.report->band(QStringLiteral("QRBand_Title"))->control(QStringLiteral("QRLabel_Alcim"))->caption;
        szuro = r.report->band(QStringLiteral("QRBand_Title"))->control(QStringLiteral("QRLabel_szuro"))->caption;
        for (r.report->dataSource->first(); !r.report->dataSource->eof(); r.report->dataSource->next())
            csoportok << r.report->dataSource->value(QStringLiteral("deviza_nev")).toString();
    });
    m_boxes.expect(QStringLiteral("A szűrésnek egyetlen tétel sem felel meg!"));
    hotel::foglalasokListazasa(f, true);
    EXPECT_EQ(kapott.report, nullptr);
    f.szuro.megjegyzes.clear();
    hotel::foglalasokListazasa(f, true);
    master::setListReportRunner({});
    ASSERT_NE(kapott.report, nullptr);
    EXPECT_EQ(kapott.reportNumber, 21);
    EXPECT_EQ(alcim, QStringLiteral("< deviza_nev, bizonylatszam sorrend. >"));
    EXPECT_EQ(szuro, QStringLiteral("Szűrő:Érintett időszak: 2024.03.10. - 2024.03.10."));
    // The forint booking was made first, yet EUR leads, because the print sorts by currency before
    // document number.
    EXPECT_EQ(csoportok, (QStringList{QStringLiteral("EUR"), QStringLiteral("HUF")}));
    // The print puts the currency in front of the sort for its groups; the register's own sort
    // must be unchanged afterwards.
    EXPECT_EQ(f.rendezes, QStringLiteral("bizonylatszam")) << "the sort comes back";
    (void)huf;
}

class MailTest : public RegisterTest {
protected:
    // As a member it exists before the test body starts and until it ends, so every mail sent in
    // the test goes to the fake program.
    testsupport::FakeXdgEmail m_mail;
};

TEST_F(MailTest, ConfirmationGoesToTheDefaultContactWithThePdf)
{
    const TBizonylat b = foglalas(QDate(2024, 3, 10), 1);
    mainConnectionOf(dm()).execPrepared(QStringLiteral("UPDATE raktar_mozgas_fej SET bizonylatszam = '2024/0000012' WHERE kod = $1"), {b.kod});
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _57_foglalas_fej SET statusz_kod = 2"));
    // No address: said, nothing sent.
    m_boxes.expect(QStringLiteral("A partnernek nincs e-mail címe, a visszaigazolás nem küldhető el."));
    EXPECT_EQ(hotel::SendFoglalasEmail(dm(), mainConnectionOf(dm()), b.kod), 0);
    EXPECT_TRUE(m_mail.arguments().isEmpty());
    // The default contact is inserted second, so taking simply the first address of the partner
    // would pick the wrong one.
    mainConnectionOf(dm()).exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, alapertelmezett) VALUES"
                                         " (601, 'Másik', 'masik@vendeg.hu', 0), (601, 'Vilma', 'vilma@vendeg.hu', 1)"));
    // The subjects of statuses 0, 1 and 3 are asked directly; status 2 is checked by the mail
    // itself, since the booking was set to it above.
    for (const auto& [statusz, targy] : std::vector<std::pair<int, QString>>{{0, QStringLiteral("Foglalási lap")},
                                                                             {1, QStringLiteral("Szállásajánlat")},
                                                                             {3, QStringLiteral("Elszámoló lap")}})
        EXPECT_EQ(hotel::foglalasLevelTargy(statusz), targy);
    EXPECT_EQ(hotel::SendFoglalasEmail(dm(), mainConnectionOf(dm()), b.kod), 1);
    // The number 2024/0000012 holds a slash, which would read as a folder in a path, so the file
    // name must have an underscore there.
    const QString pdf = IniFunct::GetTempDir() + QStringLiteral("Szállásfoglalás visszaigazolás (2024_0000012).pdf");
    const QStringList args = m_mail.arguments();
    // Must stop here on a mismatch, because the following checks index the arguments: subject at
    // 2, body at 4, attachment at 6 and address at 8.
    ASSERT_EQ(args.size(), 9) << args.join(u'|').toStdString();
    EXPECT_EQ(args[2], QStringLiteral("Szállásfoglalás visszaigazolás"));
    EXPECT_TRUE(args[4].startsWith(QStringLiteral("Tisztelt, Vilma!\n\nVisszaigazolást a mellékletben találja, Örömmel várjuk\n"
                                                  "apartmanházunkban.\n\nTovábbi információért látogasson el weboldalunkra.\n\nÜdvözlettel")))
        << args[4].toStdString();
    EXPECT_EQ(args[6], QFileInfo(pdf).absoluteFilePath());
    EXPECT_EQ(args[8], QStringLiteral("vilma@vendeg.hu"));
    EXPECT_TRUE(QFile::exists(pdf));
    // Sending leaves the PDF in the temporary folder, so the test removes it.
    QFile::remove(pdf);
}


TEST_F(RegisterTest, RegisterWindowFiltersDeletesAndInvoices)
{
    const TBizonylat a = foglalas(QDate::currentDate(), 1);
    const TBizonylat b = foglalas(QDate::currentDate(), 2, 601, 6);
    TEGYEDI_57_rendelesekForm form(dm());
    std::vector<int> megnyitott;
    // Records the keys instead of opening a booking window, so the test can tell which booking
    // would have been opened.
    form.foglalasiLap = [&](int k) { megnyitott.push_back(k); };
    // Saves the prepared invoice at once, in place of the entry window where a user would finish
    // it.
    form.szamlaBefejezes = [](docbuild::DocumentBuilder& d) { return d.Rogzites(); };
    form.show();
    QTest::qWait(10);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Foglalási lapok nyilvántartása"));
    EXPECT_TRUE(form.RadioButton_erintett->isChecked());
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 2);
    EXPECT_FALSE(form.frissitendo());
    // A typed filter marks the list; Enter refreshes.
    QTest::keyClicks(form.Edit_megjegyzes, QStringLiteral("x%"));
    EXPECT_TRUE(form.frissitendo());
    QTest::keyClick(form.Edit_megjegyzes, Qt::Key_Return);
    EXPECT_FALSE(form.frissitendo());
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 0);
    // Clearing the filter also reloads the list: both rows are back without a separate refresh.
    form.SzuresTorles->trigger();
    EXPECT_EQ(form.Edit_megjegyzes->text(), QString());
    ASSERT_EQ(form.DBGrid1->model()->rowCount(), 2);

    // The first row (highest number) opens its booking.
    form.DBGrid1->selectRow(0);
    const int elso = form.foglalasok().aktualisKod();
    EXPECT_EQ(elso, b.kod);
    form.Megnyitas->trigger();
    // The callback gets the booking's own key, which foglalasKod looks up from the document key
    // that the list works with; the two must not be confused.
    EXPECT_EQ(megnyitott, std::vector<int>{form.foglalasok().foglalasKod(b.kod)});

    // Invoiced from the window: its number in the list.
    form.Szamlazas->trigger();
    EXPECT_TRUE(form.Szamlazas->isEnabled());
    // Finds the invoice through its link to the source booking, independently of what the window
    // shows.
    const QString szam = one(QStringLiteral("SELECT bizonylatszam FROM raktar_mozgas_fej WHERE forras_bizonylat_kod = $1"), {b.kod});
    ASSERT_FALSE(szam.isEmpty());
    // The row is selected again before the current record is read, so that the number checked
    // belongs to the invoiced booking.
    form.DBGrid1->selectRow(0);
    EXPECT_EQ(form.foglalasok().Lista.fieldByName(QStringLiteral("szamlaszam")).asString(), szam);

    // Its delete is refused; the other one goes after the question.
    m_boxes.expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    // The refusal comes after the Yes, so the two dialogs are queued in that order.
    m_boxes.expect(QStringLiteral("A foglalásból számla készült, nem törölhető!"));
    form.Torles->trigger();
    form.DBGrid1->selectRow(1);
    EXPECT_EQ(form.foglalasok().aktualisKod(), a.kod);
    m_boxes.expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::No);
    form.Torles->trigger();
    // After a No the booking's own row must still be there.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_foglalas_fej WHERE fej_kod = $1"), {a.kod}), 1);
    form.DBGrid1->selectRow(1);
    m_boxes.expect(QStringLiteral("Törölhető a kijelölt tétel?"), DialogButton::Yes);
    form.Torles->trigger();
    // Deletion marks the document header with torolve = 1 and keeps the row, which is why the
    // booking can still be listed below.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM raktar_mozgas_fej WHERE kod = $1 AND torolve = 1"), {a.kod}), 1);
    // A deleted booking has no nights: by issue date it is still listed, struck out.
    form.RadioButton_kelte->setChecked(true);
    form.Frissites->trigger();
    ASSERT_EQ(form.DBGrid1->model()->rowCount(), 2);
    // The strike-out is read from the model's font for the cell. Row 1 is the deleted booking; row
    // 0, the invoiced one, must stay plain.
    const QFont f = form.DBGrid1->model()->index(1, 0).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(f.strikeOut());
    EXPECT_FALSE(form.DBGrid1->model()->index(0, 0).data(Qt::FontRole).value<QFont>().strikeOut());

    // A title click sorts by that column; again flips the direction.
    const int nevOszlop = 3;
    form.RendezesOszlop(nevOszlop);
    EXPECT_EQ(form.foglalasok().rendezes, QStringLiteral("nev"));
    // The first click on a new column sorts descending, and only the second turns it to ascending.
    EXPECT_TRUE(form.foglalasok().csokkeno);
    form.RendezesOszlop(nevOszlop);
    EXPECT_FALSE(form.foglalasok().csokkeno);
    form.reject();
}

} // namespace
} // namespace hoteltest
