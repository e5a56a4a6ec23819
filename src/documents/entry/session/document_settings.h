#pragma once

// The settings the document-entry window reads when it is shown: the logged
// user's row of `_setup`, the global `_setup_main` and the owner's tax
// number (defined in document_session.cpp).

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDM;

namespace documents::entry {

// What the window reads of the settings: the logged user's row of `_setup`,
// the global `_setup_main` and the owner's tax number.
struct DocumentSettings {
    // _setup
    int kiskermod = 0;
    QHash<QString, int> mozgasnemPresets; // preset column -> movement type code
    int nyugta_default_partner = 0;
    int arajanlat_default_partner = 0;
    int projektszallito_default_partner = 0;
    int nyugta_partnermezo_modosithato = 0;
    // _setup_main
    int egysegar_tizedes_jegyeinek_szama = 0;
    QString deviza_nev;
    int projektkezeles = 0;
    int kezbesitesi_rendszer = 0;
    int arazasimod = 0;
    QStringList fajtaNev;   // fajta1_nev .. fajta6_nev
    QStringList tetelNevsor; // tetel_nevsor2 .. tetel_nevsor4
    // tulajdonos
    QString tulajdonosAdoszam;

    // Reads the three rows on the data module's main connection; the user is
    // IniFunct::MainTable.UserId. A missing row leaves the defaults.
    static DocumentSettings load(TDM& dm);
};

// The preset columns of `_setup` the profiles read.
QStringList mozgasnemPresetColumns();

} // namespace documents::entry
