#pragma once

// The operations of the main documents window on the selected document (or on
// the whole list) register here by action name, so the window only binds its
// actions and each operation lives in its own file. An action without a
// registered operation shows the program's notice of a function this version
// does not have.

#include <functional>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

class QWidget;
class TDM;

namespace documents::registers {

// The window an operation runs in, as the operation's rules see it: an
// object to look its actions up in, and the parent its dialogs take. The
// rules need no widget header for either; the window that sets it has one.
class OperationWindow {
public:
    OperationWindow() = default;
    template <typename Window>
    OperationWindow(Window* window)
        : m_widget(window)
        , m_object(window)
    {
    }
    operator QWidget*() const { return m_widget; }
    explicit operator bool() const { return m_object != nullptr; }
    QObject* operator->() const { return m_object; }

private:
    QWidget* m_widget = nullptr;
    QObject* m_object = nullptr;
};

// What the window adds to its printed list: the filter caption and the
// name of its sort field (empty: none).
struct ListazasKiegeszites {
    QString szuro;
    QString rendezes;
};

// What an operation gets from the window.
struct FoBizonylatKornyezet {
    TDM* dm = nullptr;
    // The kind the window shows.
    int Fajta = 0;
    // Key of the selected header row; 0: the list has no row.
    int kod = 0;
    // Key of the selected line in the line grid; 0: none.
    int tetelKod = 0;
    // The window (parent of the operation's dialogs); null when headless.
    OperationWindow parent;
    // A column of the selected header row, as the list query reads it.
    std::function<QVariant(const QString& field)> fej;
    // A column of the selected line row.
    std::function<QVariant(const QString& field)> tetel;
    // Keys of every listed header in list order (group print, list report).
    std::function<QList<int>()> listaKodok;
    // Re-opens the list and keeps the selected row.
    std::function<void()> frissit;
    // Selects the listed header of a key (nothing when it is not listed).
    std::function<void(int kod)> ugras;
    // The window's filter caption and sort for its printed list; unset: none.
    std::function<ListazasKiegeszites()> listazasKiegeszites;
};

using FoBizonylatMuvelet = std::function<void(FoBizonylatKornyezet& env)>;

// Registers (or, with an empty function, removes) the operation of an action.
void RegisterFoBizonylatMuvelet(const QString& action, FoBizonylatMuvelet run);
bool FoBizonylatMuveletVan(const QString& action);
// Runs the action's operation; an unregistered action shows the notice.
void FoBizonylatMuveletFuttat(const QString& action, FoBizonylatKornyezet& env);

} // namespace documents::registers
