#pragma once

// "Egyed mozgás listázó" (the sales of serial-tracked units) and, on the
// same filter panel, "Egyed mozgást követő" (every movement of one unit).
// The statements and layouts are EgyedMozgasLista's and EgyedKovetoLista's.

#include <memory>

#include "analyses/window/ablak_reszek.h"
#include "data/windows/lumaro_form.h"
#include "lists/trade/egyed_lista.h"

class QAction;
class QDateTimeEdit;
class QLineEdit;
class QListWidget;

namespace lists {

// The filter panel both windows share.
class EgyedListaForm : public LumaroForm {
    Q_OBJECT
public:
    ~EgyedListaForm() override;

    EgyedSzuro szuro() const;
    void FormShow() override;
    void NyomtatasExecute();
    void TetelValasztas();
    void EgyediValasztas();

    int TetelKod = 0;
    int EgyediKod = 0;
    QList<analyses::JeloltSor> Raktarak;
    analyses::PartnerListaResz Partnerek;

    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QLineEdit* Edit_tetel_kod = nullptr;
    QListWidget* ListBox_partner_nev = nullptr;
    QLineEdit* Edit_egyedi_kod = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    // `lista`: the window's list, read on `conn`.
    EgyedListaForm(TDM& dm, platform::db::Connection& conn, bool kovetes, std::unique_ptr<EgyedListaAlap> lista,
                   QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

    platform::db::Connection& m_conn;
    std::unique_ptr<EgyedListaAlap> m_lista;

private:
    bool m_kovetes;
    bool m_footer = false;
};

class TEgyed_mozgas_listazoForm : public EgyedListaForm {
    Q_OBJECT
public:
    TEgyed_mozgas_listazoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    EgyedMozgasLista& lista() { return static_cast<EgyedMozgasLista&>(*m_lista); }
};

class TEgyedi_listazoForm : public EgyedListaForm {
    Q_OBJECT
public:
    TEgyedi_listazoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    EgyedKovetoLista& lista() { return static_cast<EgyedKovetoLista&>(*m_lista); }
};

} // namespace lists
