#pragma once

// What the stock-document and the work-sheet register windows share over
// their lists (RaktarFejLista): the partner, movement-type and warehouse
// filters with their pickers, F2 and Delete, the stock number, year and
// dates, the header and line grids with their menus, sort and search, the
// "Frissítés" mark, the refresh, the show, and Enter on a filter. Each
// window lays out its filters and adds its own actions.

#include <functional>
#include <initializer_list>
#include <vector>

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include "data/document_kinds.h"
#include "data/windows/lumaro_form.h"
#include "data/windows/register_window.h"
#include "platform/ui/grid_column.h"

class QAbstractButton;
class QAction;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace platform::ui {
class DatasetModel;
}

namespace documents::registers {

class RaktarFejLista;
struct RaktarSzuro;

class RaktarListaAblak : public LumaroForm {
    Q_OBJECT
public:
    QAction* action(const QString& name) const { return m_actions.value(name, nullptr); }
    platform::ui::DatasetModel* fejModel() const { return m_fejModel; }

    QLineEdit* Edit_partner_nev = nullptr;
    QLineEdit* Edit_Mozgasnem_kod = nullptr;
    QLineEdit* Edit_Forrasraktar_kod = nullptr;
    QLineEdit* Edit_Celraktar_kod = nullptr;
    QAbstractButton* SpeedButton_Partner = nullptr;
    QAbstractButton* SpeedButton_mozgasnem = nullptr;
    QAbstractButton* SpeedButton_forrasraktar = nullptr;
    QAbstractButton* SpeedButton_celraktar = nullptr;
    QSpinBox* RxSpinEdit_ev = nullptr;
    QLineEdit* Edit_bizonylatszam = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QTableView* DBGridMAIN = nullptr;
    QTableView* DBGridTetel = nullptr;

    // Dates, year and filters shown, the list opened under the hourglass,
    // the warehouse filters locked for a user bound to one, the firm's
    // titles of the item's name lines, the filters shown again.
    void FormShow() override;

protected:
    RaktarListaAblak(TDM& dm, QWidget* parent);

    // The window's list (a member of the window built after this base).
    virtual RaktarFejLista& raktarLista() = 0;
    // The actions the selected row allows.
    virtual void sorAllapot() = 0;
    // At show, before the list opens (the filters not marking it stale).
    virtual void mutatasElott() {}
    // The window's own filters into the filter and back.
    virtual void szuroOlvasasTobb(RaktarSzuro&) {}
    virtual void szuroMutatasTobb(const RaktarSzuro&) {}

    // The actions of `leirasok`; "Frissit", "Kilepes", "Segitseg" and
    // "RaktarbizonylatNezet" do their shared work.
    void akciokEpit(std::initializer_list<dmwindows::AkcioLeiras> leirasok);
    // `f` on the action's trigger, at the action boundary.
    void akcio(const char* name, std::function<void()> f);
    // The toolbar of the named actions and the bold title (object name
    // `cimNev` when given).
    void fejlecEpit(QVBoxLayout* root, std::initializer_list<const char*> eszkozok, const QString& cim,
                    const char* cimNev = nullptr);
    // The grids split one over the other; the list's row change keeps the
    // actions current.
    void racsokBe(QVBoxLayout* root);
    // The picks behind the four filter buttons, each showing the filters.
    void partnerValaszt();
    void mozgasnemValaszt();
    void forrasValaszt();
    void celValaszt();
    // The four filter buttons' clicks to their picks.
    void valasztokBekotese();
    // "Szűrési feltételek törlése" captioned `szoveg`.
    QToolButton* torlesGomb(const QString& szoveg);
    // The year of the stock number (not yet laid out).
    QSpinBox* evMezo();
    // The two dates side by side, shown as `formatum` when given; a change
    // marks the list stale.
    QHBoxLayout* datumSor(const QString& formatum = {});
    // Both grids: the header one with the shared columns then `fejTobb`,
    // sorted by a title click, the stock document shown on a double click;
    // the lines with `tetelOszlopok`; their menus of the named actions.
    void racsokEpit(const std::vector<platform::ui::GridColumn>& fejTobb,
                    const std::vector<platform::ui::GridColumn>& tetelOszlopok,
                    std::initializer_list<const char*> fejMenu, std::initializer_list<const char*> tetelMenu);

    // The line grid's value columns both windows show in this order: VAT
    // rate, net and gross, in forints, and the warehouses' new stock.
    static std::vector<platform::ui::GridColumn> tetelErtekOszlopok();

    // Whether a header row with a stock number is selected; a notice if not.
    bool vanKijelolt();
    // The selected document's print preview in `role`.
    void bizonylatNezet(kinds::PrintRole role);

    void szuroOlvasas();
    void szuroMutatas();
    void frissitesJel();
    void frissit();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Filters of the window's own where Enter refreshes the list.
    QList<QWidget*> m_tobbSzuro;
    // Delete on a warehouse filter clears it only while its picker is open.
    bool m_torlesCsakValaszthato = false;
    // Enter on a grid moves on to the next control.
    bool m_enterRacsonTovabb = true;
    bool m_mutatas = false;

    platform::ui::DatasetModel* m_fejModel = nullptr;
    platform::ui::DatasetModel* m_tetelModel = nullptr;
    QMap<QString, QAction*> m_actions;
    QMenu* m_fejMenu = nullptr;
    QMenu* m_tetelMenu = nullptr;
};

} // namespace documents::registers
