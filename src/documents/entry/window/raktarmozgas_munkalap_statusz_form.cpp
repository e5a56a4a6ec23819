/*
 * Asks for the status of a work sheet in a small modal dialog and posts it with the caller's
 * header table. The combo is bound straight to the header's field, so the choice lives in the
 * header's own record and the dialog keeps no copy. The list of choices comes from a query of the
 * dialog, which is read again at each showing. Saving posts the header and closes with OK, while
 * leaving rejects and does not touch the header's state.
 */
#include "documents/entry/window/raktarmozgas_munkalap_statusz_form.h"

#include <QtGui/QAction>
#include <QtGui/QShowEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/dm_fwd.h"
#include "data/windows/ini_funct_forms.h"
#include "documents/entry/session/munkalap_statuszok.h"
#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/widgets/field_binder.h"

namespace documents::entry {

// The header table is borrowed, not owned: it has to outlive the dialog, since the combo and
// RogzitExecute both work on it.
Traktarmozgas_munkalap_statuszForm::Traktarmozgas_munkalap_statuszForm(TDM& dm, platform::db::Connection& conn,
                                                                       platform::db::Dataset* fej,
                                                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_dm(dm)
    , munkalap_statuszokZQuery(&conn, this)
    , m_fej(fej)
{
    setObjectName(QStringLiteral("Raktarmozgas_munkalap_statuszForm"));
    setWindowTitle(QStringLiteral("MUNKALAP státusz aktualizálás"));
    setModal(true);

    munkalap_statuszokZQuery.setName(QStringLiteral("munkalap_statuszokZQuery"));
    // Only the SQL text is set here; the rows are read in showEvent.
    munkalap_statuszokZQuery.sql().setLines(munkalapStatuszokSql());

    auto* root = new QVBoxLayout(this);
    TitlePanel = new QLabel(QStringLiteral("MUNKALAP státusz aktualizálás"));
    TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    TitlePanel->setAlignment(Qt::AlignCenter);
    QFont f = TitlePanel->font();
    f.setBold(true);
    TitlePanel->setFont(f);
    root->addWidget(TitlePanel);

    auto* form = new QFormLayout;
    DBLookupComboBox_statusz = new QComboBox;
    DBLookupComboBox_statusz->setObjectName(QStringLiteral("DBLookupComboBox_statusz"));
    form->addRow(QStringLiteral("Státusz:"), DBLookupComboBox_statusz);
    root->addLayout(form);
    // The header field is matched with `kod`, while the list shows the text of `statusz`.
    platform::ui::bindLookupCombo(DBLookupComboBox_statusz, m_fej, QStringLiteral("munkalap_statusz"),
                                  &munkalap_statuszokZQuery, QStringLiteral("kod"), QStringLiteral("statusz"));

    Rogzit = new QAction(QStringLiteral("Rögzítés (F10)"), this);
    Rogzit->setObjectName(QStringLiteral("Rogzit"));
    Rogzit->setShortcut(Qt::Key_F10);
    Rogzit->setShortcutContext(Qt::WindowShortcut);
    addAction(Rogzit);
    connect(Rogzit, &QAction::triggered, this, &Traktarmozgas_munkalap_statuszForm::RogzitExecute);
    Kilepes = new QAction(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("Kilepes"));
    connect(Kilepes, &QAction::triggered, this, &Traktarmozgas_munkalap_statuszForm::KilepesExecute);
    Segitseg = new QAction(QStringLiteral("Segítség"), this);
    Segitseg->setObjectName(QStringLiteral("Segitseg"));

    auto* buttons = new QHBoxLayout;
    // A click goes through the action, so the button and the shortcut share one path and a
    // disabled action blocks both. Without autoDefault, Enter does not press a button by accident.
    auto button = [&](QAction* a, QPushButton*& out) {
        out = new QPushButton(a->text());
        out->setObjectName(a->objectName() + QStringLiteral("Button"));
        out->setAutoDefault(false);
        connect(out, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::enabledChanged, out, &QWidget::setEnabled);
        buttons->addWidget(out);
    };
    button(Rogzit, RogzitButton);
    button(Kilepes, KilepesButton);
    button(Segitseg, SegitsegButton);
    root->addLayout(buttons);
}

void Traktarmozgas_munkalap_statuszForm::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_dm, this);
    // Closing before opening makes the query read its rows again, so a dialog shown a second time
    // does not offer the list of the first.
    munkalap_statuszokZQuery.close();
    munkalap_statuszokZQuery.open();
    Rogzit->setEnabled(true);
    Kilepes->setEnabled(true);
    QDialog::showEvent(e);
}

// A header that is neither in edit nor in insert state has nothing to post, so the dialog just
// closes with OK. The same holds for a null header.
void Traktarmozgas_munkalap_statuszForm::RogzitExecute()
{
    // The chosen status stays on the header.
    if (m_fej && (m_fej->state() == platform::db::DatasetState::Edit
                  || m_fej->state() == platform::db::DatasetState::Insert)) {
        try {
            // Only SilentAbort is handled here; another exception leaves this method before
            // accept(), so the dialog does not close with OK on a failed post.
            m_fej->post();
        } catch (const platform::db::SilentAbort&) {
            return; // the header refused the value and said why; the dialog stays
        }
    }
    accept();
}

void Traktarmozgas_munkalap_statuszForm::KilepesExecute() { reject(); }

} // namespace documents::entry
