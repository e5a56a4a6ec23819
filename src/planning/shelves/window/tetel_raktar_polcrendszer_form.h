#pragma once

// "Raktári polcrendszer": the shelves of one item in one warehouse with the
// packages on the chosen shelf, and the shelf rows of one document line.

#include "data/windows/dm_form.h"

class TDM;

class QAction;
class QLabel;
class QTableWidget;

namespace planning::shelves {

class Ttetel_raktar_polcrendszerForm : public DmForm {
    Q_OBJECT
public:
    explicit Ttetel_raktar_polcrendszerForm(TDM& dm, QWidget* parent = nullptr);

    // Given by the item window before the window is shown.
    int TetelKod = 0;
    int RaktarKod = 0;

    QLabel* Label_tetel = nullptr;
    QLabel* Label_raktar = nullptr;
    QTableWidget* EgyediDBGrid = nullptr;
    QTableWidget* CsomagGrid = nullptr;
    QAction* Frissit = nullptr;
    QAction* Kilepes = nullptr;

    void FrissitExecute();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void csomagok();
    int m_sortColumn = 0;
    bool m_asc = true;
};

class Tratkar_mozgas_polcrendszerForm : public DmForm {
    Q_OBJECT
public:
    explicit Tratkar_mozgas_polcrendszerForm(TDM& dm, QWidget* parent = nullptr);

    // The document line, given by the document lists.
    int RmKod = 0;

    QTableWidget* Grid = nullptr;

    void Frissites();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int m_sortColumn = 0;
    bool m_asc = true;
};

} // namespace planning::shelves
