#pragma once

// A stored label layout: the sheet (paper, margins, one label's size and the
// gaps between labels) and the objects drawn on every label, with the rule
// that places the labels on the sheet and the layout's storage in
// `_cimke_fej` / `_cimke`.

#include <vector>

#include <QtCore/QByteArray>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::db {
class Connection;
}

namespace printing::labels {

// The nearest whole number, halves to the even neighbour: every mm <-> pixel
// conversion and every printed position goes through it.
int rnd(double x);

// At most this many objects fit on one label.
constexpr int kMaxObjects = 151;

// The sheet of a layout (every length in mm).
struct TCimkeLap {
    double PageHeight = 297, PageWidth = 210;
    double LabelHeight = 30, LabelWidth = 60;
    double TopMargin = 10, BottomMargin = 10, LeftMargin = 10, RightMargin = 10;
    double LabelVerticalSpace = 5, LabelHorizontalSpace = 5;
    int Columns = 3;
};

// Where the labels go on a sheet.
struct LapGeometria {
    double usableBottom = 0; // the bottom margin less the gap after the last row
    int rows = 0;
    int columns = 0;
    double labelWidth = 0; // the width that fills the usable width exactly
    bool fits() const { return rows > 0 && columns > 0; }
};

LapGeometria geometria(const TCimkeLap& lap);
// Applies the rule (columns and the label width that fills the sheet); false,
// and the sheet unchanged, when not one whole label fits on the page.
bool LabelRefresh(TCimkeLap& lap);
// Top-left corner of the label in row `row`, column `col` (both from 0).
QPointF labelPosition(const TCimkeLap& lap, int row, int col);

// Object kinds, as stored in `objecttype`.
inline const QString kText = QStringLiteral("TEXT");
inline const QString kTextField = QStringLiteral("TEXTFIELD");
inline const QString kPic = QStringLiteral("PIC");
inline const QString kPicField = QStringLiteral("PICFIELD");
inline const QString kBarField = QStringLiteral("BARFIELD");

// The barcode type names in the order the object dialog offers them.
QStringList barcodeTypeNames();

// One object of a label. The picture of a PIC object stays in memory as
// the JPEG bytes it was loaded from.
struct TRD_Objects_Properties {
    bool Visible = true;
    QString FieldName;
    QString ObjectType;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 10;
    bool FontBold = false, FontItalic = false, FontUnderLine = false, FontStrikeOut = false;
    double Leftposition = 0, Topposition = 0, Width = 0, Height = 0;
    QString BarCodeType;
    QString StaticText;
    QString Alignment = QStringLiteral("Left");
    bool Autosize = false;
    QByteArray Picture; // empty: no picture loaded
};

// A new object of a kind with the kind's defaults, at (left, top) mm.
TRD_Objects_Properties defaultObject(const QString& kind, double left, double top);

struct StoredLayout {
    int kod = 0;
    QString name;
    TCimkeLap lap;
    std::vector<TRD_Objects_Properties> objects; // in the order of their keys
};

// Reads a layout; false when there is no layout with that key. Database
// errors throw.
bool loadLayout(platform::db::Connection& conn, int kod, StoredLayout& out);
// Writes a layout under `name` in one transaction: a layout already stored
// under that name keeps its key and gets the new sheet and objects, any
// other name gets a new key. Returns the key; throws (nothing written) on
// failure.
int saveLayout(platform::db::Connection& conn, const QString& name, const TCimkeLap& lap,
               const std::vector<TRD_Objects_Properties>& objects);
// The key of the layout stored under exactly `name`; 0 when none.
int layoutByName(platform::db::Connection& conn, const QString& name);

} // namespace printing::labels
