#pragma once

// "Nem számlázott szállítólevelek listája" and "Nem számlázott
// előlegszámlák listája": one window for both, by profile. Filters, four
// list kinds and the preview; the statements and layouts are
// NemSzamlazottLista's. The delivery-note window also renews old notes.

#include <functional>
#include <memory>

#include "analyses/uninvoiced/nem_szamlazott.h"
#include "analyses/window/ablak_reszek.h"
#include "data/windows/dm_form.h"

class TDM;

class QAction;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace platform::db {
class Connection;
}

namespace analyses {

class TNemszlaszall_listaForm : public DmForm {
    Q_OBJECT
public:
    TDM& dataModule() const { return m_dm; }
    explicit TNemszlaszall_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr,
                                     const NemSzamlazottProfil& profil = szallitoProfil());
    ~TNemszlaszall_listaForm() override;

    NemSzamlazottLista& lista() { return *m_lista; }
    NemSzamlazottSzuro szuro() const;

    void FormShow() override;
    void NyomtatasExecute();
    void ListaFajtaValasztas(int kind);
    // The renewal of the listed notes (wired by the renewal service).
    std::function<void(TNemszlaszall_listaForm&)> megujitas;
    void SzallitoMegujitoExecute();
    void frissitMegujito();

    int ProjektKod = 0;
    int UzletkotoKod = -1;
    QList<JeloltSor> Raktarak;
    PartnerListaResz Partnerek;

    QListWidget* ListBox_partner_nev = nullptr;
    QLineEdit* Edit_Megjegyzes = nullptr;
    QLineEdit* Edit_projekt_kod = nullptr;
    QLineEdit* Edit_Uzletkoto_kod = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QCheckBox* CheckBox_telj = nullptr;
    QSpinBox* RxSpinEdit_telj = nullptr;
    QCheckBox* CheckBox_egyedi = nullptr;
    QButtonGroup* RadioGroup_fajta = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* SzallitoMegujito = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void projektValaszt();
    void uzletkotoValaszt();
    QStringList nevsorok() const;

    platform::db::Connection* m_conn;
    std::unique_ptr<NemSzamlazottLista> m_lista;
    bool m_footer[4] = {false, false, false, false};
};

// The advance-invoice twin: the same window on kind 16, without renewal.
class Tnemszlaeloleg_listaForm : public TNemszlaszall_listaForm {
    Q_OBJECT
public:
    explicit Tnemszlaeloleg_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
};

} // namespace analyses
