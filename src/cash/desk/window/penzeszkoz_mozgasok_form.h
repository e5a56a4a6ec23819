#pragma once

#include <memory>
#include <vector>

#include "cash/desk/penzeszkoz_mozgasok.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace platform::db {
class MemTable;
}
namespace platform::ui {
class DatasetModel;
}

namespace cash {

// "Pénzeszköz mozgások tételei": the movement lines of one cash desk or bank
// account; vouchers shown, reprinted and reversed, rows without voucher
// deleted, the list printed. The filters keep their values from one
// opening to the next.
class Tpenzeszkoz_mozgasokForm : public LumaroForm {
    Q_OBJECT
public:
    explicit Tpenzeszkoz_mozgasokForm(TDM& dm, QWidget* parent = nullptr);
    ~Tpenzeszkoz_mozgasokForm() override;

    MozgasSzuro szuro;
    std::vector<MozgasSor> sorok;
    QString penzeszkozNev;
    QString partnerNev;

    QDateEdit* Datum1 = nullptr;
    QDateEdit* Datum2 = nullptr;
    QCheckBox* CsakFobizonylat = nullptr;
    QLineEdit* PenzeszkozEdit = nullptr;
    QToolButton* PenzeszkozButton = nullptr;
    QLineEdit* PartnerEdit = nullptr;
    QToolButton* PartnerButton = nullptr;
    QLineEdit* BizonylatszamEdit = nullptr;
    QLineEdit* ElotagEdit = nullptr;
    QSpinBox* EvEdit = nullptr;
    QLineEdit* PenztarSzamEdit = nullptr;
    QRadioButton* BeRadio = nullptr;
    QRadioButton* KiRadio = nullptr;
    QLineEdit* MegjegyzesEdit = nullptr;
    QLineEdit* FokonyviszamEdit = nullptr;
    QRadioButton* MindRadio = nullptr;
    QRadioButton* NovekedesRadio = nullptr;
    QRadioButton* CsokkenesRadio = nullptr;
    // The list in its fixed order; a click on a column title makes that
    // column the one typing searches in (the title shows the mark, a second
    // click turns it), the amount excepted.
    QTableView* DBGrid1 = nullptr;
    platform::ui::DatasetModel* model() const { return m_model; }
    QString KeresoMezo;
    QAction* Frissit = nullptr;
    QAction* Bizonylat = nullptr;
    QAction* BizonylatSztorno = nullptr;
    QAction* KapcsolodoBizonylat = nullptr;
    QAction* CsoportosNyomtatas = nullptr;
    QAction* Torles = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;

    void FrissitExecute();
    void BizonylatExecute();
    void BizonylatSztornoExecute();
    void KapcsolodoBizonylatExecute();
    void TorlesExecute();
    void NyomtatasExecute();
    void SzuresTorles();
    // A title click: the column of the search.
    void CimKattintas(int section);
    const MozgasSor* aktualis() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fromScreen();
    void toScreen();
    void updateActions();
    void keresoJel();

    TDM& m_dm;
    std::unique_ptr<platform::db::MemTable> m_racs;
    platform::ui::DatasetModel* m_model = nullptr;
    bool m_keresoCsokkeno = false;
    PenzeszkozMozgasok m_rules;
    bool m_telephelyZarolt = false;
};

} // namespace cash
