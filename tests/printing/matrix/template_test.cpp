// The template format on its own: fields, widths, line breaks in values,
// optional lines, pages and the code page.

#include <stdexcept>

#include <gtest/gtest.h>

#include "printing/matrix/matrix_sablon.h"

namespace {

using printing::matrix::Adatok;
using printing::matrix::Ertek;
using printing::matrix::MatrixSablon;
using printing::matrix::Sor;
using platform::Decimal;

Ertek t(const QString& s)
{
    Ertek e;
    e.szoveg = s;
    return e;
}
// Amounts are given as decimal text, so the rounding cases start from exactly the digits written
// in the test.
Ertek n(const char* s)
{
    Ertek e;
    e.szam = Decimal::fromPg(s);
    return e;
}

// Shared data for the tests: one header record called F and two items under T. It holds one value
// of each kind the formats treat differently: text, empty text, text with a break, a date, and a
// positive and a negative number.
Adatok adatok()
{
    Adatok a;
    a.fejNev = QStringLiteral("F");
    a.tetelNev = QStringLiteral("T");
    a.fej.insert(QStringLiteral("cim"), t(QStringLiteral("SZÁMLA")));
    a.fej.insert(QStringLiteral("ures"), t(QString()));
    // The break is a lone carriage return. The output must still have CR LF between the two lines.
    a.fej.insert(QStringLiteral("tobbsor"), t(QStringLiteral("első\rmásodik")));
    Ertek d;
    d.datum = QDate(2026, 3, 5);
    a.fej.insert(QStringLiteral("kelte"), d);
    for (const char* v : {"1234.5", "-0.125"}) {
        Sor s;
        s.insert(QStringLiteral("ertek"), n(v));
        a.tetelek << s;
    }
    return a;
}

TEST(MatrixTemplate, FieldsAreLaidOutByTheirFormat)
{
    // "SZÁMLA" has 6 characters, so width 8 adds two spaces after it, or before it with ">", and
    // width 3 cuts it to "SZÁ". With ">10.2", 1234.5 becomes "1 234,50", 8 characters behind two
    // spaces, and -0.125 becomes "-0,13", the half rounded away from zero. A continuation line
    // starts in the field's own column, and spaces at the end of a line are dropped. A "?" line
    // disappears when its field is empty, while an unknown field merely prints nothing.
    struct Eset {
        const char* sablon;
        const char* kimenet;
    } esetek[] = {
        {"[F.\"cim\"]|", "SZÁMLA|\r\n\f"},
        {"[F.\"CIM\":8]|", "SZÁMLA  |\r\n\f"},
        {"[F.\"cim\":>8]|", "  SZÁMLA|\r\n\f"},
        {"[F.\"cim\":3]|", "SZÁ|\r\n\f"},
        {"[F.\"kelte\"]", "2026.03.05.\r\n\f"},
        {"x [F.\"nincs\"] y", "x  y\r\n\f"},
        {"[F.\"cim\"]   ", "SZÁMLA\r\n\f"},
        {"> [F.\"tobbsor\":8]|", "> első    |\r\n  második\r\n\f"},
        {"?[F.\"ures\"]\nmarad", "marad\r\n\f"},
        {"?van: [F.\"cim\"]", "van: SZÁMLA\r\n\f"},
        {"@szakasz tétel\n[T.\"ertek\":>10.2]|", "  1 234,50|\r\n     -0,13|\r\n\f"},
        {"; megjegyzés\n[T.\"ertek\"]", "\r\n\f"},
    };
    for (const auto& e : esetek) {
        const MatrixSablon s = MatrixSablon::parse(QString::fromUtf8(e.sablon));
        EXPECT_EQ(s.szoveg(adatok()), QString::fromUtf8(e.kimenet)) << e.sablon;
    }
}

TEST(MatrixTemplate, PagesEndWithAFormFeedAndRepeatThePageHeader)
{
    // The page header is declared after the items, yet it prints at the top of the second and
    // later pages. The first page opens with the "fej" lines instead.
    const MatrixSablon s = MatrixSablon::parse(QStringLiteral("@oldalhossz 3\n"
                                                              "@szakasz fej\nA\nB\n"
                                                              "@szakasz tétel\n[T.\"ertek\":>8.1]\n"
                                                              "@szakasz lapfej\nfolyt.\n"
                                                              "@szakasz lábléc\nV\n"));
    // Doubling gives four items. With three lines to a page, A, B and one item fill the first, the
    // header and two items the second, and the header, the last item and V the third.
    Adatok a = adatok();
    a.tetelek << a.tetelek;
    EXPECT_EQ(s.szoveg(a), QStringLiteral("A\r\nB\r\n 1 234,5\r\n\f"
                                          "folyt.\r\n    -0,1\r\n 1 234,5\r\n\f"
                                          "folyt.\r\n    -0,1\r\nV\r\n\f"));
    // A page that ends exactly with the last line gets one form feed.
    const MatrixSablon egy = MatrixSablon::parse(QStringLiteral("@oldalhossz 2\nA\nB\n"));
    // This template has no item section, so the items in the data add no lines to the page.
    EXPECT_EQ(egy.szoveg(a), QStringLiteral("A\r\nB\r\n\f"));
}

TEST(MatrixTemplate, BytesAreInTheTemplatesCodePage)
{
    Adatok a = adatok();
    a.fej.insert(QStringLiteral("nev"), t(QStringLiteral("őű ŐŰ áé €")));
    // Without a @kódlap line the bytes come out in CP852, and a character it lacks becomes a
    // question mark instead of stopping the print.
    const QByteArray cp852 = MatrixSablon::parse(QStringLiteral("[F.\"nev\"]")).nyomtat(a);
    // CP852: ő 8B, ű FB, Ő 8A, Ű EB, á A0, é 82; the euro sign is not in it.
    EXPECT_EQ(cp852, QByteArray("\x8b\xfb \x8a\xeb \xa0\x82 ?\r\n\f"));
    const QByteArray cp1250 = MatrixSablon::parse(QStringLiteral("@kódlap CP1250\n[F.\"nev\"]")).nyomtat(a);
    EXPECT_EQ(cp1250, QByteArray("\xf5\xfb \xd5\xdb \xe1\xe9 \x80\r\n\f"));
}

TEST(MatrixTemplate, BrokenTemplatesAreRefused)
{
    // The error must come from parse itself, before any data is involved: an unknown code page, a
    // page length that is zero or not a number, an unknown section and an unknown directive.
    for (const char* rossz : {"@kódlap NINCS-ILYEN\n", "@oldalhossz 0\n", "@oldalhossz x\n", "@szakasz egyéb\n",
                              "@betűtípus Arial\n"})
        EXPECT_THROW(MatrixSablon::parse(QString::fromUtf8(rossz)), std::invalid_argument) << rossz;
}

TEST(MatrixTemplate, BuiltInTemplatesRead)
{
    // parse throws on a broken template, so these checks also prove that both built-in texts are
    // readable.
    EXPECT_EQ(MatrixSablon::parse(printing::matrix::BeepitettSzamlaSablon()).oldalhossz(), 72);
    EXPECT_EQ(MatrixSablon::parse(printing::matrix::BeepitettSzallitoSablon()).kodlap(), QStringLiteral("CP852"));
}

} // namespace
