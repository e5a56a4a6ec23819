#pragma once

// The remark fields of the document window that open the text editor on a
// double click, and the reusable snippets the editor offers for a document
// kind and the place of the text on the document.

#include <functional>

#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;

namespace documents::entry {

class DocumentSession;

// The places of a remark on a document, as the snippet filter names them.
inline const QString kFejMegjegyzes = QStringLiteral("fej_megjegyzes");
inline const QString kTetelMegjegyzes = QStringLiteral("tetel_megjegyzes");
inline const QString kFejZaradek = QStringLiteral("fej_zaradek");

// The filter line of the snippet query for a kind and a place: the
// invoice's and the delivery note's own flags, `egyeb_helyen` elsewhere.
QString szovegreszSzuroSor(int bizonylatFajta, const QString& kornyezet);
// The snippet query's lines (snippets flagged `mindenhol` always come too).
QStringList szovegreszSql(int bizonylatFajta, const QString& kornyezet);
// The snippets offered, least used first, then by text.
QStringList szovegreszek(TDM& dm, int bizonylatFajta, const QString& kornyezet);

// The text editor as the window shows it: the lines in and out, the heading
// and the snippets; true when the user took the text.
using MegjegyzesSzerkeszto
    = std::function<bool(QStringList& lines, const QString& heading, const QStringList& snippets)>;

// A remark control of the window, the field it edits and how the editor is
// opened for it.
struct MegjegyzesMezo {
    const char* control;  // the window's control
    bool tetel;           // a field of the line (else of the header)
    const char* field;
    const char* heading;
    const QString* kornyezet;
};
// The control's entry; nullptr for a control that opens no editor.
const MegjegyzesMezo* megjegyzesMezo(const QString& control);

// The double click on a remark control: the field's lines go to the editor
// under the control's heading with the snippets of the header's kind and
// the place; after OK the field's table is put into edit state (unless it
// is being edited or inserted) and the field takes the edited lines. False
// when nothing changed (no row, Cancel, or a control of no remark).
bool megjegyzesSzerkesztes(DocumentSession& s, const QString& control, const MegjegyzesSzerkeszto& szerkeszto);

// The window's three handlers.
bool DBMemoMegjegyzesDblClick(DocumentSession& s, const MegjegyzesSzerkeszto& szerkeszto);
// `control`: "DBMemo_megjegyzes" or "DBMemo_megjegyzes_csak_komissio", the one double-clicked.
bool DBMemo_MegjegyzesDblClick(DocumentSession& s, const QString& control, const MegjegyzesSzerkeszto& szerkeszto);
bool DBMemo_egyedi_zaradekDblClick(DocumentSession& s, const MegjegyzesSzerkeszto& szerkeszto);

} // namespace documents::entry
