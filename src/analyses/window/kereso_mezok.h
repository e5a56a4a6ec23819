#pragma once

// The small controls the register and uninvoiced-list windows share: a date
// (or date and time) editor in the program's form, a read-only look-up edit
// with its "..." button on a form row, and the look-up edits' keys (F2 picks,
// Delete clears).

#include <functional>

class QDateTimeEdit;
class QEvent;
class QFormLayout;
class QObject;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>

#include "analyses/kod_nevek.h"
#include "analyses/lista_alap.h"
#include "analyses/sales/ertekesites_szuro.h"
#include "data/pick_contract.h"

class TDM;

namespace analyses {

QDateTimeEdit* datumSzerkeszto(QWidget* parent, const QString& name, bool idovel = false);
// A row "caption [DateTimePicker1] - [DateTimePicker2]" on `form`, the two
// dates datumSzerkeszto's.
void idoszakSor(QWidget* parent, QFormLayout* form, const QString& caption, QDateTimeEdit*& tol, QDateTimeEdit*& ig);

// The date filter of the lists: "Dátum szűrő:" with two dates (today,
// DateTimePicker_szabad1 and 2) on a form row, then a row of what they
// filter by: "Bizonylat kelte" (chosen), "Teljesítés dátuma", "Fizetési
// határideje" (RadioButton_szamlakelte, _teljdatum, _fizhat). The window's
// own pointers to the controls are set too.
struct DatumSzuroResz {
    QDateEdit* tol = nullptr;
    QDateEdit* ig = nullptr;
    QRadioButton* kelte = nullptr;
    QRadioButton* telj = nullptr;
    QRadioButton* fizhat = nullptr;

    void epit(QWidget* parent, QFormLayout* form, QDateEdit*& tol_, QDateEdit*& ig_, QRadioButton*& kelte_,
              QRadioButton*& telj_, QRadioButton*& fizhat_);
    DatumFajta fajta() const;
    // The kind and the two dates into a filter.
    template <class Szuro>
    void kitolt(Szuro& sz) const
    {
        sz.datumFajta = fajta();
        sz.datum1 = tol->date();
        sz.datum2 = ig->date();
    }
};

// A row "caption [edit]" on `form`: a text edit named `name` under `parent`.
void szovegSor(QWidget* parent, QFormLayout* form, QLineEdit*& edit, const QString& name, const QString& caption);

// A row "caption [edit][...]" on `form`; the edit is read-only and sends its
// keys to `parent`'s event filter; the button runs `pick` at the action
// boundary. Returns the button.
QPushButton* keresoSor(QWidget* parent, QFormLayout* form, QLineEdit*& edit, const QString& name,
                       const QString& buttonName, const QString& caption, std::function<void()> pick);

// For an event filter: F2 runs `pick`, Delete runs `clear`; true when the
// event was one of them.
bool keresoBillentyu(QEvent* event, const std::function<void()>& pick, const std::function<void()>& clear);

// The same for a look-up edit that stands for a code: the keys count only on
// `edit`, and Delete sets `kod` to `ures` and empties the edit.
inline bool kodMezoBillentyu(QObject* watched, QEvent* event, QLineEdit* edit, int& kod, const std::function<void()>& pick,
                             int ures = 0)
{
    return watched == edit && keresoBillentyu(event, pick, [&kod, edit, ures] {
               kod = ures;
               edit->clear();
           });
}

// The picker `Picker` standing on `kod` (none below 0); a pick takes the
// code and shows its name (`nev`) in `edit`. False when nothing was picked.
template <class Picker>
bool kodValaszt(platform::db::Connection* db, KodNev nev, int& kod, QLineEdit* edit)
{
    pick::PickRequest req;
    req.KeresettKod = kod < 0 ? 0 : kod;
    const pick::PickResult r = Picker::pick(req);
    if (!r.picked()) return false;
    kod = r.KivalasztottKod.toInt();
    edit->setText(kodNev(db, nev, kod));
    return true;
}

// The picker `Picker` of a code typed as text, starting from `edit`'s
// text; a pick replaces it. False when nothing was picked.
template <class Picker>
bool szovegValaszt(QLineEdit* edit)
{
    pick::PickRequest req;
    req.presets.insert(QStringLiteral("KezdoKod"), edit->text());
    const pick::PickResult r = Picker::pick(req);
    if (!r.picked()) return false;
    edit->setText(r.KivalasztottKod);
    return true;
}

// The postcode picker from the postcode typed in `edit`; a pick replaces it.
void iranyitoszamValaszt(QLineEdit* edit);

// The project picker standing on `kod`; a pick takes the code and shows the
// project's place, description and note in `edit`. False when nothing was
// picked.
bool projektValaszt(TDM& dm, int& kod, QLineEdit* edit);

// Runs `futtat` (the statement) under the hourglass, gives the report its
// page footer once (`lablec` remembers it), and hands it with `rows` to the
// list-report engine.
void elonezetAtad(platform::report::Report& r, platform::db::Dataset& rows, int reportNumber, bool& lablec,
                  const std::function<void()>& futtat, const QString& header = QStringLiteral("HeaderBand2"),
                  const QString& detail = QStringLiteral("QRBand_Detail2"),
                  const QString& summary = QStringLiteral("QRBand_Summary2"));

} // namespace analyses
