/*
 * Builds the pages of a form as text documents and hands them on for printing and for the event
 * log. The documents in m_oldalak are the shared state: LoadDocument fills them from the database
 * and merges in partner data, letterhead and A5 copy, while OldalakBetoltese fills them from ready
 * RTF. The later steps only read them, so one of the two loads must come first, with DocFejKod and
 * PartnerKod set before it.
 */
#include "printing/forms/rich_preview.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocumentFragment>

#include "data/dm_connection.h"
#include "data/print_support.h"
#include "data/esemeny_naplo.h"
#include "data/ini_funct_log.h"
#include "data/message_box.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/rtf/rtf.h"

namespace printing::forms {

namespace {

// Sets the same side margins on every paragraph and removes first-line indents. Starting from the
// block's own format keeps its other properties, such as alignment.
void behuzas(QTextDocument& doc, qreal bal, qreal jobb)
{
    QTextCursor c(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        c.setPosition(b.position());
        QTextBlockFormat f = b.blockFormat();
        f.setTextIndent(0);
        f.setLeftMargin(bal);
        f.setRightMargin(jobb);
        c.setBlockFormat(f);
    }
}

void betolt(const QByteArray& rtf, QTextDocument& doc)
{
    doc.clear();
    // Content that cannot be read as RTF is shown as plain UTF-8 text, so the page does not stay
    // blank.
    if (!platform::rtf::readRtf(rtf, doc)) doc.setPlainText(QString::fromUtf8(rtf));
}

} // namespace

QString A5Vagovonal()
{
    // 39 underscores with three spaces between them make a line of 39 + 38 * 3 = 153 characters.
    QStringList v;
    for (int i = 0; i < 39; ++i)
        v << QStringLiteral("_");
    return v.join(QStringLiteral("   "));
}

RichPreview::RichPreview(TDM& dm) : m_dm(dm)
{
    // The documents are created once and later only cleared and refilled, so the other methods
    // need no null check.
    for (auto& o : m_oldalak)
        o = std::make_unique<QTextDocument>();
}

RichPreview::~RichPreview() = default;

// Pages are numbered from 1, the container from 0.
bool RichPreview::UresOldal(int n) const { return m_oldalak.at(size_t(n - 1))->isEmpty(); }

void RichPreview::LoadDocument()
{
    auto& db = mainConnectionOf(m_dm);
    for (auto& o : m_oldalak)
        o->clear();
    const auto fej = db.exec(QStringLiteral("SELECT COALESCE(azonosito, ''), COALESCE(fejlec_kapcsolodik, 0), "
                                            "COALESCE(a5_meretu, 0) FROM doc_fej WHERE kod = $1::integer"),
                             {DocFejKod});
    if (fej.rowCount() != 1) return;
    m_azonosito = fej.asString(0, 0);
    const bool fejlecKell = fej.asInteger(0, 1) == 1;
    const bool a5 = fej.asInteger(0, 2) == 1;
    // Without a settings row no cutting line is drawn.
    const auto felezo = db.exec(QStringLiteral("SELECT COALESCE(a5felezo, 0) FROM _setup_main LIMIT 1"));
    const bool vagovonal = felezo.rowCount() && felezo.asInteger(0, 0) == 1;

    for (int lap = 1; lap <= OldalSzam; ++lap) {
        // Several rows with the same page number are variants of that page, of which one is used.
        const auto v = db.exec(QStringLiteral("SELECT kod, rtf, COALESCE(megjegyzes, '') FROM doc "
                                              "WHERE fej_kod = $1::integer AND lap = $2::integer ORDER BY kod"),
                               {DocFejKod, lap});
        if (v.rowCount() == 0) continue;
        int valasztott = 0;
        // Without a chooser the first variant by key is taken. The chooser is offered the remarks,
        // or the key where a remark is empty, and an index outside the list, such as -1, also
        // falls back to the first.
        if (v.rowCount() > 1 && VariansValaszto) {
            QStringList nevek;
            for (int i = 0; i < v.rowCount(); ++i)
                nevek << (v.asString(i, 2).isEmpty() ? v.asString(i, 0) : v.asString(i, 2));
            const int i = VariansValaszto(lap, nevek);
            valasztott = i >= 0 && i < v.rowCount() ? i : 0;
        }
        QTextDocument& oldal = Oldal(lap);
        betolt(v.asBytes(valasztott, 1), oldal);
        // The fields are filled before the page is doubled for A5, so both halves carry the same
        // data.
        printSupportOf(m_dm).ChangeFields(oldal, PartnerKod);

        if (fejlecKell && lap == 1) {
            // The default letterhead first, then any other.
            const auto fl = db.exec(QStringLiteral("SELECT d.rtf FROM doc_fej f JOIN doc d ON d.fej_kod = f.kod "
                                                   "WHERE f.fejlec = 1 ORDER BY f.alapertelmezett DESC, f.kod, "
                                                   "d.lap, d.kod LIMIT 1"));
            if (fl.rowCount() == 1) {
                // The letterhead needs a document of its own: loading clears its target, and its
                // fields are filled separately from the page's.
                QTextDocument fejlec;
                betolt(fl.asBytes(0, 0), fejlec);
                printSupportOf(m_dm).ChangeFields(fejlec, PartnerKod);
                QTextCursor c(&oldal);
                c.movePosition(QTextCursor::Start);
                c.insertFragment(QTextDocumentFragment(&fejlec));
                // Ends the letterhead's last paragraph, so the page's own text starts on a new
                // one.
                c.insertBlock();
            }
        }
        // Done after the letterhead is in, so that its paragraphs are reset too, and before the A5
        // copy is taken.
        behuzas(oldal, 0, 0);

        if (a5) {
            // Two copies on one sheet, to be cut in half.
            const QTextDocumentFragment masolat(&oldal);
            // The fragment above was taken before anything is appended, so it holds one copy
            // without the cutting line.
            QTextCursor c(&oldal);
            c.movePosition(QTextCursor::End);
            if (vagovonal) {
                c.insertBlock();
                c.insertText(A5Vagovonal());
            }
            // The first block stays empty as a spacer and the copy starts in the second.
            c.insertBlock();
            c.insertBlock();
            c.insertFragment(masolat);
        }
    }
}

void RichPreview::OldalakBetoltese(const QList<QByteArray>& rtf)
{
    for (auto& o : m_oldalak)
        o->clear();
    m_azonosito.clear();
    if (DocFejKod != 0) {
        const auto fej = mainConnectionOf(m_dm).exec(
            QStringLiteral("SELECT COALESCE(azonosito, '') FROM doc_fej WHERE kod = $1::integer"), {DocFejKod});
        if (fej.rowCount() == 1) m_azonosito = fej.asString(0, 0);
    }
    // List item 0 becomes page 1. Surplus items are ignored, and pages without an item stay blank.
    // The text is used as it comes, with no field filling, letterhead or doubling.
    for (int lap = 1; lap <= OldalSzam && lap <= rtf.size(); ++lap)
        if (!rtf.at(lap - 1).isEmpty()) betolt(rtf.at(lap - 1), Oldal(lap));
}

QList<QByteArray> RichPreview::OldalakRtf() const
{
    QList<QByteArray> ki;
    // A blank page keeps its place as an empty item, so that list positions still match page
    // numbers when OldalakBetoltese reads them back.
    for (const auto& o : m_oldalak)
        ki << (o->isEmpty() ? QByteArray() : platform::rtf::writeRtf(*o));
    return ki;
}

std::vector<std::unique_ptr<QTextDocument>> RichPreview::NyomtatasiOldalak() const
{
    std::vector<std::unique_ptr<QTextDocument>> ki;
    for (const auto& o : m_oldalak) {
        // Blank pages are dropped, so an index in the result is not a page number.
        if (o->isEmpty()) continue;
        // The print margins go on a clone; the stored pages keep their zero margins and can be
        // printed or saved again.
        auto d = std::unique_ptr<QTextDocument>(o->clone());
        behuzas(*d, 40, 40);
        ki.push_back(std::move(d));
    }
    return ki;
}

std::unique_ptr<platform::report::Report> RichPreview::QuickRep_preprint()
{
    using namespace platform::report;
    // The report gets only a raw pointer to this source, so this object must outlive the report,
    // and a further call replaces the source an earlier report points to.
    m_preprint = std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("kod"), QStringLiteral("rtf"),
                                                                QStringLiteral("dokumentum")});
    int kod = 0;
    for (const auto& d : NyomtatasiOldalak())
        m_preprint->addRow({++kod, d->toHtml(), Dokumentum()});
    auto r = std::make_unique<Report>(QStringLiteral("QuickRep_preprint"));
    r->setPaper(PaperSize::A4);
    r->setOrientation(Orientation::Portrait);
    r->margins = Margins{10, 10, 10, 10};
    // Each row of the source is one form page, so each must start a new sheet.
    r->pagePerRecord = true;
    r->dataSource = m_preprint.get();
    Band& b = r->addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 20);
    Control& c = b.addControl(ControlKind::RichText, QStringLiteral("QRRichText1"), QRectF(0, 0, r->columnWidth(), 20));
    c.autoStretch = true;
    c.wordWrap = true;
    MemoryDataSource* forras = m_preprint.get();
    // The text is set just before the band prints, from the row the source then stands on. The
    // captured control belongs to the report's own band.
    b.beforePrint = [&c, forras](Band&, bool&) { c.caption = forras->value(QStringLiteral("rtf")).toString(); };
    return r;
}

QString RichPreview::Dokumentum() const
{
    // Identifier 12 gives "12. sz. nyomtatvány"; without an identifier the text is empty.
    return m_azonosito.isEmpty() ? QString() : m_azonosito + QStringLiteral(". sz. nyomtatvány");
}

int RichPreview::EsemenyIras()
{
    // 0 stands both for recording switched off and for a failed write.
    if (!EsemenyRogzites) return 0;
    try {
        return esemenynaplo::AddNyomtatvany(m_dm, PartnerKod, Megjegyzes, Leiras, EsemenyDatum.date(), m_azonosito,
                                              OldalakRtf());
    } catch (const platform::db::DbError& e) {
        // The event is lost, not the print: the user is told and it is logged.
        QString uzenet;
        // Only database errors are handled here; any other exception passes on to the caller.
        IniFunct::TranslateDbError(e, uzenet);
        const QString szoveg = QStringLiteral("A nyomtatás eseményét nem sikerült rögzíteni: ") + uzenet;
        IniFunct::WriteLog(szoveg);
        IniFunct::ShowBox(szoveg, IniFunct::DialogCaption());
        return 0;
    }
}

} // namespace printing::forms
