#pragma once

// The logged changes of the items' unit prices over a period: item, price
// kind, moment, the new net and gross price and the VAT rate of the key the
// change was logged under. No window here.

#include <memory>

#include <QtCore/QDate>

#include "analyses/lista_alap.h"

namespace lists {

struct ArnyilvantartasSzuro {
    int tetelKod = 0;    // 0: every item
    QString tetelNev;
    int egysegarKod = 0; // 0: every price kind
    QDate datum1, datum2; // first and last day, both whole
};

analyses::SqlSzoveg arnyilvantartasStatement(const ArnyilvantartasSzuro& sz);
QString arnyilvantartasSzuroSor(const ArnyilvantartasSzuro& sz);

class ArnyilvantartasLista : public analyses::EgyLekerdezesLista {
public:
    explicit ArnyilvantartasLista(platform::db::Connection* conn);
    ~ArnyilvantartasLista();

    static int reportNumber() { return 9; }
    void setNevsorok(const QStringList& sor234);

    void run(const ArnyilvantartasSzuro& sz);
};

} // namespace lists
