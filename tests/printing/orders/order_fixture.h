/*
 * Saves orders into a firm database opened once per test suite and finds what their layouts print.
 * The suite set-up adds the item types and the cash desk that the orders refer to, and the set-up
 * before each test puts the shared print settings back. A test then saves an order, adjusts its
 * header with plain SQL, lays it out and searches the pages by control name.
 */
#pragma once

// The shipping firm of the delivery-note tests, with orders of its
// customers and to its suppliers saved through the document builder.

#include "../delivery/delivery_fixture.h"
#include "printing/bizonylat_nyomtatas.h"
#include "printing/delivery/rendeles.h"
#include "printing/delivery/szallitobizonylat.h"
#include "data/sql_helpers.h"
#include "data/dm_connection.h"

namespace ordertest {

using namespace deliverytest;

class OrderPrintTest : public DeliveryPrintTest {
protected:
    static void SetUpTestSuite()
    {
        openFirm("order_print");
        printing::InstallSzallitoLayouts();
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, lang_00000409) VALUES (71, 1, 'Bútor', 'F'), (72, 2, 'Fa', 'W');
UPDATE tetel SET fajta1 = 71, fajta2 = 72 WHERE kod = 100;
UPDATE tetel SET fajta1 = 71, fajta2 = NULL WHERE kod = 101;
UPDATE tetel SET sor2 = 'tölgy' WHERE kod = 100;
UPDATE partner SET partner_tipus = 3 WHERE kod IN (504, 505);
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (1, 'Pénztár', 1, 'HUF')
  ON CONFLICT DO NOTHING;
)SQL"));
    }

    void SetUp() override
    {
        DeliveryPrintTest::SetUp();
        // These settings live in the database that the suite's tests share, so a value changed by
        // one test would otherwise carry over into the next.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral(
            "UPDATE _setup_main SET visszaigazolas_peldanyszam = 1, kimenomegrendeles_peldanyszam = 1, "
            "kimenomegrendeles_arak_elrejtese = 0, level_postacimzes = 0, szamla_postacimzes = 0, "
            "tetel_nevsor2 = 'Fafajta', egyedi_layoutok = ''"));
    }

    // A customer order (12) or a purchase order (11).
    static int visszaigazolas(const QList<Sor>& sorok, int partner = 504) { return rendeles(sorok, partner, 12); }
    static int megrendeles(const QList<Sor>& sorok, int partner = 504) { return rendeles(sorok, partner, 11); }
    static int rendeles(const QList<Sor>& sorok, int partner, int fajta)
    {
        // Code 1 is the penzeszkoz_nevek row that SetUpTestSuite makes sure of.
        return ment(sorok, partner, fajta, {{QStringLiteral("penzeszkoz_kod"), 1}});
    }

    static void fej(int kod, const QString& beallitas)
    {
        // The settings go into the statement as SQL text, so the caller writes the quotes and
        // commas, as in fiz_hatarido = '2026-03-30'.
        dmsql::ExecSQL(mainConnectionOf(dm()), QStringLiteral("UPDATE raktar_mozgas_fej SET %1 WHERE kod = %2").arg(beallitas).arg(kod));
    }
};

// The page items of one control, page after page.
inline std::vector<platform::report::PageItem> elemek(const platform::report::Document& d, const QString& control)
{
    // The items are copied, so the result stays valid when the document passed in was a temporary.
    std::vector<platform::report::PageItem> out;
    for (const auto& p : d.pages)
        for (const auto& i : p.items)
            if (i.control == control) out.push_back(i);
    return out;
}

inline int pageOf(const platform::report::Document& d, const QString& control)
{
    for (int n = 0; n < int(d.pages.size()); ++n)
        for (const auto& i : d.pages[n].items)
            if (i.control == control) return n + 1;
    // Pages count from 1, which leaves 0 free to mean that the control is on no page.
    return 0;
}

} // namespace ordertest
