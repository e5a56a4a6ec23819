/*
 * A small browser that shows HTML handed to it and local files, and passes web addresses to the
 * desktop. The address box is the centre: Back, Forward, Refresh and previewHtml() work through
 * its text, and navigate() records the address in m_history, refills the box and picks the way to
 * show it. Links in a page come through linkClicked() instead. Pages and their images are loaded
 * by PreviewBrowser::loadResource(), which answers the preview address from memory and refuses web
 * ones.
 */
#include "crm/mail/window/explorer_form.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/ini_funct_process.h"

namespace crm {

namespace {

// mailto counts as web too, so such a link goes to the desktop and is not looked for as a file.
bool isWeb(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto");
}

// A local file gives its path and an address without a scheme is taken as a path; another scheme,
// such as ftp, gives an empty text, which loadResource() answers with nothing.
QString localPath(const QUrl& url)
{
    if (url.isLocalFile()) return url.toLocalFile();
    if (url.scheme().isEmpty()) return url.path();
    return QString();
}

} // namespace

QVariant PreviewBrowser::loadResource(int type, const QUrl& name)
{
    // Has to come first: the preview address is a relative name, and the lines below would look
    // for it as a file on disk.
    if (name.toString() == TexplorerForm::previewAddress()) return previewHtml;
    if (isWeb(name)) return QVariant(); // nothing is fetched
    // An image named relatively in a page is looked for beside that page: kep.png in a page of
    // folder A is read from A/kep.png.
    const QString path = localPath(name.isRelative() ? source().resolved(name) : name);
    if (path.isEmpty()) return QVariant();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QVariant();
    const QByteArray bytes = f.readAll();
    // Pages and style sheets are handed over as text; other resources, such as images, go as raw
    // bytes for the text document to decode.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) return QString::fromUtf8(bytes);
    return bytes;
}

} // namespace crm

// A marker and not a file. loadResource() and navigate() both compare with it, so it has to be
// taken from here wherever the preview is meant.
QString TexplorerForm::previewAddress() { return QStringLiteral("elonezet.html"); }

TexplorerForm::TexplorerForm(TDM& dm, QWidget* parent) : LumaroForm(dm, parent)
{
    setObjectName(QStringLiteral("explorerForm"));
    setWindowTitle(QStringLiteral("Integrált böngésző"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    homePage = QStringLiteral("https://www.velkoran.hu/");
    openOutside = [](const QString& a) { return IniFunct::ShellOpen(a); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    QMenu* nezet = menu->addMenu(QStringLiteral("&Nézet"));
    EszkozAblak = nezet->addAction(QStringLiteral("&Eszköz ablak"));
    StatuszAblak = nezet->addAction(QStringLiteral("Státusz &Ablak"));
    EszkozAblak->setCheckable(true);
    StatuszAblak->setCheckable(true);
    EszkozAblak->setChecked(true);
    StatuszAblak->setChecked(true);
    nezet->addSeparator();
    // "Leáll" has nothing to stop: a page loads at once, whole. Neither the
    // menu item nor its button is shown.
    Leall = nezet->addAction(QStringLiteral("Leáll"));
    Leall->setVisible(false);
    Frissit = nezet->addAction(QStringLiteral("Frissít"));
    QMenu* ugras = menu->addMenu(QStringLiteral("&Ugrás"));
    Vissza = ugras->addAction(QStringLiteral("Vissza"));
    Elore = ugras->addAction(QStringLiteral("Előre"));
    Nyomtat = new QAction(QStringLiteral("Nyomtat"), this);
    Vissza->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    Elore->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));

    CoolBar1 = new QToolBar(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    // The button takes its text, enabled state and click from the action, so updateButtons() needs
    // to set only the actions for menu and toolbar to follow.
    auto button = [this](QAction* a, const char* name) {
        auto* b = new QToolButton(CoolBar1);
        b->setObjectName(QLatin1String(name));
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        CoolBar1->addWidget(b);
        return b;
    };
    BackBtn = button(Vissza, "BackBtn");
    ForwardBtn = button(Elore, "ForwardBtn");
    StopBtn = button(Leall, "StopBtn");
    // A widget on a toolbar is shown and hidden through the action that addWidget() made for it.
    // The last action is the stop button's only at this point; one line later it would be another
    // button's.
    CoolBar1->actions().constLast()->setVisible(false);
    RefreshBtn = button(Frissit, "RefreshBtn");
    PrintBtn = button(Nyomtat, "PrintBtn");
    CoolBar1->addWidget(new QLabel(QStringLiteral("Cím"), CoolBar1));
    URLs = new QComboBox(CoolBar1);
    URLs->setObjectName(QStringLiteral("URLs"));
    URLs->setEditable(true);
    URLs->setToolTip(QStringLiteral("URL"));
    URLs->setMinimumWidth(300);
    URLs->setInsertPolicy(QComboBox::NoInsert);
    CoolBar1->addWidget(URLs);
    layout->addWidget(CoolBar1);

    WebBrowser1 = new crm::PreviewBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The browser must not follow links by itself. It only reports the click, and linkClicked()
    // decides, so the history and the address box stay in step with the page.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    layout->addWidget(WebBrowser1, 1);
    StatusBar1 = new QStatusBar(this);
    layout->addWidget(StatusBar1);

    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { linkClicked(u); });
    connect(URLs->lineEdit(), &QLineEdit::returnPressed, this, &TexplorerForm::navigateToAddressBox);
    connect(URLs, &QComboBox::activated, this, [this](int) { navigateToAddressBox(); });
    connect(Frissit, &QAction::triggered, this, &TexplorerForm::navigateToAddressBox);
    // Back only puts the address into the box and navigates as if it had been typed; the history
    // learns of the step in navigate(). Forward does the same.
    connect(Vissza, &QAction::triggered, this, [this] {
        if (!m_history.canGoBack()) return;
        URLs->setEditText(m_history.backAddress());
        navigateToAddressBox();
    });
    connect(Elore, &QAction::triggered, this, [this] {
        if (!m_history.canGoForward()) return;
        URLs->setEditText(m_history.forwardAddress());
        navigateToAddressBox();
    });
    connect(Nyomtat, &QAction::triggered, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted) WebBrowser1->document()->print(&printer);
    });
    connect(EszkozAblak, &QAction::toggled, CoolBar1, &QWidget::setVisible);
    connect(StatuszAblak, &QAction::toggled, StatusBar1, &QWidget::setVisible);
    updateButtons();
}

void TexplorerForm::previewHtml(const QString& html)
{
    // The text and the address have to be in place before exec(), because showing the window loads
    // what the box names. The call returns when the window is closed.
    WebBrowser1->previewHtml = html;
    URLs->setEditText(previewAddress());
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TexplorerForm::FormShow()
{
    WebBrowser1->setFocus();
    // Each showing starts a new history, so Back cannot lead to a page from an earlier one.
    m_history.clear();
    Nyomtat->setEnabled(true);
    if (URLs->currentText().trimmed().isEmpty()) {
        // The home page is a web site: the desktop's browser shows it.
        QTimer::singleShot(0, this, [this] {
            URLs->setEditText(homePage);
            navigateToAddressBox();
        });
        return;
    }
    navigateToAddressBox();
}

void TexplorerForm::navigateToAddressBox()
{
    // Marks the navigation for the history before navigate() records it. Links call navigate()
    // directly and go without the mark.
    m_history.userNavigation();
    navigate(URLs->currentText().trimmed());
}

void TexplorerForm::navigate(const QString& address)
{
    if (address.isEmpty()) return;
    const QUrl url = QUrl::fromUserInput(address, QString(), QUrl::AssumeLocalFile);
    // Has to precede recent() here and updateButtons() below, which read the history with this
    // address already reported.
    m_history.beforeNavigate(address);
    // Refilling the box would otherwise send out its change signals. clear() empties the edit text
    // as well, so the address is written back afterwards.
    URLs->blockSignals(true);
    URLs->clear();
    URLs->addItems(m_history.recent());
    URLs->setEditText(address);
    URLs->blockSignals(false);
    StatusBar1->showMessage(address);
    if (address == previewAddress()) {
        WebBrowser1->setSource(QUrl(previewAddress()), QTextDocument::HtmlResource);
    } else if (crm::isWeb(url)) {
        if (openOutside) openOutside(url.toString());
    } else {
        WebBrowser1->setSource(url, QTextDocument::HtmlResource);
    }
    updateButtons();
}

void TexplorerForm::linkClicked(const QUrl& link)
{
    // A relative link counts from the page shown: c.html in A/b.html becomes A/c.html. A web link
    // then opens outside without entering the history or the box, unlike a web address typed in.
    const QUrl url = link.isRelative() ? WebBrowser1->source().resolved(link) : link;
    if (crm::isWeb(url)) {
        if (openOutside) openOutside(url.toString());
        return;
    }
    // A file goes on as a plain path, the form the address box shows and navigate() turns into a
    // URL again.
    navigate(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

void TexplorerForm::updateButtons()
{
    Vissza->setEnabled(m_history.canGoBack());
    Elore->setEnabled(m_history.canGoForward());
}
