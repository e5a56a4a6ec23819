#pragma once

// The users and staff table: the master-table editor's profile and the rules
// the staff window adds to it. Without any widget.
//
// The password is write-only: the list never reads `pass`; the window hands
// a typed password to the rules (ujJelszo), which store its hash. Who may do
// what is read from munkatars inside the write's transaction:
// - only an administrator sets or clears `superuser`, edits or deletes an
//   administrator's row, or gives an existing user a new password;
// - an administrator's row is never deleted;
// - a login name, once set, stays; blanks typed into it are dropped;
// - a login name already in use is refused.

#include <memory>

#include <QtCore/QString>

#include "data/windows/rules/master_editor.h"

class TDM;

namespace settings {

// The status filter of the list.
enum class MunkatarsStatusz { Hasznalatban = 0, Inaktiv = 1, Mind = 2 };

// What the window and the rules share while the window lives.
struct MunkatarsAllapot {
    MunkatarsStatusz statusz = MunkatarsStatusz::Mind;
    // The password typed for the row being edited; empty: keep the stored one.
    QString ujJelszo;
    // Its hash, made before the write's transaction opens.
    QString ujJelszoHash;
    // Whether the list reads the personal columns (munkatarsSzemelyesOszlopok):
    // a superuser or a holder of the staff menu right, outside a pick slot.
    // Otherwise they are read as empty, for the grid, the print and the
    // export alike.
    bool szemelyesOszlopok = false;
    // Whether the list may be printed and exported (the same right, in any
    // role); the print is refused without it.
    bool listaJog = false;
};

// The personal columns of a staff row: TAJ, tax ID, ID card, address, birth.
QStringList munkatarsSzemelyesOszlopok();
// The menu item of the staff window, whose right opens the personal columns.
inline constexpr const char* kMunkatarsMenuPont = "Munkatrs1";
// Whether the logged-in user may see the personal columns and print or
// export the list: a superuser (as the database holds the flag) or a holder
// of the staff menu right.
bool munkatarsSzemelyesJog(TDM& dm);
// The list's select line with the personal columns read (or read as empty).
QString munkatarsSelect(bool szemelyes);

master::MasterProfile munkatarsProfile();
master::MasterHooks munkatarsHooks(TDM& dm, std::shared_ptr<MunkatarsAllapot> allapot);

// The messages of the rules.
QString adminNemTorolhetoText();   // "Adminisztrátori jogú munkatárs nem törölhető!"
QString foglaltFelhasznaloText();  // a login name already in use
QString felhasznaloNevFixText();   // an existing login name changed

} // namespace settings
