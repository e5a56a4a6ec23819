#pragma once

// What the order list windows share: the data module they read through, the
// refresh with its refresh-needed icon, the code filters, the list print,
// the column actions, help and exit, the rebuild button of the reservation
// or order table, and the document preview of the current line.

#include <functional>
#include <memory>

#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include "data/windows/lumaro_form.h"

class QAction;
class QBoxLayout;
class QButtonGroup;
class QLineEdit;
class QTableView;
class QToolBar;
class QToolButton;
class QWidget;
class TDM;
class TZReadOnlyQuery;

namespace platform::db {
class Connection;
}

namespace planning::orders {

class TRendelesListaForm : public LumaroForm {
    Q_OBJECT
public:
    QAction* Frissit = nullptr;
    QAction* Nyomtatas = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QToolButton* SpeedButton4 = nullptr;

    // Set by the caller before the window is shown (0: every item).
    int TetelKod = 0;

    // Whether a changed filter waits for a refresh (the action's icon says so).
    bool frissitendo() const { return m_frissitendo; }
    // The refresh, the list print and the rebuild button's work.
    virtual void FrissitExecute() = 0;
    virtual void NyomtatasExecute() = 0;
    virtual void SpeedButton4Click() = 0;

protected:
    // `conn`: the connection the lists are read on.
    TRendelesListaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent);
    ~TRendelesListaForm() override;
    // The common actions, with the window's own between the print and the
    // column actions; the tool bar holds them with the rebuild button.
    QToolBar* alapAkciok(const QList<std::pair<QAction**, std::pair<const char*, QString>>>& sajat);
    // The grid the column editor works on.
    virtual QTableView* oszlopRacs() const = 0;
    // The two column actions on the pop-up menu of each of `racsok`.
    void oszlopMenu(const QList<QTableView*>& racsok);
    // Shows the filters' names in their edits.
    virtual void szurokKiir() = 0;
    void elavult();
    void frissitve();

    platform::db::Connection& kapcsolat() const;
    // A list query on the data module's connection.
    std::unique_ptr<TZReadOnlyQuery> lekerdezes(const QString& nev) const;
    // A filter edit over a code: F2 runs `valaszt` on it, Delete clears it,
    // Enter refreshes; a change shows the names and waits for a refresh.
    QLineEdit* kodSzuro(const QString& nev, int& kod, std::function<bool(int&)> valaszt);
    QLineEdit* tetelSzuro(const QString& nev, int& kod);
    QLineEdit* partnerSzuro(const QString& nev, int& kod);
    QLineEdit* uzletkotoSzuro(const QString& nev, int& kod);
    // Checkable buttons (object name, text) in a group, numbered from `elso`,
    // on `sor` of `parent`.
    QButtonGroup* kapcsolok(QWidget* parent, QBoxLayout* sor, const QList<std::pair<QString, QString>>& gombok, int elso = 0);
    // The values of `mezok` on the query's current line; none when it is closed or empty.
    static QVariantList kulcsErtekek(TZReadOnlyQuery& q, const QStringList& mezok);
    // The preview of the current line's document ("fej_kod").
    void bizonylatElonezet(TZReadOnlyQuery& q);
    // The reservations of the item (0: all) rebuilt under the hourglass, then a refresh.
    void foglalasFrissites(int tetelKod);

    TDM& m_dm;
    platform::db::Connection& m_conn;

private:
    bool m_frissitendo = false;
};

} // namespace planning::orders
