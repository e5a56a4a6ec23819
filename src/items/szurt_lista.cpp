/*
 * Fills a numbered-line statement from a profile, runs it and hands the rows to a list report. A
 * caller starts with ujraKezd, sets lines, parameters and filter parts, then calls print, which
 * opens the query, prepares the report and passes both on. The report is built on first use and
 * kept, while its subtitle and filter line are refreshed at every request.
 */
#include "items/szurt_lista.h"

#include "data/ini_funct_names.h"
#include "data/ini_funct_text.h"
#include "data/message_box.h"
#include "data/temp_folder.h"
#include "data/windows/master_editor.h"
#include "data/windows/rules/list_report_run.h"
#include "platform/db/value.h"
#include "platform/report/list_page_header.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

namespace items {

SzurtLista::SzurtLista(SzurtListaProfil profil, platform::db::Connection* conn)
    : m_profil(std::move(profil))
    , m_query(conn)
{
    m_query.setObjectName(m_profil.queryName);
    ujraKezd();
}

SzurtLista::~SzurtLista() = default;

// The subtitle is not reset here; it stays until the next setAlcim.
void SzurtLista::ujraKezd()
{
    QStringList lines = m_profil.fej;
    while (lines.size() < m_profil.sorokSzama) lines << QString();
    m_query.sql().setLines(lines);
    m_query.clearParams();
    m_szuroSor.clear();
}

void SzurtLista::setLine(int n, const QString& text) { m_query.sql().setLine(n, text); }

QString SzurtLista::line(int n) const { return m_query.sql().line(n); }

void SzurtLista::setParam(const QString& name, const QVariant& value) { m_query.setParam(name, value); }

void SzurtLista::addSzuro(const QString& part) { m_szuroSor = IniFunct::AddFilterLabelText(m_szuroSor, part); }

QString SzurtLista::sqlFajlNev() const { return m_profil.formName + u'_' + m_profil.queryName + QStringLiteral(".sql"); }

void SzurtLista::open()
{
    m_query.close();
    QVariantList values;
    QString text = m_query.boundSql(&values);
    text += QStringLiteral("\n\n-- parameters\n");
    for (int i = 0; i < values.size(); ++i)
        text += QStringLiteral("-- $%1 = %2\n").arg(i + 1).arg(platform::db::valueToString(values[i]));
    // Written before the query is opened, so the statement can still be read from the file if
    // opening it fails.
    IniFunct::WriteTempText(sqlFajlNev(), text.toUtf8(), true);
    m_query.open();
}

void SzurtLista::setOszlopCim(int szam, const QString& cim)
{
    // The profile is changed for a report that is yet to be built, and the label below for one
    // that already exists.
    for (SzurtListaOszlop& o : m_profil.oszlopok)
        if (o.szam == szam) o.cim = cim;
    if (m_report) m_report->relabel(QStringLiteral("QRLabel%1").arg(szam), cim);
}

void SzurtLista::buildReport()
{
    using namespace platform::report;
    m_report = std::make_unique<Report>(m_profil.formName + QStringLiteral("_QuickRep"));
    Report& r = *m_report;
    r.title = m_profil.title;
    r.setPaper(PaperSize::A4);
    r.setOrientation(m_profil.fekvo ? Orientation::Landscape : Orientation::Portrait);
    // Read after paper and orientation are set, since the printable width depends on both.
    const double w = mmToPx(r.pageSize().width() - r.margins.left - r.margins.right);
    addListPageHeader(r, w, QStringLiteral("QRLabelT"), m_profil.title, QString(), QString());
    // The three band names must match those in listaRiportAtad, which names the bands to the
    // engine.
    Band& header = r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand"), pxToMm(20));
    Band& detail = r.addBand(BandKind::Detail, QStringLiteral("QRBand_Detail"), pxToMm(18));
    r.addBand(BandKind::Summary, QStringLiteral("SummaryBand"), pxToMm(10));
    const int n = int(m_profil.oszlopok.size());
    // Columns share the width equally with gaps of 4 pixels. For a width of 700 and 4 columns the
    // gaps take 12, each column gets 172, and they start at 0, 176, 352 and 528. Without columns
    // the division is skipped.
    const double colWidth = n > 0 ? (w - 4.0 * (n - 1)) / n : w;
    for (int i = 0; i < n; ++i) {
        const SzurtListaOszlop& c = m_profil.oszlopok[size_t(i)];
        // The label's name carries szam, not the position i, because setOszlopCim looks it up by
        // that number.
        Control& h = header.addLabel(QStringLiteral("QRLabel%1").arg(c.szam), c.cim, {});
        h.setPixelGeometry(i * (colWidth + 4), 0, colWidth, 18);
        h.font = reportFont(8, true);
        h.tag = c.szam;
        Control& d = detail.addDataText(QStringLiteral("QRDBText%1").arg(c.szam), c.mezo, {}, c.maszk);
        d.setPixelGeometry(i * (colWidth + 4), 0, colWidth, 16);
        d.tag = c.szam;
    }
    master::addListFooter(r, pxToMm(w));
}

platform::report::Report& SzurtLista::report()
{
    if (!m_report) buildReport();
    m_report->relabel(QStringLiteral("QRLabel_Alcim"), m_alcim);
    m_report->relabel(QStringLiteral("QRLabel_szuro"), m_szuroSor);
    return *m_report;
}

void listaRiportAtad(platform::report::Report& r, platform::db::Dataset& rows, int reportNumber)
{
    master::runListReport(r, rows, reportNumber, QStringLiteral("ColumnHeaderBand"), QStringLiteral("QRBand_Detail"),
                          QStringLiteral("SummaryBand"));
}

void SzurtLista::print(int reportNumber)
{
    // Opened first, so the report runs on rows read with the current lines and parameters.
    open();
    platform::report::Report& r = report();
    if (platform::report::Control* o = r.control(QStringLiteral("QRLabel_Tulajdonos")); o && m_query.connection())
        o->caption = IniFunct::GetTulajdonosLine(*m_query.connection());
    listaRiportAtad(r, m_query, reportNumber);
}

} // namespace items
