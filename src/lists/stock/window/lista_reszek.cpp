/*
 * Builds the small widgets that the stock list windows are put together from, and runs the partner
 * and category pickers for them. The given parent is also the receiver: edits send it their keys,
 * and button clicks are tied to its lifetime. The functions keep no state of their own; a chosen
 * code is written back through a reference to the window's field.
 */
#include "lists/stock/window/lista_reszek.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "analyses/kod_nevek.h"
#include "data/pick_contract.h"
#include "data/windows/date_field.h"
#include "data/pick_reference.h"
#include "platform/ui/action_boundary.h"

namespace lists {

QDateEdit* datumMezo(QWidget* parent, const QString& name, const QDate& datum)
{
    return dmwindows::dateField(parent, name, datum);
}

QLineEdit* kodMezo(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // The filter is the direct parent, so this suits edits created on the window itself; an edit
    // on a tab page has to install the window by hand.
    e->installEventFilter(parent);
    return e;
}

QPushButton* valasztoGomb(QWidget* parent, const QString& name, const QString& tipp, std::function<void()> valaszt)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setToolTip(tipp);
    b->setMaximumWidth(28);
    // With parent as the context object the connection ends when the window goes, so valaszt never
    // runs on a destroyed window.
    QObject::connect(b, &QPushButton::clicked, parent, platform::ui::guarded(std::move(valaszt)));
    return b;
}

QHBoxLayout* editGombbal(QWidget* parent, QLineEdit* edit, const QString& gombNev, const QString& tipp,
                         std::function<void()> valaszt)
{
    auto* sor = new QHBoxLayout;
    sor->addWidget(edit);
    sor->addWidget(valasztoGomb(parent, gombNev, tipp, std::move(valaszt)));
    return sor;
}

bool partnerValaszt(platform::db::Connection* db, int& kod, QLineEdit* edit)
{
    pick::PickRequest req;
    req.KeresettKod = kod;
    req.presets.insert(QStringLiteral("hasznalatban"), 0);
    const pick::PickResult r = pick::PartnerPicker::pick(req);
    // A cancelled pick leaves both the code and the shown name as they were.
    if (!r.picked()) return false;
    kod = r.KivalasztottKod.toInt();
    edit->setText(analyses::kodNev(db, analyses::KodNev::Partner, kod));
    return true;
}

void fajtaSzuroSor(QWidget* parent, QBoxLayout* into, analyses::FajtaSzuroResz& resz, QCheckBox*& box,
                   std::array<QLineEdit*, 6>& edits, int oszlopok, std::function<void()> valaszt)
{
    QPushButton* gomb = resz.epit(parent, parent);
    gomb->setToolTip(QStringLiteral("Fajta törzs"));
    gomb->setMaximumWidth(28);
    QObject::connect(gomb, &QPushButton::clicked, parent, platform::ui::guarded(std::move(valaszt)));
    // Read from resz only after epit() has run above.
    box = resz.CheckBox_fajta;
    edits = resz.Edit_Fajta;
    auto* sor = new QHBoxLayout;
    sor->addWidget(box);
    sor->addStretch();
    sor->addWidget(gomb);
    into->addLayout(sor);
    auto* racs = new QGridLayout;
    // With 2 columns the edit at index 3 lands in row 1, column 1; with 6 columns all of them
    // share row 0.
    for (int i = 0; i < 6; ++i) racs->addWidget(edits[size_t(i)], i / oszlopok, i % oszlopok);
    into->addLayout(racs);
}

void fajtaValaszt(analyses::FajtaSzuroResz& resz, std::array<int, 6>& kod, platform::db::Connection* db)
{
    // The picker works on the copy inside resz, so the codes go in before it and come back after
    // it; otherwise the window would keep the old ones.
    resz.kod = kod;
    resz.valaszt(db);
    kod = resz.kod;
}

} // namespace lists
