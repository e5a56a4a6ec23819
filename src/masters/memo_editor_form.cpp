/*
 * Lets the user edit several lines of text in a dialog and gives them back only when accepted.
 * Callers use the static edit, which passes the request to the function set with setRunner or,
 * without one, builds the dialog, fills it, runs it modally and copies the lines back. setLines
 * and lines convert between the string list and the single text of the memo. The snippet list
 * feeds text into the memo at the cursor.
 */
#include "masters/memo_editor_form.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A static inside a function exists from its first use, whatever the order in which other files
// are initialised. The one runner serves the whole program until it is replaced; setting an empty
// function brings the dialog back.
TMemo_editorForm::Runner& runnerSlot()
{
    static TMemo_editorForm::Runner runner;
    return runner;
}

// The snippet list: rows of 18 pixels, 24 of them in sight.
constexpr int kSnippetRowHeight = 18;
constexpr int kSnippetRowsShown = 24;

} // namespace

TMemo_editorForm::TMemo_editorForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Memo_editorForm"));
    setWindowTitle(QStringLiteral("Szövegszerkesztő ablak"));
    auto* root = new QVBoxLayout(this);
    Heading = new QLabel(this);
    Heading->setObjectName(QStringLiteral("Heading"));
    root->addWidget(Heading);
    auto* body = new QHBoxLayout;
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // Tabs are text here, and a line stays one line.
    Memo->setTabChangesFocus(false);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    body->addWidget(Memo, 1);
    DBCtrlGrid_megjegyzes_szovegreszek = new QListWidget(this);
    DBCtrlGrid_megjegyzes_szovegreszek->setObjectName(QStringLiteral("DBCtrlGrid_megjegyzes_szovegreszek"));
    DBCtrlGrid_megjegyzes_szovegreszek->setUniformItemSizes(true);
    DBCtrlGrid_megjegyzes_szovegreszek->setFixedWidth(220);
    // 18 * 24 = 432 pixels of rows plus the frame at top and bottom, so that 24 rows fit. The
    // height counts only while the list is shown, since a hidden widget takes no room in the
    // layout.
    DBCtrlGrid_megjegyzes_szovegreszek->setMinimumHeight(kSnippetRowHeight * kSnippetRowsShown
                                                         + 2 * DBCtrlGrid_megjegyzes_szovegreszek->frameWidth());
    DBCtrlGrid_megjegyzes_szovegreszek->hide();
    body->addWidget(DBCtrlGrid_megjegyzes_szovegreszek);
    root->addLayout(body, 1);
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
    // Closing the window or pressing Esc also ends in reject, so edit() treats both like this
    // button.
    connect(VisszavonButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBCtrlGrid_megjegyzes_szovegreszek, &QListWidget::itemClicked, this, &TMemo_editorForm::snippetClicked);
    resize(520, 360);
}

// An entry that itself contains a newline comes back from lines() as several entries.
void TMemo_editorForm::setLines(const QStringList& lines) { Memo->setPlainText(lines.join(u'\n')); }

QStringList TMemo_editorForm::lines() const
{
    // Splitting an empty text still gives one empty string; the loop below turns that into an
    // empty list. A line of spaces counts as empty too, but only at the end: "a", "", "b", " "
    // becomes "a", "", "b".
    QStringList out = Memo->toPlainText().split(u'\n');
    while (!out.isEmpty() && out.last().trimmed().isEmpty()) out.removeLast();
    return out;
}

void TMemo_editorForm::setHeading(const QString& heading) { Heading->setText(heading); }

void TMemo_editorForm::setSnippets(const QStringList& snippets)
{
    QListWidget* list = DBCtrlGrid_megjegyzes_szovegreszek;
    list->clear();
    for (const QString& s : snippets) {
        // Created with the list as its parent, the item is appended and owned by it; clear()
        // deletes it at the next call.
        auto* item = new QListWidgetItem(s, list);
        item->setSizeHint(QSize(0, kSnippetRowHeight));
        // Shows the whole text of a snippet that is wider than the fixed width of the list.
        item->setToolTip(s);
    }
    list->setVisible(!snippets.isEmpty());
}

// A passage selected in the memo is replaced by the snippet.
void TMemo_editorForm::snippetClicked(QListWidgetItem* item)
{
    if (!item) return;
    // Straight into the text at the cursor: what the user keeps on the
    // clipboard stays there.
    Memo->insertPlainText(item->text());
    // The click moved the focus to the list; it goes back so that typing continues after the
    // inserted text.
    Memo->setFocus();
}

void TMemo_editorForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Memo->setFocus();
}

void TMemo_editorForm::setRunner(Runner runner) { runnerSlot() = std::move(runner); }

bool TMemo_editorForm::edit(QStringList& lines, const QString& heading, QWidget* parent)
{
    return edit(lines, heading, QStringList(), parent);
}

bool TMemo_editorForm::edit(QStringList& lines, const QString& heading, const QStringList& snippets, QWidget* parent)
{
    // The runner receives no snippets, and its answer is returned as it is.
    if (runnerSlot()) return runnerSlot()(lines, heading);
    TMemo_editorForm form(parent);
    form.setHeading(heading);
    form.setLines(lines);
    form.setSnippets(snippets);
    if (form.exec() != QDialog::Accepted) return false;
    lines = form.lines();
    return true;
}
