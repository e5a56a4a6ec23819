#pragma once

// The workstation's own settings as the workstation settings window edits
// them: the printers, switches, folders and connection of the two ini files
// (a copy of IniFunct::MainTable is edited and applied on saving), the
// logged-in user's look columns of `_setup`, and the online-invoice sender's
// autostart. Without any window.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include "data/ini_funct_settings.h"

class TDM;

namespace platform::db {
class Connection;
}

namespace settings {

// Shown in the invoice / delivery-note printer field while its copies name
// different printers. Only shown: never stored as a printer.
QString valtozoNyomtatoText();

// The audit category of every change.
QString munkaallomasNaploKategoria();

// Whether a highlight colour (0x00BBGGRR) is light enough: each of its red,
// green and blue parts is at least 128.
bool hatterSzinMegfelelo(int szin);
QString hatterSzinHibaText();

// Prepares the record for the window: an invoice format "0" becomes the
// global one (`globalisFormatum`, kept in MainTable too so that the next
// saving writes it); a stored highlight colour 0 reads as white (forms) and
// light grey (documents).
void munkaallomasElokeszites(IniFunct::TMainTable& t, const QString& globalisFormatum);

struct MunkaallomasValtozas {
    QStringList naplo;          // one audit description per changed key, in the saving order
    bool ujrainditas = false;   // a connection setting changed
};

// Applies the edited record `uj` onto `cel` key by key in the saving order
// and tells what changed. A printer field holding valtozoNyomtatoText()
// keeps its first copy's printer; the copy flags (`_multi`) are computed;
// the database password is named in the log, never its value.
// `cimkeSablonNev` names the chosen label template in its log line.
MunkaallomasValtozas munkaallomasAlkalmaz(const IniFunct::TMainTable& uj, IniFunct::TMainTable& cel,
                                          const QString& cimkeSablonNev = {});

// The whole saving: applies `uj` to IniFunct::MainTable, writes both ini
// files (MainTable is left as it was when the writing fails) and then one
// audit row per change.
MunkaallomasValtozas munkaallomasMentes(TDM& dm, const IniFunct::TMainTable& uj, const QString& cimkeSablonNev = {});

// The invoice format's choices: code "1" and "3" with their texts.
QString szamlaFormatumText(const QString& kod);

// The look columns of a user's own `_setup` row.
QStringList kinezetOszlopok();
QVariantMap kinezetOlvas(platform::db::Connection& conn, const QString& userId);
// Writes only the look columns of `adatok` into the user's own row (made when
// he has none); other columns are ignored.
void kinezetMentes(platform::db::Connection& conn, const QString& userId, const QVariantMap& adatok);

// The online-invoice sender: its autostart entry's name (for the connection's
// host and database), its program beside
// ours, and switching the entry (administrators only; the entry's presence
// afterwards is returned).
QString onlineSzamlaAutostartNev(const QString& host, const QString& database);
QString onlineSzamlaProgram();
bool onlineSzamlaAutostart(platform::db::Connection& conn, const QString& bejelentkezett, bool bekapcsol);

// The label template's name by its code (empty when there is none).
QString cimkeSablonNev(platform::db::Connection& conn, int kod);
// Whether the owner firm has its online-invoice technical user.
bool navTechnikaiFelhasznaloMegadva(platform::db::Connection& conn);

} // namespace settings
