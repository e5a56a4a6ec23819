#pragma once

// "Partner csoport": the partner groups with their category price rules,
// their item prices and their three texts; also the program's group picker
// (KivalasztottKod, KivalasztottNev).

#include <functional>

#include "data/pick_contract.h"
#include "data/windows/master_form.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDM;

namespace partners {

class RuleGrid;
class ItemPriceTab;
class TPartner_csoport_sablonForm;

class TPartner_csoportForm : public master::MasterForm {
    Q_OBJECT
public:
    explicit TPartner_csoportForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    ~TPartner_csoportForm() override;

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks(TPartner_csoportForm* form);

    // Pick mode: presets "KezdoNevSzuro" (the start of a name for the
    // filter); extras "KivalasztottNev".
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    // "Sablnok": a template picked in the template window replaces the
    // group's rules after the question.
    void Sablnok();
    // How a template is chosen (unset: the window's own template window in
    // pick mode). Tests answer it.
    std::function<pick::PickResult()> sablonPick;

    // The current group's kod (0: none, also while a new one is inserted).
    int currentGroup() const;
    // Reopens rules and item prices of the current group.
    void followGroup();

    QLineEdit* Edit_Nev = nullptr;
    QLineEdit* FirstField = nullptr;
    QToolButton* NyelvButton = nullptr;
    QTabWidget* Tabs = nullptr;
    RuleGrid* Rules = nullptr;
    ItemPriceTab* Items = nullptr;
    QToolButton* SablonButton = nullptr;
    QPlainTextEdit* Memo_megjegyzes = nullptr;
    QPlainTextEdit* Memo_biz = nullptr;
    QPlainTextEdit* Memo_figyelmeztetes = nullptr;

    // The lower panel's height for a click in `grid`: 259 for the group
    // list, the window's height less the tool bar, the title and 134 for
    // the rule and item-price grids (0: none of them).
    int panelHeightFor(const QWidget* grid) const;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The larger memo editor on one of the three texts; OK puts the group
    // into edit (the edit right applies) and replaces the text.
    void editMemo(QPlainTextEdit* memo, const QString& field, const QString& title);

    TPartner_csoport_sablonForm& sablonForm();
    TDM& m_dm;
    TPartner_csoport_sablonForm* m_sablonForm = nullptr;
    int m_followed = -1;
    // The height the last click gave the lower panel (0: its own).
    int m_panelHeight = 0;
    void applyPanelHeight(const QWidget* grid);
    QWidget* gridOf(QObject* o) const;
};

} // namespace partners
