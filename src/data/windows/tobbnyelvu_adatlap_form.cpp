/*
 * Edits one record of a caller's dataset in several languages at once, one row of label and line
 * edit per language. Megnyit builds the sheet, hands it the record, the field prefix, the title
 * and the two callbacks, and waits in exec. FormShow asks TobbNyelvuMezok for the rows and binds
 * each edit to a field of the caller's own dataset, so there is no copy of the record here.
 * Storing and giving up therefore act on that dataset, through the callbacks when they are set.
 */
#include "data/windows/tobbnyelvu_adatlap_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/helpers/tobbnyelvu_mezok.h"
#include "platform/db/dataset.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

namespace {

// A null dataset counts as not being edited, so the handlers need no test of their own.
bool szerkesztes(const platform::db::Dataset* ds)
{
    return ds && (ds->state() == platform::db::DatasetState::Edit || ds->state() == platform::db::DatasetState::Insert);
}

} // namespace

TTobbNyelvuAdatlapForm::TTobbNyelvuAdatlapForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("TobbNyelvuAdatlapForm"));
    setWindowTitle(QStringLiteral("Több nyelvű adatlap"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    Label_cim = new QLabel(QStringLiteral("-"), this);
    Label_cim->setObjectName(QStringLiteral("Label_cim"));
    root->addWidget(Label_cim);
    auto* form = new QFormLayout;
    // Object names count from 1 while the arrays count from 0: index 0 is LabelForField1. The
    // arrays hold five entries, so kTobbNyelvuSorok may not exceed 5.
    for (int i = 0; i < kTobbNyelvuSorok; ++i) {
        LabelForField[size_t(i)] = new QLabel(QStringLiteral("-"), this);
        LabelForField[size_t(i)]->setObjectName(QStringLiteral("LabelForField%1").arg(i + 1));
        DataField[size_t(i)] = new QLineEdit(this);
        DataField[size_t(i)]->setObjectName(QStringLiteral("DataField%1").arg(i + 1));
        form->addRow(LabelForField[size_t(i)], DataField[size_t(i)]);
    }
    // The Hungarian name is the window's own to edit.
    DataField[0]->setReadOnly(true);
    DataField[0]->setEnabled(false);
    root->addLayout(form);
    addWindowAction(Rogzites, "Rogzites", QStringLiteral("Rögzítés"));
    addWindowAction(Visszavonas, "Visszavonas", QStringLiteral("Módosítás visszavonása"));
    auto* gombok = new QHBoxLayout;
    for (QAction* a : {Rogzites, Visszavonas}) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QStringLiteral("Button_") + a->objectName());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        gombok->addWidget(b);
    }
    root->addLayout(gombok);
    connect(Rogzites, &QAction::triggered, this, [this] { platform::ui::runAction([this] { RogzitesExecute(); }); });
    connect(Visszavonas, &QAction::triggered, this, [this] { platform::ui::runAction([this] { VisszavonasExecute(); }); });
    FormCreate();
}

// Because a pending change is stored here, Visszavonas can later give up only what was typed in
// the sheet.
void TTobbNyelvuAdatlapForm::FormShow()
{
    // A pending change of the record is stored first.
    if (szerkesztes(DataSource)) {
        if (rogzit) rogzit();
        else DataSource->post();
    }
    // Every row is reset and hidden first, since the record may have fewer languages than there
    // are rows.
    for (int i = 0; i < kTobbNyelvuSorok; ++i) {
        LabelForField[size_t(i)]->setText(QStringLiteral("-"));
        LabelForField[size_t(i)]->hide();
        DataField[size_t(i)]->hide();
    }
    Label_cim->setText(QStringLiteral("-"));
    const QList<TobbNyelvuMezo> sorok = DataSource ? TobbNyelvuMezok(m_conn, *DataSource, OszlopElotag) : QList<TobbNyelvuMezo>();
    for (int i = 0; i < sorok.size() && i < kTobbNyelvuSorok; ++i) {
        const TobbNyelvuMezo& m = sorok[i];
        QLineEdit* edit = DataField[size_t(i)];
        LabelForField[size_t(i)]->setText(m.nyelv);
        LabelForField[size_t(i)]->show();
        edit->show();
        if (m.mezo.isEmpty()) {
            // The binder of an earlier show is detached before the message is set, so that the
            // message is not tied to a field.
            if (m_binders[size_t(i)]) m_binders[size_t(i)]->bind(nullptr, QString());
            edit->setText(m.hiba);
            continue;
        }
        // A binder is made once per edit and afterwards only pointed at the new field.
        if (m_binders[size_t(i)]) m_binders[size_t(i)]->bind(DataSource, m.mezo);
        else m_binders[size_t(i)] = platform::ui::bindLineEdit(edit, DataSource, m.mezo);
        // A language the record keeps no column for takes no typing that
        // would be lost.
        if (i > 0) edit->setEnabled(DataSource->findField(m.mezo) != nullptr);
    }
    Label_cim->setText(AblakCim);
    // The width stays; three languages give a height of (3 + 1) * 24 + 135 = 231.
    resize(width(), int(sorok.size() + 1) * 24 + 135);
    // Row 0 is disabled, so typing starts in the second row.
    if (sorok.size() > 1) DataField[1]->setFocus();
}

void TTobbNyelvuAdatlapForm::Megnyit(TDM& dm, platform::db::Connection& conn, QWidget* parent,
                                     platform::db::Dataset& record, const QString& elotag, const QString& cim,
                                     std::function<void()> rogzit, std::function<void()> visszavon)
{
    // No record, nothing to translate.
    if (!record.isActive() || (record.isEmpty() && record.state() != platform::db::DatasetState::Insert)) return;
    TTobbNyelvuAdatlapForm sheet(dm, conn, parent);
    sheet.DataSource = &record;
    sheet.OszlopElotag = elotag;
    sheet.AblakCim = cim;
    sheet.rogzit = std::move(rogzit);
    sheet.visszavon = std::move(visszavon);
    sheet.exec();
}

void TTobbNyelvuAdatlapForm::RogzitesExecute()
{
    // The text being typed goes into the record before it is stored.
    if (QWidget* w = focusWidget()) w->clearFocus();
    if (szerkesztes(DataSource)) {
        if (rogzit) rogzit();
        else DataSource->post();
    }
    // If the record is still being edited after the attempt, the sheet stays open and the typed
    // text is not lost.
    if (!szerkesztes(DataSource)) accept();
}

// Closes the sheet in either case; a record that is not being edited is left as it is.
void TTobbNyelvuAdatlapForm::VisszavonasExecute()
{
    if (szerkesztes(DataSource)) {
        if (visszavon) visszavon();
        else DataSource->cancel();
    }
    reject();
}
