// The main window's message board, its blinking title, the online-invoice
// sender's age and the background slides.

#include <algorithm>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPixmap>
#include <QtGui/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QListWidget>

#include "data/audit_service.h"
#include "data/calendar_alarms.h"
#include "data/dm_connection.h"
#include "data/ini_funct_settings.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "shell/data_module.h"
#include "shell/heartbeat.h"
#include "shell/menu_form.h"
#include "shell/menu_rights.h"
#include "shell/menu_runtime.h"
#include "shell/window_registry.h"

namespace {

// The list widget itself is the board's only store: the kind sits under this role, the key is the
// tooltip and the caption is the item's text.
constexpr int kBoardKindRole = Qt::UserRole + 1;
// Timer3Timer compares the label with this exact text, so any addition to the title stops the
// blinking.
const QString kBoardTitle = QStringLiteral("Üzenet tábla");

void boardColour(QLabel* label, const char* colour)
{
    label->setStyleSheet(QStringLiteral("color: ") + QString::fromLatin1(colour));
    // The colour is kept as a property too, so that Timer3Timer can read it back without parsing
    // the style sheet.
    label->setProperty("Colour", QString::fromLatin1(colour));
}

} // namespace

// 5 March 2024 with number 12 gives "2024.03.05. 12". The date part must stay free of spaces,
// because InfoItemClick splits the key at the space.
QString TMenuForm::InfoKey(const QDate& date, int number)
{
    return date.toString(QStringLiteral("yyyy.MM.dd.")) + u' ' + QString::number(number);
}

void TMenuForm::RefreshInfoBoard()
{
    const int n = ButtonGroup_info->count();
    // The board is as tall as what it holds: its title, a line per item (a
    // line's room when there is none, a dozen lines at most, the rest
    // scrolled) and the signs below it. A height reckoned from the count
    // alone squeezed all of it into a strip.
    const int row = std::max(1, n > 0 ? ButtonGroup_info->sizeHintForRow(0) : ButtonGroup_info->fontMetrics().height());
    // With rows of 20 pixels and a frame of 1, three items give 3 * 20 + 2 + 2 = 64. An empty
    // board counts as one row and thirty items as twelve.
    ButtonGroup_info->setFixedHeight(std::clamp(n, 1, 12) * row + 2 * ButtonGroup_info->frameWidth() + 2);
    // The heights are set from the inside out, since a layout's size hint takes in the fixed
    // heights already set within it.
    Panel_BG->setFixedHeight(Panel_BG->layout()->sizeHint().height());
    FlowPanel_BG->resize(FlowPanel_BG->width(), FlowPanel_BG->layout()->sizeHint().height());
    Label_BG->setText(n == 0 ? kBoardTitle + QStringLiteral(" (nincs új esemény)") : kBoardTitle);
    // The longer title of an empty board stops the blinking, which may have halted on maroon, so
    // black is put back here.
    if (n == 0) boardColour(Label_BG, "black");
}

int TMenuForm::InfoItemCount() const
{
    return ButtonGroup_info->count();
}

// The index must be between 0 and InfoItemCount() - 1, as with the two getters below: item()
// returns nullptr for any other.
int TMenuForm::InfoItemKindAt(int index) const
{
    return ButtonGroup_info->item(index)->data(kBoardKindRole).toInt();
}

QString TMenuForm::InfoItemKeyAt(int index) const
{
    return ButtonGroup_info->item(index)->toolTip();
}

QString TMenuForm::InfoItemCaptionAt(int index) const
{
    return ButtonGroup_info->item(index)->text();
}

int TMenuForm::FindInfoItem(int kind, const QString& key) const
{
    for (int i = 0; i < InfoItemCount(); ++i)
        if (InfoItemKindAt(i) == kind && InfoItemKeyAt(i) == key) return i;
    return -1;
}

// Searches from the end, so with several items of a kind it finds the one added last.
int TMenuForm::FindInfoItemKind(int kind) const
{
    for (int i = InfoItemCount() - 1; i >= 0; --i)
        if (InfoItemKindAt(i) == kind) return i;
    return -1;
}

// Kind, date and number identify an item. Adding the same one again returns false and keeps the
// old caption, even if the new one differs, so repeated calls do not pile up copies.
bool TMenuForm::AddInfoItem(int kind, int number, const QString& caption, const QDate& date)
{
    const QString key = InfoKey(date, number);
    if (FindInfoItem(kind, key) >= 0) return false;
    auto* item = new QListWidgetItem(caption, ButtonGroup_info);
    item->setData(kBoardKindRole, kind);
    item->setToolTip(key);
    RefreshInfoBoard();
    return true;
}

bool TMenuForm::DeleteInfoItem(int kind, const QString& key)
{
    const int i = FindInfoItem(kind, key);
    if (i < 0) return false;
    // takeItem() only removes the item from the list and hands over its ownership, so it has to be
    // deleted here.
    delete ButtonGroup_info->takeItem(i);
    RefreshInfoBoard();
    return true;
}

// Removes one item per call, the last of its kind; to remove them all, repeat the call until it
// returns false.
bool TMenuForm::DeleteInfoItemKind(int kind)
{
    const int i = FindInfoItemKind(kind);
    if (i < 0) return false;
    delete ButtonGroup_info->takeItem(i);
    RefreshInfoBoard();
    return true;
}

void TMenuForm::InfoItemClick(int index)
{
    if (index < 0 || index >= InfoItemCount()) return;
    const int kind = InfoItemKindAt(index);
    // Kind and key are copied before a window opens: the board can change while a modal window
    // runs, and the index may then point at another item.
    const QString key = InfoItemKeyAt(index);
    platform::ui::runAction([&] {
        shell::WindowRegistry& reg = shell::Windows();
        switch (kind) {
        case 1: {
            QWidget* w = reg.IsWindow(QStringLiteral("TVerzioForm")) ? reg.Window(QStringLiteral("TVerzioForm")) : nullptr;
            if (w) shell::ShowModal(w);
            else platform::ui::showMessage(shell::NotAvailableNotice());
            // Removed whether or not the window could be shown, unlike the calendar alarm below.
            DeleteInfoItem(kind, key);
            return;
        }
        case 2: {
            QWidget* w = reg.IsWindow(QStringLiteral("TNaptarForm")) ? reg.Window(QStringLiteral("TNaptarForm")) : nullptr;
            if (!w) {
                // Without the calendar the alarm stays unacknowledged and
                // on the board.
                platform::ui::showMessage(shell::NotAvailableNotice());
                return;
            }
            // "2024.03.05. 12" splits into the date and the number 12. value() returns an empty
            // string for a missing part, which gives an invalid date or 0 rather than an
            // out-of-range access.
            const QStringList parts = key.split(u' ');
            w->setProperty("SelectedDate", QDate::fromString(parts.value(0), QStringLiteral("yyyy.MM.dd.")));
            w->setProperty("SelectedKod", parts.value(1).toInt());
            shell::ShowModal(w);
            TDM& dm = shell::dataModule();
            TDateTimeRec most;
            auditOf(dm).GetDateTime(most);
            // The acknowledgement is stored before the item is deleted, so if storing it throws,
            // the alarm stays on the board.
            dmalarms::Naptar_hangjelzes_visszaigazolas(mainConnectionOf(dm), parts.value(1).toInt(), most);
            DeleteInfoItem(kind, key);
            return;
        }
        case 3: {
            QAction* a = MenuAction(QStringLiteral("Projektek1"));
            // Runs only while the menu item is visible, so the board opens nothing that the user's
            // menu hides. The item itself stays on the board.
            if (a && a->isVisible()) RunMenuItem(QStringLiteral("Projektek1"));
            return;
        }
        case 4: platform::ui::showMessage(shell::Heartbeat::PendingPickingMessage(shell::dataModule())); return;
        default: return;
        }
    });
}

// Swaps the title between maroon and black. A label that has no stored colour yet turns maroon
// first.
void TMenuForm::Timer3Timer()
{
    if (Label_BG->text() != kBoardTitle) return;
    boardColour(Label_BG, Label_BG->property("Colour").toString() == QStringLiteral("maroon") ? "black" : "maroon");
}

void TMenuForm::SetSenderAge(int minutes)
{
    Label_online_last->setText(shell::Heartbeat::SenderAgeText(minutes));
    // At 0 minutes or less only the text changes and the colour stays as it was; 9 minutes gives
    // silver, 10 gives maroon.
    if (minutes > 0) boardColour(Label_online_last, shell::Heartbeat::SenderAgeMaroon(minutes) ? "maroon" : "silver");
}

void TMenuForm::LoadSlides()
{
    // ExeDir() has to end in a slash, since the folder is appended to it directly. Sorting by name
    // makes the file names decide the order of the slides.
    SlideList = QDir(IniFunct::ExeDir() + QStringLiteral("images/slide"))
                    .entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    SlideIndex = 0;
}

void TMenuForm::ShowNextSlide()
{
    if (SlideList.isEmpty() || SlideIndex < 0 || SlideIndex >= SlideList.size()) return;
    const QString path = IniFunct::ExeDir() + QStringLiteral("images/slide/") + SlideList.at(SlideIndex);
    QPixmap picture;
    if (!QFileInfo::exists(path) || !picture.load(path)) {
        SlideIndex = 0;
        return;
    }
    Image_background->setPixmap(picture);
    // With three slides the index runs 0, 1, 2 and back to 0. The list cannot be empty here
    // because of the check at the top, so the remainder is always defined.
    SlideIndex = (SlideIndex + 1) % SlideList.size();
}

shell::Heartbeat& TMenuForm::HeartbeatJob() const
{
    return m_runtime->heartbeat();
}
