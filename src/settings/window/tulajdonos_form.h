#pragma once

#include <QtCore/QHash>

#include "data/windows/lumaro_form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDM;

// "Tulajdonos adatok": the owner firm's row. The name, address and tax
// numbers are shown only; the online-invoice sender's password and keys are
// typed in, never shown (an empty box keeps the stored value).
class TTulajdonosForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TTulajdonosForm(TDM& dm, QWidget* parent = nullptr);

    void MentesExecute();
    void VisszavonasExecute();

    // The box of a column by its name.
    QWidget* control(const QString& column) const { return m_controls.value(column); }
    bool isChanged() const { return m_changed; }

    QTabWidget* PageControl = nullptr;
    QAction* Mentes = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void load();
    void setChanged(bool on);

    TDM& m_dm;
    QHash<QString, QWidget*> m_controls;
    bool m_loading = false;
    bool m_changed = false;
};
