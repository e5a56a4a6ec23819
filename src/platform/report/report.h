#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include "platform/decimal/decimal.h"
#include "platform/report/data_source.h"
#include "platform/report/page_model.h"

class QWidget;

namespace platform::report {

class Band;
class Report;

// Layouts are drawn in screen pixels of 96 dpi; the engine works in mm.
constexpr double mmPerPixel = 25.4 / 96.0;
inline double pxToMm(double px) { return px * mmPerPixel; }
inline double mmToPx(double mm) { return mm / mmPerPixel; }

enum class ControlKind {
    Label,      // fixed caption
    DataText,   // a field of the band's data source through a display mask
    ExprMemo,   // text computed by a function at print time
    Memo,       // fixed multi-line text
    RichText,   // formatted text (HTML of a QTextDocument, e.g. read from RTF)
    Image,      // picture from bytes (or from a bytes field)
    Shape,      // rectangle or ellipse
    Line,       // horizontal or vertical line across the control's box
    PageNumber, // caption with %1 = page number, %2 = page count
    DateTime,   // print time through the mask
    LineNumber, // number of the detail record printed
    Sum,        // running sum of a numeric field through the mask
    Barcode,    // barcode or QR code of the text or field
};

enum class ShapeKind { Rectangle, Ellipse, HorizontalLine, VerticalLine };
enum class BarcodeType { Code39, Interleaved2of5, Code128, Ean8, Ean13, Itf14, Ean128, QrCode };

// A control on a band. Geometry is in mm relative to the band's top-left.
struct Control {
    Control(ControlKind k, QString n) : kind(k), name(std::move(n)) {}

    ControlKind kind;
    QString name;
    int tag = 0;
    QRectF geometry;
    QFont font;
    QColor color = Qt::black;
    QColor fill;                // background; invalid = transparent
    int alignment = 0x0001 | 0x0080; // Qt::AlignLeft | Qt::AlignVCenter
    bool enabled = true;
    bool wordWrap = false;
    bool autoStretch = false;   // grows its band to show all its text
    QString caption;            // Label/Memo text, RichText HTML, PageNumber format
    QString field;              // DataText, Image, Sum, Barcode: source field
    QString mask;               // display mask
    DataSource* source = nullptr; // nullptr: the band's source
    std::function<QString()> expression; // ExprMemo
    QByteArray imageBytes;
    bool keepAspect = true;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0.2;      // mm
    BarcodeType barcode = BarcodeType::Code128;
    bool barcodeText = true;    // human-readable text under the bars
    bool resetAfterPrint = true; // Sum: start again after its band printed
    Decimal sum;                // Sum: running value
    // Free slots a layout's owner may use (the list-report engine keeps its
    // column marker, hint and band position here).
    int cursor = 0;
    QString hint;
    int helpContext = 0;

    // Convenience for layouts drawn in 96-dpi pixels.
    void setPixelGeometry(double left, double top, double width, double height)
    {
        geometry = QRectF(pxToMm(left), pxToMm(top), pxToMm(width), pxToMm(height));
    }
};

enum class BandKind {
    Title, PageHeader, ColumnHeader, Detail, SubDetail, GroupHeader, GroupFooter, Summary,
    PageFooter, Child,
};

struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2; // mm
    QColor color = Qt::black;
    bool any() const { return left || top || right || bottom; }
};

class Band {
public:
    using BeforePrint = std::function<void(Band&, bool& print)>;

    Band(Report& report, BandKind kind, QString name, double height);

    Report& report() const { return m_report; }
    BandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }

    double height = 0;          // mm, may be changed at run time
    bool enabled = true;
    QColor color;               // background; invalid = none
    Frame frame;
    bool forceNewPage = false;  // start on a new page
    // Shares a page with the band printed right after it in its chain: when
    // the two do not fit where this one would go, both start the next page
    // (or column). A pair taller than a page prints as it comes.
    bool keepWithNext = false;
    BeforePrint beforePrint;    // may set print = false to suppress this band once
    // Group header: the field (or expression) that starts a new group.
    QString groupField;
    std::function<QVariant()> groupExpression;
    Band* groupFooter = nullptr;
    // Sub-detail: its rows, re-read for each master row by `prepare`.
    DataSource* source = nullptr;
    std::function<void()> prepare;
    Band* subHeader = nullptr;  // printed before a non-empty sub-detail
    Band* subFooter = nullptr;  // printed after it
    // When this band does not print (not enabled, or suppressed by its
    // handler), its child chain still goes on; otherwise the chain stops.
    bool childrenWhenSuppressed = false;

    Control& addControl(ControlKind kind, const QString& name, QRectF geometryMm);
    Control& addLabel(const QString& name, const QString& caption, QRectF geometryMm);
    Control& addDataText(const QString& name, const QString& field, QRectF geometryMm,
                         const QString& mask = {});
    Control* control(const QString& name) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }
    // Moves a control (with its geometry) onto another band.
    void moveControlTo(const QString& name, Band& target);

    Band* child() const { return m_child; }

private:
    friend class Report;
    Report& m_report;
    BandKind m_kind;
    QString m_name;
    std::vector<std::unique_ptr<Control>> m_controls;
    Band* m_child = nullptr;
};

enum class PaperSize { A4, A5, A3, A2, Custom };
enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10, top = 10, right = 10, bottom = 10; // mm
};

// Label sheets: the detail band is one label; positions are filled column
// by column (down the first column, then the next), after `skip` empty ones.
struct LabelSheet {
    int columns = 0; // 0: not a label sheet
    int rows = 1;
    double labelWidth = 0, labelHeight = 0; // mm
    double columnGap = 0, rowGap = 0;       // mm
    int skip = 0;
};

// A banded report: page, bands with controls, the data it walks, and the
// run-time state a layout's handlers read while it prints (page number,
// copy number).
class Report {
public:
    explicit Report(QString name = {});
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString title;             // goes into the PDF's metadata
    int addressee = 0;         // the partner the document is addressed to (0: none)
    bool printIfEmpty = false; // lay out the other bands even without rows
    bool pagePerRecord = false;
    int copies = 1;            // number of copies a print run makes
    int currentCopy = 0;       // the copy being laid out/printed (1-based)
    DataSource* dataSource = nullptr;
    LabelSheet labels;
    Margins margins;
    // Columns of rows per page: the column header and the detail, group and
    // sub-detail bands fill the first column down, then the next one; the
    // title, page header, summary and page footer span the page.
    int pageColumns = 1;
    double columnSpace = 0; // mm between two columns
    // The width of one column in mm (the page less the margins when there
    // is one column).
    double columnWidth() const;
    QDateTime printTime;       // what DateTime controls show; invalid = now
    // Controls placed on every page in page coordinates (mm from the page's
    // top-left corner), under everything else: background pictures, stamps,
    // codes, marks. A band made with addBand(BandKind::Child, ...) and given
    // no parent; its handler and enabled state apply per page. Null: none.
    Band* pageOverlay = nullptr;

    // Page size in mm as set (portrait dimensions); orientation swaps them.
    void setPaper(PaperSize paper);
    void setCustomPaper(double widthMm, double heightMm);
    PaperSize paper() const { return m_paper; }
    void setOrientation(Orientation o) { m_orientation = o; }
    Orientation orientation() const { return m_orientation; }
    QSizeF pageSize() const; // mm, after orientation
    static QSizeF paperSizeMm(PaperSize paper);

    Band& addBand(BandKind kind, const QString& name, double heightMm);
    // A group level: header (and footer when footerName is not empty) on a
    // field; levels nest in the order they are added (at most three).
    Band& addGroup(const QString& field, const QString& headerName, double headerHeight,
                   const QString& footerName = {}, double footerHeight = 0);
    Band& addChild(Band& parent, const QString& name, double heightMm);
    // A child right below `parent`, above the chain that hung there before.
    Band& insertChild(Band& parent, const QString& name, double heightMm);
    Band* band(const QString& name) const;
    std::vector<Band*> bands() const;

    // Controls by name (first match over all bands) and by tag.
    Control* control(const QString& name) const;
    std::vector<Control*> controlsByTag(int tag) const;
    // Copies left/width (and with font the font) of the control tagged
    // `fromTag` onto every control tagged `toTag`.
    void copyGeometryByTag(int fromTag, int toTag, bool withFont = true);
    // Sets the caption of a label; false when there is no such control.
    bool relabel(const QString& name, const QString& caption);

    // Lays out one copy (the one in currentCopy) into a page model.
    Document layout();
    // Lays out copies 1..copies one after the other (what a print run makes).
    Document layoutAllCopies();
    // Shows the report in the preview window the program registered (see
    // setPreviewInterface), without waiting or modally; null when none is
    // registered (and, for the modal one, once the window has closed).
    QWidget* Preview();
    QPointer<QWidget> PreviewModal();

    // While laying out: the page being filled (1-based) and the number of
    // detail rows printed so far.
    int pageNumber() const { return m_pageNumber; }
    int lineNumber() const { return m_lineNumber; }

private:
    friend class Layouter;
    QString m_name;
    PaperSize m_paper = PaperSize::A4;
    QSizeF m_customSize;
    Orientation m_orientation = Orientation::Portrait;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<Band*> m_groupHeaders;
    int m_pageNumber = 0;
    int m_lineNumber = 0;
};

// The program's preview window, registered once when the main window is
// made: every report's Preview goes through it. Show returns the window
// without waiting; ShowModal returns when it has closed (null then, as a
// preview window deletes itself on close).
class PreviewInterface {
public:
    virtual ~PreviewInterface() = default;
    virtual QWidget* Show(Report& report) = 0;
    virtual QPointer<QWidget> ShowModal(Report& report) = 0;
};
// The registered interface (nullptr: none). The caller keeps it alive.
void setPreviewInterface(PreviewInterface* preview);
PreviewInterface* previewInterface();

// Puts RTF text (as stored by the program) into a rich-text control.
bool setRichTextFromRtf(Control& control, const QByteArray& rtf);

// The fonts every layout measures with: Liberation Sans and Liberation Sans
// Narrow, loaded once into the application's font database. Returns false
// when the font files are missing.
bool loadReportFonts();
QFont reportFont(double pointSize = 9, bool bold = false, bool narrow = false);

} // namespace platform::report
