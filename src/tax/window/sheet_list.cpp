#include "tax/window/sheet_list.h"

#include <QtWidgets/QApplication>

#include "data/dm.h"

namespace tax {

void openSheetList(TZReadOnlyQuery& q, const QString& sql, const QVariantList& params)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    if (!q.connection()) q.setConnection(&TDM::instance().ZConnection);
    q.close();
    q.sql().setLines(sql.split(u'\n'));
    q.clearParams();
    for (int i = 0; i < params.size(); ++i) q.setParam(i + 1, params[i]);
    q.open();
}

} // namespace tax
