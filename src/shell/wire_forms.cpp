/*
 * Connects dot-matrix printing and user-defined forms to the shell by handing each of them
 * callbacks. The matrix printer gets access to the data module and a function that shows the text
 * on screen; the form printing gets the same access and a way to let the user choose a form in the
 * register window.
 */
#include "shell/wire_forms.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include "printing/forms/window/nyomtatvany_ablakok.h"
#include "printing/forms/window/nyomtatvany_edit_form.h"
#include "printing/matrix/dm_fr_biz.h"
#include "shell/data_module.h"
#include "shell/window_registry.h"
#include "shell/window_factories.h"

namespace shell {

namespace {

// The screen view of a dot-matrix print: the printed text in a fixed-pitch
// font, pages separated by a line.
void kepernyosNezet(const QString& cim, const QString& szoveg)
{
    // The dialog is on the stack and exec() waits for it to close; its child widgets go with it.
    QDialog d(QApplication::activeWindow());
    d.setWindowTitle(cim);
    auto* l = new QVBoxLayout(&d);
    auto* t = new QPlainTextEdit(&d);
    t->setReadOnly(true);
    // Wrapping would break the columns of the fixed-pitch text.
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QString megjelenes = szoveg;
    // CR is dropped and a form feed becomes a line of 80 dashes: "A\r\n\fB" turns into "A", the
    // dashes and "B" on three lines.
    megjelenes.remove(u'\r');
    megjelenes.replace(u'\f', QString(80, u'-') + u'\n');
    t->setPlainText(megjelenes);
    l->addWidget(t);
    auto* gombok = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    // The Close button has the reject role, so it raises rejected, not accepted.
    QObject::connect(gombok, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(gombok);
    d.resize(760, 600);
    d.exec();
}

} // namespace

void wireForms(WindowRegistry& reg)
{
    // The explicit TDM& matters: without it the lambda would return by value and not the shared
    // module.
    printing::matrix::InstallMatrixNyomtatas([]() -> TDM& { return shell::dataModule(); }, kepernyosNezet);
    using printing::forms::TNyomtatvanyEditForm;
    reg.RegisterWindow(QStringLiteral("TNyomtatvanyEditForm"), OnDataModule<TNyomtatvanyEditForm>);
    // A print picks its form in the register window, in pick mode.
    printing::forms::InstallNyomtatvanyAblakok([]() -> TDM& { return shell::dataModule(); }, [] {
        auto* f = qobject_cast<TNyomtatvanyEditForm*>(Windows().Window(QStringLiteral("TNyomtatvanyEditForm")));
        // 0 stands for no form when the window can't be had.
        return f ? f->Valasztas() : 0;
    });
}

} // namespace shell
