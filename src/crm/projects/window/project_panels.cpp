/*
 * Builds two titled grids of figure labels and fills them from one ProjectPanel. The constructor
 * passes the addresses of the label members to figurePanel, which creates each label, names it and
 * stores it back through the address; show and clear then work on those members. The texts arrive
 * ready to display; only the colour of the actual balance is set here, starting from the palette
 * of TenyKiadas.
 */
#include "crm/projects/window/project_panels.h"

#include <utility>
#include <vector>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace crm {

namespace {

QLabel* figure(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A row of a figure panel: its label and its figures (where each is kept,
// its name).
struct FigureRow {
    QString label;
    std::vector<std::pair<QLabel**, const char*>> figures;
};

// A titled panel: the column headings on top, each row's label before its
// figures.
QGroupBox* figurePanel(QWidget* parent, const QString& title, const char* name, const QStringList& headings,
                       const std::vector<FigureRow>& rows)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto* g = new QGridLayout(box);
    for (int c = 0; c < headings.size(); ++c) g->addWidget(heading(box, headings[c]), 0, c + 1);
    for (int r = 0; r < int(rows.size()); ++r) g->addWidget(new QLabel(rows[r].label, box), r + 1, 0);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[r].figures.size()); ++c) {
            // `into` is the address of a ProjectPanels member, so writing through it sets that
            // member. Figure c stands in column c + 1, under heading c, so a row must list its
            // figures in the order of the headings.
            const auto& [into, figureName] = rows[r].figures[c];
            *into = figure(box, figureName);
            g->addWidget(*into, r + 1, c + 1);
        }
    return box;
}

} // namespace

ProjectPanels::ProjectPanels(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    // The members are still null here; only their addresses are taken. Each must appear in one of
    // these lists, because clear and show use all fourteen labels without a null test.
    row->addWidget(figurePanel(this, QStringLiteral("FORGALOM"), "PanelForgalom",
                               {QStringLiteral("Bevétel"), QStringLiteral("Kiadás"), QStringLiteral("Egyenleg")},
                               {{QStringLiteral("Tervezett:"),
                                 {{&TervBevetel, "TervBevetel"}, {&TervKiadas, "TervKiadas"}, {&TervEgyenleg, "TervEgyenleg"}}},
                                {QStringLiteral("Tényleges:"),
                                 {{&TenyBevetel, "TenyBevetel"}, {&TenyKiadas, "TenyKiadas"}, {&TenyEgyenleg, "TenyEgyenleg"}}}}));
    row->addWidget(figurePanel(this, QStringLiteral("PÉNZÜGY"), "PanelPenzugy",
                               {QStringLiteral("Bizonylatolt"), QStringLiteral("Kiegyenlítés"), QStringLiteral("Korrekció"),
                                QStringLiteral("Egyenleg")},
                               {{QStringLiteral("Követelés:"),
                                 {{&KovBizonylatolt, "KovBizonylatolt"}, {&KovKiegyenlites, "KovKiegyenlites"},
                                  {&KovKorrekcio, "KovKorrekcio"}, {&KovEgyenleg, "KovEgyenleg"}}},
                                {QStringLiteral("Kötelezettség:"),
                                 {{&KotBizonylatolt, "KotBizonylatolt"}, {&KotKiegyenlites, "KotKiegyenlites"},
                                  {&KotKorrekcio, "KotKorrekcio"}, {&KotEgyenleg, "KotEgyenleg"}}}}));
}

void ProjectPanels::clear()
{
    for (QLabel* l : {TervBevetel, TervKiadas, TervEgyenleg, TenyBevetel, TenyKiadas, TenyEgyenleg, KovBizonylatolt,
                      KovKiegyenlites, KovKorrekcio, KovEgyenleg, KotBizonylatolt, KotKiegyenlites, KotKorrekcio,
                      KotEgyenleg})
        l->clear();
    // show may have left a maroon text colour; the palette of TenyKiadas, which is not recoloured
    // here, takes it away.
    TenyEgyenleg->setPalette(TenyKiadas->palette());
}

// This function hides QWidget::show(): a call of show() without an argument on a ProjectPanels
// does not compile, so making the widget visible needs QWidget::show() by its full name, or
// setVisible.
void ProjectPanels::show(const ProjectPanel& x)
{
    TervBevetel->setText(x.tervezettBevetel);
    TervKiadas->setText(x.tervezettKiadas);
    TervEgyenleg->setText(x.tervezettEgyenleg);
    TenyBevetel->setText(x.tenylegesBevetel);
    TenyKiadas->setText(x.tenylegesKiadas);
    TenyEgyenleg->setText(x.tenylegesEgyenleg);
    // Starting from the palette of TenyKiadas instead of the label's own drops the maroon of an
    // earlier project when the new balance does not ask for it.
    QPalette pal = TenyKiadas->palette();
    if (x.tenylegesEgyenlegMaroon) pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    TenyEgyenleg->setPalette(pal);
    KovBizonylatolt->setText(x.kovetelesBizonylatolt);
    KovKiegyenlites->setText(x.kovetelesKiegyenlites);
    KovKorrekcio->setText(x.kovetelesKorrekcio);
    KovEgyenleg->setText(x.kovetelesEgyenleg);
    KotBizonylatolt->setText(x.kotelezettsegBizonylatolt);
    KotKiegyenlites->setText(x.kotelezettsegKiegyenlites);
    KotKorrekcio->setText(x.kotelezettsegKorrekcio);
    KotEgyenleg->setText(x.kotelezettsegEgyenleg);
}

} // namespace crm
