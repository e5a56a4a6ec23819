/*
 * Lets a test build stock movements row by row with plain SQL, without going through the program's
 * own document windows. SetUp opens the firm and adds the warehouses; a derived SetUp calls it
 * first and then writes its data. Callers choose the keys of categories, items and documents,
 * while line returns a key made by the database, for rows that hang on that line. Items and
 * documents are written before the lines that name their keys.
 */
#pragma once

// A small firm for the customer modules B: warehouses 1, 2, 3 and 12, and
// helpers that write categories, items, documents and their lines.

#include <QtCore/QFile>

#include "support/firm_fixture.h"

namespace testsupport {

class CustomBFirmTest : public FirmTest {
protected:
    explicit CustomBFirmTest(std::string hint) : FirmTest(std::move(hint)) {}

    void SetUp() override
    {
        // Set before the base SetUp, so that whatever it starts already sees the test's own
        // directory as the place for temporary files.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES "
             "(1, 'Központ', 1, 1), (2, 'Bolt', 1, 1), (3, 'Telep', 1, 1), (12, 'Külső', 1, 1)");
    }

    void category(int kod, int szint, const QString& nev)
    {
        exec(QStringLiteral("INSERT INTO tetel_fajtak (kod, fajta_kod, lang_0000040e, ures, lanc_kapcsolt_kod) "
                            "VALUES ($1, $2, $3, 0, 0)"),
             {kod, szint, nev});
    }
    // An item of VAT key 1 (27%), unit "db", with a gross retail price on
    // the default price kind when `brutto` is given.
    void item(int kod, const QString& nev, int tipus = 1, int hasznalatban = 1, const char* brutto = nullptr)
    {
        // The gross price is passed as text and cast to numeric in SQL, so it stays exact; "127"
        // gives a net price of 127 / 1.27 = 100. Without it the price row keeps what it had.
        exec(QStringLiteral("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) "
                            "VALUES ($1, $2, $3, $4, 1, 1)"),
             {kod, nev, tipus, hasznalatban});
        // Every item has a price row per price kind from the start.
        if (brutto)
            exec(QStringLiteral("UPDATE tetel_egysegar SET egysegar = $2::numeric / 1.27, egysegar_brutto = $2::numeric "
                                "WHERE tetel_kod = $1 AND egysegar_kod = 1"),
                 {kod, QString::fromLatin1(brutto)});
    }
    void setCategory(int tetel, int szint, int fajta)
    {
        // A column name cannot be a bound parameter, so the level goes into the statement's text:
        // level 2 writes fajta2. It must be the number of an existing column.
        exec(QStringLiteral("UPDATE tetel SET fajta%1 = $2 WHERE kod = $1").arg(szint), {tetel, fajta});
    }
    // Filled by position, so the order of the fields matters to the callers. Key, kind and date
    // have no default. {1, 1, "2024-01-05", 0, 1, 0, 600} brings goods into warehouse 1 from
    // partner 600; 0 stands for no warehouse or partner.
    struct Doc {
        int kod;
        int fajta;
        const char* datum;
        int forras = 0;
        int cel = 0;
        int mozgasnem = 0;
        int partner = 0;
        QString megjegyzes = {};
        QString hivszam = {};
        int torolve = 0;
    };
    // The document number is "B" and the key, so key 5 is found as "B5" in the expected rows. The
    // one date fills all four date columns.
    void doc(const Doc& d)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, "
                            "fiz_hatarido, datum, partner_kod, mozgasnem_kod, deviza_nev, c_userid, forras_raktar_kod, "
                            "cel_raktar_kod, megjegyzes, hivszam, torolve) "
                            "VALUES ($1, $2, 'B' || $1, $3::date, $3::date, $3::date, $3::date, $4, $5, 'HUF', 'teszt', $6, $7, "
                            "$8, $9, $10)"),
             {d.kod, d.fajta, QString::fromLatin1(d.datum), d.partner, d.mozgasnem, d.forras, d.cel, d.megjegyzes, d.hivszam,
              d.torolve});
    }
    // A line; returns its key.
    int line(int fej, int tetel, const char* mennyiseg, int forras, int cel, const char* arbevetel = "0",
             const char* nettoOsszeg = "0")
    {
        // The warehouses are not taken over from the document, so the caller repeats them. Each
        // amount goes into both the plain and the _huf column, matching the HUF of the document.
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                                     "cel_raktar_kod, afakulcs, netto_arbevetel, netto_arbevetel_huf, netto_osszeg, "
                                     "netto_osszeg_huf) "
                                     "VALUES ($1, $2, 1, $3::numeric, $4, $5, 1, $6::numeric, $6::numeric, $7::numeric, "
                                     "$7::numeric) RETURNING kod"),
                      {fej, tetel, QString::fromLatin1(mennyiseg), forras, cel, QString::fromLatin1(arbevetel),
                       QString::fromLatin1(nettoOsszeg)})
            .toInt();
    }
};

} // namespace testsupport
