#include "tax/window/egyedi_65_szigoruszamadasu_bizonylatok_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "data/dm.h"
#include "data/ini_funct_env.h"
#include "data/ini_funct_settings.h"
#include "data/windows/ini_funct_forms.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"

namespace tax {

using platform::ui::guarded;

TEGYEDI_65_szigoruszamadasu_bizonylatokForm::TEGYEDI_65_szigoruszamadasu_bizonylatokForm(QWidget* parent)
    : LumaroForm(parent)
{
    setObjectName(QStringLiteral("EGYEDI_65_szigoruszamadasu_bizonylatokForm"));
    setWindowTitle(QStringLiteral("Szigorúszámadású bizonylatok feladása ANYK - SZIG bevallásba"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* root = new QVBoxLayout(this);
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Év:"), this));
    SpinEdit_ev = new QSpinBox(this);
    SpinEdit_ev->setObjectName(QStringLiteral("SpinEdit_ev"));
    SpinEdit_ev->setRange(2000, 2050);
    period->addWidget(SpinEdit_ev);
    period->addWidget(new QLabel(QStringLiteral("Negyedév:"), this));
    SpinEdit_nev = new QSpinBox(this);
    SpinEdit_nev->setObjectName(QStringLiteral("SpinEdit_nev"));
    SpinEdit_nev->setRange(1, 4);
    period->addWidget(SpinEdit_nev);
    for (QSpinBox* s : {SpinEdit_ev, SpinEdit_nev}) {
        // Changed with the arrows only.
        s->setKeyboardTracking(false);
        s->findChild<QLineEdit*>()->setReadOnly(true);
        connect(s, &QSpinBox::valueChanged, this, [this] { markPending(); });
    }
    period->addStretch(1);
    root->addLayout(period);
    CheckBox_minuszkizar = new QCheckBox(QStringLiteral("Termék visszavásárlás sorok kizárása a jelentésből"), this);
    CheckBox_minuszkizar->setObjectName(QStringLiteral("CheckBox_minuszkizar"));
    CheckBox_str_kizar = new QCheckBox(QStringLiteral("Sztornózó és sztornózott bizonylatok kizárása a jelentésből"), this);
    CheckBox_str_kizar->setObjectName(QStringLiteral("CheckBox_str_kizar"));
    for (QCheckBox* c : {CheckBox_minuszkizar, CheckBox_str_kizar}) {
        connect(c, &QCheckBox::toggled, this, [this] { markPending(); });
        root->addWidget(c);
    }
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumnCount(5);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Bizonylatszám"), QStringLiteral("Mennyiség"),
                                        QStringLiteral("Kelte"), QStringLiteral("Partner"),
                                        QStringLiteral("Információs sor")});
    DBGrid1->verticalHeader()->hide();
    root->addWidget(DBGrid1, 1);

    addWindowAction(ANYK_export, "ANYK_export", QStringLiteral("ANYK_export"));
    addWindowAction(Frissit, "Frissit", QStringLiteral("Frissítés"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    connect(ANYK_export, &QAction::triggered, this, guarded([this] { ANYK_exportExecute(); }));
    connect(Frissit, &QAction::triggered, this, guarded([this] { FrissitExecute(); }));
    connect(Kilepes, &QAction::triggered, this, &QWidget::close);
    auto* bar = new QToolBar(this);
    for (QAction* a : {ANYK_export, Frissit, Kilepes}) bar->addAction(a);
    root->addWidget(bar);
    resize(800, 500);
    FormCreate();
}

void TEGYEDI_65_szigoruszamadasu_bizonylatokForm::markPending()
{
    m_pending = true;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

EszigSelection TEGYEDI_65_szigoruszamadasu_bizonylatokForm::CurrentSelection() const
{
    EszigSelection s;
    s.year = SpinEdit_ev->value();
    s.quarter = SpinEdit_nev->value();
    s.excludeBuyBack = CheckBox_minuszkizar->isChecked();
    s.excludeStorno = CheckBox_str_kizar->isChecked();
    return s;
}

void TEGYEDI_65_szigoruszamadasu_bizonylatokForm::FrissitExecute()
{
    m_lines = EszigLines(TDM::instance(), CurrentSelection());
    DBGrid1->setRowCount(int(m_lines.size()));
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const EszigLine& l = m_lines[size_t(i)];
        const QStringList cells{l.bizonylatszam, l.mennyiseg.toHungarian(0, false),
                                l.kelte.toString(QStringLiteral("yyyy.MM.dd.")), l.nev, l.megjegyzes};
        // Cancelled and cancelling documents struck out, buy-backs red.
        const bool storno = l.sztornozoKod != 0 || l.sztornozottKod != 0;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (storno) {
                QFont f = item->font();
                f.setStrikeOut(true);
                item->setFont(f);
            } else if (l.mennyiseg.isNegative()) {
                item->setForeground(Qt::red);
            }
            DBGrid1->setItem(i, c, item);
        }
    }
    m_pending = false;
    Frissit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
}

QString TEGYEDI_65_szigoruszamadasu_bizonylatokForm::ANYK_exportExecute()
{
    TDM& dm = TDM::instance();
    if (!dm.ANYK_ReadData(dm.ANYK_kbmMemTable(), IniFunct::ExeDir() + QStringLiteral("abev/ESZIG.csv"))) return {};
    const EszigBuild b = BuildEszig(dm, CurrentSelection(), m_lines);
    for (const QString& w : b.warnings) platform::ui::showMessage(w);
    const QString path = WriteAnykSheet(b.sheet, clock ? clock() : QDateTime::currentDateTime(), IniFunct::GetExeVersion());
    if (platform::ui::askQuestion(HandOverQuestion(), QStringLiteral("ABEV Import")) == platform::ui::DialogButton::Yes) {
        if (HandOverToAnyk(path) != 0) platform::ui::showMessage(HandOverFailedMessage());
    } else {
        platform::ui::showMessage(SheetReadyMessage(path));
    }
    return path;
}

void TEGYEDI_65_szigoruszamadasu_bizonylatokForm::FormShow()
{
    IniFunct::SetFormAppearance(this);
    const EszigSelection d = EszigSelection::defaults((clock ? clock() : QDateTime::currentDateTime()).date());
    SpinEdit_ev->setValue(d.year);
    SpinEdit_nev->setValue(d.quarter);
    CheckBox_minuszkizar->setChecked(true);
    CheckBox_str_kizar->setChecked(true);
    FrissitExecute();
}

} // namespace tax
