#pragma once

// The label designer's rules without its window: the open layout (sheet,
// up to 151 objects), the selection and the drag state, driven by pointer
// events in screen pixels. The window draws what this holds and forwards
// its pointer events; tests drive it directly.

#include <array>
#include <functional>

#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QString>

#include "printing/labels/label_layout.h"

namespace platform::db {
class Connection;
}

namespace printing::labels {

// What the pointer shows over the selected object (what a drag would do).
enum class Mutato { Kez, Atmeretez, Szelesseg, Magassag };

class TDesignerModel {
public:
    // -- the open layout
    TCimkeLap Lap;
    QString LabelName = QStringLiteral("Névtelen");
    std::array<TRD_Objects_Properties, kMaxObjects> RD_Objects{};
    int RD_Count = 0;
    int RD_Selected = -1;
    char RD_Mode = 'x'; // x idle, d after a double click, m move, a/h/v resize
    int RD_Zoom = 3;
    bool RD_Modified = false;
    bool PaperVisible = false;
    // The tool down: empty for edit mode, else an object kind.
    QString Tool;

    // Redraw requests to the window: one object (-1: all), the sheet.
    std::function<void(int index)> refreshObjects;
    std::function<void()> refreshDisplay;
    // The object data dialog of an object (the window's); true when stored.
    std::function<bool(int index)> editObject;

    int pixels(double mm) const { return rnd(RD_Zoom * mm); }
    int millimetres(int px) const { return rnd(double(px) / RD_Zoom); }
    QString caption() const { return QStringLiteral("Címke Editor - ") + LabelName; }

    // -- pointer rules (positions in pixels: on the label, or from the
    // object's top-left corner; size: the object's size on screen)
    void pressOnLabel(QPoint pos, bool left);
    void pressOnObject(int index, QPoint pos, QSize size, bool left);
    Mutato pointerOver(QPoint pos, QSize size) const;
    void moveOnObject(QPoint pos);
    void release() { RD_Mode = 'x'; }
    void doubleClickObject(int index);

    // Adds an object of a kind at a pointer position on the label; refuses
    // (with a message) the one that would not fit into the object list.
    bool AddNewObject(const QString& kind, QPoint pos);
    void DeleteObject(int index);

    // -- the sheet
    void ZoomIn();
    void ZoomOut();
    // New page values: refused with a message when not one label fits
    // (the old values stay); applied with the column rule otherwise.
    bool SetPage(const TCimkeLap& lap);

    // -- layouts (a question first when there are unsaved changes)
    bool confirmDiscard() const;
    void NewPage();
    // Loads a stored layout; false (with "Olvasás hiba!") on failure.
    bool Load(platform::db::Connection& conn, int kod);
    // Saves under a name in one transaction; false (with "Mentés hiba!")
    // on failure. The save dialog has already asked about a stored name.
    bool Save(platform::db::Connection& conn, const QString& name);
    // Leaves nothing of the layout behind (the window closes).
    void Reset();

private:
    void changed(int index);
    QPoint m_dragStart;
    double m_dragWidth = 0, m_dragHeight = 0;
};

} // namespace printing::labels
