#pragma once

#include <functional>

// "Naptár": a month calendar beside one user's entries of the chosen day.
// Days with entries are marked from one statement for the shown range.
// A caller (the alarm item of the main window's board) may set the dynamic
// properties "SelectedDate" and "SelectedKod" before showing it: the window
// then opens on that day.

#include <QtCore/QDate>

#include "masters/master_window.h"

class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

class TNaptarForm : public masters::MasterWindow {
    Q_OBJECT
public:
    TNaptarForm(TDM& dm, QString userId, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);
    // The logged user asked whenever it counts: the program's window outlives
    // the login it was made in ("Bejelentkezés más néven").
    TNaptarForm(TDM& dm, std::function<QString()> felhasznalo, QWidget* parent = nullptr,
                platform::db::Connection* conn = nullptr);
    // The logged user.
    QString user() const { return m_felhasznalo(); }

    QDate selectedDate() const { return m_nap; }
    QString chosenUser() const;
    // A day of the calendar chosen: its entries are listed.
    void NapValasztas(const QDate& nap);
    // Marks the days of the shown month (and its neighbours' days shown).
    void JelolesFrissites();
    int markReads() const { return m_markReads; }

    QComboBox* FelhasznaloCombo = nullptr;
    QCalendarWidget* Calendar = nullptr;
    QDateEdit* DatumEdit = nullptr;
    QLineEdit* Ido1Edit = nullptr;
    QDateEdit* Datum2Edit = nullptr;
    QLineEdit* Ido2Edit = nullptr;
    QComboBox* HangjelzesCombo = nullptr;
    QDateEdit* HangDatumEdit = nullptr;
    QLineEdit* HangIdoEdit = nullptr;
    QComboBox* IsmetlodesCombo = nullptr;
    QComboBox* KorlatCombo = nullptr;
    QDateEdit* KorlatDatumEdit = nullptr;
    QLineEdit* CimEdit = nullptr;
    QPlainTextEdit* LeirasMemo = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void updateVisibility();
    void loadUsers();

    std::function<QString()> m_felhasznalo;
    QDate m_nap;
    int m_markReads = 0;
};
