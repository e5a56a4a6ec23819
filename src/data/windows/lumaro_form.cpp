#include "data/windows/lumaro_form.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QTableView>

#include "data/windows/action_bar.h"
#include "data/windows/about_box.h"
#include "data/startup_report.h"
#include "data/windows/ini_funct_forms.h"

LumaroForm::LumaroForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_formDm(dm)
{
}

void LumaroForm::FormCreate()
{
    if (StartupSplash* splash = startupOf(m_formDm).Splash())
        splash->IncProgress(QStringLiteral("Ablak létrehozása: ") + windowTitle());
}

void LumaroForm::AddLayoutGrid(QTableView* grid)
{
    if (grid && !m_grids.contains(grid)) m_grids << grid;
}

void LumaroForm::SaveGridLayouts()
{
    for (const auto& g : m_grids)
        if (g) IniFunct::SaveGridLayout(m_formDm, FormName(), g);
}

QAction* LumaroForm::addWindowAction(QAction*& action, const char* name, const QString& caption)
{
    return dmwindows::windowAction(this, action, name, caption);
}

void LumaroForm::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        if (EscapeKey()) {
            e->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enterMovesFocus) {
            focusNextChild();
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

void LumaroForm::showEvent(QShowEvent* e)
{
    if (!e->spontaneous() && !m_open) {
        m_open = true;
        IniFunct::SetFormAppearance(m_formDm, this);
        IniFunct::FormDatasetsAction(m_formDm, this, QStringLiteral("OPEN"));
        for (const auto& g : m_grids)
            if (g) IniFunct::LoadGridLayout(m_formDm, FormName(), g);
        FormShow();
    }
    QDialog::showEvent(e);
}

void LumaroForm::closeQueries()
{
    if (!m_open) return;
    m_open = false;
    FormClose();
    IniFunct::FormDatasetsAction(m_formDm, this, QStringLiteral("CLOSE"));
}

void LumaroForm::done(int result)
{
    closeQueries();
    QDialog::done(result);
}

void LumaroForm::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    if (e->isAccepted()) closeQueries();
}
