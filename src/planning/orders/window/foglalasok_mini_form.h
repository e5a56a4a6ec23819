#pragma once

// "Vevői rendelés tábla": the open lines of customer orders with the stock
// that could serve them, filtered to the lines the stock can serve or those
// it cannot, the item's stock in every warehouse beside the list, the
// confirmation print, and the document-entry window opened on an empty
// invoice, delivery note or picking document; the statements are
// foglalasok_mini.h's.

#include <memory>

#include "planning/orders/foglalasok_mini.h"
#include "planning/orders/window/foglalas_lista_form.h"

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableView;
class TZReadOnlyQuery;

namespace planning::orders {

class Tfoglalasok_miniForm : public TFoglalasListaForm {
    Q_OBJECT
public:
    explicit Tfoglalasok_miniForm(TDM& dm, QWidget* parent = nullptr);
    ~Tfoglalasok_miniForm() override;

    // Set by the caller before the window is shown.
    QString FelhasznaloId; // login name; empty: none

    MiniSzuro szuro() const;
    void FrissitExecute() override;
    void VisszaigazolasExecute();
    void NyomtatasExecute() override;
    // Opens the document-entry window on a new document of the kind.
    void UjBizonylat(int fajta);
    void RendezesKattintas(const QString& mezo);

    TZReadOnlyQuery& sorok() { return *m_sorok; }
    TZReadOnlyQuery& raktarak() { return *m_raktarak; }
    TZReadOnlyQuery& osszesen() { return *m_osszesen; }

    QTableView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr; // the item's warehouses
    QLabel* Label_osszesen = nullptr;
    QLineEdit* Edit_felhasznalo = nullptr;
    QButtonGroup* Lefedettseg_gombok = nullptr;
    QAction* Szamlazas = nullptr;
    QAction* Komissio_szamla = nullptr;
    QAction* Szallitozas = nullptr;
    QAction* Komissio_szallito = nullptr;
    QAction* Betoltes = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    QTableView* oszlopRacs() const override { return DBGrid1; }
    void mousePressEvent(QMouseEvent* e) override;

private:
    void szurokKiir() override;
    void oldalpanel();

    std::unique_ptr<TZReadOnlyQuery> m_sorok;
    std::unique_ptr<TZReadOnlyQuery> m_raktarak;
    std::unique_ptr<TZReadOnlyQuery> m_osszesen;
    QString m_rendezes = QStringLiteral("telj_datum");
    bool m_csokkeno = true;
    bool m_panelAll = false; // the refresh's return to its line leaves the panel
    QString m_felhasznaloNev;
};

} // namespace planning::orders
