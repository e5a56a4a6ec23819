#pragma once

#include <functional>

#include <QtCore/QHash>
#include <QtCore/QVariantMap>

#include "data/windows/lumaro_form.h"

class QTabWidget;
class QWidget;
class TDM;

// "Minden felhasználóra vonatkozó beállítások általános működési
// beállítások": the program-wide settings row and the owner's issuer and
// receiver lines. Only the columns changed are saved, by an administrator.
class TAlap_mainForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TAlap_mainForm(TDM& dm, QWidget* parent = nullptr);

    void MentesExecute();
    void VisszavonasExecute();
    bool isChanged() const { return m_changed; }
    QWidget* control(const QString& column) const { return m_controls.value(column); }
    // The row as edited (not yet saved).
    const QVariantMap& row() const { return m_row; }

    // Seams: the picture file dialog, the rich-text editor and the form
    // filler's field-value window (the shell sets it).
    std::function<QString()> choosePicture;
    std::function<int(const QString& name, QByteArray& rtf)> editRtf;
    std::function<void()> openAbevFields;

    // Loads a picture into `column` ("level_fejresz_grafika",
    // "level_labresz_grafika" or "bizonylat_vizjel").
    void LoadPicture(const QString& column);
    // Opens the item-name composition of a kind (0: the general one).
    void EditItemName(int kind);

    QTabWidget* PageControl = nullptr;
    QAction* Mentes = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Segitseg = nullptr;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildPage(int page);
    void showRow();
    void setValue(const QString& column, const QVariant& value);
    void setChanged(bool on);
    void enableByState();
    void editFixedText(const QString& column, const QString& fileName);

    TDM& m_dm;
    QHash<QString, QWidget*> m_controls;
    QVariantMap m_original;
    QVariantMap m_row;
    bool m_loading = false;
    bool m_changed = false;
};
