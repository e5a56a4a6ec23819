#include "items/mennyisegi_egyseg_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "platform/widgets/field_binder.h"

using master::MasterProfile;


const QStringList& TMennyisegi_egysegForm::NavCodes()
{
    static const QStringList codes = {
        QStringLiteral("PIECE"),  QStringLiteral("KILOGRAM"),    QStringLiteral("TON"),
        QStringLiteral("KWH"),    QStringLiteral("DAY"),         QStringLiteral("HOUR"),
        QStringLiteral("MINUTE"), QStringLiteral("MONTH"),       QStringLiteral("LITER"),
        QStringLiteral("KILOMETER"), QStringLiteral("CUBIC_METER"), QStringLiteral("METER"),
        QStringLiteral("LINEAR_METER"), QStringLiteral("CARTON"), QStringLiteral("PACK"),
        QStringLiteral("OWN"),
    };
    return codes;
}

MasterProfile TMennyisegi_egysegForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("Mennyisegi_egysegForm");
    p.caption = QStringLiteral("Mennyiségi egység törzs");
    p.queryName = QStringLiteral("Mennyisegi_egysegZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from mennyisegi_egyseg"),
             QStringLiteral("  order by Lang_0000040E")};
    p.orderLine = 2;
    p.table = QStringLiteral("mennyisegi_egyseg");
    p.rightsKey = QStringLiteral("mee");
    p.logCategory = QStringLiteral("MENNYISÉGI EGYSÉG");
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A mennyiségi egység mező nem maradhat üresen!")}};
    p.defaultRow = master::DefaultRowKind::Single;
    p.reportNumber = 5;
    p.reportTitle = QStringLiteral("Mennyiségi egység");
    p.reportSubtitle
        = QStringLiteral("/ a lista magyarnyelvű mennyisgéi egység alfebetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Mennyiségi egység"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Mennyiségi egység (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Mennyiségi egység (németül)"), QStringLiteral("lang_00000407")}};
    p.helpPage = 194;
    p.lookupTable = QStringLiteral("mennyisegi_egyseg");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.columns = master::gridColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Mennyiségi egység")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Mennyiségi egység (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Mennyiségi egység (németül)")},
        {QStringLiteral("c_userid"), QStringLiteral("Rögzítő")},
        {QStringLiteral("c_date"), QStringLiteral("Rögzítés dátuma")},
        {QStringLiteral("c_time"), QStringLiteral("Rögzítés időpontja")},
        {QStringLiteral("m_userid"), QStringLiteral("Utolsó módosító")},
        {QStringLiteral("m_date"), QStringLiteral("Utolsó módosítás dátuma")},
        {QStringLiteral("m_time"), QStringLiteral("Utolsó módosítás időpontja")},
    });
    return p;
}

TMennyisegi_egysegForm::TMennyisegi_egysegForm(QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(Profile(), {}, parent, conn)
{
    auto& q = editor().query();
    // Entering the name is what opens the panel.
    FirstField = addNameRow(QStringLiteral("Mennyiségi egység:"), NyelvButton);

    NavCombo = new QComboBox(this);
    NavCombo->setObjectName(QStringLiteral("NavCombo"));
    NavCombo->setEditable(false);
    platform::ui::bindValueCombo(NavCombo, &q, QStringLiteral("nav_code"), NavCodes());
    addEditRow(QStringLiteral("NAV mennyiségi egység:"), NavCombo, QStringLiteral("nav_code"));

    AlapertelmezettCheck = new QCheckBox(QStringLiteral("Alapértelmezett"), this);
    AlapertelmezettCheck->setObjectName(QStringLiteral("AlapertelmezettCheck"));
    platform::ui::bindCheckBox(AlapertelmezettCheck, &q, QStringLiteral("alapertelmezett"));
    addEditRow(QString(), AlapertelmezettCheck, QStringLiteral("alapertelmezett"));
}
