/*
 * Checks how an entry line finds the document it settles, by a typed number or by a click in the
 * partner's list, and what it takes over from it. Documents are inserted with chosen keys and
 * earlier payments are written straight into penzeszkoz_iktato, so the open balance is known
 * beforehand. A search by number ends in one of three ways: one hit fills the line, two open the
 * search grid, none sets nemTalalt. Money coming in looks among the documents issued, money going
 * out among supplier invoices. Expected messages have to be scripted before the call that raises
 * them.
 */
#include <gtest/gtest.h>

#include "cash_fixture.h"
#include "data/numbering_service.h"

using platform::Decimal;
using Match = platform::ui::ScriptedDialogService::Match;

namespace {

class Settlement : public cashtest::CashTest {
protected:
    int thisYear() { return scalar("SELECT extract(year FROM current_date)::int").toInt(); }
};

TEST_F(Settlement, ATypedNumberWithASlashGetsItsCenturyAndSevenDigits)
{
    // The part before the slash becomes a four-digit year and the part after it seven digits: 24/5
    // gives 2024 and 0000005, and a single 4 gives 2004. A number already in full form, prefix
    // included, stays as it is, and so does one without a slash.
    const struct {
        const char* typed;
        const char* want;
    } cases[] = {{"24/5", "2024/0000005"}, {"2024/15", "2024/0000015"}, {"4/5", "2004/0000005"},
                 {"SZ2024/0000001", "SZ2024/0000001"}, {"123", "123"}};
    for (const auto& c : cases)
        EXPECT_EQ(cash::NormalizeSlashNumber(QString::fromLatin1(c.typed)), QString::fromLatin1(c.want)) << c.typed;
}

TEST_F(Settlement, ABareNumberTriesTheOpenDocumentsInTheFixedOrder)
{
    const int y = thisYear();
    const QString cur = QString::number(y) + "/0000123";
    const QString prev = QString::number(y - 1) + "/0000123";
    exec("UPDATE _setup_main SET kod = kod"); // the prefixes stay as the template has them
    const QString prefix5 = numberingOf(dm()).GetBetujel(5);
    // The numbers are inserted with the expected one last wherever there are several, so insertion
    // order cannot produce the right answer by chance.
    const struct {
        const char* name;
        QStringList numbers;
        QString want;
    } cases[] = {
        {"this year first", {prev, "0000000123", cur}, cur},
        {"ten digits before last year", {prev, "0000000123"}, "0000000123"},
        {"last year", {prev}, prev},
        {"nothing open", {}, "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Documents of the previous case would still be open and could be found in place of this
        // one's.
        exec("DELETE FROM raktar_mozgas_fej");
        int kod = 60;
        for (const QString& n : c.numbers) document(kod++, 5, n, 10, "500");
        auto e = entry(0, 1, true);
        e->BizonylatszamChange("123");
        // Typing 123 replaces the text with the number found. When nothing is open the typed text
        // stays and nemTalalt is set.
        EXPECT_EQ(e->sor.Bizonylatszam, c.want);
        EXPECT_EQ(e->nemTalalt, c.numbers.isEmpty());
        if (!c.numbers.isEmpty()) {
            EXPECT_EQ(e->sor.osszeg, Decimal(500));
            EXPECT_EQ(e->sor.partner_kod, 10);
            EXPECT_EQ(e->AktualisPartner, 10);
        }
    }
    (void)prefix5;
}

TEST_F(Settlement, TwoDocumentsWithOneNumberOpenTheSearchGrid)
{
    document(70, 5, "2024/0000007", 10, "300");
    document(71, 18, "2024/0000007", 11, "400");
    auto e = entry(0, 1, true);
    e->BizonylatszamChange("24/7");
    EXPECT_EQ(e->sor.Bizonylatszam, "2024/0000007");
    ASSERT_TRUE(e->keresesLathato);
    ASSERT_EQ(e->keresesTalalatok.size(), 2u);
    EXPECT_EQ(e->keresesTalalatok[0].bizonylat_fajta, 18); // highest kind first
    // While two candidates remain, the line carries the number but is tied to neither document.
    // Only the choice below sets key, partner and amount.
    EXPECT_EQ(e->sor.raktar_mozgas_fej_kod, 0);
    e->KeresesValasztas(e->keresesTalalatok[1]);
    EXPECT_FALSE(e->keresesLathato);
    EXPECT_EQ(e->sor.raktar_mozgas_fej_kod, 70);
    EXPECT_EQ(e->sor.partner_kod, 10);
    EXPECT_EQ(e->sor.osszeg, Decimal(300));
}

TEST_F(Settlement, APaidInvoiceIsFoundByItsFullNumberOnly)
{
    document(80, 5, "2024/0000008", 10, "1000");
    // The payment equals the total, so the balance is 0 and the line is offered no amount,
    // although the invoice itself is found.
    exec("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, osszeg, partner_kod) VALUES (80, 1000, 10)");
    auto e = entry(0, 1, true);
    e->interactive = true;
    dialogs->expect("A 2024/0000008 számú számla végösszege: 1000 HUF; a jelen bizonylat rögzítését megelőző "
                    "aktuális egyenlege: 0 HUF");
    e->BizonylatszamChange("2024/0000008");
    EXPECT_EQ(e->sor.raktar_mozgas_fej_kod, 80);
    EXPECT_EQ(e->sor.osszeg, Decimal(0));
    e->Visszavonas();
    e->BizonylatszamChange("8");
    EXPECT_TRUE(e->nemTalalt);
    EXPECT_EQ(e->sor.raktar_mozgas_fej_kod, 0);
    e->PartnerValasztas(10, "Vevő Kft.");
    // Settled invoices are missing from the partner's list until all of them are asked for. The
    // switch refills the list at once, without choosing the partner again.
    EXPECT_TRUE(e->tartozoSzamlak.empty());
    e->setMindenSzamla(true);
    EXPECT_EQ(e->tartozoSzamlak.size(), 1u);
}

TEST_F(Settlement, APartlyPaidInvoiceTellsItsTotalAndBalance)
{
    document(81, 5, "2024/0000009", 10, "1000.50");
    exec("INSERT INTO penzeszkoz_iktato (raktar_mozgas_fej_kod, osszeg, partner_kod) VALUES (81, 400, 10)");
    auto e = entry(0, 1, true);
    e->interactive = true;
    // 1000.50 less 400 leaves 600.50. The message shows it as a negative balance, while the line
    // takes it as a positive amount to receive.
    dialogs->expect("A 2024/0000009 számú számla végösszege: 1000.5 HUF; a jelen bizonylat rögzítését megelőző "
                    "aktuális egyenlege: -600.5 HUF");
    e->BizonylatszamChange("24/9");
    EXPECT_EQ(e->sor.osszeg, Decimal::parse(QStringLiteral("600.5")).value());
}

TEST_F(Settlement, ClickingADocumentFillsTheLineAndWarnsWhereItMustWarn)
{
    document(90, 5, "2024/0000090", 10, "1500", "HUF", 4);
    document(91, 5, "2024/0000091", 10, "200", "EUR");
    // Three lines carry two different accounts, which raises the first warning. The second comes
    // from the 4 given to document 90 above, a cash means other than this entry's target.
    exec("INSERT INTO raktar_mozgas (fej_kod, kapcsolt_fokonyviszam) VALUES (90, '311'), (90, '311'), (90, '312')");
    auto e = entry(0, 1, true);
    e->interactive = true;
    e->PartnerValasztas(10, "Vevő Kft.");
    ASSERT_EQ(e->tartozoSzamlak.size(), 2u);
    dialogs->expect("A választott bizonylatszámhoz több főkönyvi szám is kapcsolódik.\r\rEzek a következők:\r",
                    platform::ui::DialogButton::Ok, Match::Contains);
    dialogs->expect("Ennek a bizonylatnak nem a célként megjelölt pénzeszközre kell teljesülnie!");
    // Told apart by key, so the test does not rely on the order of the list.
    const auto& hufDoc = e->tartozoSzamlak[0].kod == 90 ? e->tartozoSzamlak[0] : e->tartozoSzamlak[1];
    const auto& eurDoc = e->tartozoSzamlak[0].kod == 91 ? e->tartozoSzamlak[0] : e->tartozoSzamlak[1];
    e->DBGrid2CellClick(hufDoc);
    EXPECT_EQ(e->sor.Bizonylatszam, "2024/0000090");
    EXPECT_EQ(e->sor.fokonyviszam, "311");
    EXPECT_EQ(e->sor.osszeg, Decimal(1500));
    dialogs->expect("Ezen bizonylat nem a jelen használt fizetőeszközben lett kiállítva!");
    e->DBGrid2CellClick(eurDoc);
    // The amount of a document in another currency is not taken over: the line holds 0, not 200.
    EXPECT_EQ(e->sor.osszeg, Decimal(0));
}

TEST_F(Settlement, MoneyOutSettlesOpenSupplierInvoices)
{
    supplierInvoice(5, "SZ-1", 12, "800");
    supplierInvoice(6, "SZ-2", 12, "300");
    // SZ-2 is paid in full, 300 of 300, which leaves SZ-1 as the only open invoice.
    exec("INSERT INTO penzeszkoz_iktato (szallitoi_szamlak_kod, osszeg, partner_kod) VALUES (6, 300, 12)");
    auto e = entry(1, 0, true);
    e->PartnerValasztas(12, "Szállító Zrt.");
    ASSERT_EQ(e->tartozoSzamlak.size(), 1u);
    EXPECT_EQ(e->tartozoSzamlak[0].bizonylat_fajta_text, "?");
    e->DBGrid2CellClick(e->tartozoSzamlak[0]);
    EXPECT_EQ(e->sor.szallitoi_szamlak_kod, 5);
    EXPECT_EQ(e->sor.fokonyviszam, "454");
    e->Visszavonas();
    e->BizonylatszamChange("SZ-2"); // paid: not found
    // Unlike an issued invoice, a paid supplier invoice is not found even by its full number.
    EXPECT_EQ(e->sor.szallitoi_szamlak_kod, 0);
    e->BizonylatszamChange("SZ-1");
    EXPECT_EQ(e->sor.szallitoi_szamlak_kod, 5);
    ASSERT_TRUE(e->Rogzites());
    ASSERT_TRUE(e->BizonylatRogzites());
    // The expected row reads: voucher number, direction -1, amount 800, empty remark, no issued
    // document, supplier invoice 5.
    EXPECT_EQ(rows().last(), scalar("SELECT penztar_bizonylat FROM penzeszkoz_iktato WHERE szallitoi_szamlak_kod = 5")
                                 + "|-1|800||0|5");
}

} // namespace
