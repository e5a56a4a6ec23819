#pragma once

// A small trading firm per test: two warehouses, partners under two agents
// (two settlements share one postal code), two items, an invoice movement
// type with its storno twin, and helpers that write documents and lines
// straight into the tables the analyses read.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "support/firm_fixture.h"

class SalesFixture : public testsupport::FirmTest {
protected:
    SalesFixture() : FirmTest("analyses_sales") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        dm().FajtaTeszt();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus) VALUES (1, 'Központi', 1), (2, 'Bolt', 1)");
        exec("INSERT INTO uzletkoto (kod, nev) VALUES (1, 'Kovács'), (2, 'Szabó'), (102, 'Száztkettő'), (106, 'Százhat')");
        exec("INSERT INTO wsh_co_county (cty_id, cty_code, cty_name) VALUES (1, 'BP', 'Budapest'), (2, 'PE', 'Pest')");
        exec("INSERT INTO wsh_co_right (rig_id, rig_name) VALUES (1, 'főváros'), (2, 'város')");
        // Two settlements under one postal code: the lowest id stands for it.
        exec("INSERT INTO wsh_co_city (cit_id, cit_zip, cit_name, cit_cty_code, cit_rig_id) VALUES "
             "(10, '1011', 'Budapest I.', 'BP', 1), (11, '1011', 'Budapest II.', 'PE', 2), "
             "(12, '2000', 'Szentendre', 'PE', 2)");
        exec("INSERT INTO partner (kod, nev, iszam, telepules, cim, adoszam, uzletkoto_kod, uzletkoto_jutalek) VALUES "
             "(100, 'Alfa Kft', '1011', 'Budapest', 'Fő u. 1', '11111111-2-41', 1, 10), "
             "(101, 'Béta Bt', '2000', 'Szentendre', 'Kő u. 2', '22222222-2-13', 2, 5), "
             "(102, 'Gamma Zrt', '1011', 'Budapest', 'Vár u. 3', '33333333-2-41', 1, 0)");
        exec("INSERT INTO tetel (kod, lang_0000040e, sor2, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg, "
             "kapcsolt_fokonyviszam) VALUES (200, 'Csavar', 'M6', 1, 1, 1, 1, '911'), "
             "(201, 'Anya', 'M8', 1, 1, 1, 1, '912'), (202, 'Régi cikk', '', 1, 0, 1, 1, '911')");
        // The invoice movement type's storno twin, as the database made it.
        exec("UPDATE mozgasnem SET lang_0000040e = 'Számlás értékesítés storno' WHERE sztorno = 1 AND kapcsolt_mozgas = 6");
        storno6 = scalar("SELECT kod FROM mozgasnem WHERE sztorno = 1 AND kapcsolt_mozgas = 6").toInt();
    }

    int storno6 = 0;

    // A document header of kind `fajta` by `partner` dated `kelte`.
    int doc(int kod, int fajta, const char* kelte, int partner, int mozgasnem = 6, const QString& deviza = "HUF")
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                            "fiz_hatarido, datum, partner_kod, mozgasnem_kod, deviza_nev, c_userid) "
                            "VALUES ($1, $2, 'B' || $1, $3::date, $3::date, $3::date + 8, $3::date, $4, $5, $6, 'teszt')"),
             {kod, fajta, QString::fromLatin1(kelte), partner, mozgasnem, deviza});
        exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) "
                            "SELECT $1, nev FROM partner WHERE kod = $2"),
             {kod, partner});
        return kod;
    }
    // A sold line issued from `raktar` (a receipt line for a purchase document).
    void line(int fej, int tetel, int raktar, const char* menny, const char* netto, const char* brutto,
              bool bevet = false)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                            "cel_raktar_kod, afakulcs, netto_arbevetel_huf, brutto_arbevetel_huf, netto_arbevetel, "
                            "brutto_arbevetel, netto_osszeg_huf, brutto_osszeg_huf, netto_egysegar_huf, "
                            "kapcsolt_fokonyviszam) "
                            "SELECT $1, $2, 1, $4::numeric, $3, $7, 1, $5::numeric, $6::numeric, $5::numeric, "
                            "$6::numeric, $5::numeric, $6::numeric, $5::numeric / nullif($4::numeric, 0), "
                            "kapcsolt_fokonyviszam FROM tetel WHERE kod = $2"),
             {fej, tetel, bevet ? 0 : raktar, QString::fromLatin1(menny), QString::fromLatin1(netto),
              QString::fromLatin1(brutto), bevet ? raktar : 0});
    }
};
