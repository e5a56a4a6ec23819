/*
 * Prints a sender block and a recipient block on one landscape A4 sheet for the document whose key
 * is in BizonylatKod. Each entry point first calls elokeszit, which rebuilds the report, reads
 * both addresses and adds a single data row only if the document exists. That row merely drives
 * the detail band once; the texts go straight into the captions of the two controls.
 */
#include "printing/delivery/tertiveveny.h"

#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "platform/db/connection.h"
#include "printing/print_settings.h"
#include "printing/print_windows.h"
#include "printing/szamla_tervezo.h"
#include "data/services.h"

namespace printing {

using namespace tervezo;

namespace {

// Lines as one block of text, empty values as empty lines.
QString blokk(const QStringList& sorok)
{
    // Values are escaped because the caption is rich text: "A & B" has to arrive as "A &amp; B".
    // An empty value keeps its line, so X, empty, Z becomes "X<br><br>Z".
    QStringList html;
    for (const QString& s : sorok) html << s.toHtmlEscaped();
    return html.join(QStringLiteral("<br>"));
}

} // namespace

TQuickRep_tertiveveny::TQuickRep_tertiveveny(TDM& dm) : m_dm(dm) {}

TQuickRep_tertiveveny::~TQuickRep_tertiveveny() = default;

void TQuickRep_tertiveveny::tervez()
{
    // Replaces the previous report, so a reference taken from report() lasts only until the next
    // build.
    m_report = std::make_unique<Report>(QStringLiteral("TQuickRep_tertiveveny"));
    Report& r = *m_report;
    r.title = QStringLiteral("Boríték");
    r.setPaper(platform::report::PaperSize::A4);
    r.setOrientation(platform::report::Orientation::Landscape);
    r.printIfEmpty = false;
    r.pagePerRecord = true;
    // The source is attached while still without the new row; elokeszit fills it afterwards.
    r.dataSource = &m_sor;
    Band& b = r.addBand(BandKind::Detail, QStringLiteral("QRBand1"), pxToMm(717));
    for (auto [nev, top] : {std::pair{"QRRichText_Felado", 98}, std::pair{"QRRichText_Cimzett", 204}}) {
        Control& c = b.addControl(ControlKind::RichText, QString::fromLatin1(nev), QRectF());
        c.setPixelGeometry(132, top, 302, 20);
        c.font = tervezo::betu(10);
        c.autoStretch = true;
    }
}

void TQuickRep_tertiveveny::elokeszit()
{
    tervez();
    // Cleared before the query, so an unknown key cannot leave the previous document's addresses
    // behind.
    m_sor.clear();
    m_felado.clear();
    m_cimzett.clear();
    // Always the saved document: a return receipt goes with a sent one.
    const auto fej = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT coalesce(b.partner_postacim_nev, '') AS postacim_nev, "
                       "coalesce(b.partner_postacim_telepules, '') AS postacim_telepules, "
                       "coalesce(b.partner_postacim_cim, '') AS postacim_cim, "
                       "coalesce(b.partner_postacim_iszam, '') AS postacim_iszam "
                       "FROM raktar_mozgas_fej rm LEFT OUTER JOIN bizonylatszoveg_fej b ON rm.kod = b.fej_kod "
                       "WHERE rm.kod = $1::int"),
        {BizonylatKod});
    // No document means no data row, and Print_all then opens no dialog. A document without a text
    // snapshot still gets here through the left join, with four empty recipient lines.
    if (fej.rowCount() == 0) return;
    for (const char* f : {"postacim_nev", "postacim_telepules", "postacim_cim", "postacim_iszam"})
        m_cimzett << fej.value(0, fej.requireColumn(QString::fromLatin1(f))).toString();
    const auto tul = mainConnectionOf(m_dm).exec(
        QStringLiteral("SELECT coalesce(nev1, ''), coalesce(nev2, ''), coalesce(telepules, ''), coalesce(utca, ''), "
                       "coalesce(iszam, '') FROM tulajdonos LIMIT 1"));
    // Without an owner row the sender is still five lines, all empty.
    for (int i = 0; i < 5; ++i) m_felado << (tul.rowCount() > 0 ? tul.value(0, i).toString() : QString());
    m_sor.setFields({QStringLiteral("kod")});
    m_sor.addRow({BizonylatKod});
    if (Control* c = m_report->control(QStringLiteral("QRRichText_Felado"))) c->caption = blokk(m_felado);
    if (Control* c = m_report->control(QStringLiteral("QRRichText_Cimzett"))) c->caption = blokk(m_cimzett);
}

platform::report::Document TQuickRep_tertiveveny::Elrendez()
{
    elokeszit();
    m_report->currentCopy = 1;
    return m_report->layout();
}

void TQuickRep_tertiveveny::Print_all(bool)
{
    elokeszit();
    CurrentPrinter = IniFunct::MainTable.PrinterBoritek;
    m_report->copies = 1;
    if (m_sor.rowCount() > 0 && printWindows().printDialog)
        printWindows().printDialog(*m_report, app::services().printOutput, false);
    // Cleared even when nothing was printed, so the caller must set the key again before the next
    // print. Preview and Elrendez keep it.
    BizonylatKod = 0;
}

void TQuickRep_tertiveveny::Preview()
{
    elokeszit();
    CurrentPrinter = IniFunct::MainTable.PrinterBoritek;
    m_report->Preview();
}

} // namespace printing
