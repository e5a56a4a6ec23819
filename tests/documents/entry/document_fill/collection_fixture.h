#pragma once

// Open delivery notes and advance invoices of the customer, written as the
// program saves them, and the collection dialog's rules on them.

#include "data/dm_connection.h"
#include "documents/entry/session/delivery_collection.h"
#include "price_fixture.h"

namespace pricetest {

using documents::entry::SzallitokGyujtese;
using Lista = SzallitokGyujtese::Lista;

class CollectionTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        mainConnectionOf(dm()).execScript(QStringLiteral(R"SQL(
DELETE FROM raktar_mozgas_egyedi; DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej;
UPDATE tetel_raktar SET keszlet = 1000, foglalt = 0, szabad = 1000;
UPDATE _setup SET szallito_mozgasnem = 5, szamla_mozgasnem = 6, projektfelhasznalas_mozgasnem = 0
 WHERE userid = 'admin';
)SQL"));
    }

    // A document of `fajta` for the customer with one line; its line key.
    // Written as the program saves it: an advance line carries its net
    // amount as quantity at a unit price of 1 and, like every non-stock
    // item, is a main-document-only line that moves no stock.
    static int note(int fajta, const QString& szam, int tetel, const char* mennyiseg, const char* szamlazva,
                    const QString& megjegyzes = {}, int projekt = 0)
    {
        const int mozgasnem = fajta == 16 ? 6 : 5;
        const bool eloleg = tetel == Eloleg;
        const QString fej = one(
            QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, forras_raktar_kod, mozgasnem_kod,"
                           " datum, kelte, telj_datum, bizonylatszam, deviza_nev, megjegyzes, projekt)"
                           " VALUES ($1::integer, 504, 1, $2::integer, current_date, current_date, current_date - 3, $3,"
                           " 'HUF', $4, $5::integer) RETURNING kod"),
            {fajta, mozgasnem, szam, megjegyzes, projekt});
        return one(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, forras_raktar_kod, mennyiseg,"
                                  " mennyiseg_szamlazva, netto_egysegar, brutto_egysegar, netto_egysegar_huf,"
                                  " brutto_egysegar_huf, afakulcs, mee_kod, raktar_mozgas_bizonylat,"
                                  " csak_fobizonylat_tetel)"
                                  " VALUES ($1::integer, $2::integer, 1, $3::numeric, $4::numeric, $5::numeric,"
                                  " $6::numeric, $5::numeric, $6::numeric, 1, 1, 'RM-' || $1::text, $7::integer)"
                                  " RETURNING kod"),
                   {fej.toInt(), tetel, QString::fromLatin1(mennyiseg), QString::fromLatin1(szamlazva),
                    eloleg ? QStringLiteral("1") : QStringLiteral("100"),
                    eloleg ? QStringLiteral("1.27") : QStringLiteral("127"), eloleg ? 1 : 0})
            .toInt();
    }

    std::unique_ptr<SzallitokGyujtese> collector(TDM* on = nullptr)
    {
        auto g = std::make_unique<SzallitokGyujtese>(on ? *on : dm());
        g->partnerKod = kVevo;
        g->raktarKod = 1;
        g->deviza = QStringLiteral("HUF");
        g->FormShow();
        return g;
    }

    static QStringList listed(SzallitokGyujtese& g)
    {
        QStringList l;
        auto& q = g.raktar_mozgas_fej_ZQuery;
        for (q.first(); !q.eof(); q.next()) l << q.fieldByName(QStringLiteral("bizonylatszam")).asString();
        q.first();
        return l;
    }
};

} // namespace pricetest
