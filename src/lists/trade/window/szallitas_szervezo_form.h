#pragma once

// "Szállítás szervező": the documents that carry a shipping method, filtered
// by issue date, the code filters, the document number and the remark, in a
// grid sorted by a title click, each previewed as its main or stock-movement
// document, and printed as a list with subtotals per currency. The
// statement, the calculated fields and the report are SzallitasSzervezo's.

#include <functional>
#include <memory>

#include "data/windows/lumaro_form.h"
#include "lists/trade/szallitas_szervezo.h"

class TDM;

class QAction;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QTableView;
class QVBoxLayout;
class QPushButton;

namespace platform::ui {
class DatasetModel;
}

namespace lists {

class Tszallitas_szervezo_Form : public LumaroForm {
    Q_OBJECT
public:
    explicit Tszallitas_szervezo_Form(TDM& dm, QWidget* parent = nullptr);
    ~Tszallitas_szervezo_Form() override;

    SzallitasSzervezo& lista() { return *m_lista; }
    // The filters as the panel shows them, with the window's order.
    SzallitasSzuro szuro() const;
    // Whether a filter changed since the list was last opened.
    bool Elavult() const { return m_elavult; }

    // Reopens the list and stays on the row with the same key.
    void Frissites();
    // A title click on `mezo`: the same column flips the direction; a
    // computed column leaves the order.
    void Rendez(const QString& mezo);
    void SzuresTorlese();
    void FobizonylatExecute();
    void RaktarbizonylatExecute();
    void ListazasExecute();

    // Code filters (0: none).
    int SzallitasmodKod = 0, PartnerKod = 0, FizetesmodKod = 0, UzletkotoKod = 0, ForrasRaktarKod = 0, CelRaktarKod = 0;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* Edit_szallitasmod = nullptr;
    QLineEdit* Edit_forras_raktar = nullptr;
    QLineEdit* Edit_cel_raktar = nullptr;
    QLineEdit* Edit_partner = nullptr;
    QLineEdit* Edit_fizetesmod = nullptr;
    QLineEdit* Edit_uzletkoto = nullptr;
    QPushButton* SpeedButton_forras_raktar = nullptr;
    QPushButton* SpeedButton_cel_raktar = nullptr;
    QSpinBox* SpinEdit_ev = nullptr;
    QLineEdit* Edit_betujel = nullptr;
    QLineEdit* Edit_bizonylatszam = nullptr;
    QLineEdit* Edit_megjegyzes = nullptr;
    QPushButton* SpeedButton_torles = nullptr;
    QTableView* DBGridMAIN = nullptr;

    QAction* Fobizonylat = nullptr;
    QAction* Raktarbizonylat = nullptr;
    QAction* Listazas = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QAction* Frissit = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFilters(QVBoxLayout* root);
    void buildGrid();
    void setStale(bool on);
    void sorAllapot();
    void setRaktar(bool cel, int kod);
    void valaszt(const std::function<bool()>& pick);
    void partnerValaszt();

    TDM& m_dm;
    std::unique_ptr<SzallitasSzervezo> m_lista;
    platform::ui::DatasetModel* m_model = nullptr;
    QWidget* m_panel = nullptr;
    QString m_rendezoMezo = QStringLiteral("bizonylatszam");
    int m_irany = 1;
    bool m_elavult = false;
    bool m_epites = false;
    bool m_lablec = false;
    bool m_kizarolagos = false;
    int m_kizarolagosKod = 0;
};

} // namespace lists
