#pragma once

// A captioned group of radio buttons standing for one choice (the layouts'
// radio groups): its index reads and sets the checked button.

#include <QtWidgets/QGroupBox>

class QButtonGroup;

namespace custom {

class RadioCsoport : public QGroupBox {
    Q_OBJECT
public:
    RadioCsoport(const QString& cim, const QStringList& elemek, const QString& name, QWidget* parent);
    int itemIndex() const;
    void setItemIndex(int i);
    QString itemText() const;

signals:
    void changed(int index);

private:
    QButtonGroup* m_group;
};

} // namespace custom
