/*
 * Runs the partner group window: a master list, and under it a tabbed panel with the current
 * group's price rules, its item prices and its three texts. Signals of the master dataset lead to
 * followGroup, which takes the key from currentGroup and hands it to the rule grid and the item
 * tab; m_followed stops a second reopening for the same group. FormShow and FormClose put
 * m_followed back to -1 so that the next showing loads both lists afresh. Clicks, focus and
 * resizing set the panel's height through applyPanelHeight. Through pickRow the same window works
 * as a picker.
 */
#include "partners/partner_csoport_form.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_lookups.h"
#include "data/owner_switches.h"
#include "masters/memo_editor_form.h"
#include "partners/partner_csoport_rule_grid.h"
#include "partners/partner_csoport_sablon_form.h"
#include "partners/partner_csoport_tetel_tab.h"
#include "partners/rules/partner_csoport_rules.h"
#include "partners/rules/partner_data.h"
#include "partners/rules/partner_profiles.h"
#include "platform/db/connection.h"
#include "platform/db/result.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::guarded;

namespace partners {

master::MasterProfile TPartner_csoportForm::Profile() { return partners::partnerCsoportProfile(); }

// The hooks keep the form pointer and look at Edit_Nev when the query opens, so each reopening
// filters by the text then in the box. Without a form or a box the filter gets an empty name.
master::MasterHooks TPartner_csoportForm::Hooks(TPartner_csoportForm* form)
{
    master::MasterHooks h;
    h.beforeOpen = [form](master::MasterEditor&, platform::db::Query& q) {
        QVariantMap params;
        q.sql().setLine(2, csoport::GroupFilterLine(form && form->Edit_Nev ? form->Edit_Nev->text() : QString(), params));
        for (auto it = params.begin(); it != params.end(); ++it) q.setParam(it.key(), it.value());
    };
    h.pickExtras = [](master::MasterEditor& ed) {
        QVariantMap m;
        // The name comes from the current row, so the profile's query has to select this column.
        m.insert(QStringLiteral("KivalasztottNev"), ed.query().fieldByName(QStringLiteral("lang_0000040e")).asString());
        return m;
    };
    return h;
}

TPartner_csoportForm::TPartner_csoportForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), Hooks(this), parent, conn)
    , m_dm(dm)
{
    master::MasterEditor& ed = editor();
    Dataset& q = ed.query();
    platform::db::Connection& c = ed.connection();

    auto* bar = new QWidget(this);
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 2, 4, 2);
    bl->addWidget(new QLabel(QStringLiteral("Csoport név:"), bar));
    Edit_Nev = new QLineEdit(bar);
    Edit_Nev->setObjectName(QStringLiteral("Edit_Nev"));
    bl->addWidget(Edit_Nev, 1);
    auto* clear = new QToolButton(bar);
    clear->setObjectName(QStringLiteral("SzuresTorles"));
    clear->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    bl->addWidget(clear);
    if (auto* root = qobject_cast<QVBoxLayout*>(layout())) root->insertWidget(2, bar);
    // Typing only marks the refresh action; the list is read again on Return or by the clear
    // button. textEdited fires for the user's typing alone, so the name pickRow puts in and the
    // clear calls don't mark it.
    connect(Edit_Nev, &QLineEdit::textEdited, this, [this] { Frissit->setProperty("ImageIndex", 22); });
    connect(Edit_Nev, &QLineEdit::returnPressed, this, guarded([this] { editor().Frissit(); }));
    connect(clear, &QToolButton::clicked, this, guarded([this] {
                Edit_Nev->clear();
                editor().Frissit();
            }));

    FirstField = addNameRow(QStringLiteral("Csoport név:"), NyelvButton);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->setTabPosition(QTabWidget::South);
    auto* rulePage = new QWidget(Tabs);
    auto* rl = new QVBoxLayout(rulePage);
    Rules = new RuleGrid(csoport::RuleTable::Group, dm, c, rulePage);
    Rules->addColumnActions(this);
    rl->addWidget(Rules, 1);
    SablonButton = new QToolButton(rulePage);
    SablonButton->setObjectName(QStringLiteral("Sablnok"));
    SablonButton->setText(QStringLiteral("Sablonok"));
    SablonButton->setToolTip(QStringLiteral("A partner csoportok egyszerűbb kezelését segíti\r\nez a sablon kezelő "
                                            "ablak. A sablonok beállításai közül\r\nbármelyik egy gombnyomásra "
                                            "bemásolható."));
    connect(SablonButton, &QToolButton::clicked, this, guarded([this] { Sablnok(); }));
    rl->addWidget(SablonButton, 0, Qt::AlignLeft);
    Tabs->addTab(rulePage, QStringLiteral("Fajta csoport szerinti kedvezmény"));
    Items = new ItemPriceTab(dm, c, Tabs);
    Tabs->addTab(Items, QStringLiteral("Tételre vonatkozó egyedi ár"));

    auto* textPage = new QWidget(Tabs);
    auto* tl = new QFormLayout(textPage);
    // Builds one memo row and ties it to its field. The first parameter is a reference to the
    // member pointer, so the member is set before the binding uses it.
    const auto memo = [&](QPlainTextEdit*& m, const char* name, const QString& label, const QString& field,
                          const QString& hint, const QString& title) {
        m = new QPlainTextEdit(textPage);
        m->setObjectName(QLatin1String(name));
        platform::ui::bindMemo(m, &q, field);
        // Mouse events of a text edit arrive at its viewport, so the viewport carries the field
        // and the title that eventFilter reads on a double click.
        m->viewport()->setProperty("memoField", field);
        m->viewport()->setProperty("memoTitle", title);
        m->viewport()->installEventFilter(this);
        auto* l = new QLabel(label, textPage);
        l->setToolTip(hint);
        tl->addRow(l, m);
    };
    memo(Memo_megjegyzes, "Memo_megjegyzes", QStringLiteral("Megjegyzés:"), QStringLiteral("megjegyzes"), {},
         QStringLiteral("Partnercsoport megjegyzés"));
    memo(Memo_biz, "Memo_biz", QStringLiteral("Bizonylat\r\nzáradék:"), QStringLiteral("megjegyzes_biz"),
         QStringLiteral("Bizonylat kiállítás során a megjegyzés mező \r\nalapértelmezett értéke a kiválasztott partnernél."),
         QStringLiteral("Partnercsoport bizonylat megjegyzés"));
    memo(Memo_figyelmeztetes, "Memo_figyelmeztetes", QStringLiteral("Figyelmeztető\r\nüzenet:"),
         QStringLiteral("megjegyzes_figyelmeztetes"),
         QStringLiteral("Nyugta, számla, előlegszámla bizonylat kiállítás során \r\na partner kiválasztásakor "
                        "megjelenik ez az üzenet.\r\nAlkalmazható bizonylat kiállításkor mindenképpen\r\nfigyelem "
                        "előtt tartandó információk közlésére."),
         QStringLiteral("Partnercsoport figyelmeztető megjegyzés"));
    Tabs->addTab(textPage, QStringLiteral("Megjegzés"));
    if (auto* also = qobject_cast<QVBoxLayout*>(Panel_Also->layout())) also->insertWidget(1, Tabs, 1);

    // The lower lists follow the current group; a group being inserted
    // gets no rules before it is saved.
    connect(&q, &Dataset::currentChanged, this, guarded([this](int) { followGroup(); }));
    connect(&q, &Dataset::rowsReset, this, guarded([this] { followGroup(); }));
    connect(&q, &Dataset::stateChanged, this, guarded([this](DatasetState st) {
                // While a group is being inserted currentGroup gives 0, so there is no key a rule
                // could belong to. Back in Browse, after a save or a cancel, followGroup compares
                // the key again and loads the lists if it has changed.
                Rules->setEnabled(st != DatasetState::Insert);
                if (st == DatasetState::Browse) followGroup();
            }));

    // A click in one of the three grids sizes the lower panel for it.
    for (QTableView* g : {DBGridMAIN, Rules->RxDBGrid_egysegarak, Items->RxDBGrid_partner_csoport_tetel})
        g->viewport()->installEventFilter(this);
    // applyPanelHeight fixes the height, which also sets a minimum; unless that is released the
    // panel could not shrink when it closes. Opening it again restores the last height kept in
    // m_panelHeight.
    connect(Becsuk, &QAction::triggered, this, [this] { Panel_Also->setMinimumHeight(0); });
    connect(Kinyit, &QAction::triggered, this, [this] {
        if (m_panelHeight > 0) Panel_Also->setFixedHeight(m_panelHeight);
    });
}

// Accepts the grid as well as its viewport: focusWidget gives the grid, while the event filter
// sees the viewport that gets the mouse press.
QWidget* TPartner_csoportForm::gridOf(QObject* o) const
{
    for (QTableView* g : {DBGridMAIN, Rules->RxDBGrid_egysegarak, Items->RxDBGrid_partner_csoport_tetel})
        if (o == g || o == g->viewport()) return g;
    return nullptr;
}

int TPartner_csoportForm::panelHeightFor(const QWidget* grid) const
{
    if (grid == DBGridMAIN) return 259;
    if (grid != Rules->RxDBGrid_egysegarak && grid != Items->RxDBGrid_partner_csoport_tetel) return 0;
    const auto* bar = findChild<QToolBar*>(QStringLiteral("ActionToolBar1"));
    const int title = PanelFej && PanelFej->isVisible() ? PanelFej->height() : 0;
    // With a window 700 high, a tool bar of 40 and a title of 20 this gives 700 - 40 - 20 - 134 =
    // 506. In a window 150 high with the same bar and no title the sum is -24, so the result is 0
    // and applyPanelHeight leaves the panel as it is.
    return std::max(0, height() - (bar ? bar->height() : 0) - title - 134);
}

void TPartner_csoportForm::applyPanelHeight(const QWidget* grid)
{
    // Only while the panel is open (pick mode keeps it collapsed).
    if (!isEditPanelOpen()) return;
    const int h = panelHeightFor(grid);
    if (h <= 0) return;
    // Kept so that reopening the panel can set the same height again.
    m_panelHeight = h;
    Panel_Also->setFixedHeight(h);
}

void TPartner_csoportForm::resizeEvent(QResizeEvent* event)
{
    // The height for the rule and item grids is derived from the window's own height, so it has to
    // be worked out anew after a resize.
    master::MasterForm::resizeEvent(event);
    // The grid with the focus keeps its rule.
    if (QWidget* g = gridOf(focusWidget())) applyPanelHeight(g);
}

TPartner_csoportForm::~TPartner_csoportForm() = default;

int TPartner_csoportForm::currentGroup() const
{
    const Dataset& q = editor().query();
    // A row under insertion counts as no group, whatever its kod field holds, so nothing can be
    // attached to an unsaved key.
    if (!q.isActive() || q.isEmpty() || q.state() == DatasetState::Insert) return 0;
    return int(q.fieldByName(QStringLiteral("kod")).asInteger());
}

void TPartner_csoportForm::followGroup()
{
    const int kod = currentGroup();
    if (!editor().query().isActive()) return;
    // Several signals can report the same move, and this stops the lists from being reopened for
    // each. The test for an open rule query lets a closed list load again even when the key is
    // unchanged.
    if (kod == m_followed && Rules->query()->isActive()) return;
    m_followed = kod;
    // A key of 0 is passed on as well: the lists are reopened for no group, so the rows of the
    // group before don't stay visible.
    Rules->setOwner(kod);
    Items->setGroup(kod);
}

pick::PickResult TPartner_csoportForm::pickRow(const pick::PickRequest& request)
{
    const QString nev = request.presets.value(QStringLiteral("KezdoNevSzuro")).toString();
    // The name must be in the box before the base class opens the list, because the beforeOpen
    // hook reads it from there.
    if (!nev.isEmpty()) Edit_Nev->setText(nev);
    pick::PickRequest rest = request;
    // This preset is used up here, so the base class gets the request without it.
    rest.presets.remove(QStringLiteral("KezdoNevSzuro"));
    return master::MasterForm::pickRow(rest);
}

TPartner_csoport_sablonForm& TPartner_csoportForm::sablonForm()
{
    // Created at the first use and kept for later ones, on the same connection as this window.
    if (!m_sablonForm) m_sablonForm = new TPartner_csoport_sablonForm(m_dm, this, &editor().connection());
    return *m_sablonForm;
}

void TPartner_csoportForm::Sablnok()
{
    // The group's key is taken before the template window opens, and the same key is used for the
    // copy afterwards.
    const int csoport = currentGroup();
    if (csoport == 0) return;
    const pick::PickResult r = sablonPick ? sablonPick() : sablonForm().pickRow({});
    if (!r.picked()) return;
    if (platform::ui::askQuestion(QStringLiteral("A kiválasztott partnercsoport kedvezmény lerása felülírható a "
                                                 "kiválasztott sablonéval?"))
        != platform::ui::DialogButton::Yes)
        return;
    // The rule query has to leave a pending edit before its rows are replaced in the database
    // behind it; refresh then reads the new rows and tries to return to the row it stood on.
    Rules->query()->checkBrowseMode();
    csoport::ApplyTemplate(editor().connection(), csoport, r.KivalasztottKod.toInt());
    Rules->refresh();
}

bool TPartner_csoportForm::eventFilter(QObject* watched, QEvent* event)
{
    // The press is only observed, not consumed, so the grid still selects the clicked cell.
    if (event->type() == QEvent::MouseButtonPress)
        if (QWidget* g = gridOf(watched)) applyPanelHeight(g);
    if (event->type() == QEvent::MouseButtonDblClick && watched->property("memoField").isValid()) {
        // The watched object is the viewport, and its parent is the memo itself.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(static_cast<QWidget*>(watched)->parentWidget()))
            platform::ui::runAction([&] {
                editMemo(memo, watched->property("memoField").toString(), watched->property("memoTitle").toString());
            });
        // Consuming the double click keeps the memo from also selecting a word.
        return true;
    }
    return master::MasterForm::eventFilter(watched, event);
}

void TPartner_csoportForm::editMemo(QPlainTextEdit* memo, const QString& field, const QString& title)
{
    master::MasterEditor& ed = editor();
    Dataset& row = ed.query();
    // An empty list has no row to write to, unless a new group is just being entered.
    if (!row.isActive() || (row.isEmpty() && !ed.isEditing())) return;
    QStringList lines = memo->toPlainText().split(u'\n');
    if (!TMemo_editorForm::edit(lines, title, this)) return;
    // Edit mode is asked for only after the editor was accepted, so a cancelled editor leaves the
    // group untouched. If Modositas doesn't lead to editing, the new text is dropped at the next
    // check.
    if (!ed.isEditing()) ed.Modositas();
    if (!ed.isEditing()) return;
    // Splitting and joining by the same character keeps blank lines: "a", an empty line and "b"
    // come back as the same three lines.
    row.fieldByName(field).setValue(lines.join(u'\n'));
}

void TPartner_csoportForm::FormShow()
{
    master::MasterEditor& ed = editor();
    // In pick mode the box may already hold the name that pickRow put there, so it is not cleared.
    if (!ed.KivalasztoMod) Edit_Nev->clear();
    Items->Edit_tetel_kereso->clear();
    CloseLookup(m_dm, QStringLiteral("tetel_fajtak"));
    CloseLookup(m_dm, QStringLiteral("egysegarak"));
    // A copy of rules doesn't outlive a showing. The reload forced by the -1 below also updates
    // the paste menu item.
    Rules->Masolt = 0;
    m_followed = -1;
    // Every showing starts from the panel's own height.
    m_panelHeight = 0;
    Panel_Also->setMinimumHeight(0);
    Panel_Also->setMaximumHeight(QWIDGETSIZE_MAX);
    // One owner works mostly with item prices: the window opens on them.
    QString owner;
    // A failure while reading the number is dealt with inside runAction, so the window still goes
    // on to open.
    platform::ui::runAction([&] {
        owner = ownerTaxNumber(editor().connection());
    });
    Tabs->setCurrentIndex(owners::ownerSwitches(owner).partnerGroupOpensOnItemPrices ? Tabs->indexOf(Items) : 0);
    master::MasterForm::FormShow();
    // Covers a showing in which no dataset signal has loaded the lists. If one has, the key
    // matches m_followed and the call returns early.
    followGroup();
    Rules->enableByRights();
}

void TPartner_csoportForm::FormClose()
{
    // The lists are closed before the base class closes the window, and m_followed is reset with
    // them so that the next showing can't mistake them for loaded.
    Rules->close();
    Items->close();
    m_followed = -1;
    master::MasterForm::FormClose();
    // The next group look-up reads the table again.
    CloseLookup(m_dm, QStringLiteral("partner_csoport"));
}

} // namespace partners
