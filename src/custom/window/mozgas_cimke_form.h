#pragma once

// "Raktármozgás címke nyomtatás": the stored stock-movement documents of a
// period with their lines, one label per line in a preview, the lines of a
// document into the label store, the document's display and the change of
// its movement type. MozgasCimke holds the lists and the labels.

#include <array>
#include <functional>
#include <memory>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "custom/labels/mozgas_cimke.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QDateEdit;
class QLineEdit;
class QMenu;
class QTableView;

namespace platform::ui {
class DatasetModel;
}

namespace custom {

class TEGYEDI_60_raktarmozgas_cimke_Form : public LumaroForm {
    Q_OBJECT
public:
    TEGYEDI_60_raktarmozgas_cimke_Form(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEGYEDI_60_raktarmozgas_cimke_Form() override;

    MozgasCimke& cimke() { return *m_cimke; }
    CimkeSzuro szuro() const;

    // The movement-type change of a document (the shell wires the dialog);
    // true when it changed the type.
    std::function<bool(int fejKod)> mozgasnemCsere;

    void FrissitesExecute();
    void ListazasExecute();
    void RaktarbizonylatNezetExecute();
    void mn_valtasExecute();
    void CimkeRogzitesExecute();
    void SzuroTorlesExecute();
    void rendez(const QString& mezo);

    int PartnerKod = 0;
    int MozgasnemKod = 0;
    int ForrasRaktarKod = 0;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QLineEdit* Edit_mozgasnem = nullptr;
    QLineEdit* Edit_forras_raktar = nullptr;
    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Listazas = nullptr;
    QAction* RaktarbizonylatNezet = nullptr;
    QAction* mn_valtas = nullptr;
    QAction* Frissites = nullptr;
    QAction* SzuroTorles = nullptr;
    QAction* CimkeRogzites = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void partnerValaszt();
    void mozgasnemValaszt();
    void raktarValaszt();
    void mozgasnemBeallitas();
    void valtozott();

    platform::db::Connection& m_conn;
    std::unique_ptr<MozgasCimke> m_cimke;
    platform::ui::DatasetModel* m_fejModel = nullptr;
    platform::ui::DatasetModel* m_sorModel = nullptr;
    analyses::FajtaSzuroResz m_fajtak;
    analyses::SajatRaktar m_sajat;
    QString m_rendezes = QStringLiteral("raktar_mozgas_bizonylat");
    bool m_novekvo = true;
};

} // namespace custom
