#pragma once

// What the hotel's period lists share: a toolbar of their actions above
// the period's two date boxes.

#include <functional>

#include "data/windows/lumaro_form.h"

class QAction;
class QDateEdit;
class QHBoxLayout;
class QToolBar;
class QVBoxLayout;

class HotelIdoszakListaForm : public LumaroForm {
    Q_OBJECT
public:
    QDateEdit* DateEdit1 = nullptr;
    QDateEdit* DateEdit2 = nullptr;
    QAction* Elonezet = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    HotelIdoszakListaForm(TDM& dm, QWidget* parent);
    // A window action on the toolbar; `fn` runs guarded.
    void akcio(QAction*& a, const char* nev, const QString& szoveg, std::function<void()> fn);
    // The toolbar, then a row of `felirat` and the date boxes "DateEdit1"
    // and "DateEdit2" (empty); the row returned for more.
    QHBoxLayout* idoszakSor(const QString& felirat);

    QVBoxLayout* fo = nullptr;
    TDM& m_dm;

private:
    QToolBar* m_eszkoz = nullptr;
};
