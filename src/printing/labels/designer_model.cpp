/*
 * Turns pointer presses and moves in screen pixels into changes of a label layout kept in
 * millimetres, and carries that layout to and from the database. A press selects an object, starts
 * a drag or drops the chosen tool's object; moves then act according to RD_Mode until it returns
 * to idle. Objects fill the first RD_Count slots of a fixed array, and RD_Selected is an index
 * into them or -1. Edits set the modified mark and ask the window to redraw through optional
 * callbacks, while a successful load or save and a reset clear the mark.
 */
#include "printing/labels/designer_model.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "data/ini_funct_log.h"
#include "platform/ui/dialog_service.h"

namespace printing::labels {

namespace {

const QString kUnsaved = QStringLiteral(
    "Ez a művelet a nem mentett módosítások elvesztésével fog járni.\rJóváhagyja a műveletet?");

} // namespace

void TDesignerModel::changed(int index)
{
    RD_Modified = true;
    if (refreshObjects) refreshObjects(index);
}

void TDesignerModel::pressOnLabel(QPoint pos, bool left)
{
    if (!left) return;
    if (Tool.isEmpty()) {
        RD_Selected = -1;
        RD_Mode = 'x';
    } else {
        AddNewObject(Tool, pos);
    }
    if (refreshObjects) refreshObjects(-1);
}

bool TDesignerModel::AddNewObject(const QString& kind, QPoint pos)
{
    if (RD_Count >= kMaxObjects) {
        // The list holds a fixed number of objects: one more is refused
        // rather than written past its end.
        Tool.clear();
        platform::ui::showWarning(QStringLiteral("Egy címkén legfeljebb 151 objektum lehet!"));
        return false;
    }
    const int i = RD_Count++;
    // The press point becomes the object's top-left corner in whole millimetres: at zoom 3, pixel
    // 100 gives rnd(33.3) = 33 mm.
    RD_Objects[size_t(i)] = defaultObject(kind, millimetres(pos.x()), millimetres(pos.y()));
    RD_Selected = i;
    // A tool is good for one object; the next press edits again.
    Tool.clear();
    changed(-1);
    return true;
}

void TDesignerModel::DeleteObject(int index)
{
    if (index < 0 || index >= RD_Count) return;
    // Closes the gap so that the used slots stay contiguous and in order; the index of each later
    // object drops by one.
    for (int i = index; i + 1 < RD_Count; ++i) RD_Objects[size_t(i)] = RD_Objects[size_t(i + 1)];
    // Blanks the freed slot, so that no stale object or picture bytes remain past RD_Count.
    RD_Objects[size_t(RD_Count - 1)] = TRD_Objects_Properties{};
    --RD_Count;
    RD_Selected = -1;
    RD_Mode = 'x';
    changed(-1);
}

void TDesignerModel::pressOnObject(int index, QPoint pos, QSize size, bool left)
{
    if (index < 0 || index >= RD_Count) return;
    if (RD_Selected != index) {
        // The first press on another object only selects it.
        RD_Selected = index;
        if (refreshObjects) refreshObjects(-1);
        return;
    }
    if (!left) return;
    if (!Tool.isEmpty()) {
        const TRD_Objects_Properties& o = RD_Objects[size_t(index)];
        // pos is measured from the pressed object's corner, so that corner's pixel position is
        // added to get a point on the label.
        AddNewObject(Tool, pos + QPoint(pixels(o.Leftposition), pixels(o.Topposition)));
        return;
    }
    // After a double click this press only ends mode 'd'; a drag needs another one.
    if (RD_Mode == 'd') {
        RD_Mode = 'x';
        return;
    }
    // The size at the press is kept because resizing computes from it at every move, so rounding
    // does not build up.
    m_dragStart = pos;
    m_dragWidth = RD_Objects[size_t(index)].Width;
    m_dragHeight = RD_Objects[size_t(index)].Height;
    switch (pointerOver(pos, size)) {
    case Mutato::Atmeretez: RD_Mode = 'a'; break;
    case Mutato::Szelesseg: RD_Mode = 'h'; break;
    case Mutato::Magassag: RD_Mode = 'v'; break;
    case Mutato::Kez: RD_Mode = 'm'; break;
    }
}

Mutato TDesignerModel::pointerOver(QPoint pos, QSize size) const
{
    // The outermost pixels at the right and bottom are the resize grips: with a width of 60, x
    // from 57 up counts as right.
    const bool right = pos.x() > size.width() - 4;
    const bool bottom = pos.y() > size.height() - 4;
    if (right && bottom) return Mutato::Atmeretez;
    if (right) return Mutato::Szelesseg;
    if (bottom) return Mutato::Magassag;
    return Mutato::Kez;
}

void TDesignerModel::moveOnObject(QPoint pos)
{
    if (RD_Selected < 0 || RD_Mode == 'x' || RD_Mode == 'd') return;
    TRD_Objects_Properties& o = RD_Objects[size_t(RD_Selected)];
    // Small moves may round to nothing: at zoom 3 one pixel is 0 mm and two are 1 mm.
    const int dx = millimetres(pos.x() - m_dragStart.x());
    const int dy = millimetres(pos.y() - m_dragStart.y());
    const TRD_Objects_Properties before = o;
    switch (RD_Mode) {
    case 'm':
        // The pointer is measured from the object, which follows it.
        o.Leftposition += dx;
        o.Topposition += dy;
        break;
    // The top-left corner stays put while resizing, so dx and dy are totals since the press, not
    // steps to add up.
    case 'a':
        o.Width = m_dragWidth + dx;
        o.Height = m_dragHeight + dy;
        break;
    case 'h': o.Width = m_dragWidth + dx; break;
    case 'v': o.Height = m_dragHeight + dy; break;
    default: return;
    }
    // A move that rounds to no change neither redraws nor sets the modified mark.
    if (o.Leftposition != before.Leftposition || o.Topposition != before.Topposition || o.Width != before.Width
        || o.Height != before.Height)
        changed(RD_Selected);
}

void TDesignerModel::doubleClickObject(int index)
{
    if (index < 0 || index >= RD_Count || !Tool.isEmpty()) return;
    RD_Selected = index;
    if (editObject && editObject(index)) changed(index);
    // Set after the dialog has closed, so that pointer moves do not drag the object until the mode
    // is cleared.
    RD_Mode = 'd';
}

void TDesignerModel::ZoomIn()
{
    // RD_Zoom is pixels per millimetre and stops at 1, because millimetres() divides by it.
    if (RD_Zoom > 1) --RD_Zoom;
    if (refreshDisplay) refreshDisplay();
}

void TDesignerModel::ZoomOut()
{
    if (RD_Zoom < 15) ++RD_Zoom;
    if (refreshDisplay) refreshDisplay();
}

bool TDesignerModel::SetPage(const TCimkeLap& lap)
{
    // LabelRefresh() rewrites the columns and the label width, so it works on a copy and a refused
    // page leaves Lap alone.
    TCimkeLap next = lap;
    if (!LabelRefresh(next)) {
        platform::ui::showWarning(QStringLiteral("A címke nem fér el a lapon!"));
        return false;
    }
    Lap = next;
    RD_Modified = true;
    if (refreshDisplay) refreshDisplay();
    return true;
}

bool TDesignerModel::confirmDiscard() const
{
    if (!RD_Modified) return true;
    // Any answer but Yes keeps the open layout.
    return platform::ui::askQuestion(kUnsaved, QStringLiteral("Nem mentett módosítások"),
                                     platform::ui::DialogButton::Yes | platform::ui::DialogButton::No,
                                     platform::ui::DialogButton::No)
        == platform::ui::DialogButton::Yes;
}

void TDesignerModel::Reset()
{
    // Clearing the used slots is enough: objects are appended at RD_Count, and DeleteObject()
    // blanks the slot it frees. No redraw is requested here; the callers do that once their own
    // values are set.
    for (int i = 0; i < RD_Count; ++i) RD_Objects[size_t(i)] = TRD_Objects_Properties{};
    RD_Count = 0;
    RD_Selected = -1;
    RD_Mode = 'x';
    Tool.clear();
    Lap = TCimkeLap{};
    LabelName = QStringLiteral("Névtelen");
    RD_Modified = false;
    PaperVisible = false;
}

void TDesignerModel::NewPage()
{
    const int zoom = RD_Zoom;
    Reset();
    RD_Zoom = zoom;
    PaperVisible = true;
    if (refreshDisplay) refreshDisplay();
}

bool TDesignerModel::Load(platform::db::Connection& conn, int kod)
{
    StoredLayout l;
    try {
        // A missing key takes the same path as a database error. The open layout survives both,
        // since l is read completely before Reset() runs.
        if (!loadLayout(conn, kod, l)) throw std::runtime_error("no layout");
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QStringLiteral("Címke betöltés: ") + QString::fromUtf8(e.what()));
        platform::ui::showError(QStringLiteral("Olvasás hiba!"), platform::ui::dialogCaption());
        return false;
    }
    const int zoom = RD_Zoom;
    Reset();
    RD_Zoom = zoom;
    // The sheet is taken as stored, without running LabelRefresh() on it.
    Lap = l.lap;
    // A layout written by hand may list more objects than a label holds.
    for (const TRD_Objects_Properties& o : l.objects) {
        if (RD_Count >= kMaxObjects) break;
        RD_Objects[size_t(RD_Count++)] = o;
    }
    LabelName = l.name;
    PaperVisible = true;
    if (refreshDisplay) refreshDisplay();
    return true;
}

bool TDesignerModel::Save(platform::db::Connection& conn, const QString& name)
{
    try {
        // Only the used slots are written; the rest of the fixed array is blank.
        const std::vector<TRD_Objects_Properties> objects(RD_Objects.begin(), RD_Objects.begin() + RD_Count);
        saveLayout(conn, name, Lap, objects);
    } catch (const std::exception& e) {
        IniFunct::WriteLog(QStringLiteral("Címke mentés: ") + QString::fromUtf8(e.what()));
        platform::ui::showError(QStringLiteral("Mentés hiba!"), platform::ui::dialogCaption());
        return false;
    }
    // Reached only after a successful save, so a failure keeps the old name and the modified mark.
    LabelName = name;
    RD_Modified = false;
    return true;
}

} // namespace printing::labels
