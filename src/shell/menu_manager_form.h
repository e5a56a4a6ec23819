#pragma once

// "Felhasználónkénti menü testreszabása": an administrator edits which
// main-menu items an active user sees, as a tree of the menu.

#include <QtWidgets/QWidget>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TMenuForm;

class TMenuManagerForm : public QWidget {
    Q_OBJECT
public:
    explicit TMenuManagerForm(TMenuForm& menuForm, QWidget* parent = nullptr);

    QComboBox* RxLookupEditUserId = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLabel* Label_Felhasznalo = nullptr;
    QAction* Betoltes = nullptr;
    QAction* Mentes = nullptr;
    QAction* Kinyit = nullptr;
    QAction* Becsuk = nullptr;
    QAction* Kinyit_egy = nullptr;
    QAction* Becsuk_egy = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;

    // The state of a node (0 shown, -1 hidden, -2 reserved, 3 always shown)
    // and the menu item it stands for.
    static int State(const QTreeWidgetItem* node);
    static void SetState(QTreeWidgetItem* node, int state);
    static QString ItemName(const QTreeWidgetItem* node);
    // The node of a menu item; nullptr when not in the tree.
    QTreeWidgetItem* Node(const QString& itemName) const;

    // Loads the chosen user's menu into the tree.
    void BetoltesExecute();
    void ReadMenuData(const QString& parentItem, QTreeWidgetItem* parentNode);
    // Saves the tree as the chosen user's menu.
    void MentesExecute();
    // The popup's toggle on the selected node.
    void N1Click();
    // Prepares the popup's caption for the node.
    void PreparePopup(QTreeWidgetItem* node);
    static void MindKapcsol(QTreeWidgetItem* node, int state, bool withChildren);
    static void SzEllenor(QTreeWidgetItem* node);

    // The user whose menu is in the tree.
    QString LoadedUser() const { return m_loadedUser; }
    // The user chosen in the picker.
    QString ChosenUser() const;
    bool Modified() const { return m_modified; }
    bool CurrentUserSaved() const { return m_currentUserSaved; }
    // Reloads the picker's active users.
    void ReloadUsers();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void paintNode(QTreeWidgetItem* node);
    static void paintNodeStatic(QTreeWidgetItem* node);

    TMenuForm& m_menuForm;
    QString m_loadedUser;
    bool m_modified = false;
    bool m_currentUserSaved = false;
};
