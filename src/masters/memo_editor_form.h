#pragma once

#include <functional>

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The remark editor: a larger memo for a text of several lines, with a
// heading; "Rögzít" takes the lines (trailing empty lines dropped),
// "Visszavon" leaves them as they were.
class TMemo_editorForm : public QDialog {
    Q_OBJECT
public:
    explicit TMemo_editorForm(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    // The lines as the user left them, without trailing empty lines.
    QStringList lines() const;
    void setHeading(const QString& heading);

    QLabel* Heading = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* RogzitButton = nullptr;
    QPushButton* VisszavonButton = nullptr;

    // Edits `lines` under `heading`: true and the new lines after "Rögzít",
    // false (lines untouched) otherwise. Goes through the runner when one is
    // set (tests), else shows the window modally.
    using Runner = std::function<bool(QStringList& lines, const QString& heading)>;
    static bool edit(QStringList& lines, const QString& heading, QWidget* parent = nullptr);
    static void setRunner(Runner runner);
};
