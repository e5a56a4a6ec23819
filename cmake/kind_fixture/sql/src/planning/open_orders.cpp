// A customer order's kind written into the statement: refused.
#include <QtCore/QString>

QString openOrders()
{
    return QStringLiteral("SELECT kod FROM raktar_mozgas_fej rmf WHERE rmf.bizonylat_fajta = 12");
}
