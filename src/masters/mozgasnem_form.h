#pragma once

#include "masters/master_window.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TDM;

// "Mozgásnem": why stock moves and in which direction, with the default
// source and target warehouses. Each movement type has a storno twin that
// the database keeps in step after every save; the window never edits or
// deletes a twin itself. Also the movement-type picker of other windows.
class TMozgasnemForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TMozgasnemForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    // The type radio group's texts for `tipus` 1, 2, 3; empty for others.
    static QString TipusNev(int tipus);

    // -- window state ----------------------------------------------------------
    bool CsakNemStorno = true;      // list only the main rows
    bool StornoValaszthato = false; // a picker lets the twins be chosen
    int ForrasRaktarSzuro = 0;      // warehouse filters, 0 none
    int CelRaktarSzuro = 0;
    int TipusSzuro = -1;            // index of the type filter, -1 none

    // Empties both warehouse filters and the type filter.
    void SzuroTorles();
    // The pick protocol: the filters are cleared, then the presets
    // "StornoValaszthato" (kept from the last pick when not given) and
    // "TipusSzuro" (index) applied.
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    // "Raktár törzs" of the edit panel: the warehouse picker's choice into
    // forras_raktar or cel_raktar; Delete in the name edit clears it.
    void RaktarValasztas(bool cel);
    void RaktarTorles(bool cel);
    // "Raktár törzs" of the filter bar, and Delete in its edit.
    void SzuroRaktarValasztas(bool cel);
    void SzuroRaktarTorles(bool cel);
    void setTipusSzuro(int index);

    // Which controls of the edit panel the current row's type enables.
    void TipusValtas();
    // One tick of the filter bar's blink.
    void Timer1Timer();
    bool isBarHighlighted() const { return m_barHighlighted; }
    bool isFilterBarOpen() const { return m_filterOpen; }
    void toggleFilterBar();

    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QLineEdit* ForrasRaktarEdit = nullptr;
    QToolButton* ForrasRaktarButton = nullptr;
    QLineEdit* CelRaktarEdit = nullptr;
    QToolButton* CelRaktarButton = nullptr;
    QButtonGroup* TipusGroup = nullptr;
    QButtonGroup* BizonylatKapcsolatGroup = nullptr;
    QCheckBox* HasznalatbanCheck = nullptr;
    QCheckBox* RaktarCsereTiltasaCheck = nullptr;
    QLabel* InfoLabel = nullptr;

    QFrame* Panel_MozgasSzures = nullptr;
    QFrame* Panel_MozgasSzuresSav = nullptr;
    QLineEdit* SzuroForrasRaktarEdit = nullptr;
    QToolButton* SzuroForrasRaktarButton = nullptr;
    QLineEdit* SzuroCelRaktarEdit = nullptr;
    QToolButton* SzuroCelRaktarButton = nullptr;
    QComboBox* SzuroTipusCombo = nullptr;
    QToolButton* SzuroTorlesButton = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer_reconnect = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    master::MasterHooks hooks();
    void buildFilterBar();
    void buildEditPanel();
    void showFilterNames();
    void paintBar(bool highlighted);
    QString raktarNev(int kod) const;

    TDM& m_dm;

    bool m_barHighlighted = false;
    bool m_filterOpen = false;
    bool m_printSaved = true;
};
