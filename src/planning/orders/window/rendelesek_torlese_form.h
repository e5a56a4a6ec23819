#pragma once

// The two windows that cancel many orders at once: "Vevői rendelés tábla
// törlése" (customer orders with open lines, or their storno documents to
// revive them) and "Szállítói rendelések törlése" (live supplier orders);
// the lists and the run are rendelesek_torlese.h's.

#include <memory>
#include <vector>

#include "data/windows/lumaro_form.h"
#include "planning/orders/rendelesek_torlese.h"

class QAction;
class QComboBox;
class QDateEdit;
class QTableView;
class TZReadOnlyQuery;

class TDM;
namespace platform::db {
class Connection;
}

namespace planning::orders {

class TRendelesTorlesForm : public LumaroForm {
    Q_OBJECT
public:
    ~TRendelesTorlesForm() override;

    QAction* Frissit = nullptr;
    QAction* Nyomtatas = nullptr; // present, does nothing
    QAction* stornozas = nullptr;
    QAction* Kilepes = nullptr;
    QComboBox* ComboBox_datum = nullptr;
    QDateEdit* DateEdit_tol = nullptr;
    QDateEdit* DateEdit_ig = nullptr;
    QTableView* DBGrid1 = nullptr;

    TorlesSzuro szuro() const;
    void FrissitExecute();
    void stornozasExecute();
    TZReadOnlyQuery& lista() { return *m_lista; }
    // Whether a changed date (or switch) waits for a refresh.
    bool frissitendo() const { return m_frissitendo; }
    // The last run (also when it was stopped at the first question).
    const SztornoFutas& utolsoFutas() const { return m_futas; }

protected:
    TRendelesTorlesForm(TDM& dm, platform::db::Connection& conn, QWidget* parent, const QString& nev, const QString& cim, const char* menuPont,
                        const std::vector<std::pair<QString, QString>>& oszlopok);
    virtual Lekerdezes listaSql(const TorlesSzuro& sz) const = 0;
    void FormShow() override;
    void FormClose() override;
    void closeEvent(QCloseEvent* e) override;
    void elavult();

    bool m_visszaSztorno = false;

private:
    TDM& m_dm;
    std::unique_ptr<TZReadOnlyQuery> m_lista;
    QString m_menuPont;
    bool m_frissitendo = false;
    bool m_fut = false;
    SztornoFutas m_futas;
};

class Tfoglalasok_torleseForm : public TRendelesTorlesForm {
    Q_OBJECT
public:
    Tfoglalasok_torleseForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    QAction* RendelesMegjelenites = nullptr;
    QAction* Visszasztornozas = nullptr; // the list's pop-up switch
    void RendelesMegjelenitesExecute();

protected:
    Lekerdezes listaSql(const TorlesSzuro& sz) const override { return foglalasTorlesSql(sz); }
    void FormShow() override;
};

class Trendelesek_torleseForm : public TRendelesTorlesForm {
    Q_OBJECT
public:
    Trendelesek_torleseForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

protected:
    Lekerdezes listaSql(const TorlesSzuro& sz) const override { return rendelesTorlesSql(sz); }
};

} // namespace planning::orders
