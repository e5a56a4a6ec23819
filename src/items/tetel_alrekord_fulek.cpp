/*
 * Fills four tab pages of the item window with the sub-records of the current item, each page
 * having a grid, edit fields and a small toolbar over its own TetelAlrekord. The constructor
 * creates and builds all four, but frissit loads just the page in front, when the item row changes
 * or another page is chosen. The current item code therefore comes from the item query, and a
 * hidden page catches up once it is shown. User actions go through guarded or runAction.
 */
#include "items/tetel_alrekord_fulek.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/master_editor.h"
#include "items/rules/tetel_torzs.h"
#include "platform/db/connection.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/dataset_model.h"
#include "platform/widgets/field_binder.h"

using platform::ui::guarded;

namespace items {

namespace {

// Indexed by the AlrekordFajta value, so the order must follow the enum. The names also end up in
// the object names of the grids, fields and buttons.
const char* const kNevek[] = {"tulajdonsag", "kapcsolt", "egyedi_kod", "termekdij"};

// Field names are plain Latin-1, but captions hold accented letters and must be read as UTF-8.
std::vector<platform::ui::GridColumn> columns(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<master::ColumnSpec> specs;
    for (const auto& [f, t] : list) specs.push_back({QString::fromLatin1(f), QString::fromUtf8(t), 0});
    return master::gridColumns(specs);
}

} // namespace

// The position in fulek is the AlrekordFajta value, so the pages must arrive in enum order. The
// tab widget becomes the parent and deletes this object with itself.
TetelAlrekordFulek::TetelAlrekordFulek(TetelTorzs& torzs, QTabWidget* pages, const std::array<QWidget*, 4>& fulek)
    : QObject(pages)
    , m_torzs(torzs)
    , m_pages(pages)
    , m_fulek(fulek)
{
    platform::db::Connection& conn = torzs.editor().connection();
    for (int i = 0; i < 4; ++i) {
        // Has to exist before build, which fetches it through alrekord and keeps references to it
        // in its signal handlers.
        m_alrekordok[size_t(i)] = std::make_unique<TetelAlrekord>(AlrekordFajta(i), torzs.dataModule(), conn);
        build(AlrekordFajta(i), fulek[size_t(i)]);
    }
    // Moving to another item reloads the visible page only.
    connect(&torzs.TetelZQuery(), &platform::db::Dataset::currentChanged, this, [this](int) {
        platform::ui::runAction([this] { frissit(); });
    });
    connect(pages, &QTabWidget::currentChanged, this, [this](int) {
        // Both partner kinds at every show of the partner codes.
        if (m_pages->currentWidget() == m_fulek[size_t(AlrekordFajta::EgyediKod)]) {
            // setChecked does not emit clicked, so the buttons' handler stays silent and the
            // filter has to be set explicitly below.
            Vevok->setChecked(true);
            Szallitok->setChecked(true);
            platform::ui::runAction([this] { alrekord(AlrekordFajta::EgyediKod).setPartnerSzuro(true, true); });
        }
        // Runs after the partner filter is reset, so a query opened here already follows both
        // kinds.
        platform::ui::runAction([this] { frissit(); });
    });
}

TetelAlrekordFulek::~TetelAlrekordFulek() = default;

void TetelAlrekordFulek::frissit()
{
    const TZQuery& q = m_torzs.TetelZQuery();
    // A closed or empty item query, or a new row still being inserted, has no usable code; kod is
    // then 0.
    const bool van = q.isActive() && !q.isEmpty() && q.state() != platform::db::DatasetState::Insert;
    const int kod = van ? int(q.fieldByName(QStringLiteral("kod")).asInteger()) : 0;
    for (size_t i = 0; i < 4; ++i) {
        // Hidden pages are skipped, and the tab change handler calls this again when one of them
        // comes to the front.
        if (m_pages->currentWidget() != m_fulek[i]) continue;
        TetelAlrekord& a = *m_alrekordok[i];
        // Returning to a page whose item is unchanged and whose query is open does nothing, so its
        // rows are not read again.
        if (a.tetelKod() != kod || !a.query().isActive()) {
            a.setTetelKod(kod);
            // Opens the query only if setTetelKod has left it closed, which avoids a second
            // opening.
            if (!a.query().isActive()) a.Nyitas();
        }
    }
}

void TetelAlrekordFulek::build(AlrekordFajta f, QWidget* page)
{
    TetelAlrekord& a = alrekord(f);
    TZQuery* q = &a.query();
    const QString nev = QString::fromLatin1(kNevek[int(f)]);
    // A layout already on the page is reused and must be a QVBoxLayout, since qobject_cast gives
    // null for any other kind.
    auto* lay = page->layout() ? qobject_cast<QVBoxLayout*>(page->layout()) : new QVBoxLayout(page);

    if (f == AlrekordFajta::EgyediKod) {
        auto* gombok = new QHBoxLayout;
        auto toggle = [&](QPushButton*& b, const char* name, const QString& caption) {
            b = new QPushButton(caption, page);
            b->setObjectName(QString::fromLatin1(name));
            b->setCheckable(true);
            b->setChecked(true);
            // Keeps Enter in a dialog from pressing the button and so changing the filter.
            b->setAutoDefault(false);
            gombok->addWidget(b);
        };
        toggle(Vevok, "SpeedButton_vevok", QStringLiteral("Vevők"));
        toggle(Szallitok, "SpeedButton_szallitok", QStringLiteral("Szállítók"));
        gombok->addStretch(1);
        lay->addLayout(gombok);
        auto clicked = [this] {
            // At least one stays down: releasing the last presses "Vevők".
            if (!Vevok->isChecked() && !Szallitok->isChecked()) Vevok->setChecked(true);
            // Read after the correction above: if only "Szállítók" was down and is released, the
            // filter becomes customers true, suppliers false.
            alrekord(AlrekordFajta::EgyediKod).setPartnerSzuro(Vevok->isChecked(), Szallitok->isChecked());
        };
        connect(Vevok, &QPushButton::clicked, this, guarded(clicked));
        connect(Szallitok, &QPushButton::clicked, this, guarded(clicked));
    }

    auto* grid = new QTableView(page);
    grid->setObjectName(QStringLiteral("Grid_") + nev);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are not edited in place; a double click calls NevDuplaKlikk instead, and values are
    // changed in the fields below the grid.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    auto* model = new platform::ui::DatasetModel(q, grid);
    switch (f) {
    case AlrekordFajta::Tulajdonsag:
        model->setColumns(columns({{"tulajdonsag_nev", "Tulajdonság"}, {"tulajdonsag", "Érték"}}));
        break;
    case AlrekordFajta::Kapcsolt:
        model->setColumns(columns({{"tetel_nev", "Tétel"}, {"mennyiseg_szorzo", "Mennyiség szorzó"}}));
        break;
    case AlrekordFajta::EgyediKod:
        model->setColumns(columns({{"partner_nev", "Partner"}, {"megjegyzes", "Állandó megjegyzés (kód)"}}));
        break;
    case AlrekordFajta::Termekdij:
        model->setColumns(columns({{"termek_kod_kategoria", "Kategória"},
                                   {"termekdij_kod", "Termékdíj kód"},
                                   {"dijtetel_egysege", "Egység"},
                                   {"termekdij_dijtetele", "Díjtétel"}}));
        break;
    }
    // Must come before followCurrent, because setModel gives the view a new selection model and an
    // earlier one would no longer be in use.
    grid->setModel(model);
    model->followCurrent(grid->selectionModel());
    // The handler keeps a reference to the sub-record, which stays valid because m_alrekordok owns
    // it on the heap for as long as this object lives.
    connect(grid, &QTableView::doubleClicked, this, guarded([&a](const QModelIndex&) { a.NevDuplaKlikk(); }));
    lay->addWidget(grid, 1);
    m_gridek[size_t(f)] = grid;

    auto* form = new QFormLayout;
    auto line = [&](const char* field, const QString& label) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QStringLiteral("DBEdit_") + nev + u'_' + QString::fromLatin1(field));
        platform::ui::bindLineEdit(e, q, QString::fromLatin1(field));
        form->addRow(label, e);
    };
    auto combo = [&](const char* field, const QString& label, const QStringList& items, const QVariantList& values) {
        auto* c = new QComboBox(page);
        c->setObjectName(QStringLiteral("DBComboBox_") + nev + u'_' + QString::fromLatin1(field));
        platform::ui::bindValueCombo(c, q, QString::fromLatin1(field), items, values);
        form->addRow(label, c);
    };
    switch (f) {
    case AlrekordFajta::Tulajdonsag:
        line("tulajdonsag", QStringLiteral("Érték:"));
        break;
    case AlrekordFajta::Kapcsolt:
        // Captions and values pair by position: "Helyettesítő tétel" stores 0 and "Együtt
        // értékesítendő tétel" stores 1.
        combo("kapcsolat_fajtaja", QStringLiteral("Kapcsolat:"),
              {QStringLiteral("Helyettesítő tétel"), QStringLiteral("Együtt értékesítendő tétel")}, {0, 1});
        line("mennyiseg_szorzo", QStringLiteral("Mennyiség szorzó:"));
        break;
    case AlrekordFajta::EgyediKod:
        line("megjegyzes", QStringLiteral("Állandó megjegyzés (kód):"));
        break;
    case AlrekordFajta::Termekdij:
        combo("termek_kod_kategoria", QStringLiteral("Kód kategória:"), {QStringLiteral("Kt"), QStringLiteral("Csk")}, {});
        line("termekdij_kod", QStringLiteral("Termékdíj kód:"));
        combo("dijtetel_egysege", QStringLiteral("Díjtétel egysége:"), {QStringLiteral("kg"), QStringLiteral("db")}, {});
        line("termekdij_dijtetele", QStringLiteral("Díjtétel (Ft):"));
        break;
    }
    lay->addLayout(form);

    auto* nav = new QToolBar(page);
    nav->setObjectName(QStringLiteral("Nav_") + nev);
    struct Gomb {
        const char* name;
        const char* caption;
        void (TetelAlrekord::*run)();
    };
    // Each entry names the TetelAlrekord method its button runs, so a further button needs only a
    // further entry here.
    const Gomb gombok[] = {{"NavInsert_", "+", &TetelAlrekord::UjSor},
                           {"NavDelete_", "-", &TetelAlrekord::Torles},
                           {"NavPost_", "✓", &TetelAlrekord::Rogzites},
                           {"NavCancel_", "✗", &TetelAlrekord::Visszavonas}};
    for (const Gomb& g : gombok) {
        QAction* act = nav->addAction(QString::fromUtf8(g.caption));
        act->setObjectName(QString::fromLatin1(g.name) + nev);
        // Copied into the handler by value, since the gombok table is gone once build returns.
        const auto run = g.run;
        connect(act, &QAction::triggered, this, guarded([&a, run] { (a.*run)(); }));
    }
    lay->addWidget(nav);
}

} // namespace items
