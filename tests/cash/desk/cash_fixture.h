#pragma once

// A small firm with two forint cash desks (one rounding to 5 through the
// currency), a euro cash desk and a forint bank account, three partners and
// a few open documents; voucher prints are recorded instead of printed.

#include <functional>

#include <QtCore/QStringList>

#include "cash/desk/penzeszkoz_valtozas.h"
#include "data/services.h"
#include "platform/core/user_error.h"
#include "support/firm_fixture.h"

namespace cashtest {

class CashTest : public testsupport::FirmTest {
protected:
    CashTest() : FirmTest("cash_desk") {}

    void SetUp() override
    {
        FirmTest::SetUp();
        if (HasFatalFailure()) return;
        conn().execScript(QStringLiteral(R"SQL(
UPDATE deviza SET bizonylat_vegosszeg_kerekites = -50 WHERE nev = 'HUF';
INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 'Euró', 2)
  ON CONFLICT (nev) DO UPDATE SET bizonylat_vegosszeg_kerekites = 2;
UPDATE tulajdonos SET adoszam = '12345678-2-41';
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES
  (1, 'A házipénztár', 1, 'HUF'), (2, 'B kispénztár', 1, 'HUF'), (3, 'C euró pénztár', 1, 'EUR'),
  (4, 'OTP számla', 2, 'HUF');
INSERT INTO partner (kod, nev, telepules, partner_tipus) VALUES
  (10, 'Vevő Kft.', 'Szeged', 1), (11, 'Másik Bt.', 'Pécs', 1), (12, 'Szállító Zrt.', 'Győr', 2);
)SQL"));
        app::services().voucherPrinter = [this](const IniFunct::PrintRequest& r) {
            prints << QString::number(r.voucher.irany) + u' ' + r.voucher.szam;
        };
    }
    void TearDown() override
    {
        app::services().voucherPrinter = nullptr;
        FirmTest::TearDown();
    }

    // A live customer document of kind `fajta`.
    void document(int kod, int fajta, const QString& number, int partner, const QString& gross,
                  const QString& deviza = QStringLiteral("HUF"), int penzeszkoz = 0)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, partner_kod, kelte, "
                            "deviza_nev, brutto_arbevetel_vegosszeg, netto_arbevetel_vegosszeg, penzeszkoz_kod) "
                            "VALUES ($1, $2, $3, $4, current_date, $5, $6::numeric, $6::numeric, $7)"),
             {kod, fajta, number, partner, deviza, gross, penzeszkoz});
    }
    void supplierInvoice(int kod, const QString& number, int partner, const QString& gross)
    {
        exec(QStringLiteral("INSERT INTO szallitoi_szamlak (kod, bizonylatszam, partner_kod, kelte, brutto_vegosszeg, "
                            "kapcsolt_fokonyviszam) VALUES ($1, $2, $3, current_date, $4::numeric, '454')"),
             {kod, number, partner, gross});
    }

    // The text of the refusal `step` throws (platform::UserError); empty
    // when it throws none.
    static QString refusal(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const platform::UserError& e) {
            return e.text();
        }
        return {};
    }

    // The entry as a menu item opens it.
    std::unique_ptr<cash::PenzeszkozValtozas> entry(int forras, int cel, bool voucher)
    {
        auto e = std::make_unique<cash::PenzeszkozValtozas>(dm());
        e->ForrasTipus = forras;
        e->CelTipus = cel;
        e->PenztarBizonylatMod = voucher;
        e->FormShow();
        return e;
    }
    // Fills the line in edit and posts it.
    bool line(cash::PenzeszkozValtozas& e, const char* amount, const QString& number = {}, int partner = 0)
    {
        if (partner) e.PartnerValasztas(partner, scalar("SELECT nev FROM partner WHERE kod = $1", {partner}));
        e.sor.osszeg = platform::Decimal::parse(QString::fromLatin1(amount)).value();
        if (!number.isEmpty()) e.sor.Bizonylatszam = number;
        return e.Rogzites();
    }
    // The stored rows: "voucher|direction|amount|remark" in key order.
    QStringList rows()
    {
        QStringList out;
        const platform::db::Result r = conn().exec(QStringLiteral(
            "SELECT penztar_bizonylat, penztar_bizonylat_irany, osszeg::numeric(18,2), megjegyzes, "
            "raktar_mozgas_fej_kod, szallitoi_szamlak_kod FROM penzeszkoz_iktato ORDER BY kod"));
        for (int i = 0; i < r.rowCount(); ++i)
            out << QStringList{r.asString(i, 0), r.asString(i, 1), r.asString(i, 2), r.asString(i, 3),
                               r.asString(i, 4), r.asString(i, 5)}
                       .join(u'|');
        return out;
    }

    QStringList prints;
};

} // namespace cashtest
