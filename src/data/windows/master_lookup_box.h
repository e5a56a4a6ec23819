#pragma once

// A look-up box of a master window's edit panel.

#include <QtCore/QString>
#include <QtCore/QStringList>

class QComboBox;
class QWidget;
class TZQuery;

namespace master {

class MasterEditor;

// What the box shows and what it writes.
struct LookupBox {
    QString queryName;    // the box's own read-only query
    QStringList sql;      // its statement
    QString boxName;      // the box's object name
    QString field;        // the edited row's field the box writes
    QString keyField;     // the look-up's column written there
    QString displayField; // the look-up's column shown
};

// A box on `parent` bound to `box.field` of the editor's row, choosing from a
// read-only query of its own on the editor's connection (owned by `parent`,
// handed back in `query`).
QComboBox* lookupBox(QWidget* parent, MasterEditor& editor, const LookupBox& box, TZQuery*& query);

} // namespace master
