/*
 * Tests how reference records, default codes, names and users are looked up, and what a caller
 * gets when nothing matches. Each test works on the fixture's fresh database, adds the rows it
 * needs with SQL, and asks either lookupsOf(dm()) or a dminfo function. Several look-ups answer
 * from memory, so a row changed by SQL is seen only after CloseLookup or ReopenAll; tests that
 * change rows depend on that order.
 */
#include <stdexcept>

#include "info_fixture.h"
#include "platform/db/db_error.h"
#include "platform/password/password.h"
#include "data/info_queries.h"
#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/dm_lookups.h"

using platform::Decimal;

// ---- Records and what a missing row leaves --------------------------------------------------

TEST_F(InfoTest, VatRecordHasNetShareAndSubtotalCaptionInTheAskedLanguage)
{
    TAFAInfo a;
    lookupsOf(dm()).GetAFAInfo(1, QString(), a);
    EXPECT_EQ(a.kod, 1);
    EXPECT_EQ(a.nev, "27%");
    EXPECT_EQ(a.afakulcs, Decimal(27));
    // The caption is the name, the rate in brackets and a fixed word, so a name that is itself a
    // rate shows it twice.
    EXPECT_EQ(a.reszosszeg_felirat, "27% (27%) részösszeg");
    // The net share of a gross amount in percent: 100 / 127 * 100 = 78.740157.
    EXPECT_EQ(a.netto_arany.toString(6), "78.740157");

    TAFAInfo zero;
    lookupsOf(dm()).GetAFAInfo(4, QStringLiteral("0"), zero);
    EXPECT_EQ(zero.nev, "TAM");
    // A zero rate adds no bracket to the caption, and its net share is the whole 100 percent. The
    // language "0" gives the default name, just as an empty one does.
    EXPECT_EQ(zero.reszosszeg_felirat, "TAM részösszeg");
    EXPECT_EQ(zero.netto_arany, Decimal(100));

    TAFAInfo en;
    lookupsOf(dm()).GetAFAInfo(1, QStringLiteral("00000409"), en);
    EXPECT_EQ(en.nev, "VAT 27%");

    // The language selects a lang_ column, and text that is no language code raises an exception
    // instead of reaching the database.
    EXPECT_THROW(lookupsOf(dm()).GetAFAInfo(1, QStringLiteral("x; DROP TABLE afa_kulcs"), en), std::invalid_argument);
}

// A line's rate is answered from memory until the table is read again;
// then every language sees the new row.
TEST_F(InfoTest, VatRecordFollowsItsTableOnceItIsReadAgain)
{
    // Both languages are asked before the change, so each has an answer in memory that could go
    // stale.
    TAFAInfo a, en;
    lookupsOf(dm()).GetAFAInfo(1, QString(), a);
    lookupsOf(dm()).GetAFAInfo(1, QStringLiteral("00000409"), en);
    sql(QStringLiteral("UPDATE afa_kulcs SET afakulcs = 18, lang_0000040e = '18%', lang_00000409 = 'VAT 18%' WHERE kod = 1"));
    lookupsOf(dm()).GetAFAInfo(1, QString(), a);
    EXPECT_EQ(a.afakulcs, Decimal(27));
    // The first pass closes the one table and finds the 18 written above. The second writes 5 and
    // reads all open tables again.
    for (const char* closes : {"afa_kulcs", "reopen"}) {
        if (qstrcmp(closes, "reopen") == 0) {
            sql(QStringLiteral("UPDATE afa_kulcs SET afakulcs = 5, lang_0000040e = '5%' WHERE kod = 1"));
            ReopenAll(dm());
        } else {
            CloseLookup(dm(), QLatin1String(closes));
        }
        lookupsOf(dm()).GetAFAInfo(1, QString(), a);
        lookupsOf(dm()).GetAFAInfo(1, QStringLiteral("00000409"), en);
        const bool reopened = qstrcmp(closes, "reopen") == 0;
        EXPECT_EQ(a.afakulcs, Decimal(reopened ? 5 : 18)) << closes;
        EXPECT_EQ(a.nev, reopened ? "5%" : "18%") << closes;
        // The second update leaves the English name alone, so "VAT 18%" stays while the rate
        // beside it becomes 5. The rate in both languages must come from the same fresh row.
        EXPECT_EQ(en.nev, "VAT 18%") << closes;
        EXPECT_EQ(en.afakulcs, a.afakulcs) << closes;
    }
}

// The getters do not agree on what a missing row leaves, and callers depend on the differences.
// Each record is filled with recognisable values first, so that a field which was cleared can be
// told from one that was not touched.
TEST_F(InfoTest, NotFoundRulesOfTheGetters)
{
    TFizmodInfo f;
    f.kod = 77;
    f.nev = "kept";
    f.hatarido = 5;
    lookupsOf(dm()).GetFizmodInfo(999, QString(), f);
    // Only the code is cleared; the other fields keep what the caller had, so the code is what
    // tells a miss.
    EXPECT_EQ(f.kod, 0);
    EXPECT_EQ(f.nev, "kept");
    EXPECT_EQ(f.hatarido, 5);

    TAFAInfo a;
    a.kod = 42;
    a.nev = "kept";
    lookupsOf(dm()).GetAFAInfo(999, QString(), a);
    // Here even the code stays, so a caller who reuses a record cannot tell a miss from a hit by
    // looking at it.
    EXPECT_EQ(a.kod, 42);
    EXPECT_EQ(a.nev, "kept");

    // This record and the e-mail list below are emptied completely on a miss.
    TProjektStatuszInfo p{5, "x", 1, 1};
    dminfo::GetProjektStatuszInfo(mainConnectionOf(dm()), 999, p);
    EXPECT_EQ(p.kod, 0);
    EXPECT_EQ(p.nev, "");
    EXPECT_EQ(p.hasznalatban, 0);
    EXPECT_EQ(p.projekt_zarva, 0);

    TMunkatarsInfo m;
    m.kod = 3;
    m.Nev = "kept";
    lookupsOf(dm()).GetMunkatarsInfo(999, m);
    EXPECT_EQ(m.kod, 0);
    EXPECT_EQ(m.Nev, "kept");

    TEmailListaInfo e{4, "x", "y"};
    dminfo::GetEmailListaInfo(mainConnectionOf(dm()), 999, e);
    EXPECT_EQ(e.Kod, 0);
    EXPECT_EQ(e.nev, "");
    EXPECT_EQ(e.LinuxName, "");

    TRaktarInfo r;
    r.nev = "kept";
    lookupsOf(dm()).GetRaktarInfo(999, r);
    EXPECT_EQ(r.nev, "kept");

    QString esemeny = "kept";
    lookupsOf(dm()).GetEsemenyNev(999, esemeny);
    EXPECT_EQ(esemeny, "kept");
    // Look-ups that return their result have nothing to keep: they give an empty name or the code
    // 0.
    EXPECT_EQ(lookupsOf(dm()).GetFajtaNev(999999), "");
    EXPECT_EQ(lookupsOf(dm()).GetFajtakod(QStringLiteral("nincs ilyen")), 0);
}

TEST_F(InfoTest, RecordsOfTheReferenceTables)
{
    sql(QStringLiteral(
        "INSERT INTO partner (kod, nev, partner_tipus) VALUES (50, 'Bérlő Kft.', 3);"
        "INSERT INTO raktar_nevek (kod, lang_0000040e, partner_kod, raktar_tipus) VALUES (1, 'Bizományi', 50, 2);"
        "INSERT INTO deviza (nev, megjegyzes, bizonylat_vegosszeg_kerekites) VALUES ('EUR', 'Euró', 2);"
        "INSERT INTO esemeny (kod, lang_0000040e) VALUES (3, 'Telefon');"
        "INSERT INTO projekt_statusz (kod, lang_0000040e, hasznalatban, projekt_zarva) VALUES (2, 'Lezárt', 1, 1);"));
    TRaktarInfo r;
    lookupsOf(dm()).GetRaktarInfo(1, r);
    EXPECT_EQ(r.nev, "Bizományi");
    EXPECT_EQ(r.idegen, 1);
    EXPECT_EQ(r.Partner_kod, 50);
    // The type is not in the inserted warehouse row; 3 comes from partner 50, to which the
    // warehouse belongs.
    EXPECT_EQ(r.partner_tipus, 3);
    EXPECT_EQ(r.Raktar_tipus, 2);

    TDevizaInfo d;
    lookupsOf(dm()).GetDevizaInfo(QStringLiteral("EUR"), d);
    EXPECT_EQ(d.megjegyzes, "Euró");
    EXPECT_EQ(d.bizonylat_vegosszeg_kerekites, 2);
    TDevizaInfo lower;
    lookupsOf(dm()).GetDevizaInfo(QStringLiteral("eur"), lower); // exact match only
    // A miss leaves the new record as it was, with an empty name.
    EXPECT_EQ(lower.nev, "");

    TFizmodInfo f;
    lookupsOf(dm()).GetFizmodInfo(1, QStringLiteral("00000407"), f);
    EXPECT_EQ(f.nev, "Bar");
    EXPECT_EQ(f.keszpenzes, 1);

    TMennyisegiEgysegInfo me;
    lookupsOf(dm()).GetDefaultMennyisegiEgyseg(me);
    EXPECT_EQ(me.Kod, 1);
    EXPECT_EQ(me.nev, "db");

    QString name;
    lookupsOf(dm()).GetEsemenyNev(3, name);
    EXPECT_EQ(name, "Telefon");
    // The variable still holds "Telefon", so this also shows that a hit replaces the earlier text.
    lookupsOf(dm()).GetProjekt_statuszNev(2, name);
    EXPECT_EQ(name, "Lezárt");
    TProjektStatuszInfo ps;
    dminfo::GetProjektStatuszInfo(mainConnectionOf(dm()), 2, ps);
    EXPECT_EQ(ps.projekt_zarva, 1);

    // The placeholder's code is taken from the settings, not written as a number, and then looked
    // up in both directions.
    const int placeholder1 = IniFunct::MainTable.UresFajtaKod[0];
    EXPECT_EQ(lookupsOf(dm()).GetFajtaNev(placeholder1), "< üres >");
    EXPECT_EQ(lookupsOf(dm()).GetFajtakod(QStringLiteral("< üres >")), placeholder1);
}

TEST_F(InfoTest, DefaultCodesAndCounts)
{
    sql(QStringLiteral(
        "INSERT INTO penzeszkoz_nevek (kod, lang_0000040e, tipus, deviza_nev, alapertelmezett) VALUES"
        " (1, 'Pénztár', 1, 'HUF', 1), (2, 'Bank', 2, 'HUF', 1);"
        "INSERT INTO iso_statusz (kod, lang_0000040e, engedely) VALUES (1, 'Engedélyezett', 1);"
        "INSERT INTO partner (kod, nev, iso_engedely) VALUES (60, 'ISO Kft.', 1), (61, 'Nem ISO', NULL);"));
    EXPECT_EQ(dminfo::GetAlapertelmezettAfa(mainConnectionOf(dm())), 1);
    EXPECT_EQ(dminfo::GetAlapertelmezettFizetesmod(mainConnectionOf(dm())), 1);
    // Both rows are marked as default in HUF, so the type decides: 2 selects the bank. No row is
    // in EUR, which gives 0.
    EXPECT_EQ(dminfo::GetAlapertelmezettPenzeszkoz(mainConnectionOf(dm()), 2, QStringLiteral("HUF")), 2);
    EXPECT_EQ(dminfo::GetAlapertelmezettPenzeszkoz(mainConnectionOf(dm()), 2, QStringLiteral("EUR")), 0);
    EXPECT_EQ(dminfo::GetISOEngedely(mainConnectionOf(dm()), 60), 1);
    // The partner exists but its permission is NULL, which counts as 0.
    EXPECT_EQ(dminfo::GetISOEngedely(mainConnectionOf(dm()), 61), 0);
    EXPECT_EQ(dminfo::GetEgysegarKod(mainConnectionOf(dm()), QStringLiteral("Nagykereskedelmi ár")), 2);
    // The name is compared with its case, and a price name that is not found gives 0, not an
    // error.
    EXPECT_EQ(dminfo::GetEgysegarKod(mainConnectionOf(dm()), QStringLiteral("nagykereskedelmi ár")), 0);
    // No employee is added by this test, so the one counted was in the new database already.
    EXPECT_EQ(dminfo::GetMunkatarsCount(mainConnectionOf(dm())), 1);
}

TEST_F(InfoTest, NameViaCodeOnlyFromCodeTablesAndMarksRowsOutOfUse)
{
    sql(QStringLiteral(
        "INSERT INTO raktar_nevek (kod, lang_0000040e, hasznalatban) VALUES (1, 'Fő', 1), (2, 'Régi', 0);"
        "INSERT INTO uzletkoto (kod, nev) VALUES (5, 'Kis Péter');"));
    EXPECT_EQ(dminfo::GetNevViaKod(mainConnectionOf(dm()), QStringLiteral("raktar_nevek"), 1), "Fő");
    // The table's name is accepted in any case, and a row with hasznalatban 0 gets a suffix after
    // its name.
    EXPECT_EQ(dminfo::GetNevViaKod(mainConnectionOf(dm()), QStringLiteral("RAKTAR_NEVEK"), 2), "Régi (megszünt)");
    // This table keeps its names in nev, not in a lang_ column, so the look-up has to choose the
    // column by table.
    EXPECT_EQ(dminfo::GetNevViaKod(mainConnectionOf(dm()), QStringLiteral("uzletkoto"), 5), "Kis Péter");
    EXPECT_EQ(dminfo::GetNevViaKod(mainConnectionOf(dm()), QStringLiteral("raktar_nevek"), 99), "");
    // A table name cannot be bound as a parameter, so anything other than a known code table
    // raises an exception.
    EXPECT_THROW(dminfo::GetNevViaKod(mainConnectionOf(dm()), QStringLiteral("munkatars; DELETE FROM partner"), 1), std::invalid_argument);
    // A well-formed name is refused too: correct spelling alone does not make a table readable
    // here.
    EXPECT_THROW(dminfo::GetNevViaKod(mainConnectionOf(dm()), QStringLiteral("_setup_main"), 1), std::invalid_argument);
}

// ---- Cached look-ups ----------------------------------------------------------------------

TEST_F(InfoTest, CachedLookUpAnswersFromMemoryUntilClosed)
{
    TMennyisegiEgysegInfo me;
    lookupsOf(dm()).GetMennyisegiEgysegInfo(2, QString(), me);
    EXPECT_EQ(me.nev, "kg");

    // Another workstation renames a unit and adds one.
    testsupport::TestDm& own = *t;
    // A second connection to the same database, so the changes go past the module and its memory.
    platform::db::Connection other(QStringLiteral("other"), mainConnectionOf(own.dm()).params());
    other.connect();
    other.exec(QStringLiteral("UPDATE mennyisegi_egyseg SET lang_0000040e = 'kilogramm' WHERE kod = 2"));
    other.exec(QStringLiteral("INSERT INTO mennyisegi_egyseg (kod, lang_0000040e) VALUES (7, 'karton')"));

    // No statement after the first read: the look-up works without a session.
    mainConnectionOf(dm()).disconnect();
    TMennyisegiEgysegInfo again;
    // With the main connection closed, an answer can only come from memory; the old name "kg"
    // proves it.
    lookupsOf(dm()).GetMennyisegiEgysegInfo(2, QString(), again);
    EXPECT_EQ(again.nev, "kg");
    TMennyisegiEgysegInfo added;
    added.nev = "untouched";
    lookupsOf(dm()).GetMennyisegiEgysegInfo(7, QString(), added);
    // A code missing from the rows in memory counts as not found. It triggers no new query, and
    // the record keeps its contents.
    EXPECT_EQ(added.nev, "untouched");
    // The connection has to be back before the table is closed, because the next look-up reads it
    // again.
    mainConnectionOf(dm()).connect();

    // Closing drops the rows in memory. The next look-up reads the whole table, so the renamed
    // unit and the added one both appear.
    CloseLookup(dm(), QStringLiteral("mennyisegi_egyseg"));
    lookupsOf(dm()).GetMennyisegiEgysegInfo(2, QString(), again);
    EXPECT_EQ(again.nev, "kilogramm");
    lookupsOf(dm()).GetMennyisegiEgysegInfo(7, QString(), added);
    EXPECT_EQ(added.nev, "karton");

    // ReopenAll reads every open table again.
    other.exec(QStringLiteral("UPDATE mennyisegi_egyseg SET lang_0000040e = 'doboz' WHERE kod = 7"));
    lookupsOf(dm()).GetMennyisegiEgysegInfo(7, QString(), added);
    // Unit 7 is in memory by now, so the other workstation's rename stays unseen until ReopenAll.
    EXPECT_EQ(added.nev, "karton");
    ReopenAll(dm());
    lookupsOf(dm()).GetMennyisegiEgysegInfo(7, QString(), added);
    EXPECT_EQ(added.nev, "doboz");

    CloseLookup(dm(), QStringLiteral("nincs_ilyen_tabla")); // ignored
}

// ---- Users and passwords ------------------------------------------------------------------------

TEST_F(InfoTest, UserRecordNeverCarriesThePasswordAndUnknownUsersAreEmpty)
{
    sql(QStringLiteral("INSERT INTO munkatars (nev, userid, superuser) VALUES ('Kovács Anna', 'anna', 0)"));
    TUserInfo u;
    lookupsOf(dm()).GetUserInfo(QStringLiteral("anna"), u);
    EXPECT_EQ(u.UserId, "anna");
    EXPECT_EQ(u.Nev, "Kovács Anna");
    EXPECT_GT(u.kod, 0);

    // Kept for the run: a later rename is not seen.
    sql(QStringLiteral("UPDATE munkatars SET nev = 'Más' WHERE userid = 'anna'"));
    TUserInfo again;
    lookupsOf(dm()).GetUserInfo(QStringLiteral("anna"), again);
    EXPECT_EQ(again.Nev, "Kovács Anna");

    // Login names are matched with their case, so "ANNA" is unknown. The preset fields must be
    // emptied, or the caller would go on with another user's data.
    TUserInfo none;
    none.Nev = "x";
    none.kod = 9;
    lookupsOf(dm()).GetUserInfo(QStringLiteral("ANNA"), none);
    EXPECT_EQ(none.UserId, "");
    EXPECT_EQ(none.Nev, "");
    EXPECT_EQ(none.kod, 0);
}

TEST_F(InfoTest, UserCacheKeepsTheHundredLatestUsers)
{
    QString values;
    // Builds one statement for 101 rows, with a comma before each row but the first: ('U0', 'u0'),
    // ('U1', 'u1') and so on.
    for (int i = 0; i < 101; ++i)
        values += QStringLiteral("%1('U%2', 'u%2')").arg(i ? QStringLiteral(", ") : QString()).arg(i);
    sql(QStringLiteral("INSERT INTO munkatars (nev, userid) VALUES ") + values);
    TUserInfo u;
    // One user more than the cache holds: asking for u100 pushes out u0, the earliest.
    for (int i = 0; i < 101; ++i) lookupsOf(dm()).GetUserInfo(QStringLiteral("u%1").arg(i), u);
    sql(QStringLiteral("UPDATE munkatars SET nev = 'új' WHERE userid IN ('u0', 'u1')"));
    lookupsOf(dm()).GetUserInfo(QStringLiteral("u0"), u); // the first asked went out of the cache
    EXPECT_EQ(u.Nev, "új");
    lookupsOf(dm()).GetUserInfo(QStringLiteral("u2"), u);
    EXPECT_EQ(u.Nev, "U2");
}

TEST_F(InfoTest, PasswordIsStoredAsAHashForTheExactLoginName)
{
    sql(QStringLiteral("INSERT INTO munkatars (nev, userid) VALUES ('Kovács Anna', 'anna')"));
    // The result is the number of users changed. "Anna" differs from "anna" in case, so it is 0
    // and the stored password stays empty.
    EXPECT_EQ(dminfo::SetUserPassword(mainConnectionOf(dm()), QStringLiteral("Anna"), QStringLiteral("titok")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT pass FROM munkatars WHERE userid = 'anna'")).toString(), "");
    EXPECT_EQ(dminfo::SetUserPassword(mainConnectionOf(dm()), QStringLiteral("nobody"), QStringLiteral("titok")), 0);

    EXPECT_EQ(dminfo::SetUserPassword(mainConnectionOf(dm()), QStringLiteral("anna"), QStringLiteral("titok")), 1);
    const QString stored = scalar(QStringLiteral("SELECT pass FROM munkatars WHERE userid = 'anna'")).toString();
    // Neither the password itself nor a text containing it may be stored; the hash can only be
    // checked with verifyPassword, which also tells "titok" from "Titok".
    EXPECT_NE(stored, "titok");
    EXPECT_FALSE(stored.contains(QStringLiteral("titok")));
    EXPECT_TRUE(platform::verifyPassword(QStringLiteral("titok"), stored));
    EXPECT_FALSE(platform::verifyPassword(QStringLiteral("Titok"), stored));
}
