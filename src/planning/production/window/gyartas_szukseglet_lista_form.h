#pragma once

// "Gyártás szükséglet lista": what producing a quantity of a product needs,
// or where a component goes, against one warehouse's free stock.

#include "data/windows/dm_form.h"
#include "planning/production/gyartas_szukseglet_lista.h"

class TDM;
namespace platform::db {
class Connection;
}

class QAction;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace planning::production {

class TGyartas_szukseglet_listaForm : public DmForm {
    Q_OBJECT
public:
    TGyartas_szukseglet_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    QLineEdit* Edit_kesztermek_kod = nullptr;
    QToolButton* SpeedButton_kesztermek_kod = nullptr;
    QDoubleSpinBox* RxSpinEdit_gyart = nullptr;
    QLineEdit* Edit_beepulo_kod = nullptr;
    QToolButton* SpeedButton_beepulo_kod = nullptr;
    QComboBox* Edit_raktar_kod = nullptr;
    QButtonGroup* RadioGroup_sorrend = nullptr;
    QTableWidget* Lista = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* Kilepes = nullptr;

    SzuksegletListaSzuro szuro() const;
    const QList<SzuksegletListaSor>& sorok() const { return m_sorok; }

    void setTermek(int kod);
    void setBeepulo(int kod);
    void NyomtatasExecute();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The printed list: through the list-report engine, layout 99.
    void jelentes(const SzuksegletListaSzuro& s);
    void termekValasztas();
    void beepuloValasztas();
    void allapot();
    int m_termek = 0;
    int m_beepulo = 0;
    QList<SzuksegletListaSor> m_sorok;
    QStringList m_nevsorok; // the captions of the item's extra name lines
    platform::db::Connection& m_conn; // the connection its creator gave it
};

} // namespace planning::production
