/*
 * Prints cash vouchers as a report with one detail band per copy. Elokeszites reads the ledger
 * rows of one direction, packs them into slips of at most six lines, reads how many copies to
 * print and calls build. build turns each slip into one data row per copy and lays out the band
 * whose controls pick those values up by field name. The slips and the copy count are the state
 * shared between the two, so the selection members (Irany, Mod, the number or the dates) have to
 * be set before Elokeszites runs. report hands out the result and builds it first if there is none
 * yet.
 */
#include "cash/desk/penztarbizonylat_nyomtatas.h"

#include <algorithm>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "data/ini_funct_names.h"
#include "data/ini_funct_numbers.h"
#include "platform/db/connection.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

using platform::Decimal;
using namespace platform::report;

namespace cash {

namespace {

// Three bands take 3 * 92 = 276 mm of the 297 mm sheet; the rest is left for the margins set in
// build.
constexpr double kCopyHeight = 92; // mm: three copies fill an A4 page

QString voucherDeviza(TDM& dm, int irany, int forras, int cel)
{
    // Money going out is in the currency of the source, money coming in is in that of the target.
    // For another direction the source wins if it is set, so forras 0 and cel 4 look up 4.
    const int kod = irany == -1 ? forras : irany == 1 ? cel : (forras != 0 ? forras : cel);
    TPenzeszkozInfo info;
    lookupsOf(dm).GetPenzeszkozInfo(kod, info);
    return info.deviza_nev;
}

} // namespace

// Rounds to a whole amount before grouping the digits, so no decimals reach the slip: 12345.6 is
// grouped as 12346.
QString VoucherAmountText(const Decimal& d)
{
    const QString whole = d.rounded(0, platform::RoundingMode::HalfUp).toString(0);
    return IniFunct::GroupThousands(whole);
}

TQuickReportBPenzt::TQuickReportBPenzt(TDM& dm)
    : m_dm(dm)
{
}

TQuickReportBPenzt::~TQuickReportBPenzt() = default;

// Only -1 gives the payment title; every other direction value is titled as a receipt. utasitas
// splits the same way.
QString TQuickReportBPenzt::cim(int irany)
{
    return irany == -1 ? QStringLiteral("Kiadási pénztárbizonylat") : QStringLiteral("Bevételi pénztárbizonylat");
}

QString TQuickReportBPenzt::utasitas(int irany, const QString& nev)
{
    return irany == -1 ? QStringLiteral("Pénztár fizessen az alábbiak szerint ") + nev + QStringLiteral("-nak.")
                       : QStringLiteral("Pénztár vegyen át az alábbiak szerint ") + nev + QStringLiteral("-tól.");
}

// The amount is made whole before it is spelled out, and the currency name follows after a space.
QString TQuickReportBPenzt::szavakkal(const Decimal& vegosszeg, const QString& deviza)
{
    return IniFunct::AmountInWords(vegosszeg.rounded(0, platform::RoundingMode::HalfEven)) + u' ' + deviza;
}

// Rebuilds the slips from the database and then the report from them. The result is the number of
// slips, not of printed copies: two slips in three copies still return 2, and 0 means that no row
// matched.
int TQuickReportBPenzt::Elokeszites()
{
    m_lapok.clear();
    // Every row of the voucher prints, with or without a partner.
    QString sql = QStringLiteral(
        "select penzeszkoz_iktato.kod, penzeszkoz_iktato.datum, penzeszkoz_iktato.partner_kod, "
        "COALESCE(partner.nev, '') as nev, penzeszkoz_iktato.bizonylatszam, penzeszkoz_iktato.megjegyzes, "
        "penzeszkoz_iktato.osszeg, penzeszkoz_iktato.fokonyviszam, penzeszkoz_iktato.penztar_bizonylat, "
        "penzeszkoz_iktato.forras_penzeszkoz, penzeszkoz_iktato.cel_penzeszkoz "
        "from penzeszkoz_iktato LEFT JOIN partner ON penzeszkoz_iktato.partner_kod = partner.kod "
        "where penztar_bizonylat_irany = $1::smallint ");
    // The parameters are bound by position: $1 is the direction, and each branch below appends its
    // values in the order of its own $2 and $3.
    QVariantList params{qlonglong(Irany)};
    if (Mod == 1) {
        sql += QStringLiteral("and penztar_bizonylat = $2 ");
        params << Bizonylatszam;
    } else {
        // Both ends of the range are included, so equal dates select a single day.
        sql += QStringLiteral("and ((datum >= $2::date) and (datum <= $3::date)) ");
        params << Datum1 << Datum2;
    }
    // The loop below only compares a row with the slip before it, so the rows of one voucher must
    // arrive next to each other. Ordering by kod as well keeps their sequence stable between
    // prints.
    sql += QStringLiteral("order by penztar_bizonylat, penzeszkoz_iktato.kod");
    const platform::db::Result r = mainConnectionOf(m_dm).exec(sql, params);
    const QString elotag = Irany == -1 ? QStringLiteral("KI ") : QStringLiteral("BE ");
    int slot = 6;
    for (int i = 0; i < r.rowCount(); ++i) {
        const QString teljes = elotag + r.asString(i, QStringLiteral("penztar_bizonylat"));
        // A new slip starts at the first row, when the number changes, or when the six lines are
        // used up. A voucher of 8 rows gives two slips with the same number, holding 6 and 2
        // lines. The empty test has to come first, as back() is not allowed on an empty vector.
        if (m_lapok.empty() || m_lapok.back().penztar_bizonylat_teljes != teljes || slot == 6) {
            PenztarLap lap;
            // Currency, date, partner and name come from the row that opens the slip; later rows
            // add only their line and amount.
            lap.deviza = voucherDeviza(m_dm, Irany, int(r.asInteger(i, QStringLiteral("forras_penzeszkoz"))),
                                       int(r.asInteger(i, QStringLiteral("cel_penzeszkoz"))));
            lap.penztar_bizonylat_teljes = teljes;
            // Columns 1 and 2 are read by position, so datum and partner_kod must keep their
            // places in the select list.
            lap.datum = r.asDate(i, 1);
            lap.partner_kod = int(r.asInteger(i, 2));
            lap.nev = r.asString(i, QStringLiteral("nev"));
            lap.irany = Irany;
            m_lapok.push_back(lap);
            slot = 0;
        }
        PenztarLap& lap = m_lapok.back();
        lap.bizonylatszam[slot] = r.asString(i, QStringLiteral("bizonylatszam"));
        lap.megjegyzes[slot] = r.asString(i, QStringLiteral("megjegyzes"));
        lap.osszeg[slot] = r.asDecimal(i, QStringLiteral("osszeg"));
        lap.fokonyviszam[slot] = r.asString(i, QStringLiteral("fokonyviszam"));
        // Marks the line as used, which lets build print a real zero amount but leave an unused
        // line's amount blank.
        lap.van[slot] = true;
        // The total covers the lines of this slip only; a voucher continued on a second slip
        // starts again there.
        lap.vegosszeg += lap.osszeg[slot];
        ++slot;
    }
    QString peldany;
    dmsql::GetSQLResult(mainConnectionOf(m_dm), Irany == -1 ? QStringLiteral("SELECT penztarbiz_ki_peldanyszam FROM _setup_main ORDER BY kod LIMIT 1")
                                                      : QStringLiteral("SELECT penztarbiz_peldanyszam FROM _setup_main ORDER BY kod LIMIT 1"),
                        peldany);
    // Text that is empty or not a number converts to 0 and so prints one copy; a setting of 5 is
    // cut to 3.
    m_peldany = std::clamp(peldany.toInt(), 1, 3);
    // Must come last, as build multiplies the slips by the copy count just read.
    build();
    return int(m_lapok.size());
}

// The reference is good until the next Elokeszites, which replaces the report object.
Report& TQuickReportBPenzt::report()
{
    if (!m_report) build();
    return *m_report;
}

void TQuickReportBPenzt::build()
{
    QStringList fields{QStringLiteral("penztar_bizonylat_teljes"), QStringLiteral("datum"), QStringLiteral("nev"),
                       QStringLiteral("cim"), QStringLiteral("utasitas"), QStringLiteral("felvevo"),
                       QStringLiteral("szavakkal"), QStringLiteral("vegosszeg"), QStringLiteral("deviza"),
                       QStringLiteral("peldany")};
    // Ten slip fields plus five for each of six lines make 40 columns. The rows added below are
    // filled by position, so both lists must change together.
    for (int i = 1; i <= 6; ++i)
        fields << QStringLiteral("sorszam%1").arg(i) << QStringLiteral("bizonylatszam%1").arg(i)
               << QStringLiteral("fokonyviszam%1").arg(i) << QStringLiteral("megjegyzes%1").arg(i)
               << QStringLiteral("osszeg%1").arg(i);
    m_source = std::make_unique<MemoryDataSource>(fields);
    for (const PenztarLap& lap : m_lapok) {
        // Copies of a slip follow each other directly: slip A copies 1 to 3, then slip B copies 1
        // to 3.
        for (int copy = 1; copy <= m_peldany; ++copy) {
            QVariantList row{lap.penztar_bizonylat_teljes,
                             lap.datum.toString(QStringLiteral("yyyy.MM.dd.")),
                             lap.nev,
                             cim(lap.irany),
                             utasitas(lap.irany, lap.nev),
                             lap.irany == -1 ? QStringLiteral("Felvevő:") : QStringLiteral("Befizető:"),
                             szavakkal(lap.vegosszeg, lap.deviza),
                             VoucherAmountText(lap.vegosszeg),
                             lap.deviza,
                             m_peldany == 1 ? QString() : QStringLiteral("Példány: %1").arg(copy)};
            // All six line numbers are printed, used or not.
            for (int i = 0; i < 6; ++i)
                row << QStringLiteral("%1.").arg(i + 1) << lap.bizonylatszam[i] << lap.fokonyviszam[i]
                    << lap.megjegyzes[i] << (lap.van[i] ? VoucherAmountText(lap.osszeg[i]) : QString());
            m_source->addRow(row);
        }
    }

    m_report = std::make_unique<Report>(QStringLiteral("QuickReportBPenzt"));
    Report& rep = *m_report;
    rep.title = QStringLiteral("Pénztárbizonylat");
    rep.setPaper(PaperSize::A4);
    rep.margins = Margins{10, 8, 10, 8};
    // The report gets a plain pointer while m_source keeps ownership, so the source must stay
    // alive as long as the report is used.
    rep.dataSource = m_source.get();

    QString nev1, hely;
    {
        // COALESCE is needed because joining a null with || would make the whole address null. The
        // trim drops the space left over when one part is missing, and without an owner row both
        // labels stay empty.
        const platform::db::Result t = mainConnectionOf(m_dm).exec(QStringLiteral(
            "SELECT nev1, COALESCE(telepules, '') || ' ' || COALESCE(utca, '') FROM tulajdonos ORDER BY kod LIMIT 1"));
        if (t.rowCount()) {
            nev1 = t.asString(0, 0);
            hely = t.asString(0, 1).trimmed();
        }
    }
    const double w = rep.columnWidth();
    Band& d = rep.addBand(BandKind::Detail, QStringLiteral("DetailBand1"), kCopyHeight);
    QFont bold;
    bold.setBold(true);
    QFont big;
    big.setBold(true);
    big.setPointSizeF(14);
    QFont italic;
    italic.setItalic(true);
    QFont footer;
    footer.setBold(true);
    footer.setItalic(true);
    footer.setPointSizeF(7);

    d.addLabel(QStringLiteral("QRLabel_nev1"), nev1, QRectF(0, 0, 70, 5)).font = bold;
    d.addLabel(QStringLiteral("QRLabel_cim"), hely, QRectF(0, 5, 70, 5));
    Control& title = d.addDataText(QStringLiteral("QRDBText_cim"), QStringLiteral("cim"), QRectF(60, 1, w - 120, 8));
    title.font = big;
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    Control& number = d.addDataText(QStringLiteral("QRDBText_bizonylatszam"), QStringLiteral("penztar_bizonylat_teljes"),
                                    QRectF(w - 60, 0, 60, 5));
    number.font = bold;
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    d.addDataText(QStringLiteral("QRDBText_peldany"), QStringLiteral("peldany"), QRectF(w - 60, 5, 60, 5)).alignment
        = Qt::AlignRight | Qt::AlignVCenter;

    Control& frame = d.addControl(ControlKind::Shape, QStringLiteral("QRShape_keret"), QRectF(0, 12, w, 20));
    frame.shape = ShapeKind::Rectangle;
    d.addLabel(QStringLiteral("QRLabel_kelet"), QStringLiteral("Kelet:"), QRectF(2, 13, 25, 5));
    d.addDataText(QStringLiteral("QRDBText_datum"), QStringLiteral("datum"), QRectF(2, 18, 25, 5));
    d.addDataText(QStringLiteral("QRDBText_utasitas"), QStringLiteral("utasitas"), QRectF(30, 13, w - 32, 5));
    Control& total = d.addDataText(QStringLiteral("QRDBText_vegosszeg"), QStringLiteral("vegosszeg"), QRectF(30, 19, 30, 5));
    total.font = bold;
    total.alignment = Qt::AlignRight | Qt::AlignVCenter;
    d.addDataText(QStringLiteral("QRDBText_deviza"), QStringLiteral("deviza"), QRectF(61, 19, 12, 5));
    d.addLabel(QStringLiteral("QRLabel_azaz"), QStringLiteral(", azaz"), QRectF(73, 19, 12, 5));
    Control& words = d.addDataText(QStringLiteral("QRDBText_szavakkal"), QStringLiteral("szavakkal"), QRectF(85, 19, w - 87, 10));
    words.font = italic;
    words.wordWrap = true;

    const double head = 34;
    d.addLabel(QStringLiteral("QRLabel_h_bizonylatszam"), QStringLiteral("Bizonylatszám"), QRectF(8, head, 40, 5)).font = bold;
    d.addLabel(QStringLiteral("QRLabel_h_fokszam"), QStringLiteral("Fők.sz."), QRectF(50, head, 20, 5)).font = bold;
    d.addLabel(QStringLiteral("QRLabel_h_szoveg"), QStringLiteral("Szöveg"), QRectF(72, head, w - 110, 5)).font = bold;
    Control& hAmount = d.addLabel(QStringLiteral("QRLabel_h_osszeg"), QStringLiteral("Összeg"), QRectF(w - 36, head, 36, 5));
    hAmount.font = bold;
    hAmount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    for (int i = 1; i <= 6; ++i) {
        // Lines are 4.5 mm apart below the header: the first starts at 34 + 5 = 39 mm, the sixth
        // at 61.5 mm.
        const double top = head + 5 + (i - 1) * 4.5;
        d.addDataText(QStringLiteral("QRDBText_sorszam%1").arg(i), QStringLiteral("sorszam%1").arg(i), QRectF(0, top, 7, 4.5));
        d.addDataText(QStringLiteral("QRDBText_bizonylatszam%1").arg(i), QStringLiteral("bizonylatszam%1").arg(i),
                      QRectF(8, top, 40, 4.5));
        d.addDataText(QStringLiteral("QRDBText_fokonyviszam%1").arg(i), QStringLiteral("fokonyviszam%1").arg(i),
                      QRectF(50, top, 20, 4.5));
        d.addDataText(QStringLiteral("QRDBText_megjegyzes%1").arg(i), QStringLiteral("megjegyzes%1").arg(i),
                      QRectF(72, top, w - 110, 4.5));
        d.addDataText(QStringLiteral("QRDBText_osszeg%1").arg(i), QStringLiteral("osszeg%1").arg(i),
                      QRectF(w - 36, top, 36, 4.5))
            .alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    // 34 + 5 + 27 + 1 = 67 mm, just under the sixth line; the signature row follows from it at 75
    // mm. Changing the line count or height moves both.
    const double sum = head + 5 + 6 * 4.5 + 1;
    d.addLabel(QStringLiteral("QRLabel_osszesen"), QStringLiteral("Összesen:"), QRectF(w - 70, sum, 30, 5)).font = bold;
    Control& sumText = d.addDataText(QStringLiteral("QRDBText_osszesen"), QStringLiteral("vegosszeg"), QRectF(w - 36, sum, 36, 5));
    sumText.font = bold;
    sumText.alignment = Qt::AlignRight | Qt::AlignVCenter;

    const double sig = sum + 8;
    const QStringList labels{QStringLiteral("Kiállító:"), QStringLiteral("Ellenőr:"), QStringLiteral("Utalványozó:"),
                             QStringLiteral("Melléklet:"), QStringLiteral("Könyvelő:"), QStringLiteral("Pénztáros:")};
    // Seven equal cells: six fixed labels and a last one bound to the felvevo field, because its
    // wording depends on the direction.
    const double cell = w / 7;
    for (int i = 0; i < labels.size(); ++i) {
        d.addLabel(QStringLiteral("QRLabel_alairas%1").arg(i + 1), labels[i], QRectF(i * cell, sig, cell, 4.5));
        d.addLabel(QStringLiteral("QRLabel_pont%1").arg(i + 1), QStringLiteral("................"),
                   QRectF(i * cell, sig + 8, cell, 4.5));
    }
    d.addDataText(QStringLiteral("QRDBText_felvevo"), QStringLiteral("felvevo"), QRectF(6 * cell, sig, cell, 4.5));
    d.addLabel(QStringLiteral("QRLabel_pont7"), QStringLiteral("................"), QRectF(6 * cell, sig + 8, cell, 4.5));
    d.addLabel(QStringLiteral("QRLabel_lablec"), LablecSor, QRectF(0, sig + 14, w, 4)).font = footer;
}

} // namespace cash
