/*
 * Supplies the booking tests with a database and with helpers that prepare a booking on a
 * FoglalasiLap form. The database is opened once for the suite and loaded with the master data
 * below, while SetUp removes the bookings and documents of the previous test. A test usually calls
 * ujFoglalas, then ketSzoba, then adds items and saves.
 */
#pragma once

// A small hotel: three rooms, three guest categories, two meal kinds, a
// customer paying by transfer and two priced items, with the document
// builder wired for the booking's document.

#include <gtest/gtest.h>

#include "data/dm_connection.h"
#include "hotel/booking/foglalasi_lap.h"
#include "platform/db/connection.h"
#include "platform/db/mem_table.h"
#include "support/builder_document_test.h"

namespace hoteltest {

using platform::Decimal;

// Several rows exist for one particular check: partner 602 is the collective one, item 302 is
// hidden on the main document, and partner 504 is the owner. Gross prices are net plus 27 %, so
// 10000 goes with 12700.
inline const QString kHotel = QStringLiteral(R"SQL(
INSERT INTO partner (kod, nev, fizetesmod, hasznalatban, iszam, telepules, cim, partner_tipus, gyujto)
  VALUES (504, 'Saját Kft', 2, 1, '4444', 'Szeged', 'Tisza u. 4', 3, 0),
         (601, 'Vendég Vilma', 2, 1, '6001', 'Győr', 'Fő u. 1', 1, 0),
         (602, 'Gyűjtő vevő', 2, 1, '6002', 'Eger', 'Fő u. 2', 1, 1);
INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központ', 1, 1);
INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, tizedesjegy)
  VALUES (300, 'Szállás', 1, 1, 1, 1, 2), (301, 'Reggeli', 1, 1, 1, 1, 2), (302, 'Kaució', 1, 1, 1, 1, 2);
UPDATE tetel SET fobizonylaton_nem_latszik = 1 WHERE kod = 302;
INSERT INTO tetel_egysegar (tetel_kod, egysegar_kod, egysegar, egysegar_brutto, afa_kulcs)
  VALUES (300, 1, 10000, 12700, 1), (301, 1, 1000, 1270, 1), (302, 1, 5000, 6350, 1)
  ON CONFLICT (tetel_kod, egysegar_kod) DO UPDATE
  SET egysegar = EXCLUDED.egysegar, egysegar_brutto = EXCLUDED.egysegar_brutto, afa_kulcs = EXCLUDED.afa_kulcs;
INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev) VALUES (20, 'Bankszámla', 2, 'HUF')
  ON CONFLICT DO NOTHING;
INSERT INTO _57_szoba_faja (kod, nev) VALUES (1, 'Apartman'), (2, 'Szoba');
INSERT INTO _57_szobak (kod, nev, leiras, szoba_fajta, agy_szam) VALUES (5, 'Tölgy', 'emeleti', 1, 4), (6, 'Bükk', NULL, 2, 2),
  (7, 'Fenyő', 'földszint', 0, 2);
INSERT INTO _57_szemely_fajta (kod, nev, ifa_koteles, alapertelmezett) VALUES (1, 'Felnőtt', 1, 1), (2, 'Gyermek', 0, 0),
  (3, 'Diák', 0, 0);
INSERT INTO _57_etkezes_fajta (kod, nev) VALUES (1, 'Reggeli'), (2, 'Vacsora');
UPDATE _setup SET kiskermod = 0;
UPDATE tulajdonos SET adoszam = '12345676-2-13', partner_kod = 504;
)SQL");

class HotelTest : public testsupport::BuilderDocumentTest {
protected:
    static void SetUpTestSuite() { openDatabase("hotel_booking", kHotel); }
    // Of the booking tables only the header is cleared, yet the tests count the night and guest
    // rows over whole tables, so those must disappear with their header. Settings that a test may
    // change, such as arazasimod, go back to their starting value here.
    void SetUp() override
    {
        BuilderDocumentTest::SetUp();
        mainConnectionOf(dm()).execScript(QStringLiteral(
            "DELETE FROM partner_kedvezmeny; DELETE FROM _57_foglalas_fej; DELETE FROM bizonylatszoveg; DELETE FROM bizonylatszoveg_fej;"
            " DELETE FROM raktar_mozgas; DELETE FROM raktar_mozgas_fej; UPDATE _setup SET kiskermod = 0;"
            " UPDATE _setup_main SET arazasimod = 1;"));
    }
    static int count(const QString& sql, const QVariantList& p = {}) { return one(sql, p).toInt(); }

    // A new booking of `partner`: arrival 2024-03-10, `ejszakak` nights.
    static void ujFoglalas(hotel::FoglalasiLap& lap, int partner = 601, int ejszakak = 3)
    {
        // The key has to be set before FormShow, which loads the booking it names; 0 opens a new
        // one.
        lap.FoglalasKod = 0;
        lap.FormShow();
        lap.setPartner(partner);
        lap.setErkezes(QDate(2024, 3, 10));
        lap.setEjszakak(ejszakak);
    }
    // Both rooms for the whole stay with `fo` adults each.
    static void ketSzoba(hotel::FoglalasiLap& lap, int fo = 2)
    {
        // ujIdoszak returns the key of the new period, and the guests are attached through it. The
        // dates must be set beforehand: two rooms over the default three nights become six night
        // rows when saved.
        for (int szoba : {5, 6}) {
            const int p = lap.tartozkodas.ujIdoszak(szoba);
            lap.tartozkodas.idoszakVendeg(p, 1, fo);
        }
    }
    static Decimal dec(platform::db::Dataset& ds, const char* f) { return ds.fieldByName(QLatin1String(f)).asDecimal(); }
};

} // namespace hoteltest
