/*
 * Ties a status row to a colour swatch. Scrolling to a row turns its stored integer into a QColor
 * for the swatch, and a click on the swatch goes the other way: dialog, edit mode, field, repaint.
 * The choice stays in the edited row; saving it is left to the base window's editor. The dialog
 * function sits in one static slot shared by all windows of this class, and an empty slot means
 * QColorDialog.
 */
#include "masters/munkalap_statuszok_form.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "masters/rules/master_profiles.h"
#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;
using platform::db::Dataset;

namespace {

TMunkalapStatuszokForm::ColorChooser& chooserSlot()
{
    static TMunkalapStatuszokForm::ColorChooser chooser;
    return chooser;
}

} // namespace

MasterProfile TMunkalapStatuszokForm::Profile() { return masters::munkalapStatuszokProfile(); }

master::MasterHooks TMunkalapStatuszokForm::Hooks()
{
    master::MasterHooks h;
    h.newRecord = [](master::MasterEditor& ed) {
        ed.query().fieldByName(QStringLiteral("hasznalatban")).setValue(1);
    };
    return h;
}

// Reads red from the lowest byte: 16744448 is 0xFF8000, which gives red 0, green 128, blue 255.
// Bits above the lowest 24 are ignored.
QColor TMunkalapStatuszokForm::colorFromSzin(qlonglong szin)
{
    return QColor(int(szin & 0xFF), int((szin >> 8) & 0xFF), int((szin >> 16) & 0xFF));
}

// The reverse of colorFromSzin, without alpha. An invalid colour would come out as 0, the same as
// black, so SzinValasztas tests isValid before it calls this.
qlonglong TMunkalapStatuszokForm::szinFromColor(const QColor& color)
{
    return qlonglong(color.red()) | (qlonglong(color.green()) << 8) | (qlonglong(color.blue()) << 16);
}

void TMunkalapStatuszokForm::setColorChooser(ColorChooser chooser) { chooserSlot() = std::move(chooser); }

TMunkalapStatuszokForm::TMunkalapStatuszokForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(dm, Profile(), Hooks(), parent, conn)
{
    Dataset& q = editor().query();
    // No row or no such field gives an invalid colour, which showSwatch paints as plain window
    // background while m_swatch stays invalid.
    q.events().afterScroll = [this](Dataset& ds) {
        const platform::db::Field* f = ds.findField(QStringLiteral("szin"));
        showSwatch(f && !ds.isEmpty() ? colorFromSzin(f->asInteger()) : QColor());
    };
    addLineRow(QStringLiteral("Státusz:"), FirstField, "FirstField", "statusz");

    SzinSwatch = new QLabel(this);
    SzinSwatch->setObjectName(QStringLiteral("SzinSwatch"));
    SzinSwatch->setFixedSize(60, 20);
    SzinSwatch->setAutoFillBackground(true);
    SzinSwatch->setFrameShape(QFrame::Box);
    SzinSwatch->installEventFilter(this);
    addEditRow(QStringLiteral("Szín:"), SzinSwatch, QStringLiteral("szin"));

    HasznalatbanCheck = addCheckRow(QStringLiteral("Használatban"), QStringLiteral("hasznalatban"), QStringLiteral("HasznalatbanCheck"));
    AlapertelmezettCheck = addCheckRow(QStringLiteral("Alapértelmezett"), QStringLiteral("alapertelmezett"), QStringLiteral("AlapertelmezettCheck"));
}

void TMunkalapStatuszokForm::showSwatch(const QColor& color)
{
    m_swatch = color;
    QPalette pal = SzinSwatch->palette();
    pal.setColor(QPalette::Window, color.isValid() ? color : palette().color(QPalette::Window));
    SzinSwatch->setPalette(pal);
}

void TMunkalapStatuszokForm::SzinValasztas()
{
    Dataset& q = editor().query();
    // A row being inserted counts even while the list is still empty.
    if (!q.isActive() || (q.isEmpty() && !editor().isInserting())) return;
    const QColor initial = m_swatch.isValid() ? m_swatch : QColor(Qt::white);
    const QColor chosen = chooserSlot() ? chooserSlot()(initial, this) : QColorDialog::getColor(initial, this);
    // Leaving before edit() keeps a cancelled dialog from putting the row into edit mode.
    if (!chosen.isValid()) return;
    if (!editor().isEditing()) q.edit();
    q.fieldByName(QStringLiteral("szin")).setValue(szinFromColor(chosen));
    showSwatch(chosen);
}

bool TMunkalapStatuszokForm::eventFilter(QObject* watched, QEvent* event)
{
    if (SzinSwatch && watched == SzinSwatch && event->type() == QEvent::MouseButtonPress) {
        platform::ui::runAction([this] { SzinValasztas(); });
        return true;
    }
    return masters::MasterWindow::eventFilter(watched, event);
}
