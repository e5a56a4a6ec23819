#pragma once

// A small trading firm per test: two warehouses, partners under two agents
// (two settlements share one postal code), two items, an invoice movement
// type with its storno twin, and helpers that write documents and lines
// straight into the tables the analyses read.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "analyses/sales/ertekesites_szuro.h"
#include "data/dm_connection.h"
#include "data/info_queries.h"
#include "data/ini_funct_settings.h"
#include "support/firm_fixture.h"

namespace salestest {

using namespace analyses;

inline QDate d(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// A panel as the statistics window starts: every warehouse and movement
// type ticked, the four sales kinds, the year 2024.
inline ErtekesitesSzuro panelWith(int storno, bool invoiceTypesOnly = false)
{
    ErtekesitesSzuro sz;
    sz.datum1 = d("2024-01-01");
    sz.datum2 = d("2024-12-31");
    sz.bizonylatok = panelAdat(PanelValtozat::Statisztika).kezdoBizonylatok;
    sz.raktarak = {{1, QStringLiteral("Központi"), true, 0}, {2, QStringLiteral("Bolt"), true, 0}};
    sz.mozgasnemek = {{6, QStringLiteral("Számlás értékesítés"), true, storno}};
    if (!invoiceTypesOnly)
        sz.mozgasnemek << JeloltSor{4, QStringLiteral("Nyugtás értékesítés"), true, 0}
                       << JeloltSor{11, QStringLiteral("Export értékesítés"), true, 0};
    sz.fajtaNev.fill(uresFajtaNev());
    return sz;
}

} // namespace salestest

class SalesFixture : public testsupport::FirmTest {
protected:
    explicit SalesFixture(std::string hint = "analyses_sales") : FirmTest(std::move(hint)) {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        dminfo::FajtaTeszt(mainConnectionOf(dm()));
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
    analyses::ErtekesitesSzuro panel(bool invoiceTypesOnly = false)
    {
        return salestest::panelWith(storno6, invoiceTypesOnly);
    }

    // Sales of 2024 in every ticked kind, one storno pair, a delivery note
    // and a sale of the year before.
    void salesDocuments()
    {
        doc(1, 5, "2024-03-10", 100);
        line(1, 200, 1, "10", "1000", "1270");
        line(1, 201, 1, "5", "500", "635");
        line(1, 202, 1, "1", "10", "13"); // an inactive item
        doc(2, 3, "2024-04-01", 101, 4);
        line(2, 200, 2, "2", "200", "254");
        doc(3, 5, "2024-05-01", 102);
        line(3, 201, 1, "3", "300", "381");
        doc(4, 5, "2024-05-02", 102, storno6); // cancels document 3
        line(4, 201, 1, "-3", "-300", "-381");
        doc(5, 5, "2023-06-01", 100);     // the year before
        line(5, 200, 1, "4", "400", "508");
        doc(6, 4, "2024-06-01", 100, 5);  // a delivery note: not ticked
        line(6, 200, 1, "1", "100", "127");
        doc(7, 16, "2024-07-01", 101);
        line(7, 201, 1, "1", "50", "64");
        doc(8, 18, "2024-08-01", 101, 11, QStringLiteral("EUR"));
        line(8, 200, 2, "1", "1000", "1000");
    }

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
