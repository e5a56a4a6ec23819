#pragma once

// "Szobatükör": the room chart of a year. The date header above, the room
// list on the left and the chart move together; a cell's booking shows in
// the information panel and the tooltip, and from the cell the booking
// sheet, its preview and the invoice open. What a cell holds is
// hotel::SzobatukorModel's; the window draws it and passes on what the user
// does.

#include <functional>

#include <QtWidgets/QStyledItemDelegate>

#include "data/bizonylat.h"
#include "data/windows/lumaro_form.h"
#include "hotel/chart/szobatukor.h"

class QAction;
class QLineEdit;
class QMenu;
class QSpinBox;
class QStringListModel;
class QTableView;
class QToolButton;

namespace docbuild {
class DocumentBuilder;
}

namespace hotel {

// Draws a chart cell: white (the highlight when selected) with its bars in
// red (a light purple on the selected cell).
class SzobatukorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The date header: one row, a column per day of the chart's year, Saturdays
// in red and Sundays in blue.
class SzobatukorDatumModel : public QAbstractTableModel {
public:
    explicit SzobatukorDatumModel(const SzobatukorModel& tabla, QObject* parent = nullptr);
    void frissites();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const SzobatukorModel& m_tabla;
};

} // namespace hotel

class TEGYEDI_57_szobatukorForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_szobatukorForm(TDM& dm, QWidget* parent = nullptr);

    hotel::SzobatukorModel& tabla() { return *m_tabla; }

    QSpinBox* SpinEdit_ev = nullptr;
    QToolButton* hatra = nullptr;
    QToolButton* elore = nullptr;
    QTableView* StringGrid_datum = nullptr;
    QTableView* StringGrid_szobak = nullptr;
    QTableView* StringGrid_tabla = nullptr;
    QLineEdit* Edit_nev = nullptr;
    QLineEdit* Edit_cim = nullptr;
    QLineEdit* Edit_kapcsolat = nullptr;
    QLineEdit* Edit_elerhetoseg = nullptr;
    QLineEdit* Edit_szobak = nullptr;
    QLineEdit* Edit_foglap = nullptr;
    QLineEdit* Edit_hivszam = nullptr;
    QMenu* PopupMenu1 = nullptr;

    QAction* Nyomtatas = nullptr;
    QAction* Uj = nullptr;
    QAction* Szamlazas = nullptr;
    QAction* Megnyitas = nullptr;
    QAction* Elonezet = nullptr;
    QAction* Frissites = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

    // The booking of the selected cell (0: none), as the panel last read it.
    int foglalas() const { return m_foglalas; }

    // The booking sheet for booking `foglalasKod` (0: a new one), modally;
    // unset: TEGYEDI_57_rendelesForm.
    std::function<void(int foglalasKod)> foglalasiLap;
    // The booking's preview (document key); unset: the service window's.
    std::function<void(int fejKod)> elonezet;
    // Shows the filled invoice for the user to finish; unset: the
    // document-entry window modally.
    std::function<TBizonylat(docbuild::DocumentBuilder&)> szamlaBefejezes;
    // Shows the picture report; unset: its preview, modally.
    std::function<void(platform::report::Report&)> nyomtatasMutat;

    // The actions (also for tests).
    void Epites();
    void NyomtatasExecute();
    void UjExecute();
    void SzamlazasExecute();
    void MegnyitasExecute();
    void ElonezetExecute();
    void HatraExecute();
    void EloreExecute();
    // Selects a chart cell as the user would (the header and list follow,
    // the panel is read).
    void CellaValasztas(int sor, int oszlop);

protected:
    void FormShow() override;

private:
    void megjelenites();
    void datumValasztas(int oszlop);
    void szobaValasztas(int sor);
    void tablaValtozas(const QModelIndex& index);
    void informacio();
    void kontextMenu(const QPoint& pos);
    TDM& m_dm;
    hotel::SzobatukorModel* m_tabla = nullptr;
    hotel::SzobatukorDatumModel* m_datumok = nullptr;
    QStringListModel* m_szobak = nullptr;
    int m_foglalas = 0;
    bool m_szinkron = false;
    bool m_mutatva = false;
};
