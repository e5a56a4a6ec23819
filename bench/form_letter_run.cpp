// A form-letter run on a generated firm: 1,000 letters (a one-page RTF
// body, a JPEG letterhead, the postal block for a window envelope), each
// laid out by the letter print, written to PDF and filed as an event of its
// partner, against the floor: the same text document drawn straight onto a
// QPdfWriter with the letterhead picture, and the same event rows inserted
// bare over libpq. Both sides run turn by turn in one run.
#include <cstdio>

#include <QtCore/QBuffer>
#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <libpq-fe.h>

#include "crm/letters/letter_print.h"
#include "data/dm_connection.h"
#include "data/esemeny_naplo.h"
#include "data/ini_funct_settings.h"
#include "interleave.h"
#include "no_boxes.h"
#include "platform/report/painter.h"
#include "platform/rtf/rtf.h"
#include "platform/ui/dialog_service.h"
#include "support/db_params.h"
#include "support/test_database.h"
#include "support/test_dm.h"

namespace {

constexpr int kPartners = 1000;
// 1,000 partners over 20 rounds make 50 letters a turn, so each side writes to each partner once.
// The division drops a remainder: 30 rounds would give 33 a turn and 990 letters. A changed
// kPartners also needs the series in main's script to change, because it creates exactly the codes
// 1001 to 2000.
constexpr int kRounds = 20;
constexpr int kPerRound = kPartners / kRounds;
int g_failed = 0;

QByteArray letterhead()
{
    QImage img(1800, 240, QImage::Format_RGB32);
    img.fill(QColor(20, 50, 110));
    QPainter p(&img);
    p.fillRect(40, 40, 400, 160, QColor(240, 200, 40));
    // The painter has to let go of the image before it is encoded.
    p.end();
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPG", 85);
    return out;
}

// A greeting, twelve numbered paragraphs and a closing, turned into RTF that both sides start
// from. The text has to fit on one page with the letterhead and the address, because oursRound
// counts any other page count as a failure.
QByteArray body()
{
    QTextDocument doc;
    QString html = QStringLiteral("<p>Tisztelt Partnerünk!</p>");
    for (int i = 0; i < 12; ++i)
        html += QStringLiteral("<p>Őszi ajánlatunkban minden termékünket kedvezményes áron kínáljuk, a készlet erejéig. "
                               "Kérjük, keresse kollégáinkat a megszokott elérhetőségeken. (%1)</p>")
                    .arg(i + 1);
    html += QStringLiteral("<p>Üdvözlettel:<br>Minta Kft.</p>");
    doc.setHtml(html);
    return platform::rtf::writeRtf(doc);
}

// values and binary run in parallel, one entry per parameter, with 1 for binary and 0 for text. A
// failure is printed and counted but doesn't stop the run. Inside a transaction the statements
// after it fail too, up to the COMMIT, so one letter can add more than one failure.
void bareExec(PGconn* c, const char* sql, const std::vector<QByteArray>& values, const std::vector<int>& binary)
{
    std::vector<const char*> v;
    std::vector<int> lengths;
    for (const QByteArray& b : values) {
        v.push_back(b.constData());
        // Needed for binary parameters such as the RTF, which may hold zero bytes; libpq ignores
        // the length of a text one.
        lengths.push_back(int(b.size()));
    }
    PGresult* r = PQexecParams(c, sql, int(v.size()), nullptr, v.data(), lengths.data(), binary.data(), 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        ++g_failed;
    }
    PQclear(r);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin. With it the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::report::loadReportFonts();
    benchsupport::NoBoxes boxes(g_failed);
    platform::ui::DialogServiceScope scope(&boxes);
    testsupport::TestDatabase db("bench_form_letter_run");
    testsupport::OwnedDm owned(testsupport::connectionParams(db.name()));
    TDM& dm = owned.dm();
    IniFunct::MainTable.UserId = QStringLiteral("admin");

    // The generated firm: the owner, 1,000 partners with a postal address,
    // the letter and the letter settings.
    const QByteArray head = letterhead();
    const QByteArray rtf = body();
    mainConnectionOf(dm).execScript(QStringLiteral(
        "UPDATE tulajdonos SET nev1 = 'Minta Kft.', nev2 = 'Kereskedelem', telepules = 'Szeged', utca = 'Fő utca 1.', "
        "iszam = '6720';"
        "INSERT INTO partner (kod, nev, telepules, cim, iszam) SELECT 1000 + g, 'Partner ' || g || ' Kft.', "
        "'Budapest', 'Váci út ' || g || '.', '1132' FROM generate_series(1, 1000) g;"));
    mainConnectionOf(dm).exec(QStringLiteral("INSERT INTO korlevel (kod, nev, leiras, level) VALUES (1, 'Őszi', 'Akció', $1::bytea)"),
                        {rtf});
    mainConnectionOf(dm).exec(QStringLiteral("UPDATE _setup_main SET level_fejresz_tipus = 2, level_fejresz_grafika = $1::bytea, "
                                       "level_fejresz_grafika_nyujtas = 1, level_fejresz_grafika_magassag = 25, "
                                       "level_postacimzes = 1, level_postacimzes_x = 100, level_postacimzes_y = 5"),
                        {head});

    QTemporaryDir dir;
    PGconn* bare = db.connect();
    // The floor's one document and picture, made once.
    QTextDocument floorDoc;
    // Parsed once and drawn again for each letter, so the floor's timed turns contain neither RTF
    // reading nor picture decoding.
    platform::rtf::readRtf(rtf, floorDoc);
    floorDoc.setDefaultFont(platform::report::reportFont(10));
    QImage floorHead;
    floorHead.loadFromData(head);

    // Each side counts for itself, so both go through partners 1001 to 2000 in the same order
    // however the turns alternate.
    int next = 0, nextBare = 0;
    auto oursRound = [&] {
        for (int i = 0; i < kPerRound; ++i) {
            const int partner = 1001 + (next++ % kPartners);
            // A new print object for each letter, so the timing includes its full setup and
            // nothing carries over from the previous partner.
            crm::KorlevelNyomtatas ny(dm);
            ny.partnerKod = partner;
            ny.levelKod = 1;
            const platform::report::Document d = ny.kep();
            if (d.pageCount() != 1) ++g_failed;
            // Each letter overwrites the same file, so the folder doesn't grow over the run.
            if (!platform::report::writePdf(d, dir.filePath(QStringLiteral("ours.pdf")))) ++g_failed;
            if (esemenynaplo::AddRtf(mainConnectionOf(dm), partner, QStringLiteral("Őszi; Akció"), ny.tartalom().postacim.join(u'\n'),
                                     QDate::currentDate(), ny.tartalom().rtf, 0)
                == 0)
                ++g_failed;
        }
    };
    auto floorRound = [&] {
        for (int i = 0; i < kPerRound; ++i) {
            const int partner = 1001 + (nextBare++ % kPartners);
            const QByteArray kod = QByteArray::number(partner);
            // Every letter goes to its partner's address, which only the
            // database knows: the floor reads it too, in one query.
            const char* kodValue = kod.constData();
            PGresult* cim = PQexecParams(bare, "SELECT nev, telepules, cim, iszam FROM partner WHERE kod = $1::integer", 1,
                                         nullptr, &kodValue, nullptr, nullptr, 0);
            if (PQresultStatus(cim) != PGRES_TUPLES_OK || PQntuples(cim) != 1) ++g_failed;
            QStringList sorok;
            // The row count is tested in the loop condition too: if the partner wasn't found,
            // nothing is read, the address stays empty and the letter is still drawn.
            for (int c = 0; c < 4 && PQntuples(cim) == 1; ++c) sorok << QString::fromUtf8(PQgetvalue(cim, 0, c));
            PQclear(cim);
            const QString postacim = sorok.join(u'\n');
            QPdfWriter w(dir.filePath(QStringLiteral("floor.pdf")));
            // Resolution, page size and margins have to be set before the painter below starts the
            // first page. With zero margins the coordinates count from the paper's edge.
            w.setResolution(600);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&w);
            // Dots per millimetre: 600 / 25.4 is about 23.62, so the 10 mm offset is about 236
            // dots. The 190 mm width is A4's 210 less 10 on each side.
            const double k = w.resolution() / 25.4;
            p.drawImage(QRectF(10 * k, 10 * k, 190 * k, 25 * k), floorHead);
            p.setFont(platform::report::reportFont(10));
            // Starts 1 mm below the picture, which ends at 10 + 25 = 35 mm.
            p.drawText(QRectF(10 * k, 36 * k, 190 * k, 25 * k), Qt::AlignLeft | Qt::AlignTop,
                       postacim + QStringLiteral("\nrészére"));
            p.save();
            // Moves first, while the units are still dots. The scale then becomes 600 / 96 = 6.25,
            // so the text width of 190 * 96 / 25.4, about 718 units, covers 190 mm on paper.
            p.translate(10 * k, 62 * k);
            p.scale(k * 25.4 / 96, k * 25.4 / 96);
            floorDoc.setTextWidth(190 / (25.4 / 96));
            floorDoc.drawContents(&p);
            // Back to plain dots, which the address and the line below are measured in.
            p.restore();
            p.drawText(QRectF(110 * k, 250 * k, 79.4 * k, 27 * k), Qt::AlignLeft | Qt::AlignTop,
                       postacim);
            p.drawLine(QPointF(10 * k, 285 * k), QPointF(200 * k, 285 * k));
            // Completes the PDF before the event is stored.
            p.end();
            bareExec(bare, "BEGIN", {}, {});
            // Held until the COMMIT, so sessions that take the same lock can't read the same
            // highest naploszam for a partner. That is why these statements need an explicit
            // transaction. A partner's first event gets COALESCE(null, 0) + 1 = 1.
            bareExec(bare, "SELECT pg_advisory_xact_lock(1312903244, $1::integer)", {kod}, {0});
            bareExec(bare,
                     "INSERT INTO esemeny_naplo (partner_kod, naploszam, esemeny_kod, megjegyzes, leiras, datum, "
                     "kapcsolt_dokumentum1, kapcsolt_dokumentum1_tipusa, email_kuldemeny_szam, c_userid, c_date, c_time) "
                     "VALUES ($1::integer, (SELECT COALESCE(max(naploszam), 0) + 1 FROM esemeny_naplo WHERE partner_kod = "
                     "$1::integer), -10, 'Őszi; Akció', 'Partner', current_date, $2::bytea, 'RTF', 0, 'admin', current_date, "
                     "localtime) RETURNING kod",
                     {kod, rtf}, {0, 1});
            bareExec(bare, "COMMIT", {}, {});
        }
    };
    benchsupport::Times ours, floor;
    benchsupport::turnByTurn(kRounds, ours, oursRound, floor, floorRound);
    PQfinish(bare);
    std::printf("letters: %d each side, %d failures\n", kRounds * kPerRound, g_failed);
    // Only the letter print's own speed, taken over all its turns; the floor enters in the ratio
    // below.
    std::printf("form letter run: %s letters per second\n", benchsupport::fixed(kRounds * kPerRound / ours.wall, 1).c_str());
    benchsupport::printRatio("form letter run", ours, floor, 1.5);
    // The exit code depends on the failures alone; the ratio doesn't change it.
    return g_failed == 0 ? 0 : 1;
}
