/*
 * Checks the text helpers by comparing their results with literal ones: quoted fields, splitting
 * and joining, accents, digests, code pages, captions and LIKE filters. The code page tests go
 * both ways and also cover characters the target page lacks, because the converters must give one
 * byte per character. The LIKE filter is checked in two stages: first its condition and values as
 * text, then the same pair run as a parameterised query. That second stage needs a PostgreSQL
 * server on which the test database can be made.
 */
#include "data/ini_funct_codepage.h"
#include "data/ini_funct_text.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include "support/test_database.h"

namespace {

// Decodes as UTF-8; read as Latin-1, an accented letter such as "é" would become two characters.
QString U(const char* s) { return QString::fromUtf8(s); }

// The field number n counts from 1, and an empty expected text stands for a field that is not
// there.
struct TokenCase {
    const char* text;
    int n;
    char separator;
    const char* expected;
};

class QuotedToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(QuotedToken, GivesTheField)
{
    const TokenCase& c = GetParam();
    EXPECT_EQ(IniFunct::GetQuotedToken(U(c.text), c.n, QLatin1Char(c.separator)), U(c.expected))
        << c.text << " field " << c.n;
}

// Field 0 and a field past the end both give an empty text. Runs of any separator count once, so
// in "a;b;;c" the third field is "c"; SplitToLines below keeps the empty item instead. Quotes hide
// a separator and are removed: field 1 of "'x;y';z" is "x;y".
INSTANTIATE_TEST_SUITE_P(
    Table, QuotedToken,
    ::testing::Values(TokenCase{"alfa  beta", 1, ' ', "alfa"},
                      TokenCase{"alfa  beta", 2, ' ', "beta"},  // a run of blanks is one separator
                      TokenCase{"alfa  beta", 3, ' ', ""},
                      TokenCase{"alfa beta ", 3, ' ', ""},
                      TokenCase{"  alfa", 1, ' ', "alfa"},      // leading separators begin no field
                      TokenCase{"alfa 'beta gamma'", 2, ' ', "beta gamma"},
                      TokenCase{"alfa 'beta gamma'", 3, ' ', ""},
                      TokenCase{"'x;y';z", 1, ';', "x;y"},
                      TokenCase{"'x;y';z", 2, ';', "z"},
                      TokenCase{"a;b;;c", 3, ';', "c"},
                      TokenCase{"kód 1234-5;Kis Béla;8123", 2, ';', "Kis Béla"},
                      TokenCase{"", 1, ' ', ""},
                      TokenCase{"x y", 2, '\0', "y"},  // no separator given: a blank
                      TokenCase{"alfa", 0, ' ', ""}));

TEST(SplitToLines, SingleAndDoubledSeparatorsAndTail)
{
    // The list starts with an item to show that SplitToLines appends and does not clear what the
    // caller passes in.
    QStringList list{QStringLiteral("kept")};
    IniFunct::SplitToLines(QLatin1Char(';'), QStringLiteral("a;;b"), list);
    EXPECT_EQ(list, (QStringList{"kept", "a", "", "b"}));

    list.clear();
    // A separator at the end only closes the item before it, so "a;b;" gives two items and not a
    // third, empty one.
    IniFunct::SplitToLines(QLatin1Char(';'), QStringLiteral("a;b;"), list);
    EXPECT_EQ(list, (QStringList{"a", "b"}));

    list.clear();
    // At the start it does count: an empty item comes before "a".
    IniFunct::SplitToLines(QLatin1Char(';'), QStringLiteral(";a"), list);
    EXPECT_EQ(list, (QStringList{"", "a"}));

    list.clear();
    // An empty text adds no item at all, not one empty item.
    IniFunct::SplitToLines(QLatin1Char(';'), QString(), list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(TextHelpers, ListsAndWords)
{
    // An empty item at the front leaves no separator behind, but one in the middle does, hence
    // "a;;b" and not ";a;;b".
    EXPECT_EQ(IniFunct::JoinStrings({"", "a", "", "b"}, QStringLiteral(";")), QStringLiteral("a;;b"));
    // A line of blanks only counts as empty too.
    EXPECT_EQ(IniFunct::RemoveEmptyLines({"a", "  ", "", "b"}), (QStringList{"a", "b"}));
    // The search is case-sensitive: "Abc" stays and "abc" becomes "Y".
    EXPECT_EQ(IniFunct::ReplaceInStrings({"Abc abc", "x"}, QStringLiteral("abc"), QStringLiteral("Y")),
              (QStringList{"Abc Y", "x"}));
    // A word is marked by a leading "!". The two functions split the same text between them; the
    // mark is dropped and the double blank shrinks to one.
    EXPECT_EQ(IniFunct::GetUnmarkedWords(U("alma !körte  barack !szilva")), QStringLiteral("alma barack"));
    EXPECT_EQ(IniFunct::GetMarkedWords(U("alma !körte  barack !szilva")), U("körte szilva"));
}

TEST(TextHelpers, PosFromEnd)
{
    // Positions count from 1, so that 0 can mean not found. The dots of "a.b.c" are at 2 and 4:
    // the first from the end gives 4, the second 2, and a third does not exist.
    EXPECT_EQ(IniFunct::PosFromEnd(QStringLiteral("a.b.c"), QStringLiteral("."), 1), 4);
    EXPECT_EQ(IniFunct::PosFromEnd(QStringLiteral("a.b.c"), QStringLiteral("."), 2), 2);
    EXPECT_EQ(IniFunct::PosFromEnd(QStringLiteral("a.b.c"), QStringLiteral("."), 3), 0);
    // A match on the very first character gives 1, which stays distinct from the 0 of the next
    // line.
    EXPECT_EQ(IniFunct::PosFromEnd(QStringLiteral(".b"), QStringLiteral("."), 1), 1);
    EXPECT_EQ(IniFunct::PosFromEnd(QStringLiteral(".b"), QStringLiteral("."), 2), 0);
    // An empty search text is treated as not found, although it could be said to match everywhere.
    EXPECT_EQ(IniFunct::PosFromEnd(QStringLiteral("abc"), QString(), 1), 0);
}

TEST(TextHelpers, AccentsAndPunctuation)
{
    // The expected texts fix that "ű" and "Ű" are kept while "ő" becomes "o", so "tűzőgép" gives
    // "tűzogep".
    EXPECT_EQ(IniFunct::StripAccents(U("tűzőgép")), U("tűzogep"));
    EXPECT_EQ(IniFunct::StripAccents(U("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP áéőúüöóí")),
              U("ARVIZTŰRO TUKORFUROGEP aeouuooi"));
    // The listed signs go, but "$" and the blank between the words stay.
    EXPECT_EQ(IniFunct::StripPunctuation(U(".,:;-_\"+!%/=()§#<>&@{}[]?*\\|÷'Nagy$ár 1")), U("Nagy$ár 1"));
}

TEST(TextHelpers, SaveTextToFileReplacesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abev_import_lista.txt"));
    // The first text is longer than a mere overwrite with the second would cover in part, so any
    // tail left behind would show in the comparison.
    ASSERT_TRUE(IniFunct::SaveTextToFile(path, QStringLiteral("a long first text")));
    ASSERT_TRUE(IniFunct::SaveTextToFile(path, U("/tmp/bevallás.imp")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), U("/tmp/bevallás.imp\n"));
    // A missing parent folder is not created; the failure is reported through the return value.
    EXPECT_FALSE(IniFunct::SaveTextToFile(dir.filePath(QStringLiteral("missing/x.txt")), QStringLiteral("x")));
}

TEST(Sha512Hex, UpperCaseDigestOfTheWindows1250Bytes)
{
    // "abc" has the same bytes in Windows-1250 and UTF-8, so this line checks only the digest and
    // its upper case; the encoding is checked with "ő" below.
    EXPECT_EQ(IniFunct::Sha512Hex(QStringLiteral("abc")),
              QStringLiteral("DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
                             "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"));
    // "ő" is the single byte 0xF5 in Windows-1250, not its two UTF-8 bytes.
    const QByteArray expected =
        QCryptographicHash::hash(QByteArray("\xF5", 1), QCryptographicHash::Sha512).toHex().toUpper();
    EXPECT_EQ(IniFunct::Sha512Hex(U("ő")), QString::fromLatin1(expected));
    // SHA-512 gives 64 bytes, two hex digits each.
    EXPECT_EQ(IniFunct::Sha512Hex(QStringLiteral("titkosan:-")).size(), 128);
}

TEST(CodePages, HungarianLettersRoundTrip)
{
    const QString text = U("őűŐŰ áÉ");
    // "ű" is 0xFB in both pages, but "ő" is 0xF5 here and 0x8B in 852, so mixing up the two pages
    // would be noticed.
    EXPECT_EQ(IniFunct::ToCp1250(text), QByteArray("\xF5\xFB\xD5\xDB \xE1\xC9"));
    EXPECT_EQ(IniFunct::ToCp852(text), QByteArray("\x8B\xFB\x8A\xEB \xA0\x90"));
    EXPECT_EQ(IniFunct::FromCp1250(IniFunct::ToCp1250(text)), text);
    EXPECT_EQ(IniFunct::FromCp852(IniFunct::ToCp852(text)), text);
    EXPECT_EQ(IniFunct::AnsiToOem(text), IniFunct::ToCp852(text));
    EXPECT_EQ(IniFunct::FromCp1250(QByteArray("\xBD")), QString(QChar(0x02DD)));  // "˝"
}

TEST(CodePages, MissingCharactersKeepOneBytePerCharacter)
{
    // The euro sign exists in 1250 only; a CJK letter and an emoji in neither.
    const QString text = U("a€b中c😀d");
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and "b" is one. The emoji is two UTF-16 units but yields a single "?".
    EXPECT_EQ(IniFunct::ToCp1250(text), QByteArray("a\x80" "b?c?d"));
    EXPECT_EQ(IniFunct::ToCp852(text), QByteArray("a?b?c?d"));
}

TEST(CodePages, ALetterOutsideAsciiAnywhereInALongPlainText)
{
    // Plain runs are taken several characters at a time: one other letter at
    // every position of a text of 40, each kind of it (in the code page,
    // missing from it, just past ASCII, the last ASCII character, a pair).
    struct Case {
        // A string and not a QChar, because the emoji needs a pair of UTF-16 units.
        QString letter;
        QByteArray cp852;
    };
    const Case cases[] = {
        {U("ő"), "\x8B"}, {U("€"), "?"}, {QString(QChar(0x80)), "?"}, {QString(QChar(0x100)), "?"},
        {QString(QChar(0x7F)), "\x7F"}, {U("😀"), "?"}, {QString(QChar(0x2580)), "\xDF"},
    };
    for (const Case& c : cases)
        for (int at = 0; at <= 40; ++at) {
            QString text;
            QByteArray expected;
            for (int i = 0; i < 40; ++i) {
                // The letter goes in before plain character number "at", so the text has 40 plain
                // characters and the letter besides.
                if (i == at) {
                    text += c.letter;
                    expected += c.cp852;
                }
                // The alphabet repeats after 26 characters, so neighbours always differ and a
                // lost, doubled or shifted character changes the result.
                text += QChar(u'A' + i % 26);
                expected += char('A' + i % 26);
            }
            // The inner loop stops at 39, so the position after the last plain character is
            // handled here.
            if (at == 40) {
                text += c.letter;
                expected += c.cp852;
            }
            // The buffer is not empty at the start, so the converter must write after the existing
            // byte and not from the front.
            QByteArray out("x");
            IniFunct::AppendCp852(out, text);
            EXPECT_EQ(out, "x" + expected) << at;
        }
}

TEST(CodePages, AppendedTextKeepsWhatWasThere)
{
    // The four calls build on each other: "$ny=", then F5 80, then nothing for the null text, then
    // "x?" for the pair, and "?" for the lone half.
    QByteArray out("$ny=");
    IniFunct::AppendCp1250(out, U("ő€"));
    IniFunct::AppendCp1250(out, QString());
    IniFunct::AppendCp1250(out, U("x😀"));
    IniFunct::AppendCp1250(out, QString(QChar(0xD83D)));  // a lone half of a pair
    EXPECT_EQ(out, QByteArray("$ny=\xF5\x80x??"));
    // The second half of the pair must be skipped without swallowing the "ő" after it.
    EXPECT_EQ(IniFunct::ToCp1250(U("😀ő")), QByteArray("?\xF5"));
}

TEST(TermekdijZaradek, KnownAndUnknownCodes)
{
    EXPECT_EQ(IniFunct::GetTermekdijZaradek(QStringLiteral("01")),
              U("A Ktdt. 14. § (4) bekezdés szerint az eladó (első belföldi forgalomba hozó) vállalja át a vevő "
                "termékdíj-kötelezettségét!"));
    EXPECT_EQ(IniFunct::GetTermekdijZaradek(QStringLiteral("02_gb")),
              U("A Ktdt. 14. § (5) gb) alpontja szerint a d) pont szerinti értékesítés belföldi vevője "
                "átvállalhatja"));
    EXPECT_EQ(IniFunct::GetTermekdijZaradek(QStringLiteral("02_b")),
              U("A Ktdt. 14. § (5) b) alpontja szerint a bérgyártó vállalja"));
    // "02" needs its suffix, as in "02_b" or "02_gb"; alone it is as unknown as an empty code and
    // gives an empty text.
    EXPECT_TRUE(IniFunct::GetTermekdijZaradek(QStringLiteral("02")).isEmpty());
    EXPECT_TRUE(IniFunct::GetTermekdijZaradek(QString()).isEmpty());
}

TEST(AddFilterLabelText, BuildsTheCaption)
{
    const QString word = U("Szűrő:");
    // An empty label becomes the caption word, even when there is no filter to add.
    QString label = IniFunct::AddFilterLabelText(QString(), QString());
    EXPECT_EQ(label, word);
    label = IniFunct::AddFilterLabelText(label, U("Raktár: Bolt"));
    EXPECT_EQ(label, U("Szűrő:Raktár: Bolt"));
    // The first filter follows the caption word directly; from the second on, "  *  " goes between
    // them. Each call takes the label the previous one returned.
    label = IniFunct::AddFilterLabelText(label, QStringLiteral("Partner: X"));
    EXPECT_EQ(label, U("Szűrő:Raktár: Bolt  *  Partner: X"));
    // The optional third argument replaces the default caption word.
    EXPECT_EQ(IniFunct::AddFilterLabelText(QString(), QStringLiteral("a"), QStringLiteral("Filter:")),
              QStringLiteral("Filter:a"));
}
TEST(FormatSettings, SqlLiteralsUseIsoDatesAndADecimalPoint)
{
    IniFunct::InitFormatSettings();
    const IniFunct::FormatSettings& sql = IniFunct::SqlFormatSettings();
    // Month and day have one digit each, so a format without leading zeros would give "2024-2-9"
    // and fail.
    EXPECT_EQ(QDate(2024, 2, 9).toString(sql.shortDateFormat), QStringLiteral("2024-02-09"));
    EXPECT_EQ(sql.dateSeparator, QLatin1Char('-'));
    EXPECT_EQ(sql.decimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(QDate(2024, 2, 9).toString(IniFunct::CompactDateFormatSettings().shortDateFormat),
              QStringLiteral("20240209"));
}


TEST(BuildLikeFilter, WholeTextIsAPrefixMatchWithEscapedWildcards)
{
    // Percent, underscore and backslash each get a backslash, and one bare "%" is added at the end
    // for the prefix match. The quote is not doubled, because the text travels as the value of $1
    // and not inside the SQL.
    const auto f = IniFunct::BuildLikeFilter(QStringLiteral("nev"), QStringLiteral("50%_o'k\\"), true, true);
    EXPECT_EQ(f.condition, QStringLiteral(" (upper(nev) like upper($1)) "));
    EXPECT_EQ(f.values, QStringList{QStringLiteral("50\\%\\_o'k\\\\%")});
}

TEST(BuildLikeFilter, EveryWordAnywhere)
{
    // The last argument is the number of the first parameter: two words take $3 and $4, leaving $1
    // and $2 to the rest of a caller's query. The quoted 'piros alma' counts as one word, and all
    // words must match.
    const auto f = IniFunct::BuildLikeFilter(QStringLiteral("t.lang_0000040e"), U("kék  'piros alma'"), true,
                                             false, 3);
    EXPECT_EQ(f.condition,
              QStringLiteral("( (upper(t.lang_0000040e) like upper($3)) AND (upper(t.lang_0000040e) like upper($4))) "));
    EXPECT_EQ(f.values, (QStringList{U("%kék%"), QStringLiteral("%piros alma%")}));

    // With the first flag false, upper() is left out on both sides and case matters; numbering
    // starts at $1 by default.
    const auto plain = IniFunct::BuildLikeFilter(QStringLiteral("sor3"), QStringLiteral("a_b"), false, false);
    EXPECT_EQ(plain.condition, QStringLiteral("( (sor3 like $1)) "));
    EXPECT_EQ(plain.values, QStringList{QStringLiteral("%a\\_b%")});

    // Blanks hold no word, so there is neither a condition nor a value; a caller has to leave out
    // its "where" in that case.
    const auto none = IniFunct::BuildLikeFilter(QStringLiteral("nev"), QStringLiteral("   "), true, false);
    EXPECT_TRUE(none.condition.isEmpty());
    EXPECT_TRUE(none.values.isEmpty());
}

TEST(BuildLikeFilter, RefusesAnythingButAColumnName)
{
    // The column name goes into the SQL text itself and cannot be a parameter, so it is checked.
    // One table prefix is accepted, as in "t.lang_0000040e" above, but not two, nor a leading
    // digit, nor an empty name.
    for (const char* field : {"nev; drop table tetel", "upper(nev)", "", "1nev", "a.b.c", "nev--"})
        EXPECT_THROW(IniFunct::BuildLikeFilter(QString::fromLatin1(field), QStringLiteral("x"), true, true),
                     std::invalid_argument)
            << field;
}

// The escaped patterns must mean what they say to PostgreSQL itself.
TEST(BuildLikeFilter, PatternsMatchLiterallyOnTheServer)
{
    testsupport::TestDatabase db("ini_funct_like");
    PGconn* conn = db.connect();
    struct Case {
        const char* text;
        bool whole;
        int expected;
    };
    // Each pattern with a special character has a near miss among the rows, which would be counted
    // if the escape were lost. "o'K" finds "o'k" through upper(), while "off" and "50" match both
    // of the first two rows.
    const Case cases[] = {
        {"50%", true, 1},       // only "50% off", not "500 off"
        {"a_b", false, 1},      // only "xa_by", not "axb"
        {"c:\\temp", true, 1},  // the backslash is literal
        {"o'K", true, 1},  // a quote in the text is only data
        {"off", false, 2},
        {"50", true, 2},
    };
    for (const Case& c : cases) {
        const auto f = IniFunct::BuildLikeFilter(QStringLiteral("nev"), QString::fromUtf8(c.text), true, c.whole);
        const QByteArray sql = QStringLiteral("select count(*) from (values ('50% off'), ('500 off'), ('xa_by'), "
                                              "('axb'), ('c:\\temp\\x'), ('c:xtemp'), ('o''k')) v(nev) where ")
                                   .toUtf8()
                               + f.condition.toUtf8();
        // Owns the UTF-8 bytes that params only points at, so it has to live until PQexecParams
        // returns.
        std::vector<QByteArray> values;
        std::vector<const char*> params;
        for (const QString& v : f.values) values.push_back(v.toUtf8());
        for (const QByteArray& v : values) params.push_back(v.constData());
        // No parameter types are given, so the server infers them. The final 0 asks for the result
        // as text, which is why the count is read with atoi.
        PGresult* res = PQexecParams(conn, sql.constData(), static_cast<int>(params.size()), nullptr, params.data(),
                                     nullptr, nullptr, 0);
        ASSERT_EQ(PQresultStatus(res), PGRES_TUPLES_OK) << PQerrorMessage(conn);
        EXPECT_EQ(std::atoi(PQgetvalue(res, 0, 0)), c.expected) << c.text;
        PQclear(res);
    }
    PQfinish(conn);
}

} // namespace
