// The web-shop settings: the first opening makes the row with the owner's
// contact data, an emptied field is filled again, and the thumbnail rebuild
// shrinks every picture of every item into the row's box, refusing a size
// of 0 before anything changes.

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include "custom/webshop/webaruhaz_beallitas.h"
#include "data/z_query.h"
#include "platform/core/user_error.h"
#include "support/firm_fixture.h"

namespace {

using namespace custom;

// Checks the settings row of the web shop and the thumbnail rebuild that takes its box size from
// that row. SetUp writes known owner data, and each test calls open() and then
// tulajdonosKitoltes(), so that a filled row exists before it is read or edited. The rebuild is
// fed with JPEG pictures made in memory by jpeg(), reports its progress through the Haladas
// callbacks and returns the number of pictures done.
QByteArray jpeg(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which it could be derived.
    img.save(&b, "JPEG");
    return out;
}

class WebaruhazTest : public testsupport::FirmTest {
protected:
    WebaruhazTest() : FirmTest("custom_webaruhaz") {}
    void SetUp() override
    {
        FirmTest::SetUp();
        // An UPDATE that meets no row changes nothing, so the test database must already hold the
        // owner's row.
        exec("UPDATE tulajdonos SET nev1 = 'Tulaj Kft', iszam = '1111', telepules = 'Budapest', utca = 'Fő u. 1', "
             "adoszam = '12345678-2-41', telefon = '+36 1 111', fax = '+36 1 112'");
    }
};

TEST_F(WebaruhazTest, FirstOpeningMakesTheRowFromTheOwnerAndRefillsAnEmptiedField)
{
    exec("DELETE FROM _59_webaruhaz_beallitas");
    WebaruhazBeallitas w(conn());
    w.open();
    w.tulajdonosKitoltes();
    EXPECT_EQ(count("SELECT count(*) FROM _59_webaruhaz_beallitas"), 1);
    // In SQL a NULL in any part makes the whole joined text NULL, so one field left unfilled fails
    // the entire comparison.
    EXPECT_EQ(scalar("SELECT cegnev || '|' || iszam || '|' || telepules || '|' || utca || '|' || adoszam || '|' || telefon "
                     "|| '|' || fax FROM _59_webaruhaz_beallitas"),
              QStringLiteral("Tulaj Kft|1111|Budapest|Fő u. 1|12345678-2-41|+36 1 111|+36 1 112"));
    // One field is emptied and another changed: the empty phone number is to be filled again,
    // while the changed name "Bolt" must survive.
    exec("UPDATE _59_webaruhaz_beallitas SET telefon = '', cegnev = 'Bolt'");
    WebaruhazBeallitas w2(conn());
    w2.open();
    w2.tulajdonosKitoltes();
    EXPECT_EQ(scalar("SELECT cegnev || '|' || telefon FROM _59_webaruhaz_beallitas"), QStringLiteral("Bolt|+36 1 111"));
    EXPECT_EQ(count("SELECT count(*) FROM _59_webaruhaz_beallitas"), 1);
}

TEST_F(WebaruhazTest, ThumbnailsRebuiltIntoTheBoxAndSizeZeroRefused)
{
    // Item 202 gets no picture, so it must not be counted in the progress.
    exec("INSERT INTO tetel (kod, lang_0000040e, tetel_tipus, afa_kulcs) VALUES (200, 'A', 1, 1), (201, 'B', 1, 1), (202, 'C', 1, 1)");
    int n = 0;
    for (int tetel : {200, 201})
        for (const QSize s : {QSize(800, 400), QSize(300, 900)})
            exec(QStringLiteral("INSERT INTO tetel_kepek (tetel_kod, nev, kep, kep_kicsi) VALUES ($1, $2, $3, NULL)"),
                 {tetel, QStringLiteral("kep%1").arg(++n), jpeg(s.width(), s.height())});
    WebaruhazBeallitas w(conn());
    w.open();
    w.tulajdonosKitoltes();
    TZQuery& q = w._59_webaruhaz_beallitasZQuery();
    q.edit();
    q.fieldByName(QStringLiteral("belyegkep_meret_vizszintes")).setAsInteger(0);
    q.fieldByName(QStringLiteral("belyegkep_meret_fuggoleges")).setAsInteger(100);
    // A width of 0 is enough for the refusal although the height is valid. The thumbnails were
    // inserted as NULL, so any that is set would show work done before the check.
    EXPECT_THROW(w.BelyegkepUjrageneralas(), platform::UserError);
    EXPECT_EQ(count("SELECT count(*) FROM tetel_kepek WHERE kep_kicsi IS NOT NULL"), 0);

    q.edit();
    q.fieldByName(QStringLiteral("belyegkep_meret_vizszintes")).setAsInteger(120);
    q.fieldByName(QStringLiteral("belyegkep_meret_fuggoleges")).setAsInteger(100);
    QList<int> lepesek;
    int max = -1;
    Haladas h;
    h.start = [&max](const QString&, int m) { max = m; };
    h.step = [&lepesek](int p) { lepesek << p; };
    EXPECT_EQ(w.BelyegkepUjrageneralas(h), 4);
    // Progress counts the items that have pictures, 2, while the return value counts the pictures,
    // 4.
    EXPECT_EQ(max, 2);
    EXPECT_EQ(lepesek, (QList<int>{1, 2}));
    const platform::db::Result r = conn().exec(QStringLiteral("SELECT kep_kicsi FROM tetel_kepek ORDER BY kod"));
    ASSERT_EQ(r.rowCount(), 4);
    for (int i = 0; i < r.rowCount(); ++i) {
        const QImage kicsi = QImage::fromData(r.value(i, 0).toByteArray(), "JPEG");
        ASSERT_FALSE(kicsi.isNull()) << i;
        EXPECT_LE(kicsi.width(), 120) << i;
        EXPECT_LE(kicsi.height(), 100) << i;
        // One side must reach the box, so a picture shrunk too far fails too. The 800 x 400
        // picture becomes 120 x 60, limited by its width, and the 300 x 900 one is limited by its
        // height of 100.
        EXPECT_TRUE(kicsi.width() == 120 || kicsi.height() == 100) << i;
    }
}

} // namespace
