#pragma once

// The frame of the windows that list what goes into a form filler's data
// sheet and write it: the list's grid and model, "ANYK_export", "Frissítés"
// and "Kilépés" on the tool bar, the refresh-needed mark a changed filter
// puts on "Frissítés", the clock, and the hand-over of a written sheet to
// the form filler.

#include <functional>

#include <QtCore/QDateTime>

#include "data/windows/dm_form.h"

class TDM;

class QTableView;
class QVBoxLayout;

namespace platform::ui {
class DatasetModel;
}

namespace tax {

class AnykSheetForm : public DmForm {
    Q_OBJECT
public:
    QTableView* DBGrid1 = nullptr;
    platform::ui::DatasetModel* DBGrid1Model = nullptr;
    QAction* ANYK_export = nullptr;
    QAction* Frissit = nullptr;
    QAction* Kilepes = nullptr;

    std::function<QDateTime()> clock;

    virtual void FrissitExecute() = 0;
    // Writes the sheet and offers the hand-over; the file's path (empty
    // when none was written).
    virtual QString ANYK_exportExecute() = 0;
    bool RefreshPending() const { return m_pending; }

protected:
    // Stays on top, as the form filler's windows do.
    AnykSheetForm(TDM& dm, QWidget* parent, const QString& name, const QString& title);

    // "ANYK_export" (captioned as given), "Frissítés" and "Kilépés" with
    // their work.
    void anykAkciok(const QString& exportCaption);
    // The tool bar with the three actions and `tobbi` after them, at the
    // bottom of `root`.
    void anykSav(QVBoxLayout* root, const QList<QAction*>& tobbi = {});
    // A filter changed: the list waits for a refresh.
    void markPending();
    // The list was read again.
    void frissitve();
    QDateTime now() const;
    // Asks whether the written sheet goes to the form filler now; tells
    // where it lies when not, or when the hand-over failed.
    static void atadas(const QString& path);

private:
    bool m_pending = false;
};

} // namespace tax
