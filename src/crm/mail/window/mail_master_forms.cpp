/*
 * Builds the windows in which the mailing lists and the e-mail templates are edited. The three
 * list windows differ by the kind they hand to a common base, which adds the two name rows; the
 * e-mail window then adds a row of its own. The template window ties its inputs to the editor's
 * query by field name and sets the HTML body beside three buttons. Those buttons only trigger
 * actions, so a click and the action itself take one path.
 */
#include "crm/mail/window/mail_master_forms.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "crm/mail/mail_templates.h"
#include "data/windows/picker_row.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

namespace crm {

// One kind selects both the profile and the hooks, so the two cannot come from different lists.
ListaForm::ListaForm(TDM& dm, ListaFajta fajta, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, listaProfile(fajta), listaHooks(fajta), parent, conn)
{
    addLineRow(QStringLiteral("Lista név:"), FirstField, "FirstField", "nev");
    addLineRow(QStringLiteral("Azonosító név: (ékezet nélkül)"), LinuxNameEdit, "LinuxNameEdit", "linuxname");
}

} // namespace crm

TEmail_listaForm::TEmail_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ListaForm(dm, crm::ListaFajta::Email, parent, conn)
{
    // Runs after the shared constructor, so this row follows the two name rows and the fax and SMS
    // windows do not get it.
    WebaruhazCheck = addCheckRow(QStringLiteral("Webáruház partnerek listája"), QStringLiteral("webaruhaz_lista"),
                                 QStringLiteral("WebaruhazCheck"));
}

TFax_listaForm::TFax_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ListaForm(dm, crm::ListaFajta::Fax, parent, conn)
{
}

Tsms_listaForm::Tsms_listaForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : crm::ListaForm(dm, crm::ListaFajta::Sms, parent, conn)
{
}

Temail_sablon_torzsForm::Temail_sablon_torzsForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, crm::emailSablonProfile(), crm::emailSablonHooks(), parent, conn)
{
    auto& ed = editor();
    FirstField = dmwindows::boundLineEdit(ed, this, QStringLiteral("sablonnev"), QStringLiteral("FirstField"));
    addEditRow(QStringLiteral("Sablon név:"), FirstField, QStringLiteral("sablonnev"));
    const std::pair<const char*, const char*> mezok[] = {{"Levél tárgya:", "level_targya"},
                                                         {"Feladó neve:", "felado_nev"},
                                                         {"Feladó email:", "felado_email"},
                                                         {"Másolat email:", "masolat_email"}};
    // The field name also makes the object name: "level_targya" gives "level_targyaEdit". Renaming
    // a field here therefore renames the widget too.
    for (const auto& [label, field] : mezok) {
        const QString f = QLatin1String(field);
        addEditRow(QString::fromUtf8(label), dmwindows::boundLineEdit(ed, this, f, f + QStringLiteral("Edit")), f);
    }
    auto* host = new QWidget(this);
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    HtmlMemo = new QPlainTextEdit(host);
    HtmlMemo->setObjectName(QStringLiteral("HtmlMemo"));
    HtmlMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HtmlMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The memo is bound to the query of the same editor as the line edits above, so body and
    // header fields belong to one record.
    platform::ui::bindMemo(HtmlMemo, &ed.query(), QStringLiteral("html"));
    row->addWidget(HtmlMemo, 1);
    auto* buttons = new QVBoxLayout;
    AlapSablonButton = new QPushButton(QStringLiteral("Alap sablon minta betöltése."), host);
    ElonezetButton = new QPushButton(QStringLiteral("Sablon (html) előnézete képernyőn"), host);
    PostButton = new QPushButton(QStringLiteral("Rögzítés"), host);
    AlapSablonButton->setObjectName(QStringLiteral("AlapSablonButton"));
    ElonezetButton->setObjectName(QStringLiteral("ElonezetButton"));
    PostButton->setObjectName(QStringLiteral("PostButton"));
    buttons->addWidget(AlapSablonButton);
    buttons->addWidget(ElonezetButton);
    buttons->addWidget(PostButton);
    buttons->addStretch();
    row->addLayout(buttons);
    // The host widget goes in as one row, which keeps the buttons beside the memo.
    addEditRow(QStringLiteral("Sablon html"), host, QStringLiteral("html"));

    AlapSablon = new QAction(QStringLiteral("Alap sablon minta betöltése."), this);
    AlapSablon->setObjectName(QStringLiteral("AlapSablon"));
    Elonezet = new QAction(QStringLiteral("Sablon (html) előnézete képernyőn"), this);
    Elonezet->setObjectName(QStringLiteral("Elonezet"));
    // The lambda asks for editor() when the action runs and passes it on, so the sample is loaded
    // into this window's own record.
    connect(AlapSablon, &QAction::triggered, this,
            platform::ui::guarded([this] { crm::betoltAlapSablon(editor()); }));
    // The editor's text now, unsaved changes included.
    connect(Elonezet, &QAction::triggered, this, platform::ui::guarded([this] {
                // The callback is tested at each trigger, so it can be set after construction;
                // while it is empty the action does nothing.
                if (previewHtml) previewHtml(HtmlMemo->toPlainText());
            }));
    connect(AlapSablonButton, &QPushButton::clicked, AlapSablon, &QAction::trigger);
    connect(ElonezetButton, &QPushButton::clicked, Elonezet, &QAction::trigger);
    // Rogzites is inherited, so this button goes through the base window's action and has no
    // saving code of its own.
    connect(PostButton, &QPushButton::clicked, Rogzites, &QAction::trigger);
}
