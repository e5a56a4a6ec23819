#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;

// The column editor of a list window's grid: one checkable line per column
// (checked = visible), reordered by drag and drop. Every change applies to
// the grid at once; storing the layout is the list window's own action.
class TGridColumnEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TGridColumnEditForm(QWidget* parent = nullptr);

    // The grid edited; its model is a platform::ui::DatasetModel.
    QPointer<QTableView> AktivTablazat;

    QListWidget* CheckListBox = nullptr;
    QPushButton* MindenKijelolese = nullptr;
    QPushButton* MindenKijelolesTorlese = nullptr;
    QPushButton* Kilepes = nullptr;

    // Fills the list from the grid (also done when shown).
    void Fill();
    // Shows or hides the column at `index` (in column order).
    void SetColumnVisible(int index, bool visible);
    // Moves the column at `from` to `to` (both in column order), list and
    // grid alike.
    void MoveColumn(int from, int to);
    void SetAllVisible(bool visible);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void itemChanged(QListWidgetItem* item);
    bool m_filling = false;
};

// The one column editor of the program (made on first use).
TGridColumnEditForm& GridColumnEditForm();
