#pragma once

// Small helpers the category and price-kind windows share.

#include <optional>

#include <QtCore/QString>
#include <QtCore/QVariant>

#include "data/dm_fwd.h"
#include "platform/db/dataset.h"

class QAction;
class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QTableView;
class QVBoxLayout;
class QWidget;

namespace platform::ui {
class DatasetModel;
}

namespace fajta {

// A language text of window "All" with its Hungarian default.
QString langText(TDM& dm, const QString& key, const QString& def);

// A row is being edited or inserted.
inline bool editing(const platform::db::Dataset& ds)
{
    return ds.state() == platform::db::DatasetState::Edit || ds.state() == platform::db::DatasetState::Insert;
}

// The value of column `field` in row `row` of `model`'s list, the row being
// inserted read where the model shows it; none when the list has no such
// column.
std::optional<QVariant> sorErtek(const platform::ui::DatasetModel& model, int row, const QString& field);

// One level's column of the six-level category windows: the frame
// "PanelSzint<n>", added to `host`'s layout, with its centred heading
// "PanelFej<n>" (showing `fej`) on top.
struct SzintOszlop {
    QFrame* keret;
    QVBoxLayout* lay;
    QLabel* fej;
};
SzintOszlop szintOszlop(int n, QWidget* host, const QString& fej = QString());

// The level's list "DBGrid<n>": whole rows, one at a time, no editing in
// the cells, no row heads.
QTableView* szintRacs(int n, QWidget* parent);
// Shows `model` in the level's list, its current row following the
// selection, and lets `filter` see the list's keys.
void szintRacsModell(QTableView* grid, platform::ui::DatasetModel* model, QObject* filter);

// A category data sheet's head on `root`: the tool bar (texts only) of
// `rogzites` and `kilepes`, then a form (left for the caller to add)
// whose first row is the category's read-only name "DBEdit_nev".
struct AdatlapFej {
    QFormLayout* form;
    QLineEdit* nev;
};
AdatlapFej adatlapFej(QWidget* w, QVBoxLayout* root, QAction* rogzites, QAction* kilepes);

} // namespace fajta
