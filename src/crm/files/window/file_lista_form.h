#pragma once

// "Kapcsolódó fájlok": the stored files linked to one partner, event or
// project, wherever they lie; new files go into the root.

#include "crm/files/window/fajl_lista_alap.h"

class QLabel;

class Tfile_listaForm : public FajlListaAlap {
    Q_OBJECT
public:
    Tfile_listaForm(TDM& dm, platform::db::Connection& conn, QWidget* parent = nullptr);

    // Set by the opener before showing; 0 = not set. Back to 0 on closing.
    int PartnerKod = 0;
    int EsemenyKod = 0;
    int ProjektKod = 0;

    QLabel* KapcsolatPanel = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    std::vector<crm::FajlSor> readRows(crm::FajlTar& tar) override;
    bool storeNew() override;
};
