// The booking's print as a page model and a PDF, and the calendar fill.

#include "../booking/booking_fixture.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include "data/dm_connection.h"
#include "hotel/booking/foglalas_nyomtatas.h"

namespace hoteltest {
namespace {

// Puts the lines of all pages into one text, so a check need not know the page. A phrase broken
// over two lines will not be found.
QString szoveg(const platform::report::Document& d)
{
    QStringList s;
    for (const auto& p : d.pages) s << p.textLines();
    return s.join(u'\n');
}

// Returns the first match over the pages, or null. The pointer leads into the given document, so
// with a temporary document it may be used only within the same statement.
const platform::report::PageItem* elem(const platform::report::Document& d, const QString& control)
{
    for (const auto& p : d.pages)
        if (const auto* i = p.findControl(control)) return i;
    return nullptr;
}

class HotelPrint : public HotelTest {
protected:
    // A saved booking of status `statusz`; `szobak`: with the two rooms.
    int foglalas(int statusz, bool szobak, std::initializer_list<int> tetelek = {300})
    {
        hotel::FoglalasiLap lap(dm());
        ujFoglalas(lap);
        // The status goes into the booking's memory table before the save, so it is stored with
        // the booking and later decides the printed title.
        lap.tartozkodas.LetszamMemoryTable.statusz_kod = statusz;
        // Without rooms the save stops to ask whether to go on. The answer has to be queued before
        // the save, or the question would come unexpected.
        if (szobak) ketSzoba(lap);
        else m_boxes.expect(QStringLiteral("Foglalási lapon nincs szálláshely/vendégéj részletezés! Folytatódjon a foglalási lap lezárása?"),
                            platform::ui::DialogButton::Yes);
        for (int t : tetelek) {
            // An item not shown on the document keeps its price in the helper fields.
            if (t == 302) lap.ujTetel(t, Decimal(1));
            else lap.ujTetel(t, Decimal(1), Decimal(10000));
        }
        const TBizonylat b = lap.Ellenorzes_es_Rogzites();
        // EXPECT is used because an ASSERT cannot return from a function with a result; after a
        // failed save the caller receives 0.
        EXPECT_NE(b.kod, 0);
        return b.kod;
    }
};

TEST_F(HotelPrint, TitleFollowsTheStatusOfEachBooking)
{
    const int ajanlat = foglalas(1, true);
    const int visszaigazolt = foglalas(2, true);
    // The printed title is checked for statuses 1 and 2 through saved bookings, while 0 and 3 are
    // asked directly below. The returned document lives until the end of the statement, long
    // enough for the text to be read.
    EXPECT_EQ(elem(hotel::foglalasiLapNyomtatas(dm(), ajanlat), QStringLiteral("QRLabel_cim"))->text, QStringLiteral("Ajánlat"));
    EXPECT_EQ(elem(hotel::foglalasiLapNyomtatas(dm(), visszaigazolt), QStringLiteral("QRLabel_cim"))->text,
              QStringLiteral("Visszaigazolás"));
    EXPECT_EQ(hotel::statuszCim(0), QStringLiteral("Foglalási lap"));
    EXPECT_EQ(hotel::statuszCim(3), QStringLiteral("Elszámoló lap"));
}

TEST_F(HotelPrint, HiddenLineIsNotPrintedAndTotalsAgree)
{
    const int kod = foglalas(1, true, {300, 302});
    const auto doc = hotel::foglalasiLapNyomtatas(dm(), kod);
    const QString s = szoveg(doc);
    EXPECT_TRUE(s.contains(QStringLiteral("Szállás")));
    EXPECT_FALSE(s.contains(QStringLiteral("Kaució")));
    // Only item 300 counts: net 10000, and with 27% tax 10000 x 1.27 = 12700 gross. The hidden
    // item 302 must change neither total.
    EXPECT_EQ(elem(doc, QStringLiteral("QRLabel_netto_vegosszeg"))->text, QStringLiteral("10000"));
    EXPECT_EQ(elem(doc, QStringLiteral("QRLabel_brutto_vegosszeg"))->text, QStringLiteral("12700"));
    // The rooms part: one line per room-night, the guests in one text.
    EXPECT_TRUE(s.contains(QStringLiteral("Tölgy (Apartman)"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Felnőtt /2 fő/")));
}

TEST_F(HotelPrint, MealAndRoomListsKeepTheirColumnsInOrder)
{
    const int kod = foglalas(1, true);
    QStringList sorok;
    // The range is bound to a data member, which keeps a returned temporary document alive for the
    // whole loop. A getter returning a reference would not do so.
    for (const auto& p : hotel::foglalasiLapNyomtatas(dm(), kod).pages) sorok << p.textLines();
    // Takes the first line that holds the fragment, so the fragment has to be one that no earlier
    // line contains. An empty string means that no line matched.
    const auto sor = [&sorok](const QString& darab) {
        for (const QString& s : sorok)
            if (s.contains(darab)) return s;
        return QString();
    };
    // Each header line and a room-night's row, left to right.
    const struct {
        QString darab, sor;
    } esetek[] = {
        {QStringLiteral("Fajta"), QStringLiteral("Dátum Fajta Létszám")},
        {QStringLiteral("Szállóvendégek"), QStringLiteral("Dátum Szoba Szállóvendégek")},
    };
    for (const auto& e : esetek) EXPECT_EQ(sor(e.darab), e.sor) << e.darab.toStdString();
    const QString szoba = sor(QStringLiteral("Tölgy (Apartman)"));
    // Anchored at both ends, so the date must come first, then the room, and the guests' text must
    // close the line; columns in another order would not match.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d\\. Tölgy \\(Apartman\\) .*fő/$")).match(szoba).hasMatch())
        << szoba.toStdString();
}

TEST_F(HotelPrint, DiscountPercentAndEmptyParts)
{
    // The percentage is taken of the sum of both amounts: 100 / (900 + 100) = 10%. With both at
    // zero the result is 0, with no division by zero.
    EXPECT_EQ(hotel::kedvezmenySzazalek(Decimal(900), Decimal(100)), Decimal(10));
    EXPECT_EQ(hotel::kedvezmenySzazalek(Decimal(0), Decimal(0)), Decimal(0));
    const int kod = foglalas(0, false);
    const auto doc = hotel::foglalasiLapNyomtatas(dm(), kod);
    const QString s = szoveg(doc);
    // The section headings must stay even when there are no rooms, while the guest count text must
    // be absent.
    EXPECT_TRUE(s.contains(QStringLiteral("ÉTKEZÉS")));
    EXPECT_TRUE(s.contains(QStringLiteral("SZÁLLÁSHELY / VENDÉGEK")));
    EXPECT_FALSE(s.contains(QStringLiteral("fő/")));
    EXPECT_EQ(elem(doc, QStringLiteral("QRLabel_cim"))->text, QStringLiteral("Foglalási lap"));
}

TEST_F(HotelPrint, ConstantTextAndPdf)
{
    const int kod = foglalas(2, true);
    // With no constant text stored, the control is left out of the page model altogether, so the
    // lookup gives null and not an empty item.
    EXPECT_EQ(elem(hotel::foglalasiLapNyomtatas(dm(), kod), QStringLiteral("QRRichText_allando")), nullptr);
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET egyedi_57_foglalas_allandoszoveg = $1"),
                          {QByteArray("{\\rtf1\\ansi Lemondas 48 oraval erkezes elott dijmentes.}")});
    EXPECT_NE(elem(hotel::foglalasiLapNyomtatas(dm(), kod), QStringLiteral("QRRichText_allando")), nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("foglalas.pdf"));
    // The result is kept and asserted only after the text is set back to NULL, so a failed PDF
    // cannot leave the setup row changed.
    const bool irva = hotel::foglalasiLapPdf(dm(), kod, pdf);
    mainConnectionOf(dm()).exec(QStringLiteral("UPDATE _setup_main SET egyedi_57_foglalas_allandoszoveg = NULL"));
    ASSERT_TRUE(irva);
    QProcess p;
    // Needs the pdftotext program on the machine. The closing dash sends the text to standard
    // output, and -layout keeps the words of a line together as printed.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Visszaigazolás"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lemondas 48 oraval"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("megrendelés részletezés")));
}

TEST_F(HotelPrint, CalendarFillsEachDayOnce)
{
    auto& c = mainConnectionOf(dm());
    c.exec(QStringLiteral("DELETE FROM _57_naptar"));
    // The table was just emptied, so the first call reports every day it inserts. The second must
    // report 0, since a day already present is not added again.
    EXPECT_EQ(hotel::naptarFeltoltes(c), 7670);
    EXPECT_EQ(hotel::naptarFeltoltes(c), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _57_naptar")), 7670);
    // 7 January 2012 was a Saturday and gets 1, the Sunday after it gets 2, and the Monday stays
    // NULL, shown as text through the coalesce.
    EXPECT_EQ(one(QStringLiteral("SELECT nap FROM _57_naptar WHERE datum = '2012-01-07'")), QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("SELECT nap FROM _57_naptar WHERE datum = '2012-01-08'")), QStringLiteral("2"));
    EXPECT_EQ(one(QStringLiteral("SELECT coalesce(nap::text, 'ures') FROM _57_naptar WHERE datum = '2012-01-09'")),
              QStringLiteral("ures"));
}

} // namespace
} // namespace hoteltest
