#include "items/termekdij_form.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "data/z_query.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

namespace {

QStringList withEmptyLines(QStringList head, const QString& last)
{
    for (int i = 0; i < 7; ++i) head << QString();
    head << last;
    return head;
}

} // namespace

MasterProfile TTermekdijForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("TermekdijForm");
    p.caption = QStringLiteral("Környezetvédelmi termékdíj");
    p.queryName = QStringLiteral("TermekdijZQuery");
    p.sql = withEmptyLines({QStringLiteral("select *"), QStringLiteral("  from termekdij"),
                            QStringLiteral("   where kod <> 0")},
                           QStringLiteral("  order by csomagolas_neve"));
    p.orderLine = 10;
    p.table = QStringLiteral("termekdij");
    p.rightsKey = QStringLiteral("afa");
    p.logCategory = QStringLiteral("TERMEKDÍJ");
    p.logFields = {QStringLiteral("csomagolas_neve"), QStringLiteral("dijtetel_ft_kg"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("tipus"), QStringLiteral("A típus mező nem maradhat üresen!")},
                   {QStringLiteral("csomagolas_neve"), QStringLiteral("Az csomagolás neve mező nem maradhat üresen!")}};
    p.reportNumber = 3;
    p.reportTitle = QStringLiteral("Környezetvédelmi termékdíj");
    p.reportColumns = {{QStringLiteral("Csomagolás neve"), QStringLiteral("csomagolas_neve")},
                       {QStringLiteral("Záradék szöveg"), QStringLiteral("zaradekszoveg")},
                       {QStringLiteral("Díjtétel"), QStringLiteral("dijtetel_ft_kg")}};
    p.helpPage = 183;
    p.laterForm = true;
    p.firstField = QStringLiteral("tipus");
    p.calcFields = {{QStringLiteral("csk"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({{QStringLiteral("csomagolas_neve"), QStringLiteral("Csomagolás neve"), 380},
                                     {QStringLiteral("csk"), QStringLiteral("CSK")},
                                     {QStringLiteral("dijtetel_ft_kg"), QStringLiteral("Díjtétel")}});
    return p;
}

master::MasterHooks TTermekdijForm::Hooks()
{
    master::MasterHooks h;
    // The fee code as printed: a letter and six digits, B12-34-56.
    h.calcFields = [](platform::db::Dataset& ds) {
        auto part = [&ds](const char* name) { return ds.fieldByName(QLatin1String(name)).asString(); };
        ds.fieldByName(QStringLiteral("csk"))
            .setValue(part("csk_1") + part("csk_23") + u'-' + part("csk_45") + u'-' + part("csk_67"));
    };
    return h;
}

TTermekdijForm::TTermekdijForm(QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(Profile(), Hooks(), parent, conn)
{
    setMinimumSize(704, 250);
    auto& q = editor().query();
    TermekdijTipusZQuery = new TZQuery(&editor().connection(), this);
    TermekdijTipusZQuery->setName(QStringLiteral("Termekdij_tipusZQuery"));
    TermekdijTipusZQuery->setReadOnly(true);
    TermekdijTipusZQuery->setPingServerBeforeOpen(q.PingServerBeforeOpen());
    TermekdijTipusZQuery->sql().setLines(withEmptyLines(
        {QStringLiteral("select *"), QStringLiteral("  from termekdij_tipus"), QStringLiteral("   where kod <> 0")},
        QStringLiteral("  order by nev")));

    TipusCombo = new QComboBox(this);
    TipusCombo->setObjectName(QStringLiteral("FirstField"));
    platform::ui::bindLookupCombo(TipusCombo, &q, QStringLiteral("tipus"), TermekdijTipusZQuery,
                                  QStringLiteral("kod"), QStringLiteral("nev"));
    addEditRow(QStringLiteral("Típus:"), TipusCombo, QStringLiteral("tipus"));

    auto* code = new QWidget(this);
    auto* codeLayout = new QHBoxLayout(code);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    auto part = [&](QLineEdit*& e, const char* name, const char* field, const QString& mask) {
        e = new QLineEdit(code);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(40);
        platform::ui::bindLineEdit(e, &q, QString::fromLatin1(field), mask);
        codeLayout->addWidget(e);
    };
    part(Csk1Edit, "Csk1Edit", "csk_1", QStringLiteral(">L;1;_"));
    part(Csk23Edit, "Csk23Edit", "csk_23", QStringLiteral("00;2;_"));
    part(Csk45Edit, "Csk45Edit", "csk_45", QStringLiteral("00;2;_"));
    part(Csk67Edit, "Csk67Edit", "csk_67", QStringLiteral("00;2;_"));
    codeLayout->addStretch(1);
    code->setFocusProxy(Csk1Edit);
    addEditRow(QStringLiteral("Termékdíj (CSK) kód:"), code, QStringLiteral("csk_1"));

    CsomagolasEdit = new QLineEdit(this);
    CsomagolasEdit->setObjectName(QStringLiteral("CsomagolasEdit"));
    platform::ui::bindLineEdit(CsomagolasEdit, &q, QStringLiteral("csomagolas_neve"));
    addEditRow(QStringLiteral("Csomagolás neve:"), CsomagolasEdit, QStringLiteral("csomagolas_neve"));

    auto* rate = new QWidget(this);
    auto* rateLayout = new QHBoxLayout(rate);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    DijtetelEdit = new QLineEdit(rate);
    DijtetelEdit->setObjectName(QStringLiteral("DijtetelEdit"));
    platform::ui::bindLineEdit(DijtetelEdit, &q, QStringLiteral("dijtetel_ft_kg"));
    rate->setFocusProxy(DijtetelEdit);
    rateLayout->addWidget(DijtetelEdit);
    rateLayout->addWidget(new QLabel(QStringLiteral("Ft/kg"), rate));
    rateLayout->addStretch(1);
    addEditRow(QStringLiteral("Díjtétel:"), rate, QStringLiteral("dijtetel_ft_kg"));
}

void TTermekdijForm::FormShow()
{
    // The type list first, so that the look-up shows names for the rows.
    TermekdijTipusZQuery->close();
    TermekdijTipusZQuery->open();
    master::MasterForm::FormShow();
}
