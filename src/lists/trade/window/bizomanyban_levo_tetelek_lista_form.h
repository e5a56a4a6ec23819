#pragma once

// "Bizományba adott tételek listája": the consignment warehouses, ticked by
// the chosen consignees or agent, a remark pattern, three list kinds and
// the preview. The statements and layouts are BizomanyLista's.

#include <functional>
#include <memory>

#include "data/windows/lumaro_form.h"
#include "analyses/window/ablak_reszek.h"
#include "lists/trade/bizomany_lista.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;

namespace lists {

class Tbizomanyban_levo_tetelek_listaForm : public LumaroForm {
    Q_OBJECT
public:
    Tbizomanyban_levo_tetelek_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~Tbizomanyban_levo_tetelek_listaForm() override;

    BizomanyLista& lista() { return *m_lista; }
    BizomanySzuro szuro() const;

    void FormShow() override;
    void NyomtatasExecute();
    void ListaFajtaValasztas(int kind);
    void MindetKijelolExecute() { jelol([](int) { return true; }); }
    void MindetTorliExecute() { jelol([](int) { return false; }); }
    // Ticks the warehouses of the chosen consignees / of the chosen agent.
    void partnerJeloles();
    void uzletkotoJeloles();

    int UzletkotoKod = -1;
    QList<BizomanyosRaktar> Raktarak;
    analyses::PartnerListaResz Partnerek;

    QListWidget* ListBox_partner_nev = nullptr;
    QLineEdit* Edit_Uzletkoto_kod = nullptr;
    QLineEdit* Edit_Megjegyzes = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QCheckBox* CheckBox_egyedi = nullptr;
    QButtonGroup* RadioGroup_fajta = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void jelol(const std::function<bool(int)>& jelolt);
    void partnerValaszt();
    void uzletkotoValaszt();

    platform::db::Connection& m_conn;
    std::unique_ptr<BizomanyLista> m_lista;
    bool m_footer[3] = {false, false, false};
};

} // namespace lists
