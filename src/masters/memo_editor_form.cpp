#include "masters/memo_editor_form.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

TMemo_editorForm::Runner& runnerSlot()
{
    static TMemo_editorForm::Runner runner;
    return runner;
}

} // namespace

TMemo_editorForm::TMemo_editorForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Memo_editorForm"));
    setWindowTitle(QStringLiteral("Megjegyzés"));
    auto* root = new QVBoxLayout(this);
    Heading = new QLabel(this);
    Heading->setObjectName(QStringLiteral("Heading"));
    root->addWidget(Heading);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    root->addWidget(Memo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    RogzitButton = new QPushButton(QStringLiteral("Rögzít"), this);
    RogzitButton->setObjectName(QStringLiteral("RogzitButton"));
    VisszavonButton = new QPushButton(QStringLiteral("Visszavon"), this);
    VisszavonButton->setObjectName(QStringLiteral("VisszavonButton"));
    buttons->addWidget(RogzitButton);
    buttons->addWidget(VisszavonButton);
    root->addLayout(buttons);
    connect(RogzitButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(VisszavonButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 360);
}

void TMemo_editorForm::setLines(const QStringList& lines) { Memo->setPlainText(lines.join(u'\n')); }

QStringList TMemo_editorForm::lines() const
{
    QStringList out = Memo->toPlainText().split(u'\n');
    while (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
    return out;
}

void TMemo_editorForm::setHeading(const QString& heading) { Heading->setText(heading); }

void TMemo_editorForm::setRunner(Runner runner) { runnerSlot() = std::move(runner); }

bool TMemo_editorForm::edit(QStringList& lines, const QString& heading, QWidget* parent)
{
    if (runnerSlot()) return runnerSlot()(lines, heading);
    TMemo_editorForm form(parent);
    form.setHeading(heading);
    form.setLines(lines);
    if (form.exec() != QDialog::Accepted) return false;
    lines = form.lines();
    return true;
}
