#pragma once

#include <QtCore/QString>

namespace platform::ui {

// One column of a grid: the field it shows and how. The per-user grid
// layouts store width, visibility and position under the key.
struct GridColumn {
    QString fieldName;
    QString title;          // empty: the field's display label
    int width = 0;          // pixels; 0: the view's default
    bool visible = true;
    int position = 0;       // order among the grid's columns, ascending
    QString key;            // empty: the field name
    QString displayFormat;  // empty: the field's own display format

    QString layoutKey() const { return key.isEmpty() ? fieldName : key; }
    friend bool operator==(const GridColumn&, const GridColumn&) = default;
};

} // namespace platform::ui
