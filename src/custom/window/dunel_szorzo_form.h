#pragma once

// "Fajtatörzs (dunel szorzó)": the six category levels side by side, each
// with its categories and their multiplier, an edit row for the multiplier
// and "Aktualizálás", which has the database apply the multipliers.
// DunelSzorzo holds the levels and their rules.

#include <array>
#include <memory>

#include "custom/categories/dunel_szorzo.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::ui {
class DatasetModel;
}

namespace custom {

class TEGYEDI_65_fajta_dunel_szorzoForm : public LumaroForm {
    Q_OBJECT
public:
    static constexpr int Szintek = DunelSzorzo::Szintek;

    TEGYEDI_65_fajta_dunel_szorzoForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~TEGYEDI_65_fajta_dunel_szorzoForm() override;

    DunelSzorzo& szorzo() { return *m_szorzo; }
    QTableView* DBGrid(int n) const { return m_szint[size_t(n - 1)].grid; }
    QLabel* PanelFej(int n) const { return m_szint[size_t(n - 1)].fej; }
    QLineEdit* EditSzorzo(int n) const { return m_szint[size_t(n - 1)].szorzo; }
    QAction* Rogzites(int n) const { return m_szint[size_t(n - 1)].rogzites; }
    QAction* Visszavonas(int n) const { return m_szint[size_t(n - 1)].visszavonas; }

    // The close question when a level has a pending change; true: close.
    bool KilepesEngedelyezett();
    void AktualizalasExecute();

    QAction* Frissit = nullptr;
    QAction* Aktualizalas = nullptr;
    QAction* Kivalasztas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    bool EscapeKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    struct Szint {
        QLabel* fej = nullptr;
        QTableView* grid = nullptr;
        platform::ui::DatasetModel* model = nullptr;
        QLineEdit* nev = nullptr;
        QLineEdit* szorzo = nullptr;
        QPushButton* gomb = nullptr;
        QAction* rogzites = nullptr;
        QAction* visszavonas = nullptr;
    };
    void buildLevel(int n, QWidget* host);
    void FreshActions();
    int levelOf(const QObject* o) const;

    TDM& m_dm;
    platform::db::Connection& m_conn;
    std::unique_ptr<DunelSzorzo> m_szorzo;
    std::array<Szint, Szintek> m_szint;
};

} // namespace custom
