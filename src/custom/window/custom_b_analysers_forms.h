/*
 * Declares four LumaroForm windows of the same build. Their widget and action pointers are public
 * and null until the constructor creates them; Qt parenting owns them, while the list, table and
 * report objects belong to the window through unique_ptr. FormShow prepares the filters and
 * NyomtatasExecute prints from them, in that order. The connection is held by reference, so it
 * must outlive the window.
 */
#pragma once

// The windows of the customer analysers: stock change by category, sales
// with source supplier, incoming orders with fulfilment, and stock by
// pallet place. Their rules are in custom/analysers.

#include <memory>
#include <vector>

#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableView;

namespace platform::db {
class Connection;
class MemTable;
} // namespace platform::db
namespace platform::report {
class Report;
}

namespace custom {

// Declared only, so the window destructors must be defined in the source file, where these types
// are complete.
class EladasElemzo;
class KeszletvaltozasLista;
class RaklaphelyLista;
struct RendelesSor;

// "Készletváltozás elemző".
class TEgyedi_KeszletvaltozasElemzoForm : public LumaroForm {
    Q_OBJECT
public:
    TEgyedi_KeszletvaltozasElemzoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEgyedi_KeszletvaltozasElemzoForm() override;

    // The list stays owned by the window, so the reference is good only as long as the window
    // lives.
    KeszletvaltozasLista& lista() { return *m_lista; }
    void FormShow() override;
    void FrissitExecute();
    void NyomtatasExecute();

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QAction* Frissit = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void oszlopokMutatasa();
    platform::db::Connection& m_conn;
    std::unique_ptr<KeszletvaltozasLista> m_lista;
    // Index 0 holds the name of warehouse 1. Filled by FormShow and read by oszlopokMutatasa; an
    // empty name hides the column before a rebuild.
    QStringList m_raktarNevek;
    bool m_lablec = false;
};

// "Értékesítés elemző".
class TEGYEDI_eladas_elemzo_ZQVForm : public LumaroForm {
    Q_OBJECT
public:
    TEGYEDI_eladas_elemzo_ZQVForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEGYEDI_eladas_elemzo_ZQVForm() override;

    EladasElemzo& elemzo() { return *m_elemzo; }
    void FormShow() override;
    void NyomtatasExecute();
    // The item the picker chose: one that is not stock-kept is refused.
    bool tetelBeallit(int kod);

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QLineEdit* Edit_tetel_kod = nullptr;
    QComboBox* Edit_afa_kod = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    // 0 means no item is chosen. Change it through tetelBeallit, which keeps the shown name in
    // step with the code.
    int TetelKod = 0;
    analyses::PartnerListaResz Partnerek; // the buyers

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    platform::db::Connection& m_conn;
    std::unique_ptr<EladasElemzo> m_elemzo;
    // The rows shown in CheckListBox_raktar_kod; they turn its ticks into codes and names when
    // printing.
    QList<analyses::JeloltSor> m_raktarak;
    bool m_lablec = false;
};

// "Beérkezett rendelések listája".
class TBeerkezett_rendelesek_listazasa_QJDForm : public LumaroForm {
    Q_OBJECT
public:
    TBeerkezett_rendelesek_listazasa_QJDForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TBeerkezett_rendelesek_listazasa_QJDForm() override;

    void FormShow() override;
    void NyomtatasExecute();
    // The position of the checked button in RadioGroup_Lista, which is also the RendelesLista
    // value.
    int listaFajta() const;
    void setListaFajta(int i);
    // The rows of the last list.
    const std::vector<RendelesSor>& sorok() const { return m_sorok; }
    platform::db::MemTable& ZQuery() { return *m_tabla; }
    platform::report::Report& report() { return *m_report; }

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    std::vector<QRadioButton*> RadioGroup_Lista;
    QCheckBox* CheckBox_teljesido = nullptr;
    QCheckBox* CheckBox_torolve = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

private:
    void tablaFeltolt();
    platform::db::Connection& m_conn;
    // Replaced by each print and kept afterwards; tablaFeltolt copies it into m_tabla.
    std::vector<RendelesSor> m_sorok;
    std::unique_ptr<platform::db::MemTable> m_tabla;
    // Its detail band reads m_tabla while printing. Being declared after the table, it is
    // destroyed before it.
    std::unique_ptr<platform::report::Report> m_report;
    bool m_lablec = false;
};

// "Készlet lista".
class TEGYEDI_61_tetelek_listazasaForm : public LumaroForm {
    Q_OBJECT
public:
    TEGYEDI_61_tetelek_listazasaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEGYEDI_61_tetelek_listazasaForm() override;

    RaklaphelyLista& lista() { return *m_lista; }
    void FormShow() override;
    void NyomtatasExecute();
    // 0 until FormShow has found the warehouse; NyomtatasExecute refuses to print with 0.
    int raktarKod() const { return m_raktarKod; }

    QDateEdit* DateTimePicker_datum = nullptr;
    std::vector<QRadioButton*> RadioGroup_Teljesseg;
    // The place in the vector is the RaklapSorrend value; the texts are set again in each
    // FormShow.
    std::vector<QRadioButton*> RadioGroup_sorrend;
    QLineEdit* MaskEdit_raklaphely = nullptr;
    QLineEdit* Edit_tetel_kod = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    // 0 means no item is chosen. The event filter changes it together with the text of
    // Edit_tetel_kod.
    int TetelKod = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    platform::db::Connection& m_conn;
    std::unique_ptr<RaklaphelyLista> m_lista;
    int m_raktarKod = 0;
    bool m_lablec = false;
};

} // namespace custom
