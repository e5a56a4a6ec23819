#pragma once

// The category price rules of one partner group or one template, as the
// group and template windows show them under their lists: the grid
// (categories 1 to 3, "Egységár", "Szorzó", categories 4 to 6), the
// navigator beside it and the rule menu (categories, copy, paste, delete
// all). Rules are added only through the navigator's insert (or a paste or
// a template), never by the grid's own append.

#include <vector>

#include <QtWidgets/QWidget>

#include "platform/widgets/dataset_model.h"

#include "partners/rules/partner_csoport_rules.h"

class LumaroForm;
class QAction;
class QMenu;
class QTableView;
class QToolButton;
class TDM;
class TZQuery;

namespace platform::db {
class Connection;
}

namespace partners {

// One grid column: field, title, width (0: the view's) and position.
platform::ui::GridColumn GridCol(const QString& field, const QString& title, int width, int position,
                                 const QString& displayFormat = {});

class RuleGrid : public QWidget {
    Q_OBJECT
public:
    RuleGrid(csoport::RuleTable table, TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);
    ~RuleGrid() override;

    // The two column-layout items of the rule menu, for the grid as a layout
    // grid of `form` (the window the grid stands in).
    void addColumnActions(LumaroForm* form);

    // Reopens the rules of group or template `ownerKod` (0: none).
    void setOwner(int ownerKod);
    int owner() const { return m_owner; }
    // Reopens the list and returns to the same rule (Frissit_egysegar).
    void refresh();
    void close();

    // The navigator's insert: refused without a message when the grid has
    // the focus or without the insert right; a new rule of the owner with
    // multiplier 1, the forint default price kind and six empty categories.
    void insertRule();
    // "Fajta karbantartás": the category picker on the rule's categories.
    void pickCategories();
    // "Kedvezmény definíciós sorok másolása" / "... beillesztése" / "... törlése".
    void copyRules();
    void pasteRules();
    void deleteAllRules();
    // Enables copy and paste by the rows and the copy buffer.
    void updateMenuStates();
    // Enables the navigator's insert and delete by the user's rights.
    void enableByRights();
    // The copy buffer (MasoltCsoportKod / MasoltSablonKod); 0 when empty.
    int Masolt = 0;

    TZQuery* query() const { return m_query; }
    platform::ui::DatasetModel* model() const { return m_model; }

    QTableView* RxDBGrid_egysegarak = nullptr;
    QToolButton* NavInsert = nullptr;
    QToolButton* NavDelete = nullptr;
    QToolButton* NavPost = nullptr;
    QToolButton* NavCancel = nullptr;
    QMenu* RuleMenu = nullptr;
    QAction* FajtaKarbantartas = nullptr;
    QAction* OszlopKarbantartas = nullptr;
    QAction* OszlopMentes = nullptr;
    QAction* SorokMasolasa = nullptr;
    QAction* SorokBeillesztese = nullptr;
    QAction* SorokTorlese = nullptr;
    // What a click on a category 1 to 3 cell opens: the rule menu under a
    // group, the one item "Fajta karbantartás ablak megnyitása" under a template.
    QMenu* CellMenu = nullptr;

signals:
    // A rule was posted or deleted.
    void rulesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireEvents();
    csoport::RuleTable m_table;
    TDM& m_dm;
    platform::db::Connection& m_conn;
    TZQuery* m_query = nullptr;
    platform::ui::DatasetModel* m_model = nullptr;
    int m_owner = 0;
};

} // namespace partners
