/*
 * Shows one kind of partner sub-row as a read-only grid with an editing panel below it, both built
 * from the same column table. The query feeds grid and panel: choosing a grid row moves the query,
 * whose signals refill the panel through showCurrent. Edits live in the panel controls until
 * saveRow gathers them with panelRow and hands them to PartnerSubRows, then reopens the query. Two
 * flags carry the state: m_editing marks a pending row, and m_showing silences the change handlers
 * while code fills the controls. reopen must run with a partner code before there are rows to
 * show.
 */
#include "partners/partner_sublist.h"

#include <QtCore/QEvent>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_connection.h"
#include "data/info_lookups.h"
#include "data/sql_helpers.h"
#include "masters/memo_editor_form.h"
#include "partners/rules/partner_data.h"
#include "platform/db/query.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/dataset_model.h"

using platform::ui::runAction;

namespace partners {

namespace {

// One column as both grid and panel use it; type picks the panel control, and an entry given with
// just name and label becomes a plain line edit.
struct SubListColumn {
    const char* name;
    const char* label;
    enum { Text, Check, Memo, Tipus } type = Text;
};

// The order here is the order of the grid columns and of the form rows. The names must match the
// query's fields, because showCurrent looks them up by name and leaves a control empty when none
// is found.
std::vector<SubListColumn> listColumnsOf(SubRowKind kind)
{
    switch (kind) {
    case SubRowKind::Cim:
        return {{"cim_tipus", "Típus:", SubListColumn::Tipus}, {"nev", "Név:"}, {"iszam", "Irányítószám:"},
                {"telepules", "Település:"}, {"cim", "Cím:"}, {"orszag", "Ország:"},
                {"alapertelmezett", "Alapértelmezett", SubListColumn::Check}};
    case SubRowKind::Kapcsolat:
        return {{"nev", "Név:"}, {"beosztas", "Beosztás:"}, {"email", "Email:"}, {"telefon", "Telefon:"},
                {"leiras", "Leírás:", SubListColumn::Memo}, {"alapertelmezett", "Alapértelmezett", SubListColumn::Check},
                {"szamla_cimzett", "Számla címzett", SubListColumn::Check}};
    // Bank leaves the switch for the return below, so the function returns a list on every path.
    case SubRowKind::Bank: break;
    }
    return {{"alapertelmezetett", "Alapértelmezett", SubListColumn::Check}, {"bank_neve", "Bank neve:"},
            {"bankszamla", "Bankszámla sz.:"}, {"swift", "SWIFT kód:"}, {"iban", "IBAN:"}};
}

} // namespace

PartnerSubList::PartnerSubList(SubRowKind kind, TDM& dm, PartnerSubRows& rows, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_dm(dm)
    , m_rows(rows)
    , m_query(std::make_unique<platform::db::ReadOnlyQuery>(&mainConnectionOf(dm)))
{
    // Only the SQL is set here; the query stays closed until reopen supplies the partner code.
    m_query->sql().setLines(subRowListSql(kind));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DBCtrlGrid"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new platform::ui::DatasetModel(m_query.get(), grid);
    std::vector<platform::ui::GridColumn> gridColumns;
    for (const SubListColumn& c : listColumnsOf(kind)) {
        // Memo text is left to the panel, so a contact's description has no grid column.
        if (c.type == SubListColumn::Memo) continue;
        platform::ui::GridColumn g;
        g.fieldName = QString::fromLatin1(c.name);
        // The labels are written for the form, so "Név:" becomes the grid title "Név".
        g.title = QString::fromUtf8(c.label).remove(u':');
        gridColumns.push_back(g);
    }
    model->setColumns(std::move(gridColumns));
    grid->setModel(model);
    top->addWidget(grid, 1);

    auto* buttons = new QVBoxLayout;
    // The handler type is left open because cancelRow returns nothing while the other three return
    // bool; the click drops the result either way. Each click runs inside runAction.
    auto button = [&](QToolButton*& b, const char* name, const char* text, auto fn) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(text));
        connect(b, &QToolButton::clicked, this, [this, fn] { runAction([&] { (this->*fn)(); }); });
        buttons->addWidget(b);
    };
    button(Button_uj, "Button_uj", "+", &PartnerSubList::newRow);
    button(Button_torles, "Button_torles", "-", &PartnerSubList::deleteRow);
    button(Button_rogzites, "Button_rogzites", "✓", &PartnerSubList::saveRow);
    button(Button_megse, "Button_megse", "X", &PartnerSubList::cancelRow);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top, 1);

    auto* form = new QFormLayout;
    for (const SubListColumn& c : listColumnsOf(kind)) {
        const QString name = QString::fromLatin1(c.name);
        QWidget* w = nullptr;
        if (c.type == SubListColumn::Check) {
            auto* box = new QCheckBox(QString::fromUtf8(c.label), this);
            connect(box, &QCheckBox::toggled, this, [this] {
                if (!m_showing) m_editing = true;
            });
            w = box;
            form->addRow(QString(), w);
        } else {
            if (c.type == SubListColumn::Tipus) {
                auto* combo = new QComboBox(this);
                // The items go in before the signal is connected, since adding the first one
                // changes the current index and would mark the panel as edited.
                for (const CodeText& t : CimTipus()) combo->addItem(QString::fromUtf8(t.text), t.code);
                connect(combo, &QComboBox::currentIndexChanged, this, [this] {
                    if (!m_showing) m_editing = true;
                });
                w = combo;
            } else if (c.type == SubListColumn::Memo) {
                auto* memo = new QPlainTextEdit(this);
                memo->setMaximumHeight(48);
                // Mouse events of a text edit arrive at its viewport, so the filter for the
                // double-click has to sit there and not on the memo itself.
                memo->viewport()->installEventFilter(this);
                connect(memo, &QPlainTextEdit::textChanged, this, [this] {
                    if (!m_showing) m_editing = true;
                });
                w = memo;
            } else {
                auto* e = new QLineEdit(this);
                // textEdited fires for user input and not for setText, so this handler needs no
                // m_showing test, unlike the other controls. The column name is captured by value
                // because it ends with the loop pass.
                connect(e, &QLineEdit::textEdited, this, [this, name] {
                    m_editing = true;
                    addressTyped(name);
                });
                w = e;
            }
            form->addRow(QString::fromUtf8(c.label), w);
        }
        w->setObjectName(QStringLiteral("DBEdit_") + name);
        // The column name is the key by which filling, reading and the look-ups by name find the
        // control again.
        m_controls.insert(name, w);
    }
    layout->addLayout(form);

    connect(m_query.get(), &platform::db::Dataset::currentChanged, this, [this] { showCurrent(); });
    connect(m_query.get(), &platform::db::Dataset::rowsReset, this, [this] { showCurrent(); });
    // setModel gives the view a new selection model, so this connection must come after it. Grid
    // rows count from 0 and records from 1: grid row 2 is record 3. The guards skip a cleared
    // selection and a closed or shorter query.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && m_query->isActive() && i.row() < m_query->recordCount()) m_query->setRecNo(i.row() + 1);
    });
}

// Defined here because the header only forward-declares ReadOnlyQuery, and unique_ptr needs the
// complete type to delete it.
PartnerSubList::~PartnerSubList() = default;

// Null when the kind has no such column or its control is of another class, so callers can probe
// for a column.
QLineEdit* PartnerSubList::edit(const QString& column) const { return qobject_cast<QLineEdit*>(control(column)); }
QCheckBox* PartnerSubList::check(const QString& column) const { return qobject_cast<QCheckBox*>(control(column)); }

void PartnerSubList::reopen(int partnerKod)
{
    // Kept for later use: newRow checks it, panelRow writes it into the row, and saving or
    // deleting reopens with it.
    m_partnerKod = partnerKod;
    m_editing = false;
    m_query->close();
    m_query->setParam(QStringLiteral("Partner_kod"), partnerKod);
    m_query->open();
    // Called directly so that the panel is refilled, or emptied when the partner has no rows,
    // whatever signals the query sends on opening.
    showCurrent();
}

void PartnerSubList::showCurrent()
{
    // Setting the controls below fires their change signals; without this flag, merely showing a
    // row would count as editing it.
    m_showing = true;
    const bool row = m_query->isActive() && !m_query->isEmpty();
    // 0 stands for "no stored row", which deleteRow relies on.
    m_kod = row ? int(m_query->fieldByName(QStringLiteral("kod")).asInteger()) : 0;
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        const platform::db::Field* f = row ? m_query->findField(it.key()) : nullptr;
        // A null or missing field gives an empty QVariant: blank text, an unchecked box, and for
        // the combo a search for code 0, which selects nothing if no item has that code.
        const QVariant v = f && !f->isNull() ? f->value() : QVariant();
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) e->setText(v.toString());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(it.value())) m->setPlainText(v.toString());
        else if (auto* b = qobject_cast<QCheckBox*>(it.value())) b->setChecked(v.toInt() == 1);
        else if (auto* c = qobject_cast<QComboBox*>(it.value())) c->setCurrentIndex(c->findData(v.toInt()));
    }
    m_showing = false;
    m_editing = false;
}

// Collects the panel into a row keyed by column name. A kod of 0 marks a row not yet stored;
// checks become 1 or 0 and the combo gives its item's code, not its position.
SubRow PartnerSubList::panelRow() const
{
    SubRow r;
    r.kod = m_kod;
    r.partnerKod = m_partnerKod;
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        QVariant v;
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) v = e->text();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(it.value())) v = m->toPlainText();
        else if (auto* b = qobject_cast<QCheckBox*>(it.value())) v = b->isChecked() ? 1 : 0;
        else if (auto* c = qobject_cast<QComboBox*>(it.value())) v = c->currentData().toInt();
        r.values.insert(it.key(), v);
    }
    return r;
}

bool PartnerSubList::newRow()
{
    // A partner still being inserted has no code for the row to point to.
    if (m_partnerKod <= 0 || (partnerInserting && partnerInserting())) {
        SubRow none;
        m_rows.save(m_kind, none); // tells the user why and refuses
        return false;
    }
    if (!m_rows.hasRight("i")) {
        platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        return false;
    }
    // The clearing and the defaults are set silently; m_editing is then switched on by hand, so
    // even an untouched new row can be saved or cancelled.
    m_showing = true;
    m_kod = 0;
    for (QWidget* w : std::as_const(m_controls)) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->clear();
        else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(false);
    }
    // The defaults of a new row: the partner's name (and, for an address,
    // its country and the postal address type).
    TPartnerInfo p;
    lookupsOf(m_dm).GetPartnerInfo(m_partnerKod, 0, 0, p);
    // Each default applies where the kind has the column: an address takes name and country, a
    // contact the name only, and a bank account neither.
    if (QLineEdit* nev = edit(QStringLiteral("nev"))) nev->setText(p.nev);
    if (QLineEdit* orszag = edit(QStringLiteral("orszag"))) orszag->setText(p.Orszag);
    if (auto* tipus = qobject_cast<QComboBox*>(control(QStringLiteral("cim_tipus")))) tipus->setCurrentIndex(tipus->findData(1));
    m_showing = false;
    m_editing = true;
    return true;
}

bool PartnerSubList::saveRow()
{
    if (!m_editing) return false;
    if (partnerInserting && partnerInserting()) {
        SubRow none;
        m_rows.save(m_kind, none);
        return false;
    }
    // The panel must be read before reopen, which overwrites the controls with stored values.
    const SubRow row = panelRow();
    SubRow saved = row;
    // The returned code is needed for a new row, whose own kod is still 0, both to find it again
    // and to pass it to afterSave.
    saved.kod = m_rows.save(m_kind, row);
    // Cleared after save has returned, so if save throws, the typed values stay pending in the
    // panel.
    m_editing = false;
    reopen(m_partnerKod);
    m_query->locate(QStringLiteral("kod"), saved.kod);
    if (afterSave) afterSave(saved);
    return true;
}

bool PartnerSubList::deleteRow()
{
    // With a pending row, or with none stored, delete means giving up the panel's content; nothing
    // is removed from the database.
    if (m_kod == 0 || m_editing) {
        cancelRow();
        return false;
    }
    if (!m_rows.hasRight("e")) {
        platform::ui::showMessage(QStringLiteral("Nincs jogosultsága ehhez a művelethez!"));
        return false;
    }
    if (platform::ui::askQuestion(QStringLiteral("Törölhető a kijelölt tétel?")) != platform::ui::DialogButton::Yes)
        return false;
    m_rows.remove(m_kind, m_kod);
    reopen(m_partnerKod);
    return true;
}

void PartnerSubList::cancelRow()
{
    // Refilling from the query's current row drops the typed values, and a new row gives way to
    // the one that was current before it.
    m_editing = false;
    showCurrent();
}

void PartnerSubList::addressTyped(const QString& column)
{
    if (m_kind != SubRowKind::Cim) return;
    // A typed postal code replaces the settlement and the other way round;
    // textEdited answers typing only, so the write below does not chase
    // back.
    QLineEdit* iszam = edit(QStringLiteral("iszam"));
    QLineEdit* telepules = edit(QStringLiteral("telepules"));
    if (column == QLatin1String("iszam")) {
        // An unknown or half-typed code finds no settlement, and the other field then keeps its
        // text instead of being blanked.
        const QString t = dmsql::GetTelepules(mainConnectionOf(m_dm), iszam->text());
        if (!t.isEmpty()) telepules->setText(t);
    } else if (column == QLatin1String("telepules")) {
        const QString i = dmsql::GetIszam(mainConnectionOf(m_dm), telepules->text());
        if (!i.isEmpty()) iszam->setText(i);
    }
}

bool PartnerSubList::eventFilter(QObject* watched, QEvent* event)
{
    // Only contacts have this column; for the other kinds the look-up gives null and events pass
    // straight on.
    auto* memo = qobject_cast<QPlainTextEdit*>(m_controls.value(QStringLiteral("leiras")));
    if (memo && watched == memo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        runAction([this] { editDescription(); });
        // Consuming the event keeps the memo from also handling the double-click as a word
        // selection.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PartnerSubList::editDescription()
{
    auto* memo = qobject_cast<QPlainTextEdit*>(m_controls.value(QStringLiteral("leiras")));
    if (!memo || !memo->isEnabled() || memo->isReadOnly()) return;
    QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    if (!TMemo_editorForm::edit(lines, QStringLiteral("Partner kapcsolattartóról"), this)) return;
    // This fires textChanged, which marks the row as edited; the new text is stored only when the
    // row is saved.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace partners
