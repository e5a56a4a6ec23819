#pragma once

// "Gyorsindító gombok testreszabása ...": the logged-in user's quick-start
// buttons, picked from the menu items they see.

#include <functional>

#include <QtWidgets/QWidget>

class QAction;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class TButtonManager_DialogForm;
class TMenuForm;

class TBMForm : public QWidget {
    Q_OBJECT
public:
    explicit TBMForm(TMenuForm& menuForm, QWidget* parent = nullptr);
    ~TBMForm() override;

    QListWidget* ListView1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QAction* Ujgomb = nullptr;
    QAction* ujvonal = nullptr;
    QAction* Gombtorles = nullptr;
    QAction* Tulajdonsagok = nullptr;
    QAction* Mentes = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;
    TButtonManager_DialogForm* Dialog = nullptr;

    // The separator's text in the list.
    static QString SeparatorText();
    // A list item's menu item ("" for none) and icon (-1 for none).
    static QString ItemName(const QListWidgetItem* item);
    static int IconOf(const QListWidgetItem* item);
    // The tree node of a menu item; nullptr when not in the tree.
    QTreeWidgetItem* Node(const QString& itemName) const;

    void FillFromButtonList();
    void ReadMenuData(const QString& parentItem, QTreeWidgetItem* parentNode);
    bool UjgombExecute();
    void ujvonalExecute();
    void GombtorlesExecute();
    // Opens the properties dialog on the selected button; `run` shows it
    // (tests answer it), by default modally.
    void TulajdonsagokExecute();
    std::function<int(TButtonManager_DialogForm&)> RunDialog;
    void MentesExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void changed();
    QListWidgetItem* insertAfterSelected(QListWidgetItem* item);

    TMenuForm& m_menuForm;
};
