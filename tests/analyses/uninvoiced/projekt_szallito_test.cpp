// Uninvoiced project delivery notes (kind 13): the date kinds, the exact
// remark, the partner and project sums from 0.5 up, the documents joined to
// their own lines by key, and the partner type check.

#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "analyses/uninvoiced/nem_szamlazott.h"
#include "analyses/uninvoiced/window/nemszlapszall_lista_form.h"
#include "support/firm_fixture.h"

namespace {

using namespace analyses;
using platform::Decimal;

// Fixture with one warehouse, one project and three partners of types 1, 3 and 2. fej() must come
// before sor(), since a line copies its number text from its header.
class ProjectNotesTest : public testsupport::FirmTest {
protected:
    ProjectNotesTest() : FirmTest("analyses_project_notes") {}

    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
        FirmTest::SetUp();
        exec("UPDATE _setup_main SET minusz_keszlet = 1");
        exec("INSERT INTO raktar_nevek (kod, lang_0000040e, raktar_tipus, hasznalatban) VALUES (1, 'Központi', 1, 1)");
        exec("INSERT INTO partner (kod, nev, partner_tipus) VALUES (100, 'Alfa Kft', 1), (101, 'Béta Bt', 3), (102, 'Szállító Zrt', 2)");
        // The list shows this project's key padded to eight digits, 00000007, and joins place,
        // description and remark with semicolons.
        exec("INSERT INTO projektek (kod, partner_kod, helyszin, leiras, megjegyzes) VALUES (7, 100, 'Pécs', 'Tető', 'sürgős')");
        exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, hasznalatban, afa_kulcs, mennyisegi_egyseg) VALUES "
             "(200, 'Cserép', 1, 1, 1, 1)");
    }
    // A kind-13 note dated 2024-03-<nap>, due ten days later; the same text
    // number on another note must not bring that note's lines.
    void fej(int kod, int partner, int nap, const QString& megj = QString(), int projekt = 7, const QString& szam = QString())
    {
        // Two numbers are stored: bizonylatszam is P plus the key and so unique, while
        // raktar_mozgas_bizonylat can be set through szam to repeat another note's text.
        exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (kod, bizonylat_fajta, bizonylatszam, raktar_mozgas_bizonylat, kelte, "
                            "telj_datum, fiz_hatarido, datum, partner_kod, mozgasnem_kod, deviza_nev, forras_raktar_kod, "
                            "megjegyzes, projekt, c_userid) VALUES ($1, 13, 'P' || $1, $6, make_date(2024, 3, $3), "
                            "make_date(2024, 3, $3), make_date(2024, 3, $3) + 10, make_date(2024, 3, $3), $2, 9, 'HUF', 1, $4, "
                            "$5, 'teszt')"),
             {kod, partner, nap, megj, projekt, szam.isEmpty() ? QStringLiteral("P%1").arg(kod) : szam});
    }
    void sor(int fej, const char* menny, const char* netto)
    {
        // Inserted by a select from the header, so the line gets the same raktar_mozgas_bizonylat
        // text. With an unknown header key the select yields no row and no line is made. Net and
        // gross are equal here.
        exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mee_kod, mennyiseg, mennyiseg_szamlazva, "
                            "forras_raktar_kod, cel_raktar_kod, afakulcs, netto_egysegar_huf, brutto_egysegar_huf, "
                            "raktar_mozgas_bizonylat) SELECT $1, 200, 1, $2::numeric, 0, 1, 0, 1, $3::numeric, $3::numeric, "
                            "raktar_mozgas_bizonylat FROM raktar_mozgas_fej WHERE kod = $1"),
             {fej, QString::fromLatin1(menny), QString::fromLatin1(netto)});
    }
    // Filters on 1 to 15 March by the chosen kind of date. Exact remark matching is switched on,
    // but an empty remark does not narrow the list.
    NemSzamlazottSzuro szuro(int fajta, DatumFajta df = DatumFajta::Kelte)
    {
        NemSzamlazottSzuro sz;
        sz.raktarak = {1};
        sz.datumSzuro = true;
        sz.pontosMegjegyzes = true;
        sz.datumFajta = df;
        sz.datum1 = QDate(2024, 3, 1);
        sz.datum2 = QDate(2024, 3, 15);
        sz.fajta = fajta;
        return sz;
    }
    // Reads one column of all rows in order and leaves the cursor past the last row.
    QStringList col(TZReadOnlyQuery& q, const char* f)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.fieldByName(QLatin1String(f)).asString();
        return out;
    }
};

// Three notes separate the rules. Issue dates 2, 10 and 12 March all lie in the period, but the
// due dates are the 12th, 20th and 22nd, so by due date only P1 remains.
TEST_F(ProjectNotesTest, DateKindsRemarkAndTheHalfForintLimit)
{
    fej(1, 100, 2, QStringLiteral("O'Brien"));
    sor(1, "2", "100");
    fej(2, 101, 10);                          // due on the 20th
    sor(2, "1", "0.4");                       // a partner below 0.5
    fej(3, 100, 12, QString(), 7, QStringLiteral("P1")); // the same number text as note 1
    sor(3, "1", "50");
    NemSzamlazottLista l(projektSzallitoProfil(), &conn());
    // The expected order is not by date: P3 of the 12th stands before P2 of the 10th, next to P1
    // of the same partner. Béta Bt drops out of the partner list with its sum of 0.4, though its
    // note is still in the document list. O'B% finds nothing because it is taken literally.
    struct Case {
        const char* name;
        int fajta;
        DatumFajta df;
        QString megj;
        const char* mezo;
        QStringList expected;
    } cases[] = {
        {"documents by issue date", 0, DatumFajta::Kelte, {}, "bizonylatszam", {"P1", "P3", "P2"}},
        {"documents by due date", 0, DatumFajta::FizHatarido, {}, "bizonylatszam", {"P1"}},
        {"exact remark", 0, DatumFajta::Kelte, QStringLiteral("O'Brien"), "bizonylatszam", {"P1"}},
        {"not a pattern", 0, DatumFajta::Kelte, QStringLiteral("O'B%"), "bizonylatszam", {}},
        {"partners from 0.5", 2, DatumFajta::Kelte, {}, "nev", {"Alfa Kft"}},
        {"projects by due date", 3, DatumFajta::FizHatarido, {}, "projekt_kod_str", {"00000007"}},
    };
    for (const Case& c : cases) {
        NemSzamlazottSzuro sz = szuro(c.fajta, c.df);
        sz.megjegyzes = c.megj;
        ASSERT_TRUE(l.run(sz));
        // Joined with a bar, since partner names contain spaces.
        EXPECT_EQ(col(l.query(), c.mezo).join(u'|').toStdString(), c.expected.join(u'|').toStdString()) << c.name;
    }
    // Each note's sums are its own lines' (joined by key, not by number text).
    ASSERT_TRUE(l.run(szuro(0)));
    ASSERT_TRUE(l.query().locate(QStringLiteral("bizonylatszam"), QStringLiteral("P1")));
    // 2 * 100 from note 1's own line. Joining by the number text would add the 50 of note 3, which
    // also carries P1, and give 250.
    EXPECT_EQ(l.query().fieldByName(QStringLiteral("netto_osszeg_huf")).asDecimal(), Decimal(200));
    ASSERT_TRUE(l.run(szuro(3)));
    // Read without a locate: all notes belong to project 7, so it is the only row.
    EXPECT_EQ(l.query().fieldByName(QStringLiteral("projekt_str")).asString(), QStringLiteral("Pécs; Tető; sürgős"));
    EXPECT_EQ(l.reportNumber(), 61);
}

// Feeds partners of each type to the window's partner intake. Types 1 and 3 are accepted, type 2
// is refused with a message.
TEST_F(ProjectNotesTest, OnlyCustomersMayBePicked)
{
    TNemszlapszall_listaForm f(dm(), conn());
    f.FormShow();
    struct Case {
        int kod;
        int expected;
    } cases[] = {{100, 100}, {101, 101}, {102, 0}};
    // The order matters: when 102 is refused, 101 is still the picked partner, so the expected 0
    // shows that a refusal clears the earlier choice and does not keep it.
    for (const Case& c : cases) {
        // Only the refused partner has a box prepared; the accepted ones are expected to pass
        // silently.
        if (c.expected == 0) dialogs->expect(nemVevoUzenet());
        f.partnerAtvetel(c.kod);
        EXPECT_EQ(f.PartnerKod, c.expected) << c.kod;
    }
    // No warehouse: the preview is refused.
    dialogs->expect(QStringLiteral("A listához meg kell adni egy raktárat!"));
    f.Nyomtatas->trigger();
}

} // namespace
