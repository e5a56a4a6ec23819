/*
 * Checks the project lookups against rows written to a test database: turnover figures, start and
 * end dates, the project record and the event journal. The helpers insert documents with plain
 * statements, while payments and events go through the services that normally book them. Each test
 * then reads the result through the dmprojects functions, or straight from the table where no
 * lookup returns the value. Records are reused between calls in places, to show that an unknown
 * key clears what the previous call left.
 */
#include <memory>
#include <stdexcept>

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "dm_fixture.h"
#include "support/test_dm.h"
#include "data/project_lookups.h"
#include "data/esemeny_naplo.h"
#include "data/cash_service.h"
#include "data/dm_connection.h"
#include "platform/db/connection.h"

using platform::Decimal;
using testsupport::TestDm;

namespace {

// Holds the partners and projects shared by the tests; each test adds only the documents and
// bookings it needs.
class Projects : public DmFixture {
protected:
    Projects() : DmFixture("num_projects") {}
    void SetUp() override
    {
        DmFixture::SetUp();
        sql("INSERT INTO partner (kod, nev) VALUES (10, 'Vevő Bt.'), (11, 'Más Kft.')");
        // Class 1 plans from the documents, class 2 from the planning entries, as the planned
        // income figures below show.
        sql("INSERT INTO projekt_besorolas (kod, lang_0000040e, automata_tervezes) VALUES (1, 'Automata', 1), "
            "(2, 'Kézi', 0)");
        // The three projects have both dates, no dates, and only a start date. The date range test
        // needs the first and the last.
        sql("INSERT INTO projektek (kod, partner_kod, besorolas, leiras, datum1, datum2) VALUES "
            "(42, 10, 2, 'Tetőfelújítás', '2024-02-01', '2024-03-31'), (43, 10, 1, 'Automata', NULL, NULL), "
            "(44, 11, 2, 'Üres', '2024-05-01', NULL)");
    }
    // A document with its snapshot row and one line; returns its key.
    int document(int kind, int projekt, const char* qty, const char* invoiced, const char* net, const char* gross,
                 const char* docGross = "0", const char* docGrossHuf = "0", int partner = 10)
    {
        // docGrossHuf fills both the net and the gross forint total of the header, so tests on
        // invoices look at the gross side. The document currency total is separate, for invoices
        // not in forints.
        const int kod = int(mainConnectionOf(*d)
                                .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, partner_kod, projekt, "
                                                     "netto_arbevetel_vegosszeg_huf, brutto_arbevetel_vegosszeg, "
                                                     "brutto_arbevetel_vegosszeg_huf, datum) VALUES ($1::integer, "
                                                     "$2::integer, $3::integer, $4::numeric, $5::numeric, $6::numeric, "
                                                     "'2024-03-10') RETURNING kod"),
                                      {kind, partner, projekt, QString::fromLatin1(docGrossHuf),
                                       QString::fromLatin1(docGross), QString::fromLatin1(docGrossHuf)})
                                .asInteger(0, 0));
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO bizonylatszoveg_fej (fej_kod) VALUES ($1::integer)"), {kod});
        mainConnectionOf(*d).exec(QStringLiteral("INSERT INTO raktar_mozgas (fej_kod, tetel_kod, mennyiseg, mennyiseg_szamlazva, "
                                           "netto_egysegar_huf, brutto_egysegar_huf) VALUES ($1::integer, 0, "
                                           "$2::numeric, $3::numeric, $4::numeric, $5::numeric)"),
                            {kod, QString::fromLatin1(qty), QString::fromLatin1(invoiced), QString::fromLatin1(net),
                             QString::fromLatin1(gross)});
        return kod;
    }
    // kod is a project key by default, a partner key in mode "partner", and ignored in the empty
    // mode.
    TProjektForgalomInfo summary(int kod, const char* mode = "projekt")
    {
        TProjektForgalomInfo info;
        dmprojects::GetProjektForgalomInfo(mainConnectionOf(*d), kod, QString::fromLatin1(mode), info);
        return info;
    }
};

QString s(const Decimal& v)
{
    return v.toString();
}

} // namespace

TEST_F(Projects, OpenDeliveryNoteCountsItsOpenQuantity)
{
    // 10 delivered less 4 invoiced leaves 6 open: 6 * 100 = 600 net and 6 * 127 = 762 gross.
    document(4, 42, "10", "4", "100", "127");
    const auto info = summary(42);
    EXPECT_EQ(s(info.szallitolevelek.netto), "600");
    EXPECT_EQ(s(info.szallitolevelek.brutto), "762");
    EXPECT_EQ(info.szallitolevelek.deviza_nev, "HUF");
    EXPECT_EQ(s(info.projekt_szallitolevelek.netto), "0");
    EXPECT_EQ(s(summary(43).szallitolevelek.netto), "0");
}

TEST_F(Projects, ACancelledPairAddsNothing)
{
    const int a = document(5, 42, "1", "0", "0", "0", "1000", "1000");
    const int b = document(5, 42, "-1", "0", "0", "0", "-1000", "-1000");
    // Both directions are linked: the cancelled invoice points to the cancelling one, and that one
    // points back.
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozo_bizonylat_kod = $2::integer WHERE kod = $1::integer"),
                        {a, b});
    mainConnectionOf(*d).exec(QStringLiteral("UPDATE raktar_mozgas_fej SET sztornozott_bizonylat_kod = $2::integer WHERE kod = $1::integer"),
                        {b, a});
    document(5, 42, "1", "0", "0", "0", "300", "300");
    // Both halves must be treated alike. Leaving out only the first would give -700, only the
    // second 1300.
    EXPECT_EQ(s(summary(42).szamlak.brutto), "300");
}

TEST_F(Projects, EqualPartialSumsOfAPartnersProjectsCountTwice)
{
    // Both notes come to 2 * 50 = 100 net and 2 * 63.5 = 127 gross. Were equal partial sums merged
    // as duplicates, for instance by a UNION without ALL, the result would be 100 instead of 200.
    document(4, 42, "2", "0", "50", "63.5");
    document(4, 43, "2", "0", "50", "63.5");
    const auto info = summary(10, "partner");
    EXPECT_EQ(s(info.szallitolevelek.netto), "200");
    EXPECT_EQ(s(info.szallitolevelek.brutto), "254");
    // the automatic project plans its open note
    EXPECT_EQ(s(info.tervezett_bevetel.netto), "100");
    EXPECT_EQ(s(summary(1, "").szallitolevelek.netto), "200"); // all projects
}

TEST_F(Projects, PaidShareOfInvoices)
{
    // 100 in the document's currency is 39235 forints. A payment of 50 is half of it, 19617.5,
    // which is rounded to whole forints.
    const int eur = document(5, 42, "1", "0", "0", "0", "100", "39235");
    const int zero = document(5, 42, "1", "0", "0", "0", "0", "0");
    cashOf(*d).AddNew_PenzeszkozValt(10, QStringLiteral("E-1"), QDate(2024, 3, 20), 0, 2, Decimal(50), {}, {}, eur, 0, 0, {},
                                     true);
    // This payment belongs to the invoice with a zero total; it adds nothing to the paid share and
    // must not cause a division by zero.
    cashOf(*d).AddNew_PenzeszkozValt(10, QStringLiteral("E-2"), QDate(2024, 3, 20), 0, 2, Decimal(10), {}, {}, zero, 0, 0, {},
                                     true);
    const auto info = summary(42);
    EXPECT_EQ(s(info.szamlak_kifizetve.brutto), "19618"); // 19617.5, halves to even
    EXPECT_EQ(s(info.szamlak.brutto), "39235");
    EXPECT_EQ(s(info.konyvelt_bevetel.brutto), "39235");
}

TEST_F(Projects, SupplierInvoicesBookingsAndModes)
{
    // The second invoice has a total of zero, so any share worked out from it would divide by
    // zero.
    sql("INSERT INTO szallitoi_szamlak (partner_kod, projekt, netto_vegosszeg_huf, brutto_vegosszeg_huf, "
        "brutto_vegosszeg) VALUES (11, 42, 1000, 1270, 1270), (11, 42, 0, 0, 0)");
    // The dates lie outside the project's own range of 2024-02-01 to 2024-03-31, one before and
    // one after it, which the date checks below rely on.
    sql("INSERT INTO projektek_konyveles (projekt, tipus, novekedes, afa, datum) VALUES "
        "(42, 1, 500, 135, '2024-01-15'), (42, 1, -200, -54, '2024-04-02'), (42, 4, 70, 0, NULL), (42, 5, 30, 0, NULL)");
    const auto info = summary(42);
    EXPECT_EQ(s(info.szallitoi_szamlak.brutto), "1270");
    EXPECT_EQ(s(info.tervezett_bevetel.netto), "500");
    EXPECT_EQ(s(info.tervezett_bevetel.brutto), "635");
    EXPECT_EQ(s(info.koltseg.netto), "200");
    EXPECT_EQ(s(info.koltseg.brutto), "254");
    EXPECT_EQ(s(info.konyveles_tipus4), "70");
    EXPECT_EQ(s(info.konyveles_tipus5), "30");
    // An unknown mode is refused with an exception instead of being read as one of the known ones.
    EXPECT_THROW(summary(42, "projekte"), std::invalid_argument);
    TProjektForgalomInfo none;
    // The old key must be gone after the call: a code of 0 empties the record.
    none.kod = 7;
    dmprojects::GetProjektForgalomInfo(mainConnectionOf(*d), 0, QStringLiteral("projekt"), none);
    EXPECT_EQ(none.kod, 0);

    QDate start, end;
    // The planning entries widen the range: 2024-01-15 is earlier than datum1 and 2024-04-02 later
    // than datum2.
    dmprojects::GetMaxMinProjektDatum(mainConnectionOf(*d), 42, start, end);
    EXPECT_EQ(start, QDate(2024, 1, 15));
    EXPECT_EQ(end, QDate(2024, 4, 2));
    // Project 44 has no end date, so its range ends today. The day is asked from the database,
    // whose time zone may differ from the test's.
    const QDate today = mainConnectionOf(*d).exec(QStringLiteral("SELECT current_date")).asDate(0, 0);
    dmprojects::GetMaxMinProjektDatum(mainConnectionOf(*d), 44, start, end);
    EXPECT_EQ(start, QDate(2024, 5, 1));
    EXPECT_EQ(end, today);
}

TEST_F(Projects, ProjectRecord)
{
    TProjektInfo p;
    dmprojects::GetProjektInfo(mainConnectionOf(*d), 42, p);
    EXPECT_EQ(p.kod, 42);
    // The text form of the key is padded with zeros to eight digits.
    EXPECT_EQ(p.kod_szoveg, "00000042");
    EXPECT_EQ(p.leiras, "Tetőfelújítás");
    EXPECT_EQ(p.datum2, QDate(2024, 3, 31));
    // The filled record is passed again: an unknown project resets it, and the padded text with
    // it.
    dmprojects::GetProjektInfo(mainConnectionOf(*d), 999, p);
    EXPECT_EQ(p.kod, 0);
    EXPECT_EQ(p.kod_szoveg, "00000000");
}

TEST_F(Projects, EventsAreAppendedWithTheirJournalNumberAndAttachment)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("level.rtf"));
    {
        // The inner block closes the file, so its content is on disk before the event reads it.
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 Tisztelt Partner!}");
    }
    // Journal numbers count per partner: this is number 1 of partner 10, the next call makes
    // number 2, and partner 11 starts again at 1.
    const int first = esemenynaplo::AddNew_Esemeny(mainConnectionOf(*d), 10, QStringLiteral("Levél"), QStringLiteral("Árajánlat"), QDate(2024, 6, 1), rtf,
                                                   QStringLiteral("RTF"), 12);
    const int second = esemenynaplo::AddNew_Esemeny(mainConnectionOf(*d), 10, QStringLiteral("Levél 2"), {}, QDate(2024, 6, 2), QString(), QString(), 0);
    // The attachment named here does not exist; the event must still be recorded with its number.
    const int other = esemenynaplo::AddNew_Esemeny(mainConnectionOf(*d), 11, QStringLiteral("Más"), {}, QDate(2024, 6, 2), dir.filePath(QStringLiteral("nincs.rtf")),
                                                   QStringLiteral("RTF"), 0);
    TEsemenyInfo e;
    dmprojects::GetEsemenyInfo(mainConnectionOf(*d), second, e);
    EXPECT_EQ(e.kod, second);
    EXPECT_EQ(e.naploszam, 2);
    EXPECT_EQ(e.esemeny_kod, -10);
    EXPECT_EQ(e.megjegyzes, "Levél 2");
    EXPECT_EQ(e.datum, QDate(2024, 6, 2));
    dmprojects::GetEsemenyInfo(mainConnectionOf(*d), other, e);
    EXPECT_EQ(e.naploszam, 1);
    const auto r = mainConnectionOf(*d).exec(QStringLiteral("SELECT kapcsolt_dokumentum1, kapcsolt_dokumentum1_tipusa, "
                                                      "email_kuldemeny_szam FROM esemeny_naplo WHERE kod = $1::integer"),
                                       {first});
    // The file's bytes are stored in the row itself, unchanged, beside the type and the mailing
    // number passed in.
    EXPECT_EQ(r.asBytes(0, 0), QByteArray("{\\rtf1 Tisztelt Partner!}"));
    EXPECT_EQ(r.asString(0, 1), "RTF");
    EXPECT_EQ(r.asInteger(0, 2), 12);
    // An unknown event key clears the record left by the lookup before.
    dmprojects::GetEsemenyInfo(mainConnectionOf(*d), 999999, e);
    EXPECT_EQ(e.kod, 0);
}
