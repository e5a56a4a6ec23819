#pragma once

// One sub-list of the partner's data sheet ("Címek", "Kapcsolat", the bank
// accounts of "Bank és fizetés"): the rows of the current partner in a grid,
// the current row's panel below it and the four buttons new, delete, save
// and cancel. Rows are written through PartnerSubRows, never through the
// grid, so the rights, the single default and the audit rows hold.

#include <functional>
#include <memory>

#include <QtCore/QHash>
#include <QtWidgets/QWidget>

#include "partners/rules/partner_subrows.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class TDM;
namespace platform::db {
class ReadOnlyQuery;
}

namespace partners {

class PartnerSubList : public QWidget {
    Q_OBJECT
public:
    PartnerSubList(SubRowKind kind, TDM& dm, PartnerSubRows& rows, QWidget* parent = nullptr);
    ~PartnerSubList() override;

    SubRowKind kind() const { return m_kind; }
    // Opens the rows of a partner (0: none); a pending row is given up.
    void reopen(int partnerKod);
    int partnerKod() const { return m_partnerKod; }
    platform::db::ReadOnlyQuery& query() { return *m_query; }
    // Whether the panel holds a new or changed row not yet saved.
    bool isEditing() const { return m_editing; }

    // The panel's control of a column (QLineEdit, QCheckBox, QComboBox or
    // QPlainTextEdit); null when it has none.
    QWidget* control(const QString& column) const { return m_controls.value(column); }
    QLineEdit* edit(const QString& column) const;
    QCheckBox* check(const QString& column) const;

    QTableView* grid = nullptr;
    QToolButton* Button_uj = nullptr;
    QToolButton* Button_torles = nullptr;
    QToolButton* Button_rogzites = nullptr;
    QToolButton* Button_megse = nullptr;

    // The actions (also the buttons'); each returns whether it did its work.
    bool newRow();
    bool saveRow();
    bool deleteRow();
    void cancelRow();

    // Set by the window: whether the partner is being inserted (no sub-row
    // may be added then) and what runs after a saved row (the reminders).
    std::function<bool()> partnerInserting;
    std::function<void(const SubRow& saved)> afterSave;

    // A contact's description in the larger memo editor (a double-click on it).
    void editDescription();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrent();
    SubRow panelRow() const;
    void addressTyped(const QString& column);

    SubRowKind m_kind;
    TDM& m_dm;
    PartnerSubRows& m_rows;
    std::unique_ptr<platform::db::ReadOnlyQuery> m_query;
    QHash<QString, QWidget*> m_controls;
    int m_partnerKod = 0;
    int m_kod = 0;
    bool m_editing = false;
    bool m_showing = false;
};

} // namespace partners
