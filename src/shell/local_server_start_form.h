#pragma once

// The small window shown while the local database server starts, before
// any database connection exists.

#include <QtWidgets/QWidget>

class QLabel;

class Tlocal_server_startForm : public QWidget {
    Q_OBJECT
public:
    explicit Tlocal_server_startForm(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
};

namespace shell {

// The server start's window hook: shows the window (made on first use) or
// hides and releases it.
void LocalServerStartWindow(bool visible);
// The window while it is shown; nullptr otherwise.
Tlocal_server_startForm* LocalServerStartForm();

} // namespace shell
