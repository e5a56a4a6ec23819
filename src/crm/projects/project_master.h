#pragma once

// The project master's rules besides its list: the user's saved filter
// defaults and order, the site taken from the partner, the reverse-charge
// warnings, the status right and the closed projects a pick refuses.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "crm/projects/project_list.h"

class TDM;
struct TPartnerInfo;

namespace crm {

// The logged user's default filters (partner, classification, status,
// schedule, checker; 0: none); the texts and the code empty.
ProjectFilters projectFilterDefaults(TDM& dm);

// The logged user's default order: a stored column (anything else: `kod`),
// ascending when the saved direction is 1.
struct ProjectOrder {
    QString field;
    bool descending = false;
};
ProjectOrder projectDefaultOrder(TDM& dm);

// The site a chosen partner gives: its settlement, a blank and its street
// address (" " for no partner).
QString projectPlace(const TPartnerInfo& partner);

// Why reverse charge does not suit a partner with the tax number `adoszam`
// (empty: it does): no tax number, or a tenth character other than 2 or 3.
QString reverseChargeWarning(const QString& adoszam);

// The VAT keys offered for reverse charge: "kod" and "nev".
QStringList reverseChargeKeysSql();

// The default status of a new project (0: none is marked).
int defaultProjectStatus(platform::db::Connection& db);

// Whether the user `userId` may set a project's status.
bool hasStatusRight(platform::db::Connection& db, const QString& userId);
// Inside the write: a status other than the stored one (an edit) or the
// default (a new project) needs the status right; refused otherwise.
void checkStatusRight(platform::db::Connection& db, const QString& userId, bool inserting, int kod, int statusz);

// The look-ups of a project (and of the project filters): the partner, the
// three code tables and the users.
enum class ProjectLookup { Partner, Besorolas, Statusz, Utemezes, Munkatars };
// The name of a look-up's code as the data module gives it.
QString projectLookupName(TDM& dm, ProjectLookup kind, int code);
// Runs the look-up's picker from `current` (the partner window with "Vevő"
// and "Aktív"): the chosen code, or -1 when nothing was chosen.
int pickProjectLookup(ProjectLookup kind, int current);

// Whether the status marks a closed project, and the refusal of its pick.
bool isClosedStatus(platform::db::Connection& db, int statusz);
QString closedProjectText();

} // namespace crm
