#include "shell/ini_button_manager.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QAction>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include "data/dm.h"
#include "data/ini_funct_settings.h"
#include "platform/db/result.h"
#include "platform/ui/dialog_service.h"
#include "shell/ini_menu_manager.h"
#include "shell/menu_form.h"
#include "shell/menu_table.h"

namespace Ini_ButtonManager {

namespace {

const char* const kIconFolder = "/usr/share/icons/Adwaita/32x32/";

// Never reordered: stored buttons refer to these by position.
const char* const kIcons[] = {
    "mimetypes/application-x-generic.png", "places/folder.png", "actions/application-exit-symbolic.symbolic.png",
    "apps/help-contents-symbolic.symbolic.png", "actions/action-unavailable-symbolic.symbolic.png", "actions/address-book-new-symbolic.symbolic.png",
    "actions/appointment-new-symbolic.symbolic.png", "actions/bookmark-new-symbolic.symbolic.png", "actions/call-start-symbolic.symbolic.png",
    "actions/call-stop-symbolic.symbolic.png", "actions/camera-switch-symbolic.symbolic.png", "actions/chat-message-new-symbolic.symbolic.png",
    "actions/color-select-symbolic.symbolic.png", "actions/contact-new-symbolic.symbolic.png", "actions/document-edit-symbolic.symbolic.png",
    "actions/document-new-symbolic.symbolic.png", "actions/document-open-recent-symbolic.symbolic.png", "actions/document-open-symbolic.symbolic.png",
    "actions/document-page-setup-symbolic.symbolic.png", "actions/document-print-preview-symbolic.symbolic.png", "actions/document-print-symbolic.symbolic.png",
    "actions/document-properties-symbolic.symbolic.png", "actions/document-revert-symbolic.symbolic.png", "actions/document-save-as-symbolic.symbolic.png",
    "actions/document-save-symbolic.symbolic.png", "actions/document-send-symbolic.symbolic.png", "actions/edit-clear-all-symbolic.symbolic.png",
    "actions/edit-clear-symbolic.symbolic.png", "actions/edit-copy-symbolic.symbolic.png", "actions/edit-cut-symbolic.symbolic.png",
    "actions/edit-delete-symbolic.symbolic.png", "actions/edit-find-replace-symbolic.symbolic.png", "actions/edit-find-symbolic.symbolic.png",
    "actions/edit-paste-symbolic.symbolic.png", "actions/edit-redo-symbolic.symbolic.png", "actions/edit-select-all-symbolic.symbolic.png",
    "actions/edit-select-symbolic.symbolic.png", "actions/edit-undo-symbolic.symbolic.png", "actions/error-correct-symbolic.symbolic.png",
    "actions/find-location-symbolic.symbolic.png", "actions/folder-new-symbolic.symbolic.png", "actions/font-select-symbolic.symbolic.png",
    "actions/format-indent-less-symbolic.symbolic.png", "places/folder-documents.png", "places/folder-download.png",
    "places/folder-drag-accept.png", "places/folder-music.png", "places/folder-open.png",
    "places/folder-pictures.png", "places/folder-publicshare.png", "places/folder-remote.png",
    "places/folder-saved-search.png", "places/folder-templates.png", "places/folder-videos.png",
    "places/network-server.png", "places/network-workgroup.png", "places/start-here.png",
    "places/user-bookmarks.png", "places/user-desktop.png", "places/user-home.png",
    "places/user-trash.png", "devices/audio-headphones.png", "devices/audio-headset.png",
    "devices/computer.png", "devices/drive-harddisk.png", "devices/drive-removable-media.png",
    "devices/input-gaming.png", "devices/media-optical.png", "devices/media-removable.png",
    "devices/printer-network.png", "devices/printer.png", "mimetypes/application-certificate.png",
    "mimetypes/application-x-addon.png", "mimetypes/application-x-executable.png", "mimetypes/application-x-firmware.png",
    "mimetypes/application-x-sharedlib.png", "mimetypes/audio-x-generic.png", "mimetypes/font-x-generic.png",
    "mimetypes/image-x-generic.png", "mimetypes/inode-directory.png",
};

} // namespace

std::vector<TButtonEntry>& ButtonList()
{
    static std::vector<TButtonEntry> list;
    return list;
}

const std::vector<QIcon>& ImageList5()
{
    static const std::vector<QIcon> icons = [] {
        std::vector<QIcon> out;
        for (const char* file : kIcons) out.emplace_back(QString::fromLatin1(kIconFolder) + QString::fromLatin1(file));
        return out;
    }();
    return icons;
}

int ImageCount()
{
    return int(std::size(kIcons));
}

QIcon Image(int index)
{
    const auto& icons = ImageList5();
    return index >= 0 && index < int(icons.size()) ? icons[size_t(index)] : QIcon();
}

std::function<int(int lo, int hi)>& RandomIcon()
{
    static std::function<int(int, int)> source = [](int lo, int hi) {
        return int(QRandomGenerator::global()->bounded(lo, hi + 1));
    };
    return source;
}

int AddButtonEntry(TMenuForm& form, int position, const QString& menuItem, int icon, const QString& caption)
{
    auto& list = ButtonList();
    if (!menuItem.isEmpty()) {
        if (QAction* a = form.MenuAction(menuItem)) {
            a->setProperty("ImageIndex", icon);
            a->setIcon(Image(icon));
        }
    }
    TButtonEntry e{caption, menuItem, icon};
    if (position < 0 || position >= int(list.size())) {
        list.push_back(e);
        return int(list.size()) - 1;
    }
    list.insert(list.begin() + position, e);
    return position;
}

bool LoadButtons(TMenuForm& form)
{
    auto& list = ButtonList();
    try {
        const platform::db::Result r = TDM::instance().ZConnection.exec(
            QStringLiteral("select caption, iconno, menuobject from _buttons where userid = $1 order by button, kod"),
            {IniFunct::MainTable.UserId});
        list.clear();
        for (int i = 0; i < r.rowCount(); ++i) {
            QString caption = r.asString(i, 0);
            if (caption.isEmpty()) caption = QStringLiteral("-");
            const int icon = int(r.asInteger(i, 1));
            const QString item = r.asString(i, 2);
            if (item != QStringLiteral("nil")) {
                const shell::MenuItemDef* d = shell::FindMenuItem(item);
                if (!d || !form.MenuAction(item)) continue;
                AddButtonEntry(form, -1, item, icon, caption);
            } else {
                AddButtonEntry(form, -1, QString(), icon, caption);
            }
        }
    } catch (const std::exception&) {
        platform::ui::showMessage(QStringLiteral("Gyorsindító gombok betöltése megszakadt!"),
                                  platform::ui::dialogCaption());
        return false;
    }
    if (list.empty()) {
        AddButtonEntry(form, -1, QStringLiteral("Kilps1"), 2, QStringLiteral("Kilép"));
        AddButtonEntry(form, -1, QStringLiteral("Segtsgaprogramhasznlathoz1"), 3, QStringLiteral("Segítség"));
        AddButtonEntry(form, -1, QString(), 0, QStringLiteral("|"));
    }
    return true;
}

QToolBar* Toolbar(TMenuForm& form)
{
    return form.CoolBar2->findChild<QToolBar*>(QStringLiteral("ButtonToolBar"), Qt::FindDirectChildrenOnly);
}

void CreateToolbar(TMenuForm& form)
{
    delete Toolbar(form);
    auto* bar = new QToolBar(form.CoolBar2);
    bar->setObjectName(QStringLiteral("ButtonToolBar"));
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMinimumHeight(69);
    form.CoolBar2->layout()->addWidget(bar);
}

void AddToolButton(TMenuForm& form, QToolBar* toolbar, const QString& caption, int icon, const QString& menuItem)
{
    if (caption == QStringLiteral("|")) {
        QWidget* gap = new QWidget(toolbar);
        gap->setObjectName(QStringLiteral("Separator"));
        gap->setFixedWidth(5);
        toolbar->addWidget(gap);
        return;
    }
    auto* button = new QToolButton(toolbar);
    button->setText(caption);
    button->setIcon(Image(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setProperty("ImageIndex", icon);
    if (!menuItem.isEmpty()) {
        button->setObjectName(QStringLiteral("Button_") + menuItem);
        button->setProperty("MenuItem", menuItem);
        if (const shell::MenuItemDef* d = shell::FindMenuItem(menuItem))
            button->setToolTip(Ini_MenuManager::PlainCaption(d->Caption()));
        TMenuForm* f = &form;
        QObject::connect(button, &QToolButton::clicked, f, [f, menuItem] { f->RunMenuItem(menuItem); });
    }
    toolbar->addWidget(button);
}

void FillToolbar(TMenuForm& form)
{
    QToolBar* bar = Toolbar(form);
    if (!bar) return;
    for (const TButtonEntry& e : ButtonList()) {
        if (e.menuItem.isEmpty()) {
            AddToolButton(form, bar, e.caption, 0, QString());
            continue;
        }
        const QAction* a = form.MenuAction(e.menuItem);
        const int icon = a && a->property("ImageIndex").isValid() ? a->property("ImageIndex").toInt() : e.icon;
        AddToolButton(form, bar, e.caption, icon, e.menuItem);
    }
}

void RebuildToolbar(TMenuForm& form)
{
    CreateToolbar(form);
    FillToolbar(form);
}

} // namespace Ini_ButtonManager
