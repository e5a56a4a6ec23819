#pragma once

// The status of a work sheet asked when a saved work sheet is saved again:
// a look-up combo on the document-entry window's header field
// `munkalap_statusz`. Only `Rogzit` closes it with OK, after posting the
// header; leaving it any other way stops the save.

#include <QtWidgets/QDialog>

#include "data/z_query.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace platform::db {
class Connection;
class Dataset;
}

namespace documents::entry {

class Traktarmozgas_munkalap_statuszForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    // `fej` is the document-entry window's header table.
    Traktarmozgas_munkalap_statuszForm(TDM& dm, platform::db::Connection& conn, platform::db::Dataset* fej,
                                       QWidget* parent = nullptr);

    // The statuses in use.
    TZQuery munkalap_statuszokZQuery;

    QLabel* TitlePanel = nullptr;
    QComboBox* DBLookupComboBox_statusz = nullptr;
    QAction* Rogzit = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    QPushButton* RogzitButton = nullptr;
    QPushButton* KilepesButton = nullptr;
    QPushButton* SegitsegButton = nullptr;

    void RogzitExecute();
    void KilepesExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    platform::db::Dataset* m_fej;
};

} // namespace documents::entry
