/*
 * Declares a window whose public fields are its filter widgets and the codes picked for them. The
 * codes are the real selection and the edits show their names; keres() reads both into a request.
 * Nyomtatas_() runs that request on the list object the window owns. FormShow() has to run before
 * the first request, since it loads the warehouses, the level names and the price right.
 */
#pragma once

// "Raktármozgás összesítő": grouping, date kind and interval, warehouses,
// item, partners, movement type, valuation and the item filters; the
// statement and report are MozgasOsszesites's.

#include "analyses/window/ablak_reszek.h"
#include "lists/stock/mozgas_osszesites.h"
#include "lists/stock/window/raktar_lista_form.h"

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QListWidget;

namespace lists {

class Traktarmozgas_osszesites_listaForm : public RaktarListaForm {
    Q_OBJECT
public:
    explicit Traktarmozgas_osszesites_listaForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~Traktarmozgas_osszesites_listaForm() override;

    // The reference is valid only as long as the window lives.
    MozgasOsszesites& lista() { return *m_lista; }
    MozgasOsszesitesKeres keres() const;
    void Nyomtatas_();
    void TetelValasztas();
    void MozgasnemValasztas();

    // kept between openings
    int TetelKod = 0;
    int MozgasnemKod = 0;
    // Filled on each showing together with CheckListBox_raktar_kod.
    QList<JeloltSor> Raktarak;

    QButtonGroup* RadioGroup_Lista = nullptr;
    QButtonGroup* RadioGroup_datum = nullptr;
    QDateEdit* DateTimePicker_szabad1 = nullptr;
    QDateEdit* DateTimePicker_szabad2 = nullptr;
    QListWidget* CheckListBox_raktar_kod = nullptr;
    QLineEdit* Edit_tetel_kod = nullptr;
    QListWidget* ListBox_partner_nev = nullptr;
    QLineEdit* Edit_Mozgasnem_kod = nullptr;
    QButtonGroup* RadioGroup_ertekelesmod = nullptr;
    QButtonGroup* RadioGroup_teteltipus = nullptr;
    QButtonGroup* RadioGroup_engkot = nullptr;
    QButtonGroup* RadioGroup_akcios = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<MozgasOsszesites> m_lista;
    analyses::PartnerListaResz m_partnerek;
    // Category level names read on showing; they caption the grouping buttons and go into the
    // request.
    QStringList m_fajtaSzintNevek;
};

} // namespace lists
