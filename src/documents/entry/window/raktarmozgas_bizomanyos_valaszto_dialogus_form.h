#pragma once

// "Bizományba kihelyezett és még nem számlázott tételek listája": the open
// consignment lines of a partner's item in a consignment warehouse, one of
// which a new invoiced or delivered line is tied to. The list and the choice
// are the BizomanyosValaszto's; the window shows them.

#include <optional>

#include <QtWidgets/QDialog>

#include "documents/entry/session/bizomanyos_valaszto.h"
#include "documents/entry/window/widget_names.h"

class TDM;

namespace documents::entry {

class Traktarmozgas_bizomanyos_valaszto_dialogusForm : public QDialog {
    Q_OBJECT
    TDM& m_dm; // the user's look and layouts
public:
    // `conn`: the connection the items are listed on.
    Traktarmozgas_bizomanyos_valaszto_dialogusForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    BizomanyosValaszto& valaszto() { return m_valaszto; }

    // Shows the list of the partner's open lines of the item in the
    // warehouse modally; the chosen line, none when the user left without
    // a choice.
    std::optional<DocumentLines::BizomanyosSor> valaszt(int partnerKod, int raktarKod, int tetelKod);

    QTableView* DBGrid1 = nullptr;
    QAction* Kivalasztas = nullptr;
    QAction* Frissit = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void kivalaszt();

    BizomanyosValaszto m_valaszto;
    platform::ui::DatasetModel* m_model = nullptr;
};

} // namespace documents::entry
