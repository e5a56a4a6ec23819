#pragma once

#include "masters/master_window.h"

// "Projektek": the project picker of the document header until the projects
// window itself is built. It lists the projects, those of one partner when
// the caller names the partner, and returns the chosen project's code; it
// changes nothing.
class TProjektValasztoForm : public masters::MasterWindow {
    Q_OBJECT
public:
    explicit TProjektValasztoForm(TDM& dm, QWidget* parent = nullptr, platform::db::Connection* conn = nullptr);

    static master::MasterProfile Profile();
    static master::MasterHooks Hooks();

    // Pick mode: the preset "partner_kod" limits the list to that partner's
    // projects (absent: every project).
    pick::PickResult pickRow(const pick::PickRequest& request) override;

    int PartnerSzuro = 0; // 0: every partner
};
