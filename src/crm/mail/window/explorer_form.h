#pragma once

// "Integrált böngésző": shows the program's own HTML (a template's or a
// mail's body, or a local file) in a text browser. It runs no script and
// fetches nothing: pictures and pages come from local files only, and web
// addresses (links, the home page) go to the desktop's browser.

#include <functional>

#include <QtWidgets/QTextBrowser>

#include "crm/mail/explorer_history.h"
#include "data/windows/lumaro_form.h"

class QAction;
class QComboBox;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace crm {

// The browser control: resources from local files only ("elonezet.html"
// from memory), HTML read as UTF-8 whatever it declares.
class PreviewBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QString previewHtml;
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace crm

class TexplorerForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TexplorerForm(TDM& dm, QWidget* parent = nullptr);

    // The name under which a preview's HTML is shown.
    static QString previewAddress();
    // Shows `html` (held in memory) as "elonezet.html", modally.
    void previewHtml(const QString& html);

    // Opens a web address outside (IniFunct::ShellOpen; tests their fake).
    std::function<bool(const QString&)> openOutside;
    // The vendor's web site.
    QString homePage;

    crm::ExplorerHistory& history() { return m_history; }
    void navigateToAddressBox();

    crm::PreviewBrowser* WebBrowser1 = nullptr;
    QComboBox* URLs = nullptr;
    QToolBar* CoolBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QToolButton* BackBtn = nullptr;
    QToolButton* ForwardBtn = nullptr;
    QToolButton* StopBtn = nullptr;
    QToolButton* RefreshBtn = nullptr;
    QToolButton* PrintBtn = nullptr;
    QAction* Vissza = nullptr;
    QAction* Elore = nullptr;
    QAction* Leall = nullptr;
    QAction* Frissit = nullptr;
    QAction* Nyomtat = nullptr;
    QAction* EszkozAblak = nullptr;
    QAction* StatuszAblak = nullptr;

protected:
    void FormShow() override;

private:
    void navigate(const QString& address);
    void linkClicked(const QUrl& url);
    void updateButtons();
    crm::ExplorerHistory m_history;
};
