/*
 * Switches users by setting the global id and closing the menu query.
 */
#include "actions_fixture.h"

#include "data/user_layouts.h"

namespace actionstest {

void ActionsTest::login(const QString& user)
{
    IniFunct::MainTable.UserId = user;
    CloseMenuQuery(dm());
}

} // namespace actionstest
