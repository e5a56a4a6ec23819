/*
 * Builds banded reports in memory: the report owns its bands, a band owns its controls, and the
 * add methods hand back references that the caller goes on setting up. Child chains and group
 * footers are plain pointers to bands the report already owns. A print run calls layout() once per
 * copy, with currentCopy telling which one is being made. The last RTF body, the result of font
 * loading and the preview pointer are remembered outside any report.
 */
#include "platform/report/report.h"

#include <algorithm>

#include <QtCore/QFile>
#include <QtGui/QFontDatabase>
#include <QtGui/QTextDocument>

#include "platform/rtf/rtf.h"

namespace platform::report {

Band::Band(Report& report, BandKind kind, QString name, double h)
    : height(h), m_report(report), m_kind(kind), m_name(std::move(name))
{
}

// The control is held by unique_ptr, so the returned reference stays good when more controls are
// added and the vector grows.
Control& Band::addControl(ControlKind kind, const QString& name, QRectF geometryMm)
{
    auto c = std::make_unique<Control>(kind, name);
    c->geometry = geometryMm;
    c->font = reportFont();
    // A control starts out vertically centred; kinds that fill or draw in their box start at its
    // top left instead (Qt::AlignLeft | Qt::AlignTop).
    if (kind == ControlKind::Image || kind == ControlKind::Shape || kind == ControlKind::Line
        || kind == ControlKind::Barcode)
        c->alignment = 0x0001 | 0x0020; // left, top
    if (kind == ControlKind::Memo || kind == ControlKind::ExprMemo) {
        c->wordWrap = true;
        c->alignment = 0x0001 | 0x0020;
    }
    // Shows the bare page number until a layout sets a fuller format.
    if (kind == ControlKind::PageNumber) c->caption = QStringLiteral("%1");
    m_controls.push_back(std::move(c));
    return *m_controls.back();
}

Control& Band::addLabel(const QString& name, const QString& caption, QRectF geometryMm)
{
    Control& c = addControl(ControlKind::Label, name, geometryMm);
    c.caption = caption;
    return c;
}

Control& Band::addDataText(const QString& name, const QString& field, QRectF geometryMm,
                           const QString& mask)
{
    Control& c = addControl(ControlKind::DataText, name, geometryMm);
    c.field = field;
    c.mask = mask;
    return c;
}

// Ignores case and returns the first match in the order the controls were added, so a second
// control of the same name is not reachable here.
Control* Band::control(const QString& name) const
{
    for (const auto& c : m_controls)
        if (c->name.compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

// The geometry is not converted: the same offsets now count from the target band's top left.
// Pointers to the control stay valid, as only its ownership moves. An unknown name changes
// nothing.
void Band::moveControlTo(const QString& name, Band& target)
{
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        if ((*it)->name.compare(name, Qt::CaseInsensitive) == 0) {
            target.m_controls.push_back(std::move(*it));
            m_controls.erase(it);
            return;
        }
    }
}

Report::Report(QString name) : m_name(std::move(name)) {}
Report::~Report() = default;

// A4 and Custom both end in the default branch; pageSize() therefore asks for the custom size
// before it comes here.
QSizeF Report::paperSizeMm(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A5: return {148, 210};
    case PaperSize::A3: return {297, 420};
    case PaperSize::A2: return {420, 594};
    default: return {210, 297};
    }
}

void Report::setPaper(PaperSize paper) { m_paper = paper; }

// The size is given as portrait and the orientation still applies: 100 x 150 set here gives a 150
// x 100 page in landscape.
void Report::setCustomPaper(double widthMm, double heightMm)
{
    m_paper = PaperSize::Custom;
    m_customSize = QSizeF(widthMm, heightMm);
}

QSizeF Report::pageSize() const
{
    QSizeF s = m_paper == PaperSize::Custom ? m_customSize : paperSizeMm(m_paper);
    return m_orientation == Orientation::Landscape ? s.transposed() : s;
}

Band& Report::addBand(BandKind kind, const QString& name, double heightMm)
{
    m_bands.push_back(std::make_unique<Band>(*this, kind, name, heightMm));
    return *m_bands.back();
}

Band& Report::addGroup(const QString& field, const QString& headerName, double headerHeight,
                       const QString& footerName, double footerHeight)
{
    // Checked before any band is made, so a refused fourth level leaves the report as it was.
    if (m_groupHeaders.size() >= 3) throw std::logic_error("a report has at most three group levels");
    Band& h = addBand(BandKind::GroupHeader, headerName, headerHeight);
    h.groupField = field;
    // `h` is still valid after this second addBand, because the list holds pointers and not the
    // bands themselves.
    if (!footerName.isEmpty()) h.groupFooter = &addBand(BandKind::GroupFooter, footerName, footerHeight);
    m_groupHeaders.push_back(&h);
    return h;
}

Band& Report::addChild(Band& parent, const QString& name, double heightMm)
{
    Band& c = addBand(BandKind::Child, name, heightMm);
    // A band has one child; a further child hangs below the last one.
    Band* p = &parent;
    while (p->m_child) p = p->m_child;
    // With parent -> A -> B, the new band goes below B, even when the caller passes `parent`.
    p->m_child = &c;
    return c;
}

Band& Report::insertChild(Band& parent, const QString& name, double heightMm)
{
    Band& c = addBand(BandKind::Child, name, heightMm);
    // The old chain is taken over first; setting the parent's child before this would lose it.
    // From parent -> A comes parent -> new -> A.
    c.m_child = parent.m_child;
    parent.m_child = &c;
    return c;
}

Band* Report::band(const QString& name) const
{
    for (const auto& b : m_bands)
        if (b->name().compare(name, Qt::CaseInsensitive) == 0) return b.get();
    return nullptr;
}

// The pointers are in the order the bands were added and remain owned by the report.
std::vector<Band*> Report::bands() const
{
    std::vector<Band*> out;
    for (const auto& b : m_bands) out.push_back(b.get());
    return out;
}

Control* Report::control(const QString& name) const
{
    for (const auto& b : m_bands)
        if (Control* c = b->control(name)) return c;
    return nullptr;
}

std::vector<Control*> Report::controlsByTag(int tag) const
{
    std::vector<Control*> out;
    for (const auto& b : m_bands)
        for (const auto& c : b->controls())
            if (c->tag == tag) out.push_back(c.get());
    return out;
}

// Only the first control with `fromTag` serves as the pattern. Top and height of the targets stay,
// so each keeps its own row.
void Report::copyGeometryByTag(int fromTag, int toTag, bool withFont)
{
    std::vector<Control*> from = controlsByTag(fromTag);
    if (from.empty()) return;
    for (Control* c : controlsByTag(toTag)) {
        // moveLeft shifts the whole box and setWidth then moves its right edge. A box at 50 with
        // width 20, given a pattern at 10 with width 30, goes to 10..30 and ends as 10..40.
        c->geometry.moveLeft(from.front()->geometry.left());
        c->geometry.setWidth(from.front()->geometry.width());
        if (withFont) c->font = from.front()->font;
    }
}

bool Report::relabel(const QString& name, const QString& caption)
{
    Control* c = control(name);
    if (!c) return false;
    c->caption = caption;
    return true;
}

// currentCopy is set before each layout so that handlers can print the copy number, and it stays
// at the last copy afterwards. With `copies` below 1 the result is an empty document.
Document Report::layoutAllCopies()
{
    Document all;
    for (int copy = 1; copy <= copies; ++copy) {
        currentCopy = copy;
        Document d = layout();
        all.title = d.title;
        all.append(d);
    }
    return all;
}

namespace {
// Not owned: whoever registers the preview must keep it alive or register nullptr before it goes.
PreviewInterface* g_preview = nullptr;
}

void setPreviewInterface(PreviewInterface* preview) { g_preview = preview; }
PreviewInterface* previewInterface() { return g_preview; }

QWidget* Report::Preview() { return g_preview ? g_preview->Show(*this) : nullptr; }

QPointer<QWidget> Report::PreviewModal() { return g_preview ? g_preview->ShowModal(*this) : QPointer<QWidget>(); }

// When the text is not readable as RTF, both the control's caption and the remembered body stay as
// they were.
bool setRichTextFromRtf(Control& control, const QByteArray& rtf)
{
    // A run of letters gives the same body letter after letter: the last
    // one read is kept.
    thread_local QByteArray lastRtf;
    thread_local QString lastHtml;
    // An empty lastRtf means nothing has been read yet on this thread; an empty input never
    // matches and goes on to the reader, which refuses it.
    if (!lastRtf.isEmpty() && rtf == lastRtf) {
        control.caption = lastHtml;
        return true;
    }
    QTextDocument doc;
    if (!platform::rtf::readRtf(rtf, doc)) return false;
    control.caption = doc.toHtml();
    lastRtf = rtf;
    lastHtml = control.caption;
    return true;
}

// -- fonts -----------------------------------------------------------------

bool loadReportFonts()
{
    // The static initialiser runs once per process, so a failed load is remembered too and not
    // tried again.
    static const bool loaded = [] {
        const char* dirs[] = {"/usr/share/fonts/truetype/liberation/",
                              "/usr/share/fonts/truetype/liberation2/"};
        const char* files[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                               "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf",
                               "LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf",
                               "LiberationSansNarrow-Italic.ttf",
                               "LiberationSansNarrow-BoldItalic.ttf"};
        int sans = 0, narrow = 0;
        for (const char* f : files) {
            for (const char* d : dirs) {
                QString path = QString::fromLatin1(d) + QString::fromLatin1(f);
                if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) {
                    (QString::fromLatin1(f).contains(QLatin1String("Narrow")) ? narrow : sans)++;
                    // The first directory that gives a usable file wins, so a face is not
                    // registered twice.
                    break;
                }
            }
        }
        // One loaded face in each of the two families is enough for success.
        return sans > 0 && narrow > 0;
    }();
    return loaded;
}

QFont reportFont(double pointSize, bool bold, bool narrow)
{
    QFont f(narrow ? QStringLiteral("Liberation Sans Narrow") : QStringLiteral("Liberation Sans"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // Unhinted outlines measure the same on screen, in PDF and on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double Report::columnWidth() const
{
    // At least one column, which also keeps the division below from dividing by zero. A4 with
    // margins of 10, two columns and 4 between them gives (210 - 10 - 10 - 4) / 2 = 93 mm.
    const int n = std::max(1, pageColumns);
    return (pageSize().width() - margins.left - margins.right - columnSpace * (n - 1)) / n;
}

} // namespace platform::report
