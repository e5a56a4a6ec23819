// Links of invoice lines to the delivery-note lines they invoiced: a note
// line invoiced in two parts, lines not made from a note, the partner on
// either side, the number prefixes taken as typed, the item type check.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "analyses/uninvoiced/szamlazott_szallito.h"
#include "analyses/uninvoiced/window/szlaszall_lista_form.h"
#include "support/firm_fixture.h"

namespace {

using namespace analyses;

// Documents are inserted straight into the movement tables: fej writes a header under a key the
// test picks, sor adds a line to it and hands back the generated key. Passing that key to a later
// sor links the invoice line to the note line.
class LinkListTest : public testsupport::FirmTest {
protected:
    LinkListTest() : FirmTest("analyses_link_list") {}

    void SetUp() override
    {
        // Set before the base SetUp, so that temporary files made from there on, by the base
        // included, go under m_root.
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO partner (kod, nev) VALUES (100, 'Alfa Kft'), (101, 'Béta Bt')");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(200, 'Csavar', 1, 1, 1, 1), (201, 'Szerelés', 0, 1, 1, 1)");
    }
    // The caller picks kod because sor needs it as fej_kod. fajta is 4 for the notes and 5 for the
    // invoices below. All three dates are 2024-03-01, inside the year that szuro spans.
    void fej(int kod, int fajta, const QString& szam, int partner)
    {
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, kelte, telj_datum, datum, "
                            "partner_kod, mozgasnem_kod, deviza_nev, c_userid) VALUES ($1, $2, $3, '2024-03-01', '2024-03-01', "
                            "'2024-03-01', $4, 5, 'HUF', 'teszt')"),
             {kod, fajta, szam, partner});
    }
    // The quantity travels as text and the server casts it to numeric, so no binary fraction gets
    // in. szallitos is the key of the invoiced note line; 0 means the line came from no note.
    int sor(int fej, const char* menny, int szallitos = 0)
    {
        return scalar(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, forras_raktar_kod, "
                                     "cel_raktar_kod, afakulcs, szallitos_tetel_kod) VALUES ($1, 200, 1, $2::numeric, 0, 0, 1, $3) "
                                     "RETURNING kod"),
                      {fej, QString::fromLatin1(menny), szallitos})
            .toInt();
    }
    // Both date pairs cover 2024 and the other fields keep their defaults, which restrict nothing,
    // as the "all" case shows.
    SzamlazottSzallitoSzuro szuro()
    {
        SzamlazottSzallitoSzuro sz;
        sz.datum1 = sz.datum3 = QDate(2024, 1, 1);
        sz.datum2 = sz.datum4 = QDate(2024, 12, 31);
        return sz;
    }
};

TEST_F(LinkListTest, RowsPerInvoicingLineWithTheFilters)
{
    fej(1, 4, QStringLiteral("SZ-1"), 100);
    const int note = sor(1, "10");
    fej(2, 5, QStringLiteral("SZLA-1"), 100);
    sor(2, "4", note);
    fej(3, 5, QStringLiteral("SZLA-2"), 101);  // the same note line, the rest, another partner on the invoice
    sor(3, "6", note);
    sor(3, "1");                               // not from a note: never listed
    // Read as a LIKE pattern, "S_" would match SZ-1 as well; taken as typed it fits only this
    // number.
    fej(4, 4, QStringLiteral("S_X"), 101);
    const int other = sor(4, "2");
    fej(5, 5, QStringLiteral("SZLA-3"), 101);
    sor(5, "2", other);
    SzamlazottSzallitoLista l(&conn());
    struct Case {
        const char* name;
        std::function<void(SzamlazottSzallitoSzuro&)> set;
        QStringList expected; // note number / invoice number / invoiced quantity
    } cases[] = {
        {"all", [](SzamlazottSzallitoSzuro&) {}, {"S_X/SZLA-3/2", "SZ-1/SZLA-1/4", "SZ-1/SZLA-2/6"}},
        {"partner on the note", [](SzamlazottSzallitoSzuro& s) { s.partnerKod = 100; }, {"SZ-1/SZLA-1/4", "SZ-1/SZLA-2/6"}},
        {"partner on the invoice", [](SzamlazottSzallitoSzuro& s) { s.partnerKod = 101; }, {"S_X/SZLA-3/2", "SZ-1/SZLA-2/6"}},
        {"note prefix", [](SzamlazottSzallitoSzuro& s) { s.szallitoSzama = QStringLiteral("SZ-"); }, {"SZ-1/SZLA-1/4", "SZ-1/SZLA-2/6"}},
        {"'_' is a character", [](SzamlazottSzallitoSzuro& s) { s.szallitoSzama = QStringLiteral("S_"); }, {"S_X/SZLA-3/2"}},
        {"invoice prefix", [](SzamlazottSzallitoSzuro& s) { s.szamlaSzama = QStringLiteral("SZLA-2"); }, {"SZ-1/SZLA-2/6"}},
        {"outside the invoice dates", [](SzamlazottSzallitoSzuro& s) { s.datum4 = QDate(2024, 2, 1); }, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh filter but reuses the same list object, so a condition
        // left over from the previous run would show up here.
        SzamlazottSzallitoSzuro sz = szuro();
        c.set(sz);
        l.run(sz);
        QStringList got;
        TZReadOnlyQuery& q = l.RkmozgZReadOnlyQuery();
        for (q.first(); !q.eof(); q.next())
            got << q.fieldByName(QStringLiteral("szall_bizonylatszam")).asString() + QLatin1Char('/')
                       + q.fieldByName(QStringLiteral("szaml_bizonylatszam")).asString() + QLatin1Char('/')
                       + q.fieldByName(QStringLiteral("szaml_mennyiseg")).asDecimal().toString(0);
        // Joining the rows makes their order part of the check, and an empty expectation means no
        // rows at all.
        EXPECT_EQ(got.join(u' ').toStdString(), c.expected.join(u' ').toStdString()) << c.name;
    }
}

TEST_F(LinkListTest, OnlyStockItemsFilter)
{
    Tszlaszall_listaForm f(dm(), nullptr, &conn());
    f.FormShow();
    f.tetelAtvetel(200);
    EXPECT_EQ(f.TetelKod, 200);
    // The message has to be announced before the call that raises it. Item 201 has tetel_tipus 0,
    // item 200 has 1.
    dialogs->expect(nemKeszletkezeltUzenet());
    f.tetelAtvetel(201);
    EXPECT_EQ(f.TetelKod, 200); // the filter stays as it was
}

} // namespace
