#pragma once

// What the stock list windows share: the category filter row.

#include <array>
#include <functional>

#include "analyses/window/ablak_reszek.h"

class QBoxLayout;
class QCheckBox;
class QDate;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lists {

// A date edit with the calendar popup and the "yyyy.MM.dd." display, at
// `datum` when that is valid.
QDateEdit* datumMezo(QWidget* parent, const QString& name, const QDate& datum);

// A read-only code edit whose keys go to `parent`'s event filter.
QLineEdit* kodMezo(QWidget* parent, const QString& name);

// A "..." button 28 wide with the hint `tipp` that runs `valaszt` at the
// action boundary.
QPushButton* valasztoGomb(QWidget* parent, const QString& name, const QString& tipp, std::function<void()> valaszt);
// `edit` with such a button after it, for a form row.
QHBoxLayout* editGombbal(QWidget* parent, QLineEdit* edit, const QString& gombNev, const QString& tipp,
                         std::function<void()> valaszt);

// The partner picker (partners in use) from `kod`; the chosen one's code goes
// into `kod` and its name into `edit`. False when nothing was chosen.
bool partnerValaszt(platform::db::Connection* db, int& kod, QLineEdit* edit);

// "fajta szűrő:" with its button (hint "Fajta törzs") and the six read-only
// level edits in `oszlopok` columns below, bound to `resz`; the edits report
// their keys to `parent`. The button picks through `valaszt`.
void fajtaSzuroSor(QWidget* parent, QBoxLayout* into, analyses::FajtaSzuroResz& resz, QCheckBox*& box,
                   std::array<QLineEdit*, 6>& edits, int oszlopok, std::function<void()> valaszt);

// The category picker on the kept codes: the levels it returns take their codes.
void fajtaValaszt(analyses::FajtaSzuroResz& resz, std::array<int, 6>& kod, platform::db::Connection* db);

} // namespace lists
