#pragma once

// The hotel fixture with bookings written straight into the tables: a
// booking document, its booking row and its nights in one room.

#include "../booking/booking_fixture.h"

#include "data/dm_connection.h"
#include "hotel/chart/szobatukor.h"

namespace hoteltest {

class ChartTest : public HotelTest {
protected:
    // A booking of `szoba` for `ejek` nights from `elso`; its key.
    static int foglalas(int szoba, const QDate& elso, int ejek, int partner = 601, QString szam = {})
    {
        static int sorszam = 0;
        if (szam.isEmpty()) szam = QStringLiteral("2024/%1").arg(++sorszam, 7, 10, QLatin1Char('0'));
        const int fej = one(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, partner_kod, hivszam)"
                                           " VALUES (57, $1, $2, 'H-7') RETURNING kod"),
                            {szam, partner})
                            .toInt();
        const int kod = one(QStringLiteral("INSERT INTO _57_foglalas_fej (fej_kod, partner_kod, erkezes_datum, ejszakak)"
                                           " VALUES ($1, $2, $3, $4) RETURNING kod"),
                            {fej, partner, elso, ejek})
                            .toInt();
        mainConnectionOf(dm()).execPrepared(QStringLiteral("INSERT INTO _57_foglalas_szobak (fej_kod, szobak_kod, datum)"
                                                     " SELECT $1::integer, $2::integer, $3::date + g FROM generate_series(0, $4::integer - 1) g"),
                                      {kod, szoba, elso, ejek});
        return kod;
    }
    // The chart row of room `kod`; -1 when it has none.
    static int sor(const hotel::SzobatukorModel& m, int kod)
    {
        for (size_t i = 0; i < m.szobak().size(); ++i)
            if (m.szobak()[i].kod == kod) return int(i);
        return -1;
    }
    static hotel::SzobatukorCella cella(const hotel::SzobatukorModel& m, int szoba, const QDate& d)
    {
        return m.cella(sor(m, szoba), m.oszlop(d));
    }
};

} // namespace hoteltest
