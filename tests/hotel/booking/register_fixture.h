#pragma once

// The hotel fixture with saved bookings, their invoices and the storno of an
// invoice, for the bookings register's tests.

#include "booking_fixture.h"

#include "data/dm_connection.h"
#include "data/dm_lookups.h"
#include "data/document_builder.h"
#include "hotel/booking/foglalas_szamlazas.h"
#include "hotel/booking/foglalasok.h"

namespace hoteltest {

class RegisterTest : public HotelTest {
protected:
    void SetUp() override
    {
        HotelTest::SetUp();
        // Invoices issue from the exclusive warehouse by the invoice movement.
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup SET kizarolagos_raktar_kod = 1, szamla_mozgasnem = 6"));
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE mozgasnem SET hasznalatban = 1 WHERE kod IN (2, 6)"));
        CloseLookup(dm(), QStringLiteral("mozgasnem"));
        // The booked nights are no stock.
        mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET minusz_keszlet = 1"));
    }
    // A saved booking of `partner` from `erkezes`, one room, one priced line.
    static TBizonylat foglalas(const QDate& erkezes, int ejszakak, int partner = 601, int szoba = 5)
    {
        hotel::FoglalasiLap lap(dm());
        lap.FoglalasKod = 0;
        lap.FormShow();
        lap.setPartner(partner);
        lap.setErkezes(erkezes);
        lap.setEjszakak(ejszakak);
        const int p = lap.tartozkodas.ujIdoszak(szoba);
        lap.tartozkodas.idoszakVendeg(p, 1, 2);
        lap.ujTetel(300, Decimal(ejszakak), Decimal(10000));
        lap.ujTetel(301, Decimal(2), Decimal(1000));
        const TBizonylat b = lap.Ellenorzes_es_Rogzites();
        EXPECT_NE(b.kod, 0);
        return b;
    }
    static QList<int> kodok(hotel::Foglalasok& f)
    {
        QList<int> k;
        for (f.Lista.first(); !f.Lista.eof(); f.Lista.next()) k << int(f.Lista.fieldByName(QStringLiteral("kod")).asInteger());
        return k;
    }
    // The invoice of a booking, saved as the entry window's save does.
    static TBizonylat szamla(int fejKod)
    {
        hotel::FoglalasSzamlazas sz(dm());
        sz.befejezes = [](docbuild::DocumentBuilder& b) { return b.Rogzites(); };
        return sz.Szamlazas(fejKod);
    }
    // An invoice of the booking written directly (as another workstation's
    // save leaves it); its key.
    static int szamlaSor(int fejKod)
    {
        return one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, partner_kod, forras_bizonylat_kod,"
                                  " forras_bizonylat_fajta) VALUES (5, 'SZ/0000001', 601, $1, 57) RETURNING kod"),
                   {fejKod})
            .toInt();
    }
    // Cancels an invoice the way the storno does: a cancelling copy that
    // keeps the source link, and the invoice marked.
    static void sztorno(int kod)
    {
        mainConnectionOf(dm()).execPrepared(
            QStringLiteral("WITH u AS (INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, partner_kod, forras_bizonylat,"
                           " forras_bizonylat_kod, forras_bizonylat_fajta, sztornozott_bizonylat_kod)"
                           " SELECT bizonylat_fajta, bizonylatszam || 'S', partner_kod, forras_bizonylat, forras_bizonylat_kod,"
                           " forras_bizonylat_fajta, kod FROM raktar_mozgas_fej WHERE kod = $1::integer RETURNING kod)"
                           " UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = (SELECT kod FROM u) WHERE kod = $1::integer"),
            {kod});
    }
};

} // namespace hoteltest
