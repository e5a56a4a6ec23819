#pragma once

// Records of the file store and of the process definitions, as the data
// module reads them.

#include <QtCore/QDateTime>
#include <QtCore/QString>

// A stored file of the file store (fajl_tar), as dmref::GetFileEgysegInfo
// reads it.
struct TFileEgyseg {
    int kod = 0;
    QString nev;
    QString kiterjesztes;
    int mappa = 0;
    int mappa_kod = 0;
    QDateTime betoltve;
    QDateTime modositva;
    int tulajdonos = 0;
    int jogosultsag_olvasas = 0, jogosultsag_modositas = 0, jogosultsag_torles = 0;
    int jogosultsag_tulaj_olvasas = 0, jogosultsag_tulaj_modositas = 0, jogosultsag_tulaj_torles = 0;
    QString tulajdonos_userid;
};

// A process definition header (folyamat_def_fej).
struct Tfolyamat_def_fej {
    int kod = 0;
    QString nev;
    int felelos_kod = 0;
};
