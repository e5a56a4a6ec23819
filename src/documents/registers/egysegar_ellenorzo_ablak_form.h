#pragma once

// Looking over the selling prices after a goods receipt: the receipt's
// lines with their purchase prices, and for the item of the current line its
// margins, last purchase prices and unit prices of every price kind, which
// may be changed and saved together. EgysegarEllenorzo holds the rules and
// runs without the window; Tegysegar_ellenorzo_ablakForm binds.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include "data/z_query.h"
#include "documents/entry/window/widget_names.h"

namespace documents::registers {

class EgysegarEllenorzo {
public:
    explicit EgysegarEllenorzo(TDM& dm);

    // The receipt's header key (raktar_mozgas_fej.kod), set by the opener.
    int BizKod = 0;

    TZQuery ZQuery;                // the receipt's lines (read-only)
    TZQuery TetelZQuery;           // the current line's item
    TZQuery Tetel_egysegarZQuery;  // its prices

    // Set when the item row's margin, minimum margin or last purchase price
    // changes; a new edit of the item row clears them.
    bool HaszonkulcsValtozott = false;
    bool MinimumHaszonkulcsValtozott = false;
    bool UtolsoBeszerzesiArValtozott = false;

    // Read at show: gross entry of prices (kiskermod), the last purchase
    // prices may be typed, the titles of the name lines.
    bool bruttoSzerkesztes = false;
    bool beszerzesiArModosithato = false;
    QString nevsor2Cim, nevsor3Cim, nevsor4Cim;
    QString bevetBizonylatSzam;
    QString arCim() const;

    void FormShow();
    void FormClose();
    // The list's current line changed: its item and prices are reloaded.
    void ListaGorgetes();
    // "Frissítés".
    void Frissit();
    // A click on the price grid's heading.
    void ArNezetValtas();
    // Whether something waits for "Rögzítés".
    bool fuggoben() const;
    // "Rögzítés": the pending price row, then the pending item row, in one
    // transaction; then the automatic prices the changes feed.
    void Rogzites();
    // The unit's name of the current list row.
    QString mennyisegiEgyseg();

    // The last purchase price fields (HUF, EUR, USD, CNY) and their dates.
    static const QStringList& beszerzesiArMezok();

private:
    void installItemRules();
    void installPriceRules();
    void requireRight();
    void tetelNyitas();

    TDM& m_dm;
    bool m_jog = false;
    bool m_rogzites = false;
    bool m_arKotes = false;
    QStringList m_naplo;
};

// The window "Egységár átnéző felület".
class Tegysegar_ellenorzo_ablakForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    explicit Tegysegar_ellenorzo_ablakForm(TDM& dm, QWidget* parent = nullptr);

    EgysegarEllenorzo& ellenorzo() { return m_e; }
    void setBizKod(int kod) { m_e.BizKod = kod; }
    QAction* action(const QString& name) const;

    QLabel* Label_bizonylatszam = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLineEdit* DBEdit_haszonkulcs = nullptr;
    QLineEdit* DBEdit_minimum_haszonkulcs = nullptr;
    QLineEdit* DBEdit_beszar[4] = {};
    QDateEdit* DBDate_beszar[4] = {};
    QLabel* Label_egysegarak = nullptr;
    QTableView* DBGrid_egysegar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void arNezet();
    void beszerzesiArAllapot();

    EgysegarEllenorzo m_e;
    platform::ui::DatasetModel* m_listaModel = nullptr;
    platform::ui::DatasetModel* m_arModel = nullptr;
    QAction* m_rogzites = nullptr;
    QAction* m_frissit = nullptr;
    QAction* m_kilepes = nullptr;
};

} // namespace documents::registers
