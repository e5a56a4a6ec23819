#pragma once

#include <functional>

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

// "Szövegszerkesztő ablak": a larger memo for a text of several lines, with a
// heading and, beside it, the reusable text snippets the caller offers; a
// click on a snippet puts its text into the memo at the cursor. "Rögzít"
// takes the lines (trailing empty lines dropped), "Visszavon" leaves them as
// they were.
class TMemo_editorForm : public QDialog {
    Q_OBJECT
public:
    explicit TMemo_editorForm(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    // The lines as the user left them, without trailing empty lines.
    QStringList lines() const;
    void setHeading(const QString& heading);
    // The snippets offered beside the memo; the list is hidden when there is none.
    void setSnippets(const QStringList& snippets);

    QLabel* Heading = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QListWidget* DBCtrlGrid_megjegyzes_szovegreszek = nullptr;
    QPushButton* RogzitButton = nullptr;
    QPushButton* VisszavonButton = nullptr;

    // Edits `lines` under `heading`: true and the new lines after "Rögzít",
    // false (lines untouched) otherwise. Goes through the runner when one is
    // set (tests), else shows the window modally.
    using Runner = std::function<bool(QStringList& lines, const QString& heading)>;
    static bool edit(QStringList& lines, const QString& heading, QWidget* parent = nullptr);
    // The same with `snippets` offered beside the memo.
    static bool edit(QStringList& lines, const QString& heading, const QStringList& snippets,
                     QWidget* parent = nullptr);
    static void setRunner(Runner runner);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void snippetClicked(QListWidgetItem* item);
};
