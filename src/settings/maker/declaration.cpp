/*
 * Turns a year, an owner record and a date into a printable A4 report. The parts meet in
 * DeclarationReport: the year selects a layout, the layout selects the resource texts and the
 * order of the lines, and the owner's fields and the computed date texts fill the rest. The two
 * database readers stand apart from it, so a caller runs them first and passes their results in;
 * building the report uses no connection. Nothing is kept between calls.
 */
#include "settings/maker/declaration.h"

#include <QtCore/QFile>

#include "platform/db/connection.h"
#include "platform/report/report.h"

namespace settings {

namespace {

QString shortDate(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }

} // namespace

DeclarationLayout DeclarationLayoutOf(int year)
{
    // This test has to come first, because both years also pass the one below: 2015 stops here,
    // 2013 goes on to the certificate, and 2016 passes both tests. Years outside the offered range
    // are not refused; 2005 would also get the certificate.
    if (year == 2014 || year == 2015) return DeclarationLayout::Nyilatkozat2014;
    if (year < 2016) return DeclarationLayout::Tanusitvany;
    return DeclarationLayout::Nyilatkozat2016;
}

QString DeclarationButtonCaption(int year)
{
    return QString::number(year) + QStringLiteral(" évre szóló tanusítvány letöltése");
}

QString CertificateValidity(int year)
{
    return QStringLiteral("A tanúsítvány érvényes: ") + shortDate(QDate(year, 1, 1)) + QStringLiteral(" - ")
           + shortDate(QDate(year, 12, 31)) + QStringLiteral(" - ig.");
}

QString DeclarationValidity(int year, const QDate& serverDate)
{
    const QString period = shortDate(QDate(year, 1, 1)) + QStringLiteral("-től, ") + shortDate(QDate(year, 12, 31))
                           + QStringLiteral("-ig érvényes.");
    // A finished year states its plain period, while the current or a later year adds that a
    // change of law may end it sooner. With a server date in 2020, 2019 gives "Jelen nyilatkozat
    // 2019.01.01.-től, 2019.12.31.-ig érvényes." and 2020 gets the longer sentence.
    if (year < serverDate.year()) return QStringLiteral("Jelen nyilatkozat ") + period;
    return QStringLiteral("Jelen nyilatkozat egy következő vonatkozó jogszabályváltozásig, de legfeljebb ") + period;
}

QString DeclarationPrinted(const QDate& serverDate)
{
    return QStringLiteral("Nyomtatva:\n") + shortDate(serverDate);
}

DeclarationOwner ReadDeclarationOwner(platform::db::Connection& conn)
{
    // Ordering by kod keeps the choice the same from call to call when the table holds several
    // owners.
    const platform::db::Result r = conn.exec(
        QStringLiteral("SELECT nev1, telepules, utca, adoszam FROM tulajdonos ORDER BY kod LIMIT 1"));
    DeclarationOwner o;
    // An empty table is not an error: the four fields stay empty and the report is still built,
    // with blanks in their places.
    if (r.rowCount() == 0) return o;
    o.nev1 = r.asString(0, QStringLiteral("nev1"));
    o.telepules = r.asString(0, QStringLiteral("telepules"));
    o.utca = r.asString(0, QStringLiteral("utca"));
    o.adoszam = r.asString(0, QStringLiteral("adoszam"));
    return o;
}

QDate ServerDate(platform::db::Connection& conn)
{
    // A SELECT without a table gives exactly one row, so row 0 is read without a count check.
    const platform::db::Result r = conn.exec(QStringLiteral("SELECT current_date AS ma"));
    return r.asDate(0, QStringLiteral("ma"));
}

QString DeclarationFixedText(DeclarationLayout layout, const QString& part)
{
    const QString base = layout == DeclarationLayout::Tanusitvany       ? QStringLiteral("tanusitvany")
                         : layout == DeclarationLayout::Nyilatkozat2014 ? QStringLiteral("nyilatkozat_2014")
                                                                        : QStringLiteral("nyilatkozat_2016");
    // Layout and part together make the resource name: Nyilatkozat2014 with "szoveg" opens
    // nyilatkozat_2014_szoveg.txt. A name that cannot be opened gives an empty text, so a misspelt
    // part shows up only as a blank block on the print.
    QFile f(QStringLiteral(":/settings/maker/") + base + QLatin1Char('_') + part + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

std::unique_ptr<platform::report::Report> DeclarationReport(int year, const DeclarationOwner& owner,
                                                            const QDate& serverDate)
{
    using namespace platform::report;
    const DeclarationLayout layout = DeclarationLayoutOf(year);
    auto r = std::make_unique<Report>(layout == DeclarationLayout::Tanusitvany       ? QStringLiteral("QuickReportTanusitvany")
                                      : layout == DeclarationLayout::Nyilatkozat2014 ? QStringLiteral("QuickReportTanusitvany_2014tol")
                                                                                     : QStringLiteral("QuickReportTanusitvany_2016tol"));
    r->printIfEmpty = true;
    r->setPaper(PaperSize::A4);
    // The page and its margins are in millimetres but the lines are placed in pixels, so the
    // usable width is converted once here.
    const double w = mmToPx(r->pageSize().width() - r->margins.left - r->margins.right);
    Band& b = r->addBand(BandKind::Title, QStringLiteral("TitleBand1"), pxToMm(900));
    double y = 0;
    // Places one full-width label at y and moves y down by its height plus a gap of 6, so the
    // order of the calls is the order on paper. In the certificate the first line is 24 high at 0,
    // the second starts at 30 and the third at 72. The heights and gaps add up to 360 for the
    // certificate and 492 for the declarations, within the band's 900 pixels; added lines must
    // keep to that limit.
    const auto line = [&](const QString& name, const QString& text, double size, bool bold, bool centre, double h) {
        Control& c = b.addLabel(name, text, {});
        c.setPixelGeometry(0, y, w, h);
        c.font = reportFont(size, bold);
        c.wordWrap = true;
        if (centre) c.alignment = int(Qt::AlignHCenter | Qt::AlignVCenter);
        y += h + 6;
    };
    const QString kiallito = DeclarationFixedText(layout, QStringLiteral("kiallito"));
    const QString szoveg = DeclarationFixedText(layout, QStringLiteral("szoveg"));
    const QString cim = owner.telepules + QStringLiteral(", ") + owner.utca;
    // The certificate is completed and returned in this branch. The 2014 and 2016 layouts share
    // the lines below and differ only in report name and fixed texts.
    if (layout == DeclarationLayout::Tanusitvany) {
        r->title = QStringLiteral("Tanúsítvány");
        line(QStringLiteral("QRLabel_nev"), owner.nev1 + QStringLiteral(" részére kiállított"), 12, true, true, 24);
        line(QStringLiteral("QRLabel_cim"), QStringLiteral("Tanúsítvány"), 20, true, true, 36);
        line(QStringLiteral("QRMemo_szoveg"), szoveg, 10, false, false, 120);
        line(QStringLiteral("QRLabel_telepules"), owner.telepules, 10, false, false, 18);
        line(QStringLiteral("QRLabel_utca"), owner.utca, 10, false, false, 18);
        line(QStringLiteral("QRLabel_adoszam"), QStringLiteral("Adószám: ") + owner.adoszam, 10, false, false, 18);
        line(QStringLiteral("QRLabel_ervenyes"), CertificateValidity(year), 10, true, false, 18);
        line(QStringLiteral("QRMemo_kiallito"), kiallito, 10, false, false, 60);
        return r;
    }
    r->title = QStringLiteral("Jogszabály megfelelőségi Nyilatkozat");
    line(QStringLiteral("QRMemo_kiallito"), QStringLiteral("Kiállító: ") + kiallito, 10, false, false, 60);
    line(QStringLiteral("QRLabel_cim"), QStringLiteral("Jogszabály megfelelőségi Nyilatkozat"), 18, true, true, 34);
    line(QStringLiteral("QRLabel_cimzett"), QStringLiteral("Jelen nyilatkozat címzettje:"), 10, true, false, 18);
    line(QStringLiteral("QRLabel_nev"), owner.nev1, 10, false, false, 18);
    line(QStringLiteral("QRLabel_telepules"), cim, 10, false, false, 18);
    line(QStringLiteral("QRLabel_adoszam"), QStringLiteral("Adószám: ") + owner.adoszam, 10, false, false, 18);
    line(QStringLiteral("QRMemo_szoveg"), szoveg, 10, false, false, 200);
    line(QStringLiteral("QRMemo_ervenyes"), DeclarationValidity(year, serverDate), 10, true, false, 36);
    line(QStringLiteral("QRMemo_nyomtatva"), DeclarationPrinted(serverDate), 10, false, false, 36);
    return r;
}

} // namespace settings
