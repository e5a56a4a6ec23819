/*
 * Computes how labels fill a sheet, and stores a layout as one header row in _cimke_fej plus one
 * row per object in _cimke. geometria() derives rows, columns and a fitted label width from the
 * page values, LabelRefresh() writes columns and width back into the sheet, and labelPosition()
 * places labels from the result. loadLayout() and saveLayout() mirror each other, so a new object
 * property has to be added to the struct, both object queries and the value list together. Loading
 * goes by key and saving by name; nothing is kept between calls.
 */
#include "printing/labels/label_layout.h"

#include <cmath>

#include <QtCore/QVariant>

#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/db/transaction.h"

namespace printing::labels {

// For instance 2.5 gives 2, while 3.5 gives 4.
int rnd(double x)
{
    // The default floating-point rounding mode rounds halves to even.
    return int(std::nearbyint(x));
}

LapGeometria geometria(const TCimkeLap& lap)
{
    LapGeometria g;
    // The gap after the last row may lie inside the bottom margin.
    g.usableBottom =
        lap.BottomMargin >= lap.LabelVerticalSpace ? lap.BottomMargin - lap.LabelVerticalSpace : 0.0;
    // A row step is a label with the gap below it. On the default sheet (297 - 10 - 5) / 35 = 8.06
    // gives 8 rows, where counting the full bottom margin would leave 277 / 35 = 7.9 and only 7.
    const double rowStep = lap.LabelHeight + lap.LabelVerticalSpace;
    if (rowStep > 0) g.rows = int(std::floor((lap.PageHeight - lap.TopMargin - g.usableBottom) / rowStep));
    // Margins larger than the page make the quotient negative.
    if (g.rows < 0) g.rows = 0;
    // One gap is added because the last column needs none after it: 210 - 10 - 10 + 5 = 195 on the
    // default sheet.
    const double usable = lap.PageWidth - lap.LeftMargin - lap.RightMargin + lap.LabelHorizontalSpace;
    const double colStep = lap.LabelWidth + lap.LabelHorizontalSpace;
    // Rounded rather than cut off, since the label width is adapted next: a wanted width of 70
    // gives 195 / 75 = 2.6, so 3 columns of 195 / 3 - 5 = 60 mm.
    if (colStep > 0 && usable > 0) g.columns = rnd(usable / colStep);
    if (g.columns < 0) g.columns = 0;
    // With no column the requested width is passed through, which also avoids dividing by zero;
    // fits() is false then.
    g.labelWidth = g.columns > 0 ? usable / g.columns - lap.LabelHorizontalSpace : lap.LabelWidth;
    // A label width of 0 with a gap of 5 would give 39 columns of 195 / 39 - 5 = 0 mm; such a
    // sheet is made to fail fits().
    if (g.labelWidth <= 0) g.columns = 0;
    return g;
}

// The incoming Columns value is ignored and the requested width is overwritten by the fitted one.
// Calling it again changes nothing further, because the usable width divided by the new width plus
// gap is the same column count.
bool LabelRefresh(TCimkeLap& lap)
{
    const LapGeometria g = geometria(lap);
    if (!g.fits()) return false;
    lap.Columns = g.columns;
    lap.LabelWidth = g.labelWidth;
    return true;
}

// On the default sheet row 1, column 2 starts at 10 + 2 * 65 = 140 mm from the left and 10 + 35 =
// 45 mm from the top. The columns fill the usable width only if LabelWidth is the fitted one.
QPointF labelPosition(const TCimkeLap& lap, int row, int col)
{
    return {lap.LeftMargin + col * (lap.LabelWidth + lap.LabelHorizontalSpace),
            lap.TopMargin + row * (lap.LabelHeight + lap.LabelVerticalSpace)};
}

QStringList barcodeTypeNames()
{
    // An object stores the name itself in barcodetype, so renaming an entry here leaves saved
    // objects with the old name.
    return {QStringLiteral("Code 39"), QStringLiteral("Interleaved 2Of5"), QStringLiteral("Code 128"),
            QStringLiteral("EAN"),     QStringLiteral("EAN 8"),            QStringLiteral("EAN 13"),
            QStringLiteral("ITF 14"),  QStringLiteral("EAN 128")};
}

TRD_Objects_Properties defaultObject(const QString& kind, double left, double top)
{
    TRD_Objects_Properties o;
    o.ObjectType = kind;
    o.Leftposition = left;
    o.Topposition = top;
    if (kind == kText || kind == kTextField) {
        o.Width = 10;
        o.Height = 16;
        o.Autosize = true;
        if (kind == kText) o.StaticText = QStringLiteral("static text");
        else o.FieldName = QStringLiteral("lang_0000040e");
    } else if (kind == kBarField) {
        o.Width = 30;
        o.Height = 20;
        o.FieldName = QStringLiteral("vonalkod");
        o.BarCodeType = QStringLiteral("EAN 13");
    } else {
        // Any kind not handled above gets a 20 mm square; an unknown one is accepted, not refused.
        o.Width = 20;
        o.Height = 20;
        if (kind == kPicField) o.FieldName = QStringLiteral("lang_0000040e");
    }
    return o;
}

namespace {

double num(const platform::db::Result& r, int row, const char* col)
{
    return r.asString(row, r.requireColumn(QLatin1String(col))).toDouble();
}

int whole(const platform::db::Result& r, int row, const char* col)
{
    return int(r.asInteger(row, r.requireColumn(QLatin1String(col))));
}

QString text(const platform::db::Result& r, int row, const char* col)
{
    return r.asString(row, r.requireColumn(QLatin1String(col)));
}

} // namespace

bool loadLayout(platform::db::Connection& conn, int kod, StoredLayout& out)
{
    const platform::db::Result h = conn.exec(
        QStringLiteral("SELECT kod, COALESCE(name, '') AS name, pageheight, pagewidth, labelheight, labelwidth, "
                       "topmargin, bottommargin, leftmargin, rightmargin, labelverticalspace, "
                       "labelhorizontalspace, COALESCE(columns, 1) AS columns FROM _cimke_fej WHERE kod = $1"),
        {kod});
    if (h.rowCount() == 0) return false;
    // Filled aside and moved to out at the very end, so an error on the way leaves the caller's
    // layout as it was.
    StoredLayout l;
    l.kod = kod;
    l.name = text(h, 0, "name");
    l.lap.PageHeight = num(h, 0, "pageheight");
    l.lap.PageWidth = num(h, 0, "pagewidth");
    l.lap.LabelHeight = num(h, 0, "labelheight");
    l.lap.LabelWidth = num(h, 0, "labelwidth");
    l.lap.TopMargin = num(h, 0, "topmargin");
    l.lap.BottomMargin = num(h, 0, "bottommargin");
    l.lap.LeftMargin = num(h, 0, "leftmargin");
    l.lap.RightMargin = num(h, 0, "rightmargin");
    l.lap.LabelVerticalSpace = num(h, 0, "labelverticalspace");
    l.lap.LabelHorizontalSpace = num(h, 0, "labelhorizontalspace");
    l.lap.Columns = whole(h, 0, "columns");

    // Ordering by kod restores the list order that saveLayout() wrote, as long as newer rows get
    // higher keys. Nulls are replaced in the query, except for the picture, which is tested per
    // row.
    const platform::db::Result o = conn.exec(
        QStringLiteral("SELECT COALESCE(visible, 0) AS visible, COALESCE(objecttype, '') AS objecttype, "
                       "COALESCE(fieldname, '') AS fieldname, COALESCE(fontname, '') AS fontname, "
                       "COALESCE(fontsize, 0) AS fontsize, COALESCE(fontbold, 0) AS fontbold, "
                       "COALESCE(fontitalic, 0) AS fontitalic, COALESCE(fontunderline, 0) AS fontunderline, "
                       "COALESCE(fontstrikeout, 0) AS fontstrikeout, COALESCE(leftposition, 0) AS leftposition, "
                       "COALESCE(topposition, 0) AS topposition, COALESCE(width, 0) AS width, "
                       "COALESCE(height, 0) AS height, COALESCE(barcodetype, '') AS barcodetype, "
                       "COALESCE(statictext, '') AS statictext, COALESCE(alignment, '') AS alignment, "
                       "COALESCE(autosize, 0) AS autosize, picture "
                       "FROM _cimke WHERE fej_kod = $1 ORDER BY kod"),
        {kod});
    const int pic = o.requireColumn(QStringLiteral("picture"));
    for (int i = 0; i < o.rowCount(); ++i) {
        TRD_Objects_Properties p;
        // Flags are stored as numbers and only 1 counts as set. A null visible therefore reads as
        // false, although the struct's own default is true.
        p.Visible = whole(o, i, "visible") == 1;
        p.ObjectType = text(o, i, "objecttype");
        p.FieldName = text(o, i, "fieldname");
        p.FontName = text(o, i, "fontname");
        p.FontSize = whole(o, i, "fontsize");
        p.FontBold = whole(o, i, "fontbold") == 1;
        p.FontItalic = whole(o, i, "fontitalic") == 1;
        p.FontUnderLine = whole(o, i, "fontunderline") == 1;
        p.FontStrikeOut = whole(o, i, "fontstrikeout") == 1;
        p.Leftposition = num(o, i, "leftposition");
        p.Topposition = num(o, i, "topposition");
        p.Width = num(o, i, "width");
        p.Height = num(o, i, "height");
        p.BarCodeType = text(o, i, "barcodetype");
        p.StaticText = text(o, i, "statictext");
        p.Alignment = text(o, i, "alignment");
        p.Autosize = whole(o, i, "autosize") == 1;
        // Picture bytes are taken for PIC objects only; otherwise Picture stays empty, which means
        // none is loaded.
        if (p.ObjectType == kPic && !o.isNull(i, pic)) p.Picture = o.asBytes(i, pic);
        l.objects.push_back(std::move(p));
    }
    out = std::move(l);
    return true;
}

int layoutByName(platform::db::Connection& conn, const QString& name)
{
    // Should a name occur twice, the lowest key wins, which is the same row saveLayout() would
    // update.
    const platform::db::Result r =
        conn.exec(QStringLiteral("SELECT kod FROM _cimke_fej WHERE name = $1 ORDER BY kod LIMIT 1"), {name});
    return r.rowCount() ? int(r.asInteger(0, 0)) : 0;
}

int saveLayout(platform::db::Connection& conn, const QString& name, const TCimkeLap& lap,
               const std::vector<TRD_Objects_Properties>& objects)
{
    platform::db::Transaction tx(conn);
    // The order matches $1 to $12 in both header statements below; the UPDATE appends the key as
    // $13.
    const QVariantList page{name,
                            lap.PageHeight,
                            lap.PageWidth,
                            lap.LabelHeight,
                            lap.LabelWidth,
                            lap.TopMargin,
                            lap.BottomMargin,
                            lap.LeftMargin,
                            lap.RightMargin,
                            lap.LabelVerticalSpace,
                            lap.LabelHorizontalSpace,
                            lap.Columns};
    // Re-saving a name keeps the layout's key: settings that name the layout
    // by its key (the automatic label printing's) still find it.
    const platform::db::Result found = conn.exec(
        QStringLiteral("SELECT kod FROM _cimke_fej WHERE name = $1 ORDER BY kod LIMIT 1 FOR UPDATE"), {name});
    int kod = 0;
    // A found header row stays locked until the transaction ends, so a second save of the same
    // layout waits and the two object lists cannot mix.
    if (found.rowCount()) {
        kod = int(found.asInteger(0, 0));
        QVariantList p = page;
        p << kod;
        conn.exec(QStringLiteral("UPDATE _cimke_fej SET name = $1, pageheight = $2, pagewidth = $3, "
                                 "labelheight = $4, labelwidth = $5, topmargin = $6, bottommargin = $7, "
                                 "leftmargin = $8, rightmargin = $9, labelverticalspace = $10, "
                                 "labelhorizontalspace = $11, columns = $12 WHERE kod = $13"),
                  p);
    } else {
        // RETURNING hands back the new key, which the object rows need as fej_kod.
        const platform::db::Result ins = conn.exec(
            QStringLiteral("INSERT INTO _cimke_fej (name, pageheight, pagewidth, labelheight, labelwidth, "
                           "topmargin, bottommargin, leftmargin, rightmargin, labelverticalspace, "
                           "labelhorizontalspace, columns) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, "
                           "$11, $12) RETURNING kod"),
            page);
        kod = int(ins.asInteger(0, 0));
    }
    // Objects are replaced as a whole instead of being matched one by one, so their own keys
    // change with each save while the layout's key stays. For a newly inserted layout there is
    // nothing to delete.
    conn.exec(QStringLiteral("DELETE FROM _cimke WHERE fej_kod = $1"), {kod});
    const auto flag = [](bool b) { return b ? 1 : 0; };
    for (const TRD_Objects_Properties& o : objects) {
        // Bytes left on an object of another kind are not stored; the column is null then and
        // loads back as an empty picture.
        const bool withPicture = o.ObjectType == kPic && !o.Picture.isEmpty();
        conn.exec(QStringLiteral("INSERT INTO _cimke (fej_kod, visible, objecttype, fieldname, fontname, fontsize, "
                                 "fontbold, fontitalic, fontunderline, fontstrikeout, leftposition, topposition, "
                                 "width, height, barcodetype, statictext, alignment, autosize, picture) VALUES "
                                 "($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17, $18, "
                                 "$19)"),
                  {kod, flag(o.Visible), o.ObjectType, o.FieldName, o.FontName, o.FontSize, flag(o.FontBold),
                   flag(o.FontItalic), flag(o.FontUnderLine), flag(o.FontStrikeOut), o.Leftposition,
                   o.Topposition, o.Width, o.Height, o.BarCodeType, o.StaticText, o.Alignment, flag(o.Autosize),
                   withPicture ? QVariant(o.Picture) : QVariant()});
    }
    // Until this commit other connections still see the previous sheet and objects together.
    tx.commit();
    return kod;
}

} // namespace printing::labels
