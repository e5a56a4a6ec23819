/*
 * Turns a stored label layout into a report with one label for each record of the label print
 * table. InitReport loads the layout, sets up the page and label geometry, makes a control for
 * each printable layout object and hooks beforeLabel to the detail band. While the pages are made,
 * beforeLabel switches the controls on or off for the current record, taking pictures from
 * pictureOf and barcode checks from encodable, which both remember their answers by value.
 * InitReport must have returned true before report() or layout() is of use, and Kihagy must equal
 * the number of blank records at the head of the table.
 */
#include "printing/labels/quick_rep_hot.h"

#include <algorithm>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "data/dm_connection.h"
#include "data/label_staging.h"
#include "data/dm_windows.h"
#include "data/ini_funct_log.h"
#include "data/ini_funct_settings.h"
#include "platform/report/barcode.h"
#include "platform/db/mem_table.h"
#include "platform/report/data_source.h"
#include "printing/labels/label_layout.h"

using platform::report::BarcodeType;
using platform::report::ControlKind;

namespace printing::labels {

TQuickRepHot::TQuickRepHot(TDM& dm)
    : m_dm(dm)
{
}

TQuickRepHot::~TQuickRepHot() = default;

BarcodeType TQuickRepHot::barcodeTypeOf(const QString& name)
{
    // The lookup is exact in case and spacing: "EAN 13" gives Ean13, while "EAN13" is not found
    // and falls back to Code 128.
    static const QHash<QString, BarcodeType> types{
        {QStringLiteral("Code 39"), BarcodeType::Code39},
        {QStringLiteral("Interleaved 2Of5"), BarcodeType::Interleaved2of5},
        {QStringLiteral("Code 128"), BarcodeType::Code128},
        // The plain EAN symbol takes eight or thirteen digits alike.
        {QStringLiteral("EAN"), BarcodeType::Ean13},
        {QStringLiteral("EAN 8"), BarcodeType::Ean8},
        {QStringLiteral("EAN 13"), BarcodeType::Ean13},
        {QStringLiteral("ITF 14"), BarcodeType::Itf14},
        {QStringLiteral("EAN 128"), BarcodeType::Ean128},
    };
    return types.value(name, BarcodeType::Code128);
}

QString TQuickRepHot::picturePath(const QString& value, const QString& programFolder)
{
    QString v = value.trimmed();
    if (v.isEmpty()) return {};
    if (!v.startsWith(QStringLiteral("$\\")) && !v.startsWith(QStringLiteral("$/"))) return v;
    // A path relative to the program folder may not climb out of it.
    const QString root = QDir::cleanPath(programFolder);
    // With the folder "C:/App", "$\img\a.png" becomes "C:/App/img/a.png". Backslashes are turned
    // first so that cleanPath can fold each "..": "$\..\x.png" becomes "C:/x.png" and is refused
    // below.
    const QString full = QDir::cleanPath(root + u'/' + v.mid(2).replace(u'\\', u'/'));
    // The slash after the root matters: without it "$\..\App2\x.png" would pass as lying inside
    // "C:/App". A bare "$\" gives the root itself and is refused too.
    if (!full.startsWith(root + u'/')) return {};
    return full;
}

QString TQuickRepHot::PrinterName()
{
    const QString wanted = IniFunct::MainTable.PrinterCimke.trimmed();
    if (wanted.isEmpty()) return {};
    // The name source is a callable that may be unset; then no printer can be confirmed and the
    // result is empty.
    const auto& names = dmwindows::windows().printerNames;
    if (names && names().contains(wanted)) return wanted;
    return {};
}

bool TQuickRepHot::InitReport(int kod)
{
    StoredLayout l;
    if (!loadLayout(mainConnectionOf(m_dm), kod, l)) return false;
    // m_objektumok points into the old report's controls, so it is emptied before that report is
    // replaced. m_logged is kept, so a failure is not logged again after a second InitReport.
    m_objektumok.clear();
    m_pictures.clear();
    m_codes.clear();
    // The report holds only a raw pointer to this source. m_source is declared before m_report, so
    // the report is destroyed first.
    m_source = std::make_unique<platform::report::DatasetSource>(labelsOf(m_dm).TableTemp());
    m_report = std::make_unique<platform::report::Report>(QStringLiteral("QuickReportHot"));
    auto& r = *m_report;
    r.title = l.name;
    r.dataSource = m_source.get();
    r.setCustomPaper(l.lap.PageWidth, l.lap.PageHeight);
    const LapGeometria g = geometria(l.lap);
    r.margins.top = l.lap.TopMargin;
    r.margins.left = l.lap.LeftMargin;
    r.margins.right = l.lap.RightMargin;
    // The gap after the last label of a column may lie in the bottom margin.
    r.margins.bottom = g.usableBottom;
    r.labels.columns = std::max(1, l.lap.Columns);
    r.labels.rows = std::max(1, g.rows);
    r.labels.labelWidth = l.lap.LabelWidth;
    r.labels.labelHeight = l.lap.LabelHeight;
    r.labels.columnGap = l.lap.LabelHorizontalSpace;
    r.labels.rowGap = l.lap.LabelVerticalSpace;
    r.labels.skip = 0; // blank positions are blank records of the table

    platform::report::Band& band = r.addBand(platform::report::BandKind::Detail, QStringLiteral("QRBand1"),
                                             l.lap.LabelHeight);
    r.addChild(band, QStringLiteral("ChildBand1"), l.lap.LabelVerticalSpace);
    int n = 0;
    for (const TRD_Objects_Properties& o : l.objects) {
        ControlKind kind = ControlKind::Label;
        if (o.ObjectType == kTextField) kind = ControlKind::DataText;
        else if (o.ObjectType == kPic || o.ObjectType == kPicField) kind = ControlKind::Image;
        else if (o.ObjectType == kBarField) kind = ControlKind::Barcode;
        else if (o.ObjectType != kText) continue;
        // Positions and sizes print in whole millimetres.
        QRectF geo(rnd(o.Leftposition), rnd(o.Topposition), rnd(o.Width), rnd(o.Height));
        auto& c = band.addControl(kind, QStringLiteral("QRObj%1").arg(++n), geo);
        Objektum obj;
        obj.control = &c;
        // The layout's own visibility is kept apart because beforeLabel overwrites c.enabled for
        // every label and needs the original to switch it back on.
        obj.visible = o.Visible;
        c.enabled = o.Visible;
        if (kind == ControlKind::Label || kind == ControlKind::DataText) {
            QFont f(o.FontName.isEmpty() ? QStringLiteral("Arial") : o.FontName);
            f.setPointSize(std::max(1, o.FontSize));
            f.setBold(o.FontBold);
            f.setItalic(o.FontItalic);
            f.setUnderline(o.FontUnderLine);
            f.setStrikeOut(o.FontStrikeOut);
            c.font = f;
            const int h = o.Alignment == QLatin1String("Right")    ? int(Qt::AlignRight)
                        : o.Alignment == QLatin1String("Center") ? int(Qt::AlignHCenter)
                                                                   : int(Qt::AlignLeft);
            c.alignment = h | int(Qt::AlignTop);
            // On a label 70 wide, a self-sizing text at left 10 with width 20 is widened to 60;
            // one already 65 wide keeps its 65, as the width is never reduced here.
            if (o.Autosize) {
                // A self-sizing text may use the rest of the label.
                c.geometry.setWidth(std::max(c.geometry.width(), l.lap.LabelWidth - c.geometry.left()));
                c.autoStretch = true;
            }
            if (kind == ControlKind::Label) c.caption = o.StaticText;
            else c.field = o.FieldName;
        } else if (o.ObjectType == kPic) {
            c.imageBytes = o.Picture; // stretched over its rectangle; none: empty
            c.keepAspect = false;
        } else if (o.ObjectType == kPicField) {
            // The engine would read bytes from the field; the field holds a path.
            obj.picField = true;
            obj.field = o.FieldName;
            c.keepAspect = false;
        } else {
            c.field = o.FieldName;
            c.barcode = barcodeTypeOf(o.BarCodeType);
            c.keepAspect = false;
            // The field name is kept twice: c.field belongs to the report's control, obj.field
            // lets beforeLabel read and test the value first.
            obj.field = o.FieldName;
        }
        m_objektumok.push_back(obj);
    }
    band.beforePrint = [this](platform::report::Band&, bool& print) { beforeLabel(print); };
    return true;
}

QByteArray TQuickRepHot::pictureOf(const QString& value)
{
    auto it = m_pictures.constFind(value);
    if (it != m_pictures.constEnd()) return *it;
    QByteArray bytes;
    const QString path = picturePath(value, IniFunct::ExeDir());
    if (path.isEmpty()) {
        if (!m_logged.contains(value)) {
            m_logged.insert(value);
            IniFunct::WriteLog(QStringLiteral("Címke kép a programmappán kívül: ") + value);
        }
    } else {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }
    // An empty result is stored as well, so an unreadable file is tried once, not for each label.
    // A file changed on disk is read again only after InitReport clears the map.
    m_pictures.insert(value, bytes);
    return bytes;
}

bool TQuickRepHot::encodable(const Objektum& o, const QString& value)
{
    // The type is part of the key because the same value can suit one symbology and not another:
    // letters fit Code 39 but not EAN 13.
    const QString key = QString::number(int(o.control->barcode)) + u'|' + value;
    auto it = m_codes.constFind(key);
    if (it != m_codes.constEnd()) return *it;
    QString error;
    // The value is tested by a trial rendering whose image is dropped. An empty value counts as
    // not encodable and is not logged.
    const bool ok = !value.isEmpty() && !platform::report::renderBarcode(o.control->barcode, value, false, &error).isNull();
    if (!ok && !value.isEmpty() && !m_logged.contains(key)) {
        m_logged.insert(key);
        IniFunct::WriteLog(QStringLiteral("Címke vonalkód nem kódolható (") + value + QStringLiteral("): ") + error);
    }
    m_codes.insert(key, ok);
    return ok;
}

void TQuickRepHot::beforeLabel(bool& print)
{
    print = true; // a blank position still takes its place
    const bool blank = m_report->lineNumber() <= Kihagy;
    for (const Objektum& o : m_objektumok) {
        platform::report::Control& c = *o.control;
        c.enabled = !blank && o.visible;
        if (!c.enabled) continue;
        if (o.picField) {
            c.imageBytes = pictureOf(m_source->value(o.field).toString());
            c.enabled = !c.imageBytes.isEmpty();
        } else if (c.kind == ControlKind::Barcode) {
            c.enabled = encodable(o, m_source->value(o.field).toString());
        }
    }
}

platform::report::Document TQuickRepHot::layout()
{
    if (!m_report) return {};
    return m_report->layout();
}

} // namespace printing::labels
