/*
 * Runs look-ups and updates on document headers, contracts, movement types and supplier invoices
 * against a real database. Each test inserts its rows with plain SQL, calls the function under
 * test on the same connection, then checks the returned values or reads the stored columns back
 * through one(). Rows pile up within a test, so the order of inserts and checks decides what a
 * look-up may find. Codes such as 7, 20 or 900 are free to use because each test has its own
 * fixture database.
 */
#include "dm_fixture.h"
#include "data/document_lookups.h"
#include "data/dm_connection.h"
#include "data/dm.h"

using platform::Decimal;

namespace {

class Documents : public DmFixture {
protected:
    Documents() : DmFixture("num_documents") {}
    // Returns the kod the database assigned. The third column is derived from the number, so
    // "SZ-1" is stored with "R-SZ-1"; kelte takes the same value as datum, and the source kind is
    // fixed at 4. Later expectations rest on these three.
    int document(int kind, const char* number, const char* date = "2024-03-01", const char* time = "10:00")
    {
        return int(mainConnectionOf(*d)
                       .exec(QStringLiteral("INSERT INTO raktar_mozgas_fej (bizonylat_fajta, bizonylatszam, "
                                            "raktar_mozgas_bizonylat, datum, ido, kelte, forras_bizonylat_fajta) VALUES "
                                            "($1::integer, $2::text, 'R-' || $2::text, $3::date, $4::time, $3::date, 4) RETURNING kod"),
                             {kind, QString::fromLatin1(number), QString::fromLatin1(date), QString::fromLatin1(time)})
                       .asInteger(0, 0));
    }
};

// The text must be a valid decimal, because the parse result is dereferenced without a check.
Decimal dec(const char* text)
{
    return *Decimal::parse(std::string_view(text));
}

} // namespace

TEST_F(Documents, LookUpsOfDocumentHeaders)
{
    QDate date;
    QTime time;
    dmdoc::GetLastBizKelt(mainConnectionOf(*d), date, time);
    EXPECT_FALSE(date.isValid());
    EXPECT_FALSE(dmdoc::GetLastFobizBizKelt(mainConnectionOf(*d), 5).isValid()); // a kind without documents
    const int a = document(5, "SZ-1", "2024-03-01", "09:00");
    const int b = document(5, "SZ-1", "2024-03-05", "08:00"); // the same number again
    document(4, "SZ-1", "2024-03-05", "11:30");
    // The latest header over all kinds is wanted: two share 5 March, and 11:30 on the kind 4
    // document beats 08:00 on b.
    dmdoc::GetLastBizKelt(mainConnectionOf(*d), date, time);
    EXPECT_EQ(date, QDate(2024, 3, 5));
    EXPECT_EQ(time, QTime(11, 30));
    EXPECT_EQ(dmdoc::GetLastFobizBizKelt(mainConnectionOf(*d), 5), QDate(2024, 3, 5));
    // Three headers carry "SZ-1". The kind rules out the last one inserted, and of the two of kind
    // 5 the later, b, is expected; an unknown number gives -1.
    EXPECT_EQ(dmdoc::GetFejKod(mainConnectionOf(*d), QStringLiteral("SZ-1"), 5), b);
    EXPECT_EQ(dmdoc::GetFejKod(mainConnectionOf(*d), QStringLiteral("SZ-9"), 5), -1);
    EXPECT_EQ(dmdoc::GetRkmozgBiz(mainConnectionOf(*d), QStringLiteral("SZ-1"), 5), "R-SZ-1");
    EXPECT_EQ(dmdoc::GetRaktarBizonylatFajta(mainConnectionOf(*d), a, 0), 5);
    EXPECT_EQ(dmdoc::GetRaktarForrasBizonylatFajta(mainConnectionOf(*d), a, 0), 4);
    EXPECT_EQ(dmdoc::GetRaktarBizonylatszam(mainConnectionOf(*d), a, 0), "SZ-1");
    EXPECT_EQ(dmdoc::GetFobizonylat(mainConnectionOf(*d), a), "SZ-1");
    // The same document gave kind 5 above; with kPreview as the last argument the stored kind is
    // not reported.
    EXPECT_EQ(dmdoc::GetRaktarBizonylatFajta(mainConnectionOf(*d), a, TDM::kPreview), 0);
    EXPECT_EQ(dmdoc::GetRaktarBizonylatszam(mainConnectionOf(*d), 99999, 0), "");

    TRaktar_mozgas_fejInfo info;
    dmdoc::GetRaktar_mozgas_fejInfo(mainConnectionOf(*d), a, info);
    EXPECT_EQ(info.kod, 0); // no snapshot yet
    // Writes a snapshot for each of the three headers, so the look-up has to pick the one
    // belonging to a. Only fej_kod and partner_nev are set here; the 1 March expected in kelte is
    // the date a was created with.
    sql("INSERT INTO bizonylatszoveg_fej (fej_kod, partner_nev) SELECT kod, 'Vevő Bt.' FROM raktar_mozgas_fej");
    dmdoc::GetRaktar_mozgas_fejInfo(mainConnectionOf(*d), a, info);
    EXPECT_EQ(info.kod, a);
    EXPECT_EQ(info.partner_nev, "Vevő Bt.");
    EXPECT_EQ(info.kelte, QDate(2024, 3, 1));
}

TEST_F(Documents, LinksProjectsAndInvoicedPeriods)
{
    const int a = document(4, "SL-1"), b = document(5, "SZ-7");
    EXPECT_TRUE(dmdoc::SetCelbizonylat(mainConnectionOf(*d), a, b, QStringLiteral("SZ-7"), 5));
    EXPECT_EQ(one(QStringLiteral("SELECT cel_bizonylat || '/' || cel_bizonylat_kod || '/' || cel_bizonylat_fajta "
                                 "FROM raktar_mozgas_fej WHERE kod = $1"),
                  {a}),
              QStringLiteral("SZ-7/%1/5").arg(b));
    EXPECT_TRUE(d->SetProjectKod(a, 42));
    EXPECT_EQ(one(QStringLiteral("SELECT projekt FROM raktar_mozgas_fej WHERE kod = $1"), {a}), "42");
    // Setting the project also leaves a log entry. The query has no filter, so an entry logged
    // earlier in this test could be read instead.
    EXPECT_EQ(one(QStringLiteral("SELECT muvelet || ': ' || leiras FROM _masterlog")),
              QStringLiteral("PROJEKT BESOROLÁS: Módosítás: %1 új projekt szám: 42").arg(a));

    // billed months belong to a contract
    sql("INSERT INTO szerzodes_fej (kod) VALUES (7), (8)");
    // The months are out of order on purpose of the check: contract 7 must give 1 March to 31 May,
    // the first day of its earliest month and the last day of its latest. Without the contract
    // filter, December 2023 of contract 8 would become the start.
    sql("INSERT INTO szerzodes_szaml_idoszak (szerzodes_kod, ev, honap) VALUES (7, 2024, 5), (7, 2024, 3), (7, 2024, 4), "
        "(8, 2023, 12)");
    QDate first, last;
    dmdoc::GetSzamlazottIdoszak(mainConnectionOf(*d), 7, first, last);
    EXPECT_EQ(first, QDate(2024, 3, 1));
    EXPECT_EQ(last, QDate(2024, 5, 31));
    // Both dates still hold the period of contract 7, so this also shows that they are reset when
    // nothing is billed.
    dmdoc::GetSzamlazottIdoszak(mainConnectionOf(*d), 9, first, last);
    EXPECT_FALSE(first.isValid());
    EXPECT_FALSE(last.isValid());

    sql("INSERT INTO mozgasnem (kod, lang_0000040e, sztorno, kapcsolt_mozgas) VALUES (900, 'Eladás', 0, 0)");
    sql("INSERT INTO mozgasnem (kod, lang_0000040e, sztorno, kapcsolt_mozgas) VALUES (901, 'Eladás sztornó', 1, 900)");
    const QString before = one(QStringLiteral("SELECT count(*) FROM mozgasnem"));
    // Row 900 has 0 in kapcsolt_mozgas, so a plain delete by equality would remove it here.
    dmdoc::Delete_kapcsolt_mozgasnem(mainConnectionOf(*d), 0); // names no twin
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM mozgasnem")), before);
    dmdoc::Delete_kapcsolt_mozgasnem(mainConnectionOf(*d), 900);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM mozgasnem WHERE kod = 901")), "0");
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM mozgasnem WHERE kod = 900")), "1");
}

TEST_F(Documents, SupplierInvoiceRecordedThroughTheDialog)
{
    sql("INSERT INTO partner (kod, nev, iszam, telepules, cim) VALUES (20, 'Szállító Zrt.', '1000', 'Budapest', 'Fő u. 1.')");
    std::vector<TAddNew_szallitoi_szamla_dlgValues> shown;
    bool answer = true;
    // Takes the place of the dialog. The values are copied before the account is changed, so shown
    // keeps the offered 381 while 454 goes back to be saved. answer is captured by reference,
    // which lets the test decline later.
    d->RunSzallitoiSzamlaDialog = [&](TAddNew_szallitoi_szamla_dlgValues& v) {
        shown.push_back(v);
        v.fokonyviszam = QStringLiteral("454");
        return answer;
    };
    const auto add = [&](const char* currency, const char* net, const char* gross, const char* netHuf,
                         const char* grossHuf) {
        return d->AddNew_szallitoi_szamla(QStringLiteral("B-1"), 20, QDate(2024, 3, 1), QDate(2024, 3, 9), 2, 0,
                                          QDate(2024, 3, 1), dec(net), dec(gross), dec(netHuf), dec(grossHuf),
                                          QStringLiteral("megj"), 0, 2, Decimal(0), Decimal(0),
                                          QString::fromLatin1(currency), dec("1"), QStringLiteral("381"));
    };
    // Forint amounts are rounded to whole units before the dialog sees them: 100.4 becomes 100 and
    // 127.5 becomes 128. The tax is the difference of the rounded amounts, 28, where 127.5 - 100.4
    // = 27.1 would have given 27.
    const int huf = add("HUF", "100.4", "127.5", "100.4", "127.5");
    ASSERT_GT(huf, 0);
    EXPECT_EQ(shown.back().netto_vegosszeg.toString(), "100");
    EXPECT_EQ(shown.back().brutto_vegosszeg.toString(), "128");
    EXPECT_EQ(shown.back().fokonyviszam, "381");
    EXPECT_EQ(one(QStringLiteral("SELECT concat_ws(';', netto_vegosszeg, brutto_vegosszeg, afa_vegosszeg, fizetendo, "
                                 "netto_vegosszeg_huf, brutto_vegosszeg_huf, afa_vegosszeg_huf, fizetendo_huf, partner_nev, "
                                 "partner_cim, kapcsolt_fokonyviszam) FROM szallitoi_szamlak WHERE kod = $1"),
                  {huf}),
              "100.0000;128.0000;28.0000;128.0000;100.0000;128.0000;28.0000;128.0000;Szállító Zrt.;Fő u. 1.;454");
    // In a foreign currency only the forint columns are rounded: 100.45 stays, 39411.55 becomes
    // 39412.
    const int eur = add("EUR", "100.45", "127.57", "39411.55", "50053.55");
    EXPECT_EQ(one(QStringLiteral("SELECT concat_ws(';', netto_vegosszeg, brutto_vegosszeg, netto_vegosszeg_huf, "
                                 "brutto_vegosszeg_huf) FROM szallitoi_szamlak WHERE kod = $1"),
                  {eur}),
              "100.4500;127.5700;39412.0000;50054.0000");
    // A declined dialog gives 0 and stores nothing, so the count stays at the two invoices above.
    answer = false;
    EXPECT_EQ(add("HUF", "1", "1", "1", "1"), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM szallitoi_szamlak")), "2");

    TSzallitoi_szamlakInfo info;
    dmdoc::GetSzallitoi_szamlakInfo(mainConnectionOf(*d), huf, info);
    EXPECT_EQ(info.kod, huf);
    EXPECT_EQ(info.brutto_vegosszeg.toString(), "128");
    // info still holds the first invoice; an unknown code must set kod back to 0.
    dmdoc::GetSzallitoi_szamlakInfo(mainConnectionOf(*d), 99999, info);
    EXPECT_EQ(info.kod, 0);
}
