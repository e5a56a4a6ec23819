// Balance letters: the address each debtor's letter goes to, the
// attachment's name, and a run that mails the PDFs through the queue,
// prints or skips partners without an address, names the partners it could
// not write to, stops on request and on a template without sender.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "analyses/registers/egyenlegkozlo.h"
#include "analyses/registers/window/egyenlegkozlo_level_form.h"
#include "analyses/registers/window/vevoi_szla_nyilv_listazasa_form.h"
#include "data/dm_connection_params.h"
#include "printing/print_settings.h"
#include "support/firm_fixture.h"
#include "support/mail_queue_db.h"

namespace {

using namespace analyses;
using platform::ui::DialogButton;
using Match = platform::ui::ScriptedDialogService::Match;

// Turns an ISO date literal into a QDate; a mistyped literal gives an invalid date, not an error.
QDate bd(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// Stands in for the printer: it offers no installed printer, reports success for each job and only
// counts the calls. The tests can so tell a printed letter from a skipped one.
class CountingOutput : public printing::PrintOutput {
public:
    QStringList installedPrinters() const override { return {}; }
    bool print(const platform::report::Document&, const platform::report::PrintJob&, QString*) override
    {
        ++prints;
        return true;
    }
    int prints = 0;
};

// Sets up three debtors that differ in how a letter can reach them: Alfa has the invoice-by-mail
// switch and an address, Béta has no address, Gamma has an address with the switch off. The mail
// queue lives in a second database, held by info, and the tests read the sent letters back from
// there.
class BalanceLetterTest : public testsupport::FirmTest {
protected:
    BalanceLetterTest() : FirmTest("analyses_balance_letters") {}

    void SetUp() override
    {
        // Temporary files are directed into the test's own folder, where pdfsLeft() looks for
        // leftovers. The variable has to be set before the base setup and the window ask for a
        // temporary path.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        info = std::make_unique<testsupport::InfoStandIn>("analyses_balance_letters");
        SetInfoConnectionParams(dm(), info->params());
        exec("UPDATE tulajdonos SET nev1 = 'Minta Kft.'");
        // The code 2 given here is the one the next statement stores as the balance-letter
        // template, so the two must change together.
        exec("INSERT INTO email_sablon (kod, sablonnev, level_targya, html, felado_nev, felado_email) "
             "VALUES (2, 'Egyenleg', 'Egyenlegközlő', '<p>Mellékelten.</p>', 'Minta Kft.', 'penzugy@minta.hu')");
        exec("UPDATE _setup_main SET email_sablon_egyenlegkozlolevel = 2, "
             "level_egyenlegkozlo_szoveg = convert_to('{\\rtf1\\ansi Egyenleg.}', 'UTF8')");
        exec("INSERT INTO partner (kod, nev, szamla_kuldese_emailban) VALUES "
             "(100, 'Alfa Kft', 1), (101, 'Béta Bt', 0), (102, 'Gamma Zrt', 0)");
        exec("INSERT INTO partner_emailtar (partner_kod, nev, email, alapertelmezett, szamla_cimzett) VALUES "
             "(100, 'Alfa', 'alfa@example.hu', 1, 0), (102, 'Gamma', 'gamma@example.hu', 1, 0)");
        // Overdue debts of all three; Alfa's in two currencies.
        szamla(1, 100, "1000.40", "HUF");
        szamla(2, 100, "10.50", "EUR");
        szamla(3, 101, "2000", "HUF");
        szamla(4, 102, "3000", "HUF");
    }
    // The base teardown runs first, while the mail database named in the connection parameters
    // still exists.
    void TearDown() override
    {
        FirmTest::TearDown();
        info.reset();
    }

    // Writes an invoice that is unpaid and long overdue by the end of the list's range. The code
    // doubles as the number, so 3 becomes SZ3, and the amount travels as text and is cast in SQL,
    // which keeps the decimals exact.
    void szamla(int kod, int partner, const char* brutto, const QString& deviza)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                            "fiz_hatarido, datum, partner_kod, mozgasnem_kod, deviza_nev, brutto_arbevetel_vegosszeg, "
                            "netto_arbevetel_vegosszeg, c_userid) VALUES ($1, 5, 'SZ' || $1, '2024-03-01', '2024-03-01', "
                            "'2024-03-10', '2024-03-01', $2, 6, $4, $3::numeric, $3::numeric, 'teszt')"),
             {kod, partner, QString::fromLatin1(brutto), deviza});
    }

    // The window with the list built for 2000-01-01 - 2024-05-31.
    std::unique_ptr<Tegyenlegkozlo_level_Form> built()
    {
        auto f = std::make_unique<Tegyenlegkozlo_level_Form>(dm(), nullptr, &conn());
        // The window keeps using the fixture's counter, so it must be destroyed before the
        // fixture; the tests hold it in a local for that reason.
        f->nyilvantartas().setPrintOutput(&output);
        f->FormShow();
        // Pickers 1 and 3 start the two date ranges, 2 and 4 end them; both ranges are set alike
        // so that neither narrows the list.
        f->DateTimePicker1->setDate(bd("2000-01-01"));
        f->DateTimePicker3->setDate(bd("2000-01-01"));
        f->DateTimePicker2->setDate(bd("2024-05-31"));
        f->DateTimePicker4->setDate(bd("2024-05-31"));
        f->ErintettekMegjelenitese->trigger();
        return f;
    }
    // Names the PDFs still lying in the test folder or in its temporary subfolder. A subfolder
    // that was never created simply adds nothing.
    QStringList pdfsLeft() const
    {
        return QDir(m_root.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)
               + QDir(m_root.path() + QStringLiteral("/Lumaro.TMP")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    std::unique_ptr<testsupport::InfoStandIn> info;
    CountingOutput output;
};

TEST_F(BalanceLetterTest, AddressFollowsTheInvoiceByMailSwitch)
{
    // With the switch on, the invoice contact wins and the default contact is the fallback. With
    // it off, only the default contact counts, so {0, true, false} gives an empty address although
    // an invoice contact exists.
    struct Case {
        int emailben;
        bool cimzett, alap;
        const char* expected;
    } cases[] = {
        {0, true, true, "alap@example.hu"}, {1, true, true, "cimzett@example.hu"}, {1, false, true, "alap@example.hu"},
        {1, true, false, "cimzett@example.hu"}, {0, true, false, ""}, {0, false, false, ""},
    };
    // Raised before use, so the cases take 201 to 206 and stay clear of the fixture's partners 100
    // to 102.
    int kod = 200;
    for (const Case& c : cases) {
        ++kod;
        exec(QStringLiteral("INSERT INTO partner (kod, nev, szamla_kuldese_emailban) VALUES ($1, 'P', $2)"), {kod, c.emailben});
        // Another contact that is neither: never chosen.
        exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email) VALUES ($1, 'más', 'mas@example.hu')"),
             {kod});
        if (c.alap)
            exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, alapertelmezett) VALUES "
                                "($1, 'alap', 'alap@example.hu', 1)"),
                 {kod});
        if (c.cimzett)
            exec(QStringLiteral("INSERT INTO partner_emailtar (partner_kod, nev, email, szamla_cimzett) VALUES "
                                "($1, 'c', 'cimzett@example.hu', 1)"),
                 {kod});
        EXPECT_EQ(egyenlegEmailCim(conn(), kod), QString::fromLatin1(c.expected)) << c.emailben << c.cimzett << c.alap;
    }
}

TEST_F(BalanceLetterTest, AttachmentNameFromOwnerAndRange)
{
    // The name comes without an extension; the queue stores pdf in a separate column, as the
    // sending test checks. The dash after each date belongs to the name.
    EXPECT_EQ(egyenlegCsatolmanyNev(QStringLiteral("Minta Kft."), bd("2000-01-01"), bd("2024-05-31")),
              QStringLiteral("Minta_Kft_VEVŐISZÁMLA_EGYENLEG_2000-01-01-_2024-05-31-"));
}

TEST_F(BalanceLetterTest, ListHoldsOneRowPerDebtorWithAllCurrenciesAdded)
{
    auto f = built();
    platform::db::MemTable& t = f->MemoryTable();
    // Amounts are rounded per currency and then added without conversion, so Alfa's 1000 HUF and
    // 10 EUR give 1010. Béta's line ends in an empty address.
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << t.fieldByName(QStringLiteral("partner_nev")).asString() + QLatin1Char('|')
                    + t.fieldByName(QStringLiteral("tartozas")).asString() + QLatin1Char('|')
                    + t.fieldByName(QStringLiteral("szamlak")).asString() + QLatin1Char('|')
                    + t.fieldByName(QStringLiteral("email")).asString();
    // 10.50 EUR rounds to 10 (halves to even), 1000.40 HUF to 1000.
    EXPECT_EQ(rows.join(u'\n').toStdString(), QStringLiteral("Alfa Kft|1010|SZ2; SZ1|alfa@example.hu\n"
                                                             "Béta Bt|2000|SZ3|\n"
                                                             "Gamma Zrt|3000|SZ4|gamma@example.hu")
                                                  .toStdString());
    // Building and sending exclude each other: a fresh list can be sent but not built again until
    // a date changes.
    EXPECT_TRUE(f->Inditas->isEnabled());
    EXPECT_FALSE(f->ErintettekMegjelenitese->isEnabled());
    // A changed date makes the list stale.
    f->DateTimePicker2->setDate(bd("2024-05-30"));
    EXPECT_FALSE(f->Inditas->isEnabled());
    EXPECT_TRUE(f->ErintettekMegjelenitese->isEnabled());
}

TEST_F(BalanceLetterTest, SendingMailsThePdfsPrintsOrSkipsAndNamesThePaidOnes)
{
    // Both rounds share one database, so the queue, the print counter and the payments are reset
    // first. Without the delete, Gamma's payment from the first round would already be there when
    // the second list is built.
    for (bool nyomtat : {false, true}) {
        info->clear();
        output.prints = 0;
        exec("DELETE FROM penzeszkoz_iktato");
        // The list must be built before the payment is booked; that order makes Gamma a listed
        // partner who owes nothing by the time of sending.
        auto f = built();
        // Gamma pays in full after the list was built.
        exec("INSERT INTO penzeszkoz_iktato (datum, partner_kod, osszeg, raktar_mozgas_fej_kod) VALUES ('2024-04-01', 102, 3000, 4)");
        (nyomtat ? f->SpeedButton_nyomtat : f->SpeedButton_atlep)->setChecked(true);
        dialogs->expect(QStringLiteral("Gamma Zrt"), DialogButton::Ok, Match::Contains);
        f->Inditas->trigger();
        const auto mails = info->rows();
        // Of three listed partners only Alfa is mailed: Béta has no address and Gamma's debt of
        // 3000 is paid.
        ASSERT_EQ(mails.size(), 1u) << nyomtat;
        EXPECT_EQ(mails[0].to, QStringLiteral("alfa@example.hu"));
        EXPECT_EQ(mails[0].fileName, QStringLiteral("Minta_Kft_VEVŐISZÁMLA_EGYENLEG_2000-01-01-_2024-05-31-"));
        EXPECT_EQ(mails[0].ext, QStringLiteral("pdf"));
        EXPECT_TRUE(mails[0].attachment.startsWith("%PDF"));
        EXPECT_EQ(output.prints, nyomtat ? 1 : 0); // Béta has no address
        // The PDFs are only a step on the way to the queue or the printer and must be gone after
        // the run.
        EXPECT_TRUE(pdfsLeft().isEmpty()) << pdfsLeft().join(u' ').toStdString();
        // A finished run uses up the list, so the same letters cannot be started twice without
        // building it again.
        EXPECT_FALSE(f->Inditas->isEnabled());
        EXPECT_FALSE(f->stop->isEnabled());
        EXPECT_FALSE(f->ProgressBar_folyamat->isVisible());
    }
}

TEST_F(BalanceLetterTest, TemplateWithoutSenderStopsNamingThePartnersLeft)
{
    exec("UPDATE email_sablon SET felado_email = ''");
    auto f = built();
    dialogs->expect(QStringLiteral("Feladó nélkül nem küldhető levél!"));
    // The run stops at the first partner, Alfa, so the message names all three, including Béta,
    // who has no address at all.
    dialogs->expect(QStringLiteral("A küldés leállt, ezek a partnerek nem kaptak levelet:\rAlfa Kft, Béta Bt, Gamma Zrt"));
    f->Inditas->trigger();
    EXPECT_TRUE(info->rows().empty());
    EXPECT_TRUE(pdfsLeft().isEmpty());
}

TEST_F(BalanceLetterTest, StopAndSelectedRowLimitTheRun)
{
    {
        auto f = built();
        // The hook runs after each partner and presses stop during the run. Gamma also has an
        // address and an open debt, so without the stop there would be a second mail.
        f->partnerUtan = [&f](int) { f->stop->trigger(); };
        f->Inditas->trigger();
        ASSERT_EQ(info->rows().size(), 1u);
        EXPECT_EQ(info->rows()[0].to, QStringLiteral("alfa@example.hu"));
    }
    // The first run left Alfa's mail in the queue, and the count below must cover the second run
    // alone.
    info->clear();
    {
        auto f = built();
        f->SpeedButton_csakkijelolt->setChecked(true);
        // Rows count from 0 in name order: Alfa 0, Béta 1, Gamma 2.
        f->DBGridMAIN->selectRow(2); // the last row: Gamma
        f->Inditas->trigger();
        ASSERT_EQ(info->rows().size(), 1u);
        EXPECT_EQ(info->rows()[0].to, QStringLiteral("gamma@example.hu"));
    }
}

} // namespace
